// The prop bar: locked and usable items, selecting an aimed prop, buying with gold, converting the
// loaded bubble, the aiming-line aid, the contest's limit, the aimed prop on the board, gifts and the
// unlocks after a win.
#include "prop_bar_fixture.h"

#include "engine/sprite.h"
#include "engine/ui/list_view.h"

using engine::Vec2;
using prop_test::PropBarTest;

namespace {
const std::vector<std::string> kGrid = {"1 2 3 1 2 3 1 2 3", "2 3 1 2 3 1 2 3 1"};
} // namespace

TEST_F(PropBarTest, PropsBelowTheirUnlockLevelAreLockedAndTakeNoTouch) {
    config().maxLevel = 10;  // the hammer (3) and the row paint (7) are reached
    playWithBar(kGrid);
    ASSERT_EQ(layer->propListView->getItems().size(), 7u);
    for (int i = 0; i < 7; ++i) {
        engine::ui::Widget* item = layer->propItem(i);
        ASSERT_NE(item, nullptr) << i;
        bool usable = i < 2;
        EXPECT_EQ(item->getChildByTag(555) != nullptr, !usable) << i;
        EXPECT_EQ(engine::ui::findWidget(item, "propnumber")->isVisible(), usable) << i;
        EXPECT_EQ(icon(i)->getColor().r, usable ? 255 : 70) << i;
    }
    EXPECT_EQ(numberText(0), "2");
    // A locked item does nothing when touched, not even a purchase.
    setGold(1000);
    tapItem(2);
    EXPECT_EQ(layer->selectedProp, -1);
    EXPECT_EQ(count(2), 2);
    EXPECT_EQ(gold(), 1000);
    // A usable one answers.
    tapItem(1);
    EXPECT_EQ(layer->selectedProp, 1);
}

TEST_F(PropBarTest, TouchingAnAimedPropSelectsItAndAnotherItemTakesTheSelection) {
    playWithBar(kGrid);
    tapItem(0);
    frames(10);
    EXPECT_EQ(layer->selectedProp, 0);
    EXPECT_NEAR(icon(0)->getScaleX(), 1.3f * normalScale(0), 1e-3f);
    tapItem(2);
    frames(10);
    EXPECT_EQ(layer->selectedProp, 2);
    // The first item's icon is back to breathing around its normal size.
    EXPECT_GT(icon(0)->getScaleX(), 0.94f * normalScale(0));
    EXPECT_LT(icon(0)->getScaleX(), 1.06f * normalScale(0));
    // A converting prop clears the selection.
    tapItem(4);
    EXPECT_EQ(layer->selectedProp, -1);
    EXPECT_EQ(count(2), 2);  // selecting spends nothing
}

TEST_F(PropBarTest, APropNotOwnedIsBoughtWithGoldOnTheSpot) {
    struct Case { int prop; int countAfter; const char* what; };
    const Case cases[] = {
        {0, 3, "aimed: bought and selected"},
        {4, 2, "converting: bought and used at once"},
        {3, 2, "aiming line: bought and switched on"},
    };
    for (const Case& c : cases) {
        playWithBar(kGrid);
        config().updatePropData(c.prop, 0);
        setGold(1000);
        int tasksBought = taskProgress(1);
        tapItem(c.prop);
        PropData* p = config().getPropByIndex(c.prop);
        EXPECT_EQ(gold(), 1000 - p->price) << c.what;
        EXPECT_EQ(count(c.prop), c.countAfter) << c.what;
        EXPECT_EQ(storedCount(c.prop), c.countAfter) << c.what;
        EXPECT_EQ(numberText(c.prop), std::to_string(c.countAfter)) << c.what;
        EXPECT_EQ(taskProgress(1), tasksBought + 1) << c.what;  // daily task: props bought
        if (c.prop == 0) {
            EXPECT_EQ(layer->selectedProp, 0);
        } else if (c.prop == 4) {
            EXPECT_EQ(layer->gunBubble->kind, 13);
        } else {
            EXPECT_TRUE(layer->aimLineActive);
        }
    }
}

TEST_F(PropBarTest, WithTooLittleGoldNothingIsBoughtOrUsed) {
    for (int prop : {0, 3, 4}) {
        playWithBar(kGrid);
        config().updatePropData(prop, 0);
        setGold(50);
        int loaded = layer->gunBubble->kind;
        tapItem(prop);
        EXPECT_EQ(gold(), 50) << prop;
        EXPECT_EQ(count(prop), 0) << prop;
        EXPECT_EQ(layer->selectedProp, -1) << prop;
        EXPECT_EQ(layer->gunBubble->kind, loaded) << prop;
        EXPECT_FALSE(layer->aimLineActive) << prop;
        EXPECT_EQ(layer->propsUsed, 0) << prop;
    }
}

