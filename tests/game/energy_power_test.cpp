// Energy and the launcher cat's power: the charge of a landed shot by the bubbles it burst and
// dropped and the cat's factor, the cap at 100, the bar's climb and glow, and the power button with
// a full bar: extra shots two seconds later, a special bubble in the launcher, a free prop, and a cat
// without a power that only spends the charge.
#include "board_fixture.h"

#include "engine/event.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"

using board_test::BoardTest;
using engine::Vec2;

class EnergyTest : public BoardTest {
protected:
    // The level display with its interface art, so that its buttons have their size and take taps.
    void SetUp() override {
        BoardTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/sheets/ui.json");
        engine::Node* scene = layer->getParent();
        layer->removeFromParent();
        layer = GameLayer::create();
        scene->addChild(layer);
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        BoardTest::TearDown();
    }
    // The launcher cat for the next play: its power base and its stored state (1..3 owned at that
    // level, 0 not owned, -1 locked). A daily task 4 that counts up to 5 uses of the power.
    void useCat(int ability, int state) {
        CatData cat;
        cat.ability = ability;
        cat.state = state;
        config().cats = {cat};
        config().currentCat = 0;
        RenwuData task;
        task.index = 4;
        task.target = 5;
        config().tasks.assign(7, RenwuData{});
        config().tasks[4] = task;
    }
    // Bursts three reds and drops two bubbles hanging under them: five bubbles for the energy.
    void burstThreeDropTwo() {
        play({"1 1 10 10 10 10 10 10 10", "2 0 0 0 0 0 0 0 0", "3 0 0 0 0 0 0 0 0"});
        land(1, at(1, 1));
        ASSERT_EQ(kindAt(2, 0), 0);
    }
    // A tap on the power button, the way a finger gives it.
    void pressPower() {
        ASSERT_NE(layer->powerBtn, nullptr);
        engine::Size s = layer->powerBtn->getContentSize();
        Vec2 p = layer->powerBtn->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 0, p);
        frames(1);
        events->dispatchTouch(engine::TouchPhase::Ended, 0, p);
        frames(1);
    }
    // Fills the energy and lets the bar climb to the top.
    void fillBar() {
        layer->energy = 100.0f;
        frames(120);
        ASSERT_FLOAT_EQ(layer->energyBar->getPercent(), 100.0f);
    }
    int taskProgress() { return config().tasks[4].progress; }
};

TEST_F(EnergyTest, ALandedShotChargesByTheBubblesItBurstAndDroppedTimesTheCatFactor) {
    struct Case {
        int ability, state;
        float added;  // for 3 burst + 2 dropped
    } cases[] = {
        {101, 3, 4.0f},  // extra shots: the plain factor 0.8
        {201, 1, 4.0f},  // rainbow
        {301, 1, 4.0f},  // big bombs: 0.8, 1.0, 1.2 by level
        {301, 2, 5.0f},
        {301, 3, 6.0f},
        {501, 2, 5.0f},  // free prop: the same rise
        {501, 3, 6.0f},
        {301, 0, 4.0f},  // not owned: no power, plain factor
        {301, -1, 4.0f},
    };
    for (const Case& c : cases) {
        useCat(c.ability, c.state);
        burstThreeDropTwo();
        EXPECT_NEAR(layer->energy, 1.0f + c.added, 1e-5f) << c.ability << " state " << c.state;
    }
}

TEST_F(EnergyTest, TheChargeStopsAtExactlyOneHundredAndThenThePowerCanBeUsed) {
    useCat(201, 1);
    play({"1 1 1 1 1 1 1 1 1"});
    layer->energy = 99.5f;
    land(1, at(1, 1));  // ten reds burst: 99.5 + 8
    ASSERT_EQ(kindAt(0, 0), 0);
    EXPECT_EQ(layer->energy, 100.0f);
    frames(120);
    pressPower();
    EXPECT_EQ(layer->energy, 1.0f);
    EXPECT_EQ(taskProgress(), 1);
}

TEST_F(EnergyTest, TheBarClimbsAPercentEveryHundredthOfASecondUpToTheWholeCharge) {
    useCat(101, 3);
    play({"1 2 3 4 5 6 7 1 2"});
    auto* bar = layer->energyBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 1.0f);
    layer->energy = 30.7f;
    frames(10);  // 0.167 s: about 16 percent up
    EXPECT_GE(bar->getPercent(), 16.0f);
    EXPECT_LE(bar->getPercent(), 18.0f);
    frames(60);
    EXPECT_FLOAT_EQ(bar->getPercent(), 30.0f);  // the whole percent of the charge, no more
    frames(30);
    EXPECT_FLOAT_EQ(bar->getPercent(), 30.0f);
    EXPECT_EQ(layer->powerBtn->getChildrenCount(), 0u);  // no glow below a full bar
}

TEST_F(EnergyTest, AFullBarMakesThePowerButtonGlowOnceAndTheGlowTakesNoTouch) {
    useCat(101, 3);
    play({"1 2 3 4 5 6 7 1 2"});
    fillBar();
    ASSERT_EQ(layer->powerBtn->getChildrenCount(), 1u);
    auto* glow = dynamic_cast<engine::ui::Widget*>(layer->powerBtn->getChildren()[0]);
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->isTouchEnabled());
    frames(50);
    EXPECT_EQ(layer->powerBtn->getChildrenCount(), 1u);
    EXPECT_GE(glow->getOpacity(), 128);
    EXPECT_LE(glow->getOpacity(), 240);
}

