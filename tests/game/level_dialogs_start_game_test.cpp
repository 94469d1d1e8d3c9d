// The pre-level dialog over the level map: the title per mode, start props paid in gold and paid back
// on closing, the cat pages with their buy and upgrade buttons, and the start button's paths (stamina
// spent or refused, endless plays counted, a cat that is not owned).
#include "level_dialogs_fixture.h"

#include "bridge/host_events.h"
#include "engine/armature.h"
#include "engine/clock.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "level/game_layer.h"
#include "meta/bw_public_layer.h"
#include "meta/bw_shop_layer.h"
#include "meta/stamina.h"

using engine::ui::Widget;
using level_dialogs_test::LevelDialogsTest;

namespace {

// A null root or a missing widget counts as hidden. An EXPECT_FALSE on this therefore also passes
// when the widget does not exist, while an EXPECT_TRUE needs it present and visible.
bool shown(engine::Node* root, const std::string& name) {
    Widget* w = root ? engine::ui::findWidget(root, name) : nullptr;
    return w && w->isVisible();
}

std::string text(engine::Node* root, const std::string& name) {
    auto* t = root ? engine::ui::findWidgetAs<engine::ui::Text>(root, name) : nullptr;
    return t ? t->getString() : "<none>";
}

} // namespace

// Adds access to the prop items and cat pages of an open dialog. The lookups return null when the
// dialog has no list or page view, as happens without a layout.
class StartGameDialogTest : public LevelDialogsTest {
protected:
    Widget* propItem(bwStartGameLayer* d, int i) { return d->propList ? d->propList->getItem(i) : nullptr; }
    // Taps through the item's position on the screen, so touch handling and visibility take part
    // as they do for a player.
    void tapProp(bwStartGameLayer* d, int i) { tap(middleOf(propItem(d, i))); }
    Widget* page(bwStartGameLayer* d, int c) { return d->catPages ? d->catPages->getPage(c) : nullptr; }
};

// One map serves all five rows, so each round has to close its dialog completely before the next
// one opens.
TEST_F(StartGameDialogTest, TitleFollowsTheMode) {
    struct Case {
        int mode;
        bool reward;
        const char* number;  // the level text
        bool numberShown, contest, endless;
    };
    // maxLevel 40: the reward level is 40 / 8 = 5; the story level picked is index 6, shown as 7.
    const Case cases[] = {
        {MODE_LEVEL, false, "7", true, false, false},
        {MODE_CONTEST, false, "7", false, true, false},
        {MODE_REWARD_LEVEL, true, "5", true, false, false},
        {MODE_ENDLESS_LIMITED, false, "7", false, false, true},
        {MODE_ENDLESS, false, "7", false, false, true},
    };
    openMap(40, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set before the dialog opens, because the reward title is expected from the first look.
        // Only the reward row raises it, so the check after closing has something to clear in that
        // row alone.
        config()->rewardLevelPending = c.reward ? 1 : 0;
        bwStartGameLayer* d = openDialog(6, c.mode);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->gameMode, c.mode);
        Widget* level = engine::ui::findWidget(d->root, "level");
        // The text is compared in the rows that hide it too: a contest or endless dialog still
        // carries "7", and only the visibility differs.
        EXPECT_EQ(text(level, "leveltext"), c.number);
        EXPECT_EQ(shown(level, "leveltext"), c.numberShown);
        EXPECT_EQ(shown(level, "zhengbasai"), c.contest);
        EXPECT_EQ(shown(level, "wujinmoshi"), c.endless);
        backKey();
        // Twenty frames let the closing animation end and the dialog leave the scene.
        frames(20);
        EXPECT_EQ(dialog(), nullptr) << "the back key closes the dialog";
        ASSERT_NE(scene()->getChildByTag(TAG_LEVEL_MAP), nullptr) << "and stops there: the map stays";
        EXPECT_EQ(config()->rewardLevelPending, 0) << "closing clears the pending reward level";
    }
}

