// The flower garden: growth from the stored start times (eight hours to ripe, no growth while the
// clock runs backwards, broken states restarting), harvests with their daily limit and rewards,
// and opening pots for gold.
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "meta/bw_flower_garden.h"
#include "meta/bw_shop_layer.h"
#include "meta_shop_fixture.h"

#include <string>

namespace {

using meta_test::kT0;
using meta_test::MetaDialogTest;

// Checks the garden's rules on a virtual clock, with kT0 as the present, so growth comes out in
// exact numbers. The config holds the state: growth and start time for each pot, the number of
// open pots and the harvests left today. refreshFlowerGarden() turns start times into growth,
// opening the garden does the same, and taps on flowers harvest. Pot state is therefore prepared
// before open(), and a later change to the number of open pots needs refreshFlower() to show.
class GardenTest : public MetaDialogTest {
protected:
    bwFlowerGarden* open() {
        auto* g = dynamic_cast<bwFlowerGarden*>(bwMainControl::getInst()->addFlowerGarden());
        frames(2);
        return g;
    }
    // The flower button of pot i (tag i on the pot).
    engine::Node* flower(bwFlowerGarden* g, int i) {
        engine::Node* pot = widget(g, "board/huapen_" + std::to_string(i));
        return pot ? pot->getChildByTag(i) : nullptr;
    }
    // A null node or one that is not a button gives an empty name, so a missing flower fails the
    // comparison instead of crashing.
    static std::string flowerPicture(engine::Node* n) {
        auto* b = dynamic_cast<engine::ui::Button*>(n);
        return b ? b->getNormalImage().name : "";
    }
};

// One pot before and after a single growth pass. A negative startedAgo puts the start in the
// future, as after the clock was set back.
struct GrowthCase {
    const char* what;
    int state;
    long startedAgo;  // seconds before now the pot started growing; 0 = the stored time is 0
    int after;
};

TEST_F(GardenTest, GrowthIsOnePercentPer288SecondsUpToRipe) {
    // Growth is elapsed seconds / 288, rounded down and capped at 100: 14400 gives 50, 28799 gives
    // 99. A state outside 0 to 100 counts as 0 first, so 150 with 2880 seconds elapsed becomes 10,
    // and -4 with a future start becomes 0.
    const GrowthCase cases[] = {
        {"harvested just now", 0, 1, 0},
        {"half grown after four hours", 0, 14400, 50},
        {"just short of ripe", 0, 28799, 99},
        {"ripe after eight hours", 0, 28800, 100},
        {"long ripe stays at 100", 0, 10 * 28800, 100},
        {"ripe pots are left alone", 100, 14400, 100},
        {"never started: no growth", 30, 0, 30},
        {"clock set backwards: no growth", 30, -5000, 30},
        {"a broken state of 150 restarts from its start time", 150, 2880, 10},
        {"a negative state restarts too", -4, -5000, 0},
    };
    for (const GrowthCase& c : cases) {
        SCOPED_TRACE(c.what);
        config()->setHuayuanRewardStateByIndex(0, c.state);
        // Zero is stored as it is because it marks a missing start time; kT0 - 0 would instead
        // mean a start right now.
        config()->setHuayuanRewardTimeByIndex(0, c.startedAgo == 0 ? 0 : kT0 - c.startedAgo);
        bwFlowerGarden::refreshFlowerGarden();
        EXPECT_EQ(config()->getHuayuanRewardStateByIndex(0), c.after);
    }
}

// A pot whose stored start time is 0 (never started, or a lost time) starts growing from the next
// growth pass instead of never growing again.
TEST_F(GardenTest, APotWithNoStartTimeGrowsFromNow) {
    config()->setHuayuanRewardStateByIndex(1, 0);
    config()->setHuayuanRewardTimeByIndex(1, 0);
    bwFlowerGarden::refreshFlowerGarden();
    EXPECT_EQ(config()->getHuayuanRewardTimeByIndex(1), kT0) << "the growth starts now";
    // Four hours after the start time the first pass stored: 14400 / 288 = 50.
    engine::clock::useVirtual(kT0 + 14400);
    bwFlowerGarden::refreshFlowerGarden();
    EXPECT_EQ(config()->getHuayuanRewardStateByIndex(1), 50);
    engine::clock::useVirtual(kT0);
}

TEST_F(GardenTest, OnlyOpenPotsGrow) {
    config()->setHuayuanRewardStateByIndex(3, 0);
    // Eight hours is enough to ripen an open pot, so the unchanged 0 shows that the pass skips
    // index 3 when only 0 to 2 are open.
    config()->setHuayuanRewardTimeByIndex(3, kT0 - 28800);
    bwFlowerGarden::refreshFlowerGarden();
    EXPECT_EQ(config()->getHuayuanRewardStateByIndex(3), 0) << "pot 3 is closed with three pots open";
}

TEST_F(GardenTest, FirstVisitThreeRipePotsPay19Gold29GoldAndAPropThenTheDayIsUsedUp) {
    bwFlowerGarden* g = open();
    ASSERT_NE(g, nullptr);
    // Picture names end in the growth stage: 0 for a bud, 1 for half grown, 2 for ripe.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(flowerPicture(flower(g, i)), "hua_1_2.png") << "pot " << i;
    EXPECT_FALSE(widget(g, "board/huapen_3")->isVisible());
    // From zero the wallet shows the running total: 19, then 19 + 29 = 48.
    setGold(0);
    const int prop0 = config()->getPropByIndex(0)->count;
    tap(flower(g, 0));
    EXPECT_EQ(wallet()->getGold(), 19);
    tap(flower(g, 1));
    EXPECT_EQ(wallet()->getGold(), 48);
    tap(flower(g, 2));
    EXPECT_EQ(config()->getPropByIndex(0)->count, prop0 + 1);
    // Despite its name this value counts the harvests left today; it started at 3 and each of the
    // three taps used one.
    EXPECT_EQ(config()->getHuayuanRewardTime(), 0);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(widget(g, "board/shengyucishu/text"))->getString(), "0");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(config()->getHuayuanRewardStateByIndex(i), 0);
        // A harvest also moves the start time to now, otherwise the old start would ripen the pot
        // again at the next growth pass.
        EXPECT_EQ(config()->getHuayuanRewardTimeByIndex(i), kT0);
        EXPECT_EQ(flowerPicture(flower(g, i)), "hua_1_0.png") << "a harvested flower starts as a bud";
    }
    // A fourth ripe pot, but no harvest left today: only the notice shows.
    config()->setUnlockHuayuanNumber(4);
    // The count was changed directly in the config, so the open garden has to be told to show the
    // fourth pot.
    g->refreshFlower();
    engine::Node* fourth = flower(g, 3);
    ASSERT_NE(fourth, nullptr);
    const size_t before = fourth->getChildrenCount();
    tap(fourth);
    EXPECT_EQ(fourth->getChildrenCount(), before + 1) << "the used-up notice";
    // The refused tap leaves the flower ripe, so it is not lost.
    EXPECT_EQ(config()->getHuayuanRewardStateByIndex(3), 100);
}