TEST_F(EnergyTest, PressingTheButtonWithoutAFullBarDoesNothing) {
    useCat(101, 3);
    play({"1 2 3 4 5 6 7 1 2"});
    layer->energy = 99.9f;
    frames(120);
    int shots = layer->shotsLeft;
    pressPower();
    frames(150);
    EXPECT_FLOAT_EQ(layer->energy, 99.9f);
    EXPECT_EQ(layer->shotsLeft, shots);
    EXPECT_EQ(taskProgress(), 0);
}

TEST_F(EnergyTest, ACatWithoutAPowerOnlySpendsTheCharge) {
    for (int state : {0, -1}) {
        useCat(101, state);
        play({"1 2 3 4 5 6 7 1 2"});
        fillBar();
        int shots = layer->shotsLeft;
        int gunKind = layer->gunBubble->kind;
        pressPower();
        EXPECT_EQ(layer->energy, 1.0f);
        EXPECT_FLOAT_EQ(layer->energyBar->getPercent(), 1.0f);
        EXPECT_EQ(layer->powerBtn->getChildrenCount(), 0u);  // the glow is gone
        frames(180);
        EXPECT_EQ(layer->shotsLeft, shots);
        EXPECT_EQ(layer->gunBubble->kind, gunKind);
        EXPECT_EQ(taskProgress(), 0);
    }
}

TEST_F(EnergyTest, ExtraShotsArriveTwoSecondsAfterThePress) {
    struct Case {
        int state, extra;
    } cases[] = {{1, 2}, {2, 3}, {3, 4}};
    for (const Case& c : cases) {
        useCat(101, c.state);
        play({"1 2 3 4 5 6 7 1 2"});
        fillBar();
        int shots = layer->shotsLeft;
        pressPower();  // two frames
        EXPECT_EQ(layer->energy, 1.0f);
        EXPECT_EQ(taskProgress(), 1);
        frames(110);  // 1.87 s after the press
        EXPECT_EQ(layer->shotsLeft, shots) << c.state;
        frames(10);
        EXPECT_EQ(layer->shotsLeft, shots + c.extra) << c.state;
        EXPECT_EQ(layer->lastbbtable->getString(), std::to_string(shots + c.extra));
    }
}

TEST_F(EnergyTest, ASpecialBubblePowerTurnsTheLoadedBubbleIntoItsKindAtOnce) {
    struct Case {
        int ability, state, kind;
    } cases[] = {{201, 1, 201}, {301, 3, 303}, {401, 2, 402}};
    for (const Case& c : cases) {
        useCat(c.ability, c.state);
        play({"1 2 3 4 5 6 7 1 2"});
        fillBar();
        int shots = layer->shotsLeft;
        pressPower();
        ASSERT_NE(layer->gunBubble, nullptr);
        EXPECT_EQ(layer->gunBubble->kind, c.kind);
        EXPECT_EQ(layer->shotsLeft, shots);
    }
}

TEST_F(EnergyTest, TheFreePropIsDrawnAmongTheFirstPropsOfTheLevelsReach) {
    // Level index 4: m = 4 / 3 = 1, the first prop only.
    config().props.assign(7, PropData{});
    for (PropData& p : config().props) p.count = 0;
    useCat(501, 1);
    play({"1 2 3 4 5 6 7 1 2"}, 4);
    for (int press = 0; press < 3; ++press) {
        fillBar();
        pressPower();
        frames(70);  // the icon's flight takes a second
    }
    EXPECT_EQ(config().props[0].count, 3);
    for (size_t i = 1; i < 7; ++i) EXPECT_EQ(config().props[i].count, 0) << i;

    // Level index 30: m = 10 is held at 7, so any of the seven may come; the total still counts.
    for (PropData& p : config().props) p.count = 0;
    play({"1 2 3 4 5 6 7 1 2"}, 30);
    for (int press = 0; press < 12; ++press) {
        fillBar();
        pressPower();
        frames(70);
    }
    int total = 0, kinds = 0;
    for (const PropData& p : config().props) {
        total += p.count;
        if (p.count > 0) ++kinds;
    }
    EXPECT_EQ(total, 12);
    EXPECT_GT(kinds, 1);
}

TEST_F(EnergyTest, ShotsGivenBackWhileTheLastShotFliesLoadTheLauncherAndTheSeat) {
    play({"1 2 3 4 5 6 7 1 2"});
    layer->shotsLeft = 2;  // the loaded bubble and one more
    auto fireUp = [this] {
        Vec2 launch = layer->getGunPosition();
        layer->touchBeganAt(launch + Vec2(0, 60));
        layer->touchEndedAt(launch + Vec2(0, 120));
    };
    fireUp();
    for (int i = 0; i < 240 && layer->shotInFlight; ++i) frames(1);
    ASSERT_EQ(layer->shotsLeft, 1);
    ASSERT_NE(layer->gunBubble, nullptr);
    EXPECT_EQ(layer->nextBubble, nullptr);  // the last shot has no bubble behind it
    fireUp();
    ASSERT_TRUE(layer->shotInFlight);
    ASSERT_EQ(layer->gunBubble, nullptr);  // the launcher ran dry
    layer->AddShootBubble(3);              // the power's shots arrive while the last one flies
    ASSERT_NE(layer->gunBubble, nullptr);
    EXPECT_NE(layer->nextBubble, nullptr);
    for (int i = 0; i < 240 && layer->shotInFlight; ++i) frames(1);
    frames(5);
    EXPECT_EQ(layer->shotsLeft, 3);
    EXPECT_EQ(layer->result, 0) << "the level must not be lost with three shots in hand";
    ASSERT_NE(layer->gunBubble, nullptr);
    EXPECT_GT(layer->gunBubble->kind, 0);
}
