// The public dialog: which board each type shows and what its confirm button does; the cat unlock,
// the endless and contest gates, the star reward, the new-player gift, closing and the back key.
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "level/bw_start_game_layer.h"
#include "meta/bw_shop_layer.h"
#include "meta_public_fixture.h"

using namespace meta_test;
using engine::ui::Widget;

namespace {
// Tests the public dialog, one class that shows many different boards depending on its type. A
// table of cases first checks what each plain board displays; the tests after it follow the boards
// whose buttons act, from the press through wallet, props and stored counters to the dialog that
// opens next. Boards are opened through the fixture, and most checks look at the widget tree, the
// configuration and the scene. Since the settings outlive a single case, the loops set every value
// they depend on before opening a board. Many tests also press twice, because a board that is
// closing stays on the scene for some frames and must not act again.
struct BoardCase {
    PUBLIC_UI_TYPE type;
    const char* container;  // the container kept
    const char* sub;        // the sub-board shown
    const char* caption;    // the confirm caption shown, "" when the board has no confirm button
    const char* firstItem;  // picture inserted first into the rules list, "" for none
};
const BoardCase kBoards[] = {
    {PUBLIC_UI_SHUOMING, "tiliboard", "shuoming", "", ""},
    {PUBLIC_UI_BANGZHU, "tiliboard", "bangzhu", "", ""},
    {PUBLIC_UI_CISHUYONGJIN, "tiliboard", "cishuyongjin", "", ""},
    {PUBLIC_UI_KEFU, "tiliboard", "kefu", "queding", ""},
    {PUBLIC_UI_GULIDENGLU, "tiliboard", "gulidenglu", "queding", ""},
    {PUBLIC_UI_CISHUYONGJIN_QUEDING, "tiliboard", "cishuyongjin", "queding", ""},
    {PUBLIC_UI_MIANFEIYONGWAN, "tiliboard", "mianfeiyongwan", "queding", ""},
    {PUBLIC_UI_HUANMANHUIFU, "tiliboard", "huanmanhuifu", "queding", ""},
    {PUBLIC_UI_TIANTISHUOMING, "board", "tiantishuoming", "queding", ""},
    {PUBLIC_UI_ZHENGBASHUOMING, "board", "huayuanshuoming", "queding", "res/zhengba_shuoming.png"},
    {PUBLIC_UI_ZHENGBAKAISHI, "board", "huayuanshuoming", "queding", "res/zhengba_shuoming.png"},
    {PUBLIC_UI_HUAYUANSHUOMING, "board", "huayuanshuoming", "queding", "huayuanshuoming.png"},
    {PUBLIC_UI_CHOUJIANGSHUOMING, "board", "huayuanshuoming", "queding", "choujiangshuoming.png"},
    {PUBLIC_UI_XINNIANLIBAO, "board", "xinnianlibao", "linqu", ""},
    {PUBLIC_UI_XINSHOULIBAO, "board", "xinshoulibao", "linqu", ""},
    {PUBLIC_UI_TILIBUZU, "tiliboard", "tilibuzu", "queding", ""},
};
// All captions a confirm button may carry. A button need not hold every one of them, so the test
// skips those it does not find.
const char* kCaptions[] = {"queding", "linqu", "price", "huifu", "bodadianhua", "denglu"};
} // namespace

class PublicBoardTest : public MetaTest {};