// A second request returns the same dialog and drops the mode asked for: MODE_ENDLESS does not
// replace the MODE_LEVEL it was opened with.
TEST_F(StartGameDialogTest, AskingAgainWhileShownKeepsTheDialog) {
    openMap(3, 0);
    bwStartGameLayer* d = openDialog(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(bwMainControl::getInst()->addStartGameLayer(engine::Vec2(), MODE_ENDLESS), d);
    EXPECT_EQ(d->gameMode, MODE_LEVEL);
}

// A max level of 15 is the exact unlock level of prop 2, so this covers the inclusive side of the
// limit; the next test takes 14, one below it.
TEST_F(StartGameDialogTest, StartPropsLockedHiddenAndPricedFromTheTable) {
    // Start props unlock at levels 0, 6, 15 and 25 and cost 100, 200, 250 and 150.
    openMap(15, 1000);
    config()->startProps[3].index = -1;  // an entry without a place is not shown
    bwStartGameLayer* d = openDialog(0);
    ASSERT_NE(d, nullptr);
    // The prop without a place keeps its item in the list and is only made invisible, so item
    // positions still match prop numbers.
    ASSERT_EQ(d->propList->getItems().size(), 4u);
    struct Case {
        int prop;
        bool visible, gold;
        const char* price;
    };
    const Case cases[] = {{0, true, true, "100"}, {1, true, true, "200"}, {2, true, true, "250"}, {3, false, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        Widget* item = propItem(d, c.prop);
        EXPECT_EQ(item->isVisible(), c.visible);
        EXPECT_EQ(item->isTouchEnabled(), c.visible);
        // An invisible item has no price or marks worth checking; its remaining columns are
        // fillers.
        if (!c.visible) continue;
        EXPECT_EQ(shown(item, "gold"), c.gold);
        if (c.gold) {
            EXPECT_EQ(text(engine::ui::findWidget(item, "gold"), "price"), c.price);
        }
        EXPECT_FALSE(shown(item, "prop_check"));
        EXPECT_FALSE(shown(item, "addprop"));
        EXPECT_FALSE(shown(item, "numberdi"));
    }
}

// The 1000 gold would easily cover this prop's price of 250, so only the lock can be what refuses
// the tap.
TEST_F(StartGameDialogTest, ALockedStartPropCannotBeChosen) {
    openMap(14, 1000);
    bwStartGameLayer* d = openDialog(0);
    ASSERT_NE(d, nullptr);
    Widget* item = propItem(d, 2);  // unlocks at level 15
    EXPECT_FALSE(shown(item, "gold"));
    Widget* icon = engine::ui::findWidget(item, "icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getColor(), engine::Color3B(70, 70, 70));
    EXPECT_EQ(icon->getChildren().size(), 1u) << "the lock mark sits on the icon";
    tapProp(d, 2);
    EXPECT_EQ(config()->startProps[2].selected, 0);
    EXPECT_EQ(gold(), 1000);
    EXPECT_FALSE(shown(item, "prop_check"));
}

// Follows the gold through every step: 1000 - 100 - 200 = 700, unchoosing prop 1 gives 900,
// choosing it again 700, and closing returns 100 + 200 for 1000.
TEST_F(StartGameDialogTest, ChosenPropsArePaidAndGivenBackWhenUnchosenOrClosed) {
    openMap(10, 1000);
    bwStartGameLayer* d = openDialog(0);
    ASSERT_NE(d, nullptr);
    tapProp(d, 0);
    tapProp(d, 1);
    EXPECT_EQ(gold(), 700);
    EXPECT_EQ(config()->startProps[0].selected, 1);
    EXPECT_EQ(config()->startProps[1].selected, 1);
    EXPECT_TRUE(shown(propItem(d, 0), "prop_check"));
    // The check mark takes the place of the price while a prop is chosen; unchoosing brings the
    // price back.
    EXPECT_FALSE(shown(propItem(d, 0), "gold"));
    tapProp(d, 1);  // unchosen: paid back at once
    EXPECT_EQ(gold(), 900);
    EXPECT_EQ(config()->startProps[1].selected, 0);
    EXPECT_TRUE(shown(propItem(d, 1), "gold"));
    tapProp(d, 1);
    EXPECT_EQ(gold(), 700);
    ASSERT_TRUE(tapIn(d->root, "closeBtn"));
    // Checked before any further frames run: the refund belongs to the tap itself and does not
    // wait for the closing animation.
    EXPECT_EQ(gold(), 1000) << "closing gives both prices back";
    EXPECT_EQ(config()->startProps[0].selected, 0);
    EXPECT_EQ(config()->startProps[1].selected, 0);
    frames(20);
    EXPECT_EQ(dialog(), nullptr);
    // The log line shows that the removal went through the end of the animation, the later point
    // at which a second refund could slip in.
    EXPECT_TRUE(engine::logContains("bwStartGameLayer::removeAnimEnd"));
    EXPECT_EQ(gold(), 1000) << "nothing is paid back twice";
}

// Prop 0 leaves 150 - 100 = 50, which is short of the 200 for prop 1. The dialog then closes by
// itself, returns the 100 and leaves the shop open in its place.
TEST_F(StartGameDialogTest, TooLittleGoldForAPropOpensTheGoldShop) {
    openMap(10, 150);
    bwStartGameLayer* d = openDialog(0);
    ASSERT_NE(d, nullptr);
    tapProp(d, 0);  // 100: paid
    tapProp(d, 1);  // 200: short
    // showState is 0 from the moment closing begins, while the dialog may still be on screen; an
    // open dialog has 2.
    EXPECT_EQ(d->showState, 0) << "the dialog closes";
    EXPECT_EQ(gold(), 150) << "the chosen prop is paid back on closing";
    auto* shop = dynamic_cast<bwShopLayer*>(scene()->getChildByTag(TAG_SHOP));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->shopIndex, 2);
    // A tap on the closing dialog takes no gold.
    tapProp(d, 0);
    EXPECT_EQ(gold(), 150);
}

// The last argument of openMap gives the cat states by index. Cat 2 passes -2 yet counts as
// unlocked, because the max level of 30 has reached its 28.
TEST_F(StartGameDialogTest, CatPagesShowStateLockAndPrice) {
    // Cats unlock at 0, 12, 28, 45 and 70; with maxLevel 30, cat 3 and 4 are locked.
    openMap(30, 0, {0, 1, -2, -2, -2});
    bwStartGameLayer* d = openDialog(0);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->catPages->getPageCount(), 5u);
    // The map was opened with state 0 for this cat, so the 3 is forced on it and does not come
    // from the saved value.
    EXPECT_EQ(config()->getCatData(0)->state, 3) << "the first cat is always fully upgraded";
    struct Case {
        int cat;
        bool buy, goumai, shengji;
        const char* price;
        bool locked;
        // The code rises with the upgrade state: cat 1 at state 1 shows 201, while cat 0 at state
        // 3 shows 103.
        int power;  // bubble code of the power picture, 0 for none
    };
    const Case cases[] = {
        {0, false, false, false, "", false, 103},
        {1, true, false, true, "400", false, 201},   // owned at level 1: upgrade for 1 x 400
        {2, true, true, false, "3500", false, 301},  // unlocked, not owned: buy
        {3, false, false, false, "", true, 0},
        {4, false, false, false, "", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cat);
        Widget* p = page(d, c.cat);
        Widget* buy = engine::ui::findWidget(p, "buttonBuy");
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->isVisible(), c.buy);
        EXPECT_EQ(buy->isEnabled(), c.buy);
        // The labels and price matter only on a visible button; rows without one hold fillers in
        // those columns.
        if (c.buy) {
            EXPECT_EQ(shown(buy, "goumai"), c.goumai);
            EXPECT_EQ(shown(buy, "shengji"), c.shengji);
            EXPECT_TRUE(shown(buy, "jinbi"));
            EXPECT_FALSE(shown(buy, "renminbi"));
            EXPECT_EQ(text(buy, "price"), c.price);
        }
        EXPECT_EQ(shown(p, "lockimg"), c.locked);
        if (c.locked) {
            // The number on the lock is compared with the cat's own data, so a change in the
            // unlock table does not break this line.
            EXPECT_EQ(text(engine::ui::findWidget(p, "lockimg"), "leveltext"),
                      std::to_string(config()->getCatData(c.cat)->unlockLevel));
        }
        auto* art = dynamic_cast<engine::Armature*>(p->getChildByName("catimg"));
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->getAnimation()->getCurrentMovementID(), "wait");
        // Comparing the tint with the flag covers both directions: a locked cat must be darkened
        // and an unlocked one must not be.
        EXPECT_EQ(art->getColor() == engine::Color3B(50, 50, 50), c.locked);
        auto* power = dynamic_cast<engine::ui::ImageView*>(p->getChildByName("powerimg"));
        if (c.power) {
            ASSERT_NE(power, nullptr);
            EXPECT_EQ(power->getImage().name, "bubble_" + std::to_string(c.power) + ".png");
        } else {
            // A locked cat has no power picture at all, not merely a hidden one.
            EXPECT_EQ(power, nullptr);
        }
    }
}