TEST_F(PropBarTest, AConvertingPropTurnsAnOrdinaryLoadedBubbleIntoItsKindOnly) {
    playWithBar(kGrid);
    ASSERT_GE(layer->gunBubble->kind, 1);
    ASSERT_LE(layer->gunBubble->kind, 7);
    tapItem(4);  // the bomb
    EXPECT_EQ(layer->gunBubble->kind, 13);
    EXPECT_EQ(count(4), 1);
    EXPECT_EQ(storedCount(4), 1);
    EXPECT_EQ(numberText(4), "1");
    EXPECT_EQ(layer->propsUsed, 1);
    EXPECT_EQ(taskProgress(0), 1);  // daily task: props used
    // The loaded bubble is special now: the big bomb is not spent on it.
    tapItem(5);
    EXPECT_EQ(layer->gunBubble->kind, 13);
    EXPECT_EQ(count(5), 2);
    EXPECT_EQ(layer->propsUsed, 1);
}

TEST_F(PropBarTest, TheAimingLineAidIsSwitchedOnOncePerLevel) {
    playWithBar(kGrid);
    tapItem(3);
    EXPECT_TRUE(layer->aimLineActive);
    EXPECT_EQ(count(3), 1);
    EXPECT_NE(layer->propItem(3)->getChildByName("pic_select"), nullptr);
    // A second touch does nothing, not even a purchase.
    config().updatePropData(3, 0);
    setGold(1000);
    tapItem(3);
    EXPECT_EQ(count(3), 0);
    EXPECT_EQ(gold(), 1000);
    EXPECT_EQ(layer->propsUsed, 1);
    // The next level starts without it.
    playWithBar(kGrid);
    EXPECT_FALSE(layer->aimLineActive);
}

TEST_F(PropBarTest, WithTheAimingLineTheDottedPathGoesOnPastTheSideWall) {
    play({"1"});
    auto visibleDots = [this] {
        int n = 0;
        for (engine::Sprite* d : layer->aimDots) n += d->isVisible() ? 1 : 0;
        return n;
    };
    Vec2 launch = layer->getGunPosition();
    layer->aiming = true;
    layer->aimPoint = launch + Vec2(300, 120);  // a flat shot into the right wall
    layer->drawLine(0.5f);
    int plain = visibleDots();
    layer->aimLineActive = true;
    layer->drawLine(0.0f);
    int bouncing = visibleDots();
    EXPECT_LT(plain, 30);
    EXPECT_GT(bouncing, plain);
}

TEST_F(PropBarTest, InAContestTheSixthPropTouchDoesNothing) {
    playWithBar(kGrid);
    config().gameMode = MODE_CONTEST;
    layer->propsUsed = 5;
    int loaded = layer->gunBubble->kind;
    tapItem(4);
    EXPECT_EQ(layer->gunBubble->kind, loaded);
    EXPECT_EQ(count(4), 2);
    layer->propsUsed = 4;
    tapItem(4);
    EXPECT_EQ(layer->gunBubble->kind, 13);
    EXPECT_EQ(layer->propsUsed, 5);
}

TEST_F(PropBarTest, TheSelectedHammerTouchedOnABubbleSmashesItAndIsSpent) {
    playWithBar(kGrid);
    tapItem(0);
    ASSERT_EQ(layer->selectedProp, 0);
    Vec2 target = layer->board[1 * 9 + 4]->pos;  // where the bubble is now (the board has moved)
    layer->touchBeganAt(target);
    ASSERT_NE(layer->propTool, nullptr);
    EXPECT_FLOAT_EQ(layer->propTool->getPositionX(), target.x);
    layer->touchEndedAt(target);
    EXPECT_EQ(layer->propTool, nullptr);
    EXPECT_EQ(layer->selectedProp, -1);
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(storedCount(0), 1);
    EXPECT_EQ(layer->propsUsed, 1);
    frames(90);
    EXPECT_EQ(kindAt(1, 4), 0);
}