TEST_F(PublicBoardTest, EachTypeShowsItsOwnBoardAloneWithOneCaption) {
    start();
    for (const BoardCase& c : kBoards) {
        SCOPED_TRACE(static_cast<int>(c.type));
        bwPublicLayer* l = open(c.type);
        ASSERT_NE(l, nullptr);
        engine::Node* root = l->getChildren().front();  // the loaded layout
        // The container that is not used must be gone from the tree, not merely hidden, so the
        // lookup by name has to give null.
        for (const char* other : {"board", "tiliboard"})
            EXPECT_EQ(root->getChildByName(other) != nullptr, std::string(other) == c.container) << other;
        EXPECT_FALSE(shown(l, "choujiang"));
        Widget* container = at(l, c.container);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->getScale(), 1.0f);  // popped in
        EXPECT_EQ(container->getPosition(), engine::Vec2(240, 400));
        int subsShown = 0;
        // Only layouts count as sub-boards; the frame's other widgets, such as pictures and
        // buttons, may stay visible beside the one that is shown.
        for (engine::Node* n : container->getChildren())
            if (auto* w = dynamic_cast<Widget*>(n); w && w->isVisible() && dynamic_cast<engine::ui::Layout*>(w)) {
                ++subsShown;
                EXPECT_EQ(w->getName(), c.sub);
            }
        EXPECT_EQ(subsShown, 1);
        Widget* sub = bwPublicLayer::childNamed(container, c.sub);
        Widget* buy = bwPublicLayer::childNamed(sub, "buybtn");
        // An empty caption means that the board has no confirm button at all, not a button without
        // words.
        if (!*c.caption) {
            EXPECT_EQ(buy, nullptr);
        } else {
            ASSERT_NE(buy, nullptr);
            for (const char* cap : kCaptions)
                if (Widget* w = bwPublicLayer::childNamed(buy, cap)) {
                    EXPECT_EQ(w->isVisible(), std::string(cap) == c.caption) << cap;
                }
        }
        if (*c.firstItem) {
            auto* list = dynamic_cast<engine::ui::ListView*>(bwPublicLayer::childNamed(sub, "listview"));
            ASSERT_NE(list, nullptr);
            auto* first = dynamic_cast<engine::ui::ImageView*>(list->getItem(0));
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(first->getImage().name, c.firstItem);
        }
        // Only the customer-service board hides the small frame's phone line.
        if (std::string(c.container) == "tiliboard") {
            // Holds for every small-frame board in the table: the line is hidden for customer
            // service and shown for the others.
            EXPECT_EQ(shown(container, "kefudianhua_0"), c.type != PUBLIC_UI_KEFU);
        }
        // Closed within the loop, so each type is checked without the board of the previous one on
        // the scene.
        l->playRemoveAnim();
        frames(30);
        EXPECT_FALSE(onScene(l));
    }
}

TEST_F(PublicBoardTest, ConfirmOfTheRulesAndLoginBoardsCloses_ContestRulesStartAContest) {
    start();
    int logins = 0;
    metaOutsideHandlers().communityIsLogin = [] { return false; };
    metaOutsideHandlers().communityShowLoginView = [&] { ++logins; };
    for (PUBLIC_UI_TYPE t : {PUBLIC_UI_ZHENGBASHUOMING, PUBLIC_UI_HUAYUANSHUOMING, PUBLIC_UI_GULIDENGLU, PUBLIC_UI_ZHENGBAKAISHI,
                             PUBLIC_UI_CISHUYONGJIN_QUEDING}) {
        SCOPED_TRACE(static_cast<int>(t));
        bwPublicLayer* l = open(t);
        tap(bwPublicLayer::childNamed(l, "buybtn"));
        frames(30);
        EXPECT_EQ(onScene(l), t == PUBLIC_UI_CISHUYONGJIN_QUEDING);  // board 15's button has no action
        // The board without an action is still open here and has to be closed by hand.
        if (onScene(l)) l->playRemoveAnim();
        frames(30);
    }
    // Of the five boards only the login board leads to the login view, so one call is expected.
    EXPECT_EQ(logins, 1);
    // Left behind by the contest start board, the only one in the list that opens the pre-level
    // dialog.
    auto* pre = dynamic_cast<bwStartGameLayer*>(scene()->getChildByTag(TAG_START_GAME));
    ASSERT_NE(pre, nullptr);
    EXPECT_EQ(pre->gameMode, MODE_CONTEST);
}

TEST_F(PublicBoardTest, CustomerServiceCallsTheNumberFromItsCallButton) {
    start();
    int calls = 0;
    metaOutsideHandlers().customerServiceCall = [&] { ++calls; };
    bwPublicLayer* l = open(PUBLIC_UI_KEFU);
    // The call button does two things: it places the call at once and then lets the board close.
    tap(at(l, "kefu/dianhua"));
    EXPECT_EQ(calls, 1);
    frames(30);
    EXPECT_FALSE(onScene(l));
}