// Each row starts on a fresh map with one cat in a given state. The gold sits on the limits: 3499
// fails against 3500 and leaves everything unchanged, while exactly 400 is enough for a 400
// upgrade.
TEST_F(StartGameDialogTest, BuyingAndUpgradingCatsWithGold) {
    struct Case {
        int cat, state, gold;
        int stateAfter, goldAfter;
        bool shop;
    };
    const Case cases[] = {
        {2, 0, 4000, 1, 500, false},   // buy for 3500
        {2, 0, 3499, 0, 3499, true},   // one short: the gold shop
        {1, 1, 400, 2, 0, false},      // upgrade for 1 x 400, all the gold
        {1, 2, 1000, 3, 200, false},   // upgrade for 2 x 400
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cat " << c.cat << " state " << c.state << " gold " << c.gold);
        // The other cats stay at -2, so only the cat under test can account for a change in gold
        // or state.
        std::vector<int> states{-2, -2, -2, -2, -2};
        states[c.cat] = c.state;
        openMap(30, c.gold, states);
        bwStartGameLayer* d = openDialog(0);
        ASSERT_NE(d, nullptr);
        turnTo(d, c.cat);
        // Each page has its own buttonBuy, so the tap below is meaningful only once the dialog
        // stands on this cat's page.
        ASSERT_EQ(d->currentPage(), c.cat);
        ASSERT_TRUE(tapIn(page(d, c.cat), "buttonBuy"));
        EXPECT_EQ(config()->getCatData(c.cat)->state, c.stateAfter);
        // The default of -9 is no state in the table, so a key that was never written fails. The
        // refused purchase expects a stored 0 as well.
        EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey(
                      ("cat" + std::to_string(c.cat) + "State").c_str(), -9),
                  c.stateAfter);
        EXPECT_EQ(gold(), c.goldAfter);
        EXPECT_EQ(scene()->getChildByTag(TAG_SHOP) != nullptr, c.shop);
        // Going to the shop closes the dialog, whereas a successful purchase leaves it open on the
        // same page.
        EXPECT_EQ(d->showState, c.shop ? 0 : 2);
        if (!c.shop) {
            // The two statistics number cats differently: buying cat 2 sends 2, and upgrading cat
            // 1 also sends 2, because an upgrade sends the index plus one.
            EXPECT_EQ(counterHost.sent(c.state == 0 ? TONGJI_BUY_CAT : TONGJI_UPGRADE_CAT,
                                       c.state == 0 ? c.cat : c.cat + 1),
                      1);
            Widget* buy = engine::ui::findWidget(page(d, c.cat), "buttonBuy");
            CatData* cat = config()->getCatData(c.cat);
            if (cat->state >= 3) {
                EXPECT_FALSE(buy->isVisible()) << "a fully upgraded cat has no button";
            }
            else EXPECT_EQ(text(buy, "price"), std::to_string(cat->getPrice()));
            auto* power = dynamic_cast<engine::ui::ImageView*>(page(d, c.cat)->getChildByName("powerimg"));
            ASSERT_NE(power, nullptr);
            // The picture follows the new state at once: cat 1 has ability 201, so reaching state
            // 3 gives 201 + 3 - 1 = 203.
            EXPECT_EQ(power->getImage().name, "bubble_" + std::to_string(cat->ability + cat->state - 1) + ".png");
        }
        // Rebuilds the fixture so that gold, states and counters do not leak into the next row.
        // Ending on SetUp leaves a live fixture for the TearDown that the test framework runs
        // itself.
        TearDown();
        SetUp();
    }
}

