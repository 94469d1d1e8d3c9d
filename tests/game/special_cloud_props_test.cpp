// The colour cloud (which levels have one, when a new one comes, a shot flying through it) and the
// aimed props on the board: hammer, row paint, colour sweep, their highlights and the darkening veil.
#include "board_fixture.h"

#include "engine/scene.h"
#include "engine/sprite.h"

using board_test::BoardTest;
using engine::Vec2;

// Sets up small boards and drives the layer directly. Apart from the checks of the two static
// lookups, a test lays out rows of kind numbers with play(), calls one layer method and reads the
// cells, pointers and child nodes it leaves behind. Board changes are checked straight after the
// call, while nodes that leave by animation need frames() to run first. A node that the layer may
// drop is retained before that and released after the last look at it. Cells are addressed as
// (row, column), and kind 0 is an empty cell.
class CloudAndProps : public BoardTest {
protected:
    // A tool sprite in the layer as the prop bar makes it, kept alive by the test.
    engine::Sprite* makeTool(Vec2 at) {
        // tool_ holds one sprite, so a test calls this at most once. The extra retain lets a test
        // still ask for the parent after the layer has removed the tool.
        tool_ = engine::Sprite::create();
        tool_->retain();
        tool_->setPosition(at);
        layer->addChild(tool_, 50);
        layer->propTool = tool_;
        return tool_;
    }
    // Tests that never made a tool leave tool_ null. The reference is given back before the base
    // fixture tears down.
    void TearDown() override {
        if (tool_) tool_->release();
        BoardTest::TearDown();
    }
    // Counts over the whole board and dereferences each entry, so the board may hold no null
    // pointers.
    int highlighted() const {
        int n = 0;
        for (bubble* b : layer->board) n += b->highlight ? 1 : 0;
        return n;
    }
    engine::Sprite* tool_ = nullptr;
};

TEST_F(CloudAndProps, CloudsBelongToLevels47To52AndEveryThirdLevelAfter) {
    for (auto [index, cloudy] : {std::pair{0, false}, {46, false}, {47, true}, {49, true}, {52, true}, {53, false},
                                 {54, false}, {55, true}, {58, true}, {200, false}, {202, true}})
        EXPECT_EQ(GameLayer::isCloudLevel(index), cloudy) << index;
}

TEST_F(CloudAndProps, ACloudLevelGetsANewCloudAtTheStartAndEveryEightShots) {
    play({"1 2 3 0 0 0 0 0 0"});
    layer->levelIndex = 49;
    layer->shotsFired = 0;
    layer->colorClouldSet();
    engine::Node* first = layer->cloud;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), layer);
    EXPECT_EQ(first->getLocalZOrder(), 21);
    EXPECT_EQ(first->getPosition(), Vec2(-200, 300));
    EXPECT_GE(layer->cloudColor, 1);
    EXPECT_LE(layer->cloudColor, 3);  // a colour on the board
    // Keeps the old cloud's memory in use, so the new cloud cannot land at the same address and
    // make the pointer comparison below meaningless.
    first->retain();
    for (int shots : {1, 5, 7}) {
        layer->shotsFired = shots;
        layer->colorClouldSet();
        EXPECT_EQ(layer->cloud, first) << shots;
    }
    // Shots 0 and 8 are multiples of eight and bring a cloud; 1, 5 and 7 fall between and keep the
    // current one.
    layer->shotsFired = 8;
    layer->colorClouldSet();
    ASSERT_NE(layer->cloud, nullptr);
    EXPECT_NE(layer->cloud, first);
    frames(70);
    EXPECT_EQ(first->getParent(), nullptr);  // the old one faded away
    first->release();

    // A level without clouds drops the one left from before and makes none.
    layer->levelIndex = 53;
    // Zero shots is a moment when a cloud is due, so its absence comes from the level.
    layer->shotsFired = 0;
    layer->colorClouldSet();
    EXPECT_EQ(layer->cloud, nullptr);
}

TEST_F(CloudAndProps, NoCloudComesWhenTheBandHoldsNoPlainColour) {
    // Two stones (kind 10) offer no colour to take, although level 47 is a cloud level.
    play({"10 10 0 0 0 0 0 0 0"});
    layer->levelIndex = 47;
    layer->colorClouldSet();
    EXPECT_EQ(layer->cloud, nullptr);
}