TEST_F(PublicBoardTest, CatUnlockIsPaidByABalanceEqualToThePrice) {
    struct Case {
        int gold;
        int goldAfter;
        int stateAfter;
        bool shop;
    };
    // The shop's rule: a balance equal to the price buys the cat.
    for (const Case& k : {Case{499, 499, 0, true}, Case{500, 0, 1, false}}) {
        SCOPED_TRACE(k.gold);
        start();
        config()->setCurrentCat(1);
        CatData* cat = config()->getCatData(1);
        // State 0 is a cat that may be bought, and buying makes it 1. State -1, used in the next
        // test, is a cat still locked, for which the board shows no price.
        cat->state = 0;
        cat->price = 500;
        setGold(k.gold);
        bwPublicLayer* l = open(PUBLIC_UI_GOUMAIMAO);
        EXPECT_EQ(textOf(l, "goumaimao/price"), "500");
        EXPECT_TRUE(shown(l, "goumaimao/yijiesuo"));
        EXPECT_FALSE(shown(l, "goumaimao/meijiesuo"));
        tap(at(l, "goumaimao/buybtn"));
        EXPECT_EQ(gold(), k.goldAfter);
        EXPECT_EQ(cat->state, k.stateAfter);
        EXPECT_EQ(scene()->getChildByTag(TAG_SHOP) != nullptr, k.shop);
        frames(30);
        EXPECT_FALSE(onScene(l));
        // Ends the game that start() began for this case. The settings survive it, which is why
        // each case sets its cat, price and gold anew.
        GameUnit();
    }
}

TEST_F(PublicBoardTest, ClosingTheCatBoardOfThePreLevelDialogGivesTheFirstCatBack) {
    start();
    config()->setCurrentCat(2);
    config()->getCatData(2)->state = 0;
    // Opened while cat 2 is current, so its cat pages start at page 2.
    auto* pre = control()->addStartGameLayer({240, 400}, MODE_LEVEL);
    bwPublicLayer* l = open(PUBLIC_UI_GOUMAIMAO, pre, 13);
    // The link to the pre-level dialog is what makes closing give the cat back. The second board
    // below has no owner, and there cat 2 stays current.
    l->owner = pre;
    ASSERT_EQ(pre->currentPage(), 2);
    tap(at(l, "tiliboard/closebtn"));
    // The cat changes with the tap; the pages of the pre-level dialog need the following frames to
    // turn.
    EXPECT_EQ(config()->currentCat, 0);
    frames(30);
    EXPECT_EQ(pre->currentPage(), 0);  // its cat pages turned back to the first cat
    // A locked cat: the confirm button only closes.
    config()->setCurrentCat(2);
    config()->getCatData(2)->state = -1;
    int before = gold();
    l = open(PUBLIC_UI_GOUMAIMAO);
    EXPECT_TRUE(shown(l, "goumaimao/meijiesuo"));
    EXPECT_FALSE(shown(l, "goumaimao/price"));
    tap(at(l, "goumaimao/buybtn"));
    frames(30);
    EXPECT_FALSE(onScene(l));
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(config()->currentCat, 2);  // no pre-level dialog opened this one
}