// Covers the whole path from the tap to the running level: stamina, cat and statistics change at
// the tap, and the game layer appears only after the stamina icon has flown.
TEST_F(StartGameDialogTest, StartingAStoryLevelSpendsStaminaAndKeepsTheChosenProps) {
    openMap(10, 1000, {-2, 1});
    const int stamina = bwStamina::getTiliNumber();
    // Strictly greater, because a start is refused when the stamina only equals the cost.
    ASSERT_GT(stamina, bwStartGameLayer::kLevelStamina);
    bwStartGameLayer* d = openDialog(4);
    ASSERT_NE(d, nullptr);
    tapProp(d, 1);
    turnTo(d, 1);
    ASSERT_TRUE(tapIn(d->root, "startBtn"));
    EXPECT_TRUE(d->starting);
    EXPECT_EQ(bwStamina::getTiliNumber(), stamina - 100);
    EXPECT_EQ(config()->currentCat, 1);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("currectCat", -1), 1);
    EXPECT_EQ(config()->gameMode, MODE_LEVEL);
    // Both statistics carry an index plus one: cat 1 is sent as 2 here, and start prop 1 as 2 on
    // the next line.
    EXPECT_EQ(counterHost.sent(TONGJI_LEVEL_START, 2), 1);
    EXPECT_EQ(counterHost.sent(TONGJI_BUY_START_PROP, 2), 1);
    // While the stamina icon flies, neither the back key nor the close button undoes the start.
    backKey();
    // The tap does reach the button, yet the dialog stays and the 200 for the prop is not
    // refunded.
    EXPECT_TRUE(tapIn(d->root, "closeBtn"));
    EXPECT_EQ(dialog(), d);
    EXPECT_EQ(gold(), 800);
    frames(120);
    auto* level = dynamic_cast<GameLayer*>(bwMainControl::getInst()->getGameLayer());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(topLayer(), "GameLayer");
    EXPECT_EQ(config()->currentLevel, 4);
    EXPECT_EQ(config()->startProps[1].selected, 1) << "the chosen prop stays chosen for the level";
    // The dialog has gone by now, and leaving by way of a start must not give the gold back as
    // closing does.
    EXPECT_EQ(gold(), 800);
    EXPECT_EQ(bwStamina::getTiliNumber(), stamina - 100) << "stamina is spent once";
}