TEST_F(GardenTest, AnUnripeFlowerUsesNoHarvest) {
    // Stored before open(), since opening runs the growth pass that the next checks rely on.
    config()->setHuayuanRewardStateByIndex(1, 0);
    config()->setHuayuanRewardTimeByIndex(1, kT0 - 14400);
    bwFlowerGarden* g = open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(config()->getHuayuanRewardStateByIndex(1), 50) << "opening the garden brings growth up to date";
    EXPECT_EQ(flowerPicture(flower(g, 1)), "hua_1_1.png");
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ui::LoadingBar*>(widget(g, "board/huapen_1/loadingbar"))->getPercent(), 50);
    const int gold = wallet()->getGold();
    tap(flower(g, 1));
    EXPECT_EQ(wallet()->getGold(), gold);
    EXPECT_EQ(config()->getHuayuanRewardTime(), 3);
    // Left open, the garden shows no growth until it is opened again.
    engine::clock::useVirtual(kT0 + 14400);
    // Eight hours have now passed since the start, enough for 100, yet the state stays at 50 while
    // frames run.
    frames(150);
    EXPECT_EQ(config()->getHuayuanRewardStateByIndex(1), 50);
}

TEST_F(GardenTest, TheFourthPotCosts500AndIsRipeAtOnceWithAPropOfKindOne) {
    bwFlowerGarden* g = open();
    ASSERT_NE(g, nullptr);
    auto* price = dynamic_cast<engine::ui::Text*>(widget(g, "board/shengjibtn/gold/text"));
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "500");
    // One gold short: no pot is opened and nothing is deducted.
    setGold(499);
    tap(widget(g, "board/shengjibtn"));
    EXPECT_EQ(config()->getUnlockHuayuanNumber(), 3);
    EXPECT_EQ(wallet()->getGold(), 499);
    EXPECT_NE(dynamic_cast<bwShopLayer*>(scene()->getChildByTag(TAG_SHOP)), nullptr) << "short of gold opens the shop";
    bwMainControl::getInst()->removeShopLayer();
    // The shop needs time to leave before the garden's button is tapped again.
    frames(30);
    // Exactly the price is enough and leaves 0.
    setGold(500);
    tap(widget(g, "board/shengjibtn"));
    EXPECT_EQ(config()->getUnlockHuayuanNumber(), 4);
    EXPECT_EQ(wallet()->getGold(), 0);
    // The same label is read again, so the open dialog must update it in place.
    EXPECT_EQ(price->getString(), "600");
    EXPECT_EQ(flowerPicture(flower(g, 3)), "hua_2_2.png");
    const int prop1 = config()->getPropByIndex(1)->count;
    tap(flower(g, 3));
    // Pot 3 pays prop 1, whereas pot 2 paid prop 0 in the first-visit test.
    EXPECT_EQ(config()->getPropByIndex(1)->count, prop1 + 1);
}

TEST_F(GardenTest, WithAllNinePotsOpenThereIsNothingToBuy) {
    // Fits the prices seen on the button, 500 with three pots open and 600 with four: 100 more per
    // pot gives 1000 with eight.
    EXPECT_EQ(bwFlowerGarden::priceOfNextPot(8), 1000);
    config()->setUnlockHuayuanNumber(9);
    bwFlowerGarden* g = open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(engine::ui::findWidgetByPath(g, "board/shengjibtn"), nullptr);
    EXPECT_EQ(flowerPicture(flower(g, 8)), "hua_3_2.png");
    backKey();
    // Checked without running a frame after the key, so a closing animation would fail here.
    EXPECT_EQ(scene()->getChildByTag(TAG_FLOWER_GARDEN), nullptr) << "the garden goes at once";
}

} // namespace