TEST_F(PublicBoardTest, EndlessAndContestGatesPayForAnotherRun) {
    struct Case {
        PUBLIC_UI_TYPE type;
        int plays;
        int gold;
        const char* price;  // the board's price label
        int goldAfter;
        int mode;           // pre-level mode opened, -1 for the shop
    };
    // The endless prices fit 100 × (plays - 1): 3 plays cost 200 and 5 cost 400. With 0 plays this
    // gives -100, which the board replaces by 200. The contest price here is a flat 200.
    const Case cases[] = {
        {PUBLIC_UI_MIANFEIYONGWAN, 3, 1000, "200", 800, MODE_ENDLESS},
        {PUBLIC_UI_MIANFEIYONGWAN, 5, 1000, "400", 600, MODE_ENDLESS},
        {PUBLIC_UI_MIANFEIYONGWAN, 0, 1000, "200", 800, MODE_ENDLESS},  // a negative cost becomes 200, as shown
        {PUBLIC_UI_HUANMANHUIFU, 2, 300, "300", 0, MODE_ENDLESS},
        {PUBLIC_UI_HUANMANHUIFU, 2, 299, "300", 299, -1},
        {PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA, 0, 200, "200", 0, MODE_CONTEST},
        {PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA, 0, 199, "200", 199, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type) * 100 + k.plays);
        start();
        config()->setWujinCishu(k.plays);
        // Only 100 seconds have passed, so the half-hour wait of the cool-down board is still
        // running.
        config()->setlastWujinRewardTime(static_cast<int>(kNoon - 100));
        config()->setPaidRun(MODE_ENDLESS, false);  // the run an earlier case paid for
        config()->setPaidRun(MODE_CONTEST, false);
        setGold(k.gold);
        bwPublicLayer* l = open(k.type);
        // The endless and contest gates share one sub-board and differ in text and price; only the
        // cool-down board has its own.
        Widget* sub = bwPublicLayer::childNamed(at(l, "tiliboard"), k.type == PUBLIC_UI_HUANMANHUIFU ? "huanmanhuifu" : "mianfeiyongwan");
        EXPECT_EQ(textOf(sub, "price"), k.price);
        if (k.type != PUBLIC_UI_HUANMANHUIFU)  // the shared board names the runs it sells
            EXPECT_NE(textOf(sub, "body").find(k.type == PUBLIC_UI_MIANFEIYONGWAN ? "endless" : "contest"),
                      std::string::npos) << textOf(sub, "body");
        tap(bwPublicLayer::childNamed(sub, "buybtn"));
        EXPECT_EQ(gold(), k.goldAfter);
        auto* pre = dynamic_cast<bwStartGameLayer*>(scene()->getChildByTag(TAG_START_GAME));
        // With too little gold the shop opens in place of the pre-level dialog.
        if (k.mode < 0) {
            EXPECT_EQ(pre, nullptr);
            EXPECT_NE(scene()->getChildByTag(TAG_SHOP), nullptr);
        } else {
            ASSERT_NE(pre, nullptr);
            EXPECT_EQ(pre->gameMode, k.mode);
        }
        // The payment stored the run it bought, and no other.
        EXPECT_EQ(config()->hasPaidRun(MODE_ENDLESS), k.mode == MODE_ENDLESS);
        // For a refused payment the mode is -1, which matches neither constant, so both flags must
        // be false.
        EXPECT_EQ(config()->hasPaidRun(MODE_CONTEST), k.mode == MODE_CONTEST);
        if (k.type == PUBLIC_UI_HUANMANHUIFU) {
            // Paying ends the wait by setting the stored time to 0; a refused payment leaves the
            // time as it was.
            EXPECT_EQ(config()->getlastWujinRewardTime(), k.mode < 0 ? kNoon - 100 : 0);
        }
        GameUnit();
    }
}