TEST_F(StartGameDialogTest, TooLittleStaminaKeepsTheDialogOpenAndABoardSaysWhenThereIsEnough) {
    // Exactly one level's cost (the map shows one full paw) is not enough: a start needs one unit more.
    openMap(10, 0);
    // A virtual clock that begins at the current time lets the test jump over the waiting time
    // instead of sitting through it.
    engine::clock::useVirtual(static_cast<double>(engine::clock::deviceTime()));
    config()->setTiliNumber(bwStamina::kLevelCost);
    // Starts the growth interval now, so no unit is already due that would lift the stamina above
    // the cost.
    config()->setLastTiliRewardTime(static_cast<int>(engine::clock::deviceTime()));
    bwStartGameLayer* d = openDialog(2);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(tapIn(d->root, "startBtn"));
    frames(30);
    EXPECT_EQ(dialog(), d);
    EXPECT_EQ(d->showState, 2);
    EXPECT_FALSE(d->starting);
    EXPECT_EQ(counterHost.sent(TONGJI_LEVEL_START, 1), 0);
    bwPublicLayer* board = nullptr;
    // The board is found by its type among the scene's children; the last match is kept.
    for (engine::Node* n : scene()->getChildren())
        if (auto* p = dynamic_cast<bwPublicLayer*>(n)) board = p;
    ASSERT_NE(board, nullptr) << "the start says why it does not start";
    EXPECT_EQ(board->type, PUBLIC_UI_TILIBUZU);
    const int wait = config()->staminaInterval - 1;  // the next unit grows within one interval
    auto* when = dynamic_cast<engine::ui::Text*>(bwPublicLayer::childNamed(board, "time"));
    ASSERT_NE(when, nullptr);
    // rfind with position 0 is a prefix test. The prefix has 11 characters, so substr(11) below
    // begins at the seconds.
    EXPECT_EQ(when->getString().rfind("Ready in 0:", 0), 0u) << when->getString();
    EXPECT_LE(std::stoi(when->getString().substr(11)), wait + 1);
    // Once the unit has grown the board says so.
    engine::clock::advance(wait + 1);
    // The open board has to update its own text, so it is given frames after the clock jump.
    frames(90);
    EXPECT_EQ(when->getString(), "Ready now!");
    EXPECT_GT(bwStamina::getTiliNumber(), bwStamina::kLevelCost);
    // The clock is shared by the whole process, so later tests need the real one back.
    engine::clock::useReal();
}