TEST_F(CloudAndProps, AShotFlyingThroughTheCloudTakesItsColourAndTheCloudGoes) {
    // With a single bubble on the board the cloud's colour can only be 4, which makes the later
    // colour change predictable.
    play({"4 0 0 0 0 0 0 0 0"});
    layer->levelIndex = 49;
    layer->shotsFired = 0;
    layer->colorClouldSet();
    ASSERT_NE(layer->cloud, nullptr);
    ASSERT_EQ(layer->cloudColor, 4);
    engine::Node* cloud = layer->cloud;
    cloud->retain();
    Vec2 centre = cloud->getPosition();
    engine::Size size = cloud->getContentSize();

    auto* shot = new bubble();
    shot->kind = 2;
    shot->state = STATE_FLYING;
    // Level with the centre, so the width alone decides. One unit past the edge is a miss, which
    // shows that the bubble's own radius is not added.
    shot->pos = centre + Vec2(size.width / 2 + 1, 0);  // just outside
    EXPECT_FALSE(layer->checkClould(shot));
    EXPECT_EQ(shot->kind, 2);
    // One unit inside the corner, where an ellipse of the cloud's size would miss: the whole
    // rectangle counts.
    shot->pos = centre + Vec2(size.width / 2 - 1, size.height / 2 - 1);
    EXPECT_TRUE(layer->checkClould(shot));
    EXPECT_EQ(shot->kind, 4);
    EXPECT_EQ(shot->state, STATE_FLYING);
    EXPECT_EQ(layer->cloud, nullptr);
    EXPECT_FALSE(layer->checkClould(shot));  // gone: one shot only
    frames(90);
    EXPECT_EQ(cloud->getParent(), nullptr);
    cloud->release();
    destroyBubble(shot);
}

TEST_F(CloudAndProps, TheHammerBurstsTheBubbleUnderThePointAndWhatHungFromIt) {
    play({"1 2 0 0 0 0 0 0 0", "3 0 0 0 0 0 0 0 0", "4 0 0 0 0 0 0 0 0"});
    engine::Sprite* tool = makeTool(at(1, 0));
    EXPECT_EQ(layer->useProp(1001, at(1, 0)), 1);
    EXPECT_EQ(kindAt(1, 0), 0);
    EXPECT_EQ(kindAt(2, 0), 0);  // fell
    EXPECT_EQ(kindAt(0, 0), 1);
    EXPECT_EQ(layer->propTool, nullptr);
    EXPECT_EQ(tool->getAnchorPoint(), Vec2(1, 0));
    bool veil = false;
    // The veil is recognised by its z order, 29, the one darkBubbleMap() gives it.
    for (engine::Node* child : layer->getChildren()) veil = veil || child->getLocalZOrder() == 29;
    EXPECT_TRUE(veil);
    frames(90);
    EXPECT_EQ(tool->getParent(), nullptr);  // the tool struck and went
    EXPECT_TRUE(engine::logContains("res/music/chuzihit.mp3"));
}

TEST_F(CloudAndProps, RowPaintTurnsEveryBubbleOfTheRowIntoTheTouchedKind) {
    play({"1 2 3 0 10 5 6 7 13", "4 0 0 0 0 0 0 0 0"});
    EXPECT_EQ(layer->useProp(1002, at(0, 2)), 1);
    // Column 3 is left out because it was empty and must stay so; the stone and the bomb in
    // columns 4 and 8 are painted too.
    for (int c : {0, 1, 2, 4, 5, 6, 7, 8}) EXPECT_EQ(kindAt(0, c), 3) << c;
    EXPECT_EQ(kindAt(0, 3), 0);
    EXPECT_EQ(kindAt(1, 0), 4);
    // Whatever the touched kind is, stones included.
    play({"1 2 10 0 0 0 0 0 0"});
    // The touch is slightly off the centre, so the bubble has to be found by nearness.
    EXPECT_EQ(layer->useProp(1002, at(0, 0) + Vec2(3, 2)), 1);
    EXPECT_EQ(kindAt(0, 0), 1);
    EXPECT_EQ(kindAt(0, 2), 1);
    // A fresh board is needed, as the paint above turned the stone into a 1.
    play({"1 2 10 0 0 0 0 0 0"});
    EXPECT_EQ(layer->useProp(1002, at(0, 2)), 1);
    EXPECT_EQ(kindAt(0, 0), KIND_STONE);
}

TEST_F(CloudAndProps, TheColourSweepBurstsEveryBubbleOfTheTouchedColour) {
    // The touched 2 at (0,0) has no neighbour of its own colour, so a search through touching
    // bubbles would burst it alone.
    play({"2 1 2 1 2 1 2 1 2", "1 2 0 0 0 0 0 0 2"});
    EXPECT_EQ(layer->useProp(1003, at(0, 0)), 1);
    for (int c = 0; c < 9; ++c) EXPECT_NE(kindAt(0, c), 2) << c;
    EXPECT_EQ(kindAt(1, 1), 0);
    EXPECT_EQ(kindAt(0, 1), 1);
    EXPECT_EQ(kindAt(1, 0), 1);  // still held by (0,1)
}