TEST_F(PublicBoardTest, APaidRunWaitsThroughAClosedDialogAndARestartAndOneStartUsesIt) {
    struct Case {
        PUBLIC_UI_TYPE gate;
        int mode;
        PUBLIC_UI_TYPE otherGate;  // the gate of the other mode, whose run is not paid by this one
        int price;                 // with 3 runs made today
        int nextPrice;             // once the paid run is counted
    };
    const Case cases[] = {
        {PUBLIC_UI_MIANFEIYONGWAN, MODE_ENDLESS, PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA, 200, 300},
        {PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA, MODE_CONTEST, PUBLIC_UI_MIANFEIYONGWAN, 200, 200},
    };
    // The store is closed and opened again between two games, so the checks that follow see only
    // what was really stored and nothing kept in memory.
    auto restart = [this] {
        GameUnit();
        engine::SettingsStore::getInstance()->close();
        engine::SettingsStore::getInstance()->open(data_);
        start();
    };
    // Looks the dialog up afresh each time and gives null once it is closed, so no test step holds
    // an old pointer.
    auto preLevel = [] { return dynamic_cast<bwStartGameLayer*>(scene()->getChildByTag(TAG_START_GAME)); };
    // Opens a board with every call and returns the sub-board that both gates share.
    auto gate = [this](PUBLIC_UI_TYPE t) {
        return bwPublicLayer::childNamed(at(open(t), "tiliboard"), "mianfeiyongwan");
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.gate));
        start();
        config()->setWujinCishu(3);
        config()->setPaidRun(MODE_ENDLESS, false);
        config()->setPaidRun(MODE_CONTEST, false);
        setGold(1000);
        Widget* sub = gate(k.gate);
        EXPECT_EQ(textOf(sub, "price"), std::to_string(k.price));
        // Taken before the first press: the board then starts to shrink, and both presses should
        // land on the same spot.
        const engine::Vec2 buy = bwPublicLayer::childNamed(sub, "buybtn")->getWorldPosition();
        press(buy);
        press(buy);  // the board is closing: the second press pays nothing
        EXPECT_EQ(gold(), 1000 - k.price);
        ASSERT_NE(preLevel(), nullptr);
        frames(30);
        tap(at(preLevel(), "closeBtn"));  // closed without playing
        frames(30);
        ASSERT_EQ(preLevel(), nullptr);
        // Closing the dialog unplayed must not use the run up; only a start does.
        EXPECT_TRUE(config()->hasPaidRun(k.mode));

        // After a restart, store and wallet read afresh: the run is still paid and the board says so.
        restart();
        EXPECT_EQ(gold(), 1000 - k.price);
        ASSERT_TRUE(config()->hasPaidRun(k.mode));
        EXPECT_FALSE(config()->hasPaidRun(k.mode == MODE_ENDLESS ? MODE_CONTEST : MODE_ENDLESS));
        EXPECT_TRUE(shown(gate(k.otherGate), "price")) << "the other mode's run is not paid";
        // Closes the other mode's gate first, so that the gate opened next is the only one on the
        // scene.
        backKey();
        frames(30);
        sub = gate(k.gate);
        EXPECT_FALSE(shown(sub, "price"));
        EXPECT_FALSE(shown(sub, "priceCoin"));
        EXPECT_EQ(textOf(sub, "buybtn/queding"), "Paid - play now");
        tap(bwPublicLayer::childNamed(sub, "buybtn"));
        EXPECT_EQ(gold(), 1000 - k.price) << "a paid run is not charged again";
        bwStartGameLayer* pre = preLevel();
        ASSERT_NE(pre, nullptr);
        EXPECT_EQ(pre->gameMode, k.mode);
        frames(30);
        // As with the gate, the place is fixed before the first press so that the second hits the
        // same point.
        const engine::Vec2 startAt = at(pre, "startBtn")->getWorldPosition();
        press(startAt);
        press(startAt);  // a second tap before the game scene comes counts nothing more
        frames(10);
        // Two presses, one run: the count goes from 3 to 4, and the paid flag is cleared by the
        // same start.
        EXPECT_EQ(config()->getWujinCishu(), 4);
        EXPECT_FALSE(config()->hasPaidRun(k.mode));

        // Used up once, and stored so: the next run is paid again, at the next price.
        restart();
        EXPECT_EQ(config()->getWujinCishu(), 4);
        EXPECT_FALSE(config()->hasPaidRun(k.mode));
        sub = gate(k.gate);
        // With 4 plays the endless price is 100 × (4 - 1) = 300, while the contest price stays at
        // 200.
        EXPECT_EQ(textOf(sub, "price"), std::to_string(k.nextPrice));
        EXPECT_EQ(textOf(sub, "buybtn/queding"), "OK");
        tap(bwPublicLayer::childNamed(sub, "buybtn"));
        // The second payment comes on top of the first: 1000 - 200 - 300 = 500 for endless, 1000 -
        // 200 - 200 = 600 for the contest.
        EXPECT_EQ(gold(), 1000 - k.price - k.nextPrice);
        EXPECT_TRUE(config()->hasPaidRun(k.mode));
    }
}

TEST_F(PublicBoardTest, CoolDownClockCountsDownWithSpacePaddedFields) {
    start();
    config()->setWujinCishu(1);
    // The wait is 1800 seconds, so 1750 seconds after the last run 50 are left.
    config()->setlastWujinRewardTime(static_cast<int>(kNoon - 1750));
    bwPublicLayer* l = open(PUBLIC_UI_HUANMANHUIFU);
    EXPECT_EQ(textOf(l, "huanmanhuifu/time"), " 0:50");  // shown from the start
    // The test moves the clock itself; the frames only give the board the chance to redraw its
    // label, which it does by the second.
    engine::clock::useVirtual(static_cast<double>(kNoon + 1));
    frames(45);  // past the first second of the opened board
    EXPECT_EQ(textOf(l, "huanmanhuifu/time"), " 0:49");
    // Far past the end of the wait. The rest would be negative, and the label has to stop at zero,
    // with the seconds padded by a space too.
    engine::clock::useVirtual(static_cast<double>(kNoon + 600));
    frames(62);
    EXPECT_EQ(textOf(l, "huanmanhuifu/time"), " 0: 0");
    EXPECT_TRUE(onScene(l));  // the board stays open when the wait is over
}