TEST_F(StartGameDialogTest, EndlessAndContestCountAPlayInsteadOfStamina) {
    for (int mode : {MODE_CONTEST, MODE_ENDLESS_LIMITED, MODE_ENDLESS}) {
        SCOPED_TRACE(mode);
        openMap(10, 0);
        const int stamina = bwStamina::getTiliNumber();
        const int plays = config()->getWujinCishu();
        bwStartGameLayer* d = openDialog(0, mode);
        ASSERT_NE(d, nullptr);
        // Taken before the tap; the tolerance of one second below allows for the clock ticking
        // over in between.
        const int now = static_cast<int>(engine::clock::deviceTime());
        ASSERT_TRUE(tapIn(d->root, "startBtn"));
        // The play is counted and stored by the tap itself, before the level is on screen.
        EXPECT_EQ(config()->getWujinCishu(), plays + 1);
        EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("wujincishu", -1), plays + 1);
        EXPECT_NEAR(config()->getlastWujinRewardTime(), now, 1);
        EXPECT_EQ(config()->gameMode, mode);
        // Two frames are enough here, compared with the 120 given to a start that spends stamina.
        frames(2);
        EXPECT_EQ(topLayer(), "GameLayer");
        EXPECT_EQ(bwStamina::getTiliNumber(), stamina);
        TearDown();
        SetUp();
    }
}