TEST_F(CloudAndProps, TheColourSweepOnASpecialBubbleDoesNothingAndLeavesTheTool) {
    play({"13 1 1 0 0 0 0 0 0"});
    engine::Sprite* tool = makeTool(at(0, 0));
    EXPECT_EQ(layer->useProp(1003, at(0, 0)), 0);
    EXPECT_EQ(layer->propTool, tool);
    EXPECT_EQ(kindAt(0, 0), KIND_BOMB);
    EXPECT_EQ(kindAt(0, 1), 1);
}

TEST_F(CloudAndProps, PropsOnNoBubbleOrOfAnotherIdDoNothing) {
    play({"1 2 3 0 0 0 0 0 0"});
    engine::Sprite* tool = makeTool(at(0, 5));
    for (int prop : {1001, 1002, 1003}) EXPECT_EQ(layer->useProp(prop, at(0, 5)), 0) << prop;
    // These ids are aimed at a real bubble, the 2 at (0,1), so the refusal comes from the id.
    for (int prop : {2001, 13, 0}) EXPECT_EQ(layer->useProp(prop, at(0, 1)), 0) << prop;
    EXPECT_EQ(layer->propTool, tool);
    EXPECT_EQ(kindAt(0, 0), 1);
    EXPECT_EQ(kindAt(0, 1), 2);
    EXPECT_EQ(kindAt(0, 2), 3);
}

TEST_F(CloudAndProps, HighlightsShowWhatEachPropWouldHit) {
    play({"2 1 2 0 2 1 2 1 2", "1 2 0 0 0 0 0 0 0"});
    layer->setPropBubbleHighLight(1001, at(0, 1));
    EXPECT_EQ(highlighted(), 1);
    EXPECT_NE(layer->board[1]->highlight, nullptr);
    layer->setPropBubbleHighLight(1002, at(0, 1));
    EXPECT_EQ(highlighted(), 8);  // the occupied cells of the row
    EXPECT_EQ(layer->board[9]->highlight, nullptr);
    layer->setPropBubbleHighLight(1003, at(0, 0));
    // Five in the top row and one at (1,1). Going from 8 to 6 also shows that a new highlight
    // replaces the previous one instead of adding to it.
    EXPECT_EQ(highlighted(), 6);  // every 2 on the board
    layer->setPropBubbleHighLight(1003, at(0, 3));  // nothing there: all cleared
    EXPECT_EQ(highlighted(), 0);
    layer->setAllBubbleHighLight(true);
    EXPECT_EQ(highlighted(), 10);
    layer->setAllBubbleHighLight(false);
    EXPECT_EQ(highlighted(), 0);
}

TEST_F(CloudAndProps, TheDarkeningVeilCoversTheFieldAndCanRemoveItself) {
    play({"1 0 0 0 0 0 0 0 0"});
    engine::ColorLayer* kept = layer->darkBubbleMap();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getParent(), layer);
    EXPECT_EQ(kept->getLocalZOrder(), 29);
    EXPECT_EQ(kept->getOpacity(), 128);
    EXPECT_EQ(kept->getContentSize().width, 480);
    EXPECT_EQ(kept->getContentSize().height, layer->screenHeight);
    kept->retain();
    size_t before = layer->getChildrenCount();
    // Given a time, the veil removes itself: 0.5 s is about 30 frames, and the 40 below leave some
    // slack.
    layer->darkBubbleMap(0.5f);
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
    frames(40);
    EXPECT_EQ(layer->getChildrenCount(), before);
    EXPECT_EQ(kept->getParent(), layer);  // the one handed out stays
    kept->release();
}

TEST_F(CloudAndProps, EffectTintsFollowTheColourCodes) {
    const engine::Color3B expected[] = {{0, 255, 255}, {255, 0, 0}, {255, 255, 0}, {255, 0, 255},
                                        {0, 0, 255},   {0, 255, 0}, {255, 140, 0}};
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(GameLayer::colourTint(c), expected[c - 1]) << c;
    // Codes on both sides of 1 to 7 give white, which leaves a sprite's colours unchanged when
    // used as a tint.
    for (int c : {0, 8, 13, -1}) EXPECT_EQ(GameLayer::colourTint(c), engine::Color3B(255, 255, 255)) << c;
}