TEST_F(PublicBoardTest, StarRewardFixesItsLevelOnFirstUseAndPaysOncePerSixtyStars) {
    start();
    setStars(59);
    // Level 0 means never used. Opening the board raises it to 1 and stores it, so the first
    // reward needs 1 × 60 stars.
    config()->setxingxingjiangliLevel(0);
    bwPublicLayer* l = open(PUBLIC_UI_XINGXINGJIANGLI);
    EXPECT_EQ(config()->getxingxingjiangliLevel(), 1);
    EXPECT_EQ(textOf(l, "xingxingjiangli/xuyaoxingxing"), "60");
    EXPECT_EQ(textOf(l, "xingxingjiangli/cxingxing"), "59");
    EXPECT_TRUE(shown(l, "xingxingjiangli/buybtn/queding"));
    EXPECT_FALSE(shown(l, "xingxingjiangli/buybtn/linqu"));
    // With 59 of 60 stars the button carries the plain caption, and the level must still be 1
    // afterwards.
    tap(at(l, "xingxingjiangli/buybtn"));  // closes, pays nothing
    frames(30);
    EXPECT_FALSE(onScene(l));
    EXPECT_EQ(config()->getxingxingjiangliLevel(), 1);

    config()->setxingxingjiangliLevel(2147483647);  // a broken store: never due, no overflow
    // Sixty times this level does not fit into an int, so the comparison has to work without that
    // product wrapping round.
    EXPECT_FALSE(bwPublicLayer::getXingxingReward());

    // Exactly the 480 stars that level 8 asks for: reaching the number is enough.
    setStars(8 * 60);
    config()->setxingxingjiangliLevel(8);
    setGold(10);
    const int prop6 = props(6);
    l = open(PUBLIC_UI_XINGXINGJIANGLI);
    EXPECT_TRUE(shown(l, "xingxingjiangli/buybtn/linqu"));
    Widget* buy = at(l, "xingxingjiangli/buybtn");
    // The button shrinks with the board after the first press, so its place is kept for the
    // second.
    const engine::Vec2 where = buy->getWorldPosition();
    press(where);
    press(where);  // a second tap while the board shrinks pays nothing more
    // The reward is 99 gold on top of the 10, and it is in the wallet at the press, before
    // anything has flown.
    EXPECT_EQ(gold(), 109);
    EXPECT_EQ(props(6), prop6 + 1);
    // Level 9 needs 540 stars, so the same 480 cannot be paid for again.
    EXPECT_EQ(config()->getxingxingjiangliLevel(), 9);
    frames(160);  // 2.5 s later the dialog is gone
    EXPECT_FALSE(onScene(l));
    EXPECT_TRUE(engine::logContains("bwPublicLayer::removeAnimEnd"));
}

TEST_F(PublicBoardTest, NewPlayerGiftPaysOnceAndFliesEveryProp) {
    start();
    setGold(0);
    // The player may own props already, so the gift is measured as a difference.
    int before[7];
    for (int i = 0; i < 7; ++i) before[i] = props(i);
    bwPublicLayer* l = open(PUBLIC_UI_XINSHOULIBAO);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dynamic_cast<engine::ui::ImageView*>(at(l, "xinshoulibao/daoju_" + std::to_string(i)))->getImage().name,
                  config()->getPropByIndex(i)->icon);
    EXPECT_EQ(textOf(l, "xinshoulibao/daoju0num_1"), "100");
    tap(at(l, "xinshoulibao/buybtn"));
    // Gold, props and the flag that the gift was taken all change within the tap; the flying
    // pictures that follow are only for show.
    EXPECT_EQ(gold(), 100);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(props(i), before[i] + 1) << i;
    EXPECT_TRUE(config()->newbieGift);
    int flights = 0;
    // The flying pictures are told from the dialog's other children by their z-order of 50.
    for (engine::Node* c : l->getChildren())
        if (c->getLocalZOrder() == 50) ++flights;
    EXPECT_EQ(flights, 8);  // the gold and seven props
    frames(150);
    EXPECT_FALSE(onScene(l));

    // The flag from the first visit decides here: the board still opens, but its button pays
    // nothing.
    l = open(PUBLIC_UI_XINSHOULIBAO);  // taken already: the confirm button only closes
    tap(at(l, "xinshoulibao/buybtn"));
    frames(30);
    EXPECT_FALSE(onScene(l));
    EXPECT_EQ(gold(), 100);
}