// The two rows differ in the fallback. Unlocked cat 2 stays the current cat and its page stays
// open, while locked cat 4 sends both the choice and the page back to 0.
TEST_F(StartGameDialogTest, ACatNotOwnedOpensTheCatBoardInstead) {
    struct Case {
        int page;
        int currentAfter, pageAfter;
    };
    // Cat 2 is unlocked but not owned; cat 4 is locked: the choice falls back to cat 0.
    const Case cases[] = {{2, 2, 2}, {4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        openMap(30, 0);
        bwStartGameLayer* d = openDialog(0);
        ASSERT_NE(d, nullptr);
        turnTo(d, c.page);
        ASSERT_TRUE(tapIn(d->root, "startBtn"));
        EXPECT_EQ(config()->currentCat, c.currentAfter);
        EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("currectCat", -1), c.currentAfter);
        bwPublicLayer* board = nullptr;
        for (engine::Node* n : scene()->getChildren())
            if (auto* p = dynamic_cast<bwPublicLayer*>(n)) board = p;
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->type, PUBLIC_UI_GOUMAIMAO);
        EXPECT_EQ(board->getLocalZOrder(), 13);
        // The board keeps a link to the dialog that opened it, and that dialog stays open
        // underneath.
        EXPECT_EQ(board->owner, d);
        // Gives the pages time to turn back from 4 to 0 before the position is read.
        frames(30);
        EXPECT_EQ(d->currentPage(), c.pageAfter);
        EXPECT_FALSE(d->starting);
        EXPECT_EQ(d->showState, 2) << "the level does not start";
        TearDown();
        SetUp();
    }
}

// Closing is stricter than pressing start: cat 2, unlocked but not owned, falls back to cat 0
// here, whereas the start button keeps it as the current cat.
TEST_F(StartGameDialogTest, ClosingKeepsAnOwnedCatAsTheLauncherCat) {
    struct Case {
        int page, currentAfter;
    };
    const Case cases[] = {{1, 1}, {2, 0}};  // cat 1 owned, cat 2 only unlocked
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        openMap(30, 0, {-2, 1, 0});
        bwStartGameLayer* d = openDialog(0);
        ASSERT_NE(d, nullptr);
        turnTo(d, c.page);
        ASSERT_TRUE(tapIn(d->root, "closeBtn"));
        EXPECT_EQ(config()->currentCat, c.currentAfter);
        frames(20);
        EXPECT_EQ(dialog(), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(StartGameDialogTest, PagesOpenOnTheCurrentCatAndArrowsHideAtTheEnds) {
    // Stored before the map opens, so the saved choice is in place when the dialog picks its first
    // page. The key's spelling has to match the one the game saves under.
    engine::SettingsStore::getInstance()->setIntegerForKey("currectCat", 1);
    openMap(30, 0, {-2, 1});
    bwStartGameLayer* d = openDialog(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->currentPage(), 1);
    struct Step {
        const char* arrow;
        int page;
        bool left, right;  // arrows shown after the turn
    };
    // A hidden arrow takes no tap, so pressing past an end stays on the end page.
    const Step steps[] = {{"leftBtn", 0, false, true},  {"leftBtn", 0, false, true}, {"rightBtn", 1, true, true},
                          {"rightBtn", 2, true, true},  {"rightBtn", 3, true, true}, {"rightBtn", 4, true, false},
                          {"rightBtn", 4, true, false}, {"leftBtn", 3, true, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.arrow << " to " << s.page);
        // The result is left unchecked on purpose, since some steps press an arrow that is hidden
        // and the page check decides.
        tapIn(d->root, s.arrow);
        frames(30);
        EXPECT_EQ(d->currentPage(), s.page);
        EXPECT_EQ(shown(d->root, "leftBtn"), s.left);
        EXPECT_EQ(shown(d->root, "rightBtn"), s.right);
    }
}

// The alias sends the layout path to a file that does not exist. The dialog object is still
// created with a null root, so the back key has to close it without any widgets, and the gold
// stays at 100.
TEST_F(StartGameDialogTest, WithoutItsLayoutTheDialogIsEmptyAndStillCloses) {
    engine::FileUtils::getInstance()->addFilenameAlias("res/ui/startGameUI.ExportJson", "/nonexistent/startGameUI.json");
    openMap(3, 100);
    bwStartGameLayer* d = openDialog(1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->root, nullptr);
    EXPECT_TRUE(engine::logContains("bwStartGameLayer: no layout"));
    backKey();
    frames(20);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(gold(), 100);
}