TEST_F(PropBarTest, TheHammerTouchedBesideTheBubblesFliesBackUnspent) {
    playWithBar(kGrid);
    tapItem(0);
    Vec2 empty(240, 300);
    layer->touchBeganAt(empty);
    layer->touchEndedAt(empty);
    EXPECT_EQ(layer->selectedProp, -1);
    EXPECT_EQ(count(0), 2);
    EXPECT_EQ(layer->propsUsed, 0);
    // A finger that went down in the launcher area made no tool: lifting it over a bubble spends nothing.
    tapItem(0);
    Vec2 target = layer->board[1 * 9 + 4]->pos;
    layer->touchBeganAt(Vec2(target.x, 100));
    layer->touchEndedAt(target);
    EXPECT_EQ(count(0), 2);
    frames(90);
    EXPECT_NE(kindAt(1, 4), 0);
}

TEST_F(PropBarTest, AGiftAddsOnePropAndStoresIt) {
    playWithBar(kGrid);
    layer->catAddPropNumber(2);
    EXPECT_EQ(count(2), 3);
    EXPECT_EQ(storedCount(2), 3);
    EXPECT_EQ(numberText(2), "3");
    layer->catAddPropNumber(99);  // no such prop: nothing
    EXPECT_EQ(count(2), 3);
}

TEST_F(PropBarTest, AWinOnTheFrontierUnlocksTheNextLevelsPropAndCat) {
    struct Case { int maxLevel; int level; int catUnlock; int result; int prop; int cat; const char* what; };
    const Case cases[] = {
        {2, 2, 12, 1, 0, 0, "frontier 2: the hammer (level 3)"},
        {5, 2, 12, 0, -1, 0, "below the frontier: nothing, though the hammer's level follows"},
        {11, 11, 12, 1, -1, 1, "frontier 11: cat 1 (level 12)"},
        {2, 2, 3, 1, 0, 1, "frontier 2 with cat 1 on level 3: both"},
        {8, 8, 12, 0, -1, 0, "frontier 8: nothing unlocks on 9"},
    };
    for (const Case& c : cases) {
        config().maxLevel = c.maxLevel;
        config().cats[1].unlockLevel = c.catUnlock;
        config().setCurrentCat(0);
        playWithBar(kGrid, c.level);
        bool lockedBefore = c.prop >= 0 && layer->propItem(c.prop)->getChildByTag(555);
        EXPECT_EQ(layer->unlockPropOrCat(), c.result) << c.what;
        EXPECT_EQ(config().currentCat, c.cat) << c.what;
        EXPECT_EQ(stored("currectCat", 0), c.cat) << c.what;
        if (c.prop >= 0) {
            EXPECT_TRUE(lockedBefore) << c.what;
            frames(60 * 4);  // the icon's flight: 0.8 + 2 + 0.8 s
            engine::ui::Widget* item = layer->propItem(c.prop);
            EXPECT_EQ(item->getChildByTag(555), nullptr) << c.what;
            EXPECT_TRUE(engine::ui::findWidget(item, "propnumber")->isVisible()) << c.what;
            EXPECT_EQ(icon(c.prop)->getColor().r, 255) << c.what;
        }
    }
}

TEST_F(PropBarTest, TheFreeAimingLineOfTheStartPropsMarksTheAidsOwnItem) {
    StartPropData aim;
    aim.selected = 1;
    aim.icon = "zheshe.png";
    config().startProps.push_back(aim);
    startAt(kGrid, 6);
    EXPECT_TRUE(layer->aimLineActive);
    EXPECT_NE(layer->propItem(3)->getChildByName("pic_select"), nullptr);
    EXPECT_EQ(layer->propItem(0)->getChildByName("pic_select"), nullptr);
    EXPECT_EQ(count(3), 2);  // free
}

TEST_F(PropBarTest, AnEighthPropIsBoughtWithoutAStatisticsCounter) {
    PropData extra = *config().getPropByIndex(6);  // a second rainbow lot
    extra.count = 0;
    extra.unlockLevel = 0;
    config().props.push_back(extra);
    playWithBar(kGrid);
    setGold(1000);
    // Seven items fill the bar's width; the eighth lies beyond it, so its handler is called directly.
    layer->propTouchCallback(layer->propItem(7), int(engine::ui::TouchEventType::ENDED));
    EXPECT_EQ(gold(), 1000 - extra.price);
    EXPECT_EQ(count(7), extra.buyCount - 1);  // bought and used at once
    EXPECT_EQ(layer->gunBubble->kind, 14);
    EXPECT_EQ(taskProgress(1), 0);  // the purchase counter (and its daily task) stops at the seventh prop
    EXPECT_EQ(taskProgress(0), 1);
}