TEST_F(PublicBoardTest, BackKeyClosesOnlyTheTopDialogAndOnlyOnce) {
    start();
    bareScene();
    bwPublicLayer* one = open(PUBLIC_UI_SHUOMING);
    backKey();
    backKey();  // it is closing: this press does nothing more
    frames(30);
    EXPECT_FALSE(onScene(one));
    int ends = 0;
    for (const std::string& line : engine::logLines()) ends += line == "bwPublicLayer::removeAnimEnd";
    // The end of the closing is logged once for each dialog, so a second line would mean that the
    // second key press had started another closing.
    EXPECT_EQ(ends, 1);

    // Two boards at different depths: the key belongs to the one at 13, and the one at 12 must not
    // notice it.
    bwPublicLayer* below = open(PUBLIC_UI_SHUOMING, nullptr, 12);
    bwPublicLayer* top = open(PUBLIC_UI_BANGZHU, nullptr, 13);
    backKey();
    // State 0 means closing and 2 means open and ready, so the key's effect can be read before any
    // frame has run.
    EXPECT_EQ(top->showState, 0);
    EXPECT_EQ(below->showState, 2);
    frames(30);
    EXPECT_FALSE(onScene(top));
    EXPECT_TRUE(onScene(below));
}

TEST_F(PublicBoardTest, NewYearGiftShowsItsPicturesAndItsButtonKeepsTheBoardOpen) {
    start();
    const int before = gold();
    bwPublicLayer* l = open(PUBLIC_UI_XINNIANLIBAO);
    const char* pictures[] = {"zheshe.png", "zhadan.png", "cuizi.png"};
    for (int i = 0; i < 3; ++i) {
        auto* slot = dynamic_cast<engine::ui::ImageView*>(at(l, "xinnianlibao/daoju_" + std::to_string(i)));
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->getImage().name, pictures[i]);
        // The slots keep a scale of 1.2 after their pictures have been exchanged.
        EXPECT_FLOAT_EQ(slot->getScale(), 1.2f);
    }
    auto* pile = dynamic_cast<engine::ui::ImageView*>(at(l, "xinnianlibao/goldimg"));
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->getImage().name, config()->getProductByIndex(0)->icon);
    EXPECT_EQ(textOf(l, "xinnianlibao/daoju0num_1"), "500");
    tap(at(l, "xinnianlibao/buybtn"));
    frames(30);
    EXPECT_TRUE(onScene(l));
    // Neither gold nor the dialog changes, so on this board a press of the button has no effect to
    // check but that.
    EXPECT_EQ(gold(), before);
}

TEST_F(PublicBoardTest, AQuickDoubleBackOnABoardOverTheMapClosesTheBoardAndStaysOnTheMap) {
    for (PUBLIC_UI_TYPE t : {PUBLIC_UI_CHOUJIANG, PUBLIC_UI_XINGXINGJIANGLI, PUBLIC_UI_MEIRIRENWU}) {
        SCOPED_TRACE(int(t));
        start();
        control()->toChooseScene();
        frames(60);
        // Makes sure that the map is really there, as the last check would mean nothing without
        // it.
        ASSERT_NE(scene()->getChildByTag(TAG_LEVEL_MAP), nullptr);
        bwPublicLayer* l = open(t);
        backKey();
        // Two frames are too few for the closing to finish, so the second key meets a board that
        // is still on the scene.
        frames(2);
        backKey();  // the board is still shrinking: the key is the closing board's, not the map's
        frames(40);
        EXPECT_FALSE(onScene(l));
        EXPECT_NE(scene()->getChildByTag(TAG_LEVEL_MAP), nullptr) << "the second back left the map";
    }
}

TEST_F(PublicBoardTest, TheLadderBoardsRankingsButtonOpensTheLeaderboardOverIt) {
    start();
    bwPublicLayer* ladder = open(PUBLIC_UI_TIANTISHUOMING);
    tap(at(ladder, "board/tiantishuoming/paihang"));
    frames(20);
    bwPublicLayer* top = nullptr;
    // Keeps the last public dialog among the children, the one drawn on top. If no leaderboard had
    // opened, this would be the ladder board itself, which the check against it rules out.
    for (engine::Node* c : scene()->getChildren())
        if (auto* l = dynamic_cast<bwPublicLayer*>(c)) top = l;
    ASSERT_NE(top, nullptr);
    EXPECT_NE(top, ladder);
    EXPECT_EQ(top->type, PUBLIC_UI_PAIHANGBANG);
    EXPECT_TRUE(onScene(ladder));
}
