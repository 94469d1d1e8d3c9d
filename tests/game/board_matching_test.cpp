// Matching, erasing and dropping through the landing of a shot: bursts of three, rainbow joins,
// coin groups, drops and their spacing, points per bubble, combos.
#include "board_fixture.h"

#include "engine/ui/text.h"

using board_test::BoardTest;
using engine::Vec2;

TEST_F(BoardTest, ARedShotNextToTwoRedsBurstsThreeNextToOneBurstsNothing) {
    play({"1 1 2 1 0 0 0 0 2"});
    // Lands in (1,0), touching (0,0) and (0,1): three reds.
    land(1, at(1, 0));
    EXPECT_EQ(kindAt(0, 0), 0);
    EXPECT_EQ(kindAt(0, 1), 0);
    EXPECT_EQ(kindAt(1, 0), 0);
    EXPECT_EQ(kindAt(0, 3), 1);  // not connected through the blue
    EXPECT_EQ(layer->comboCount, 1);

    // A red next to the single red at (0,3): only two, both stay.
    land(1, at(1, 3));
    EXPECT_EQ(kindAt(0, 3), 1);
    EXPECT_EQ(kindAt(1, 3), 1);
    EXPECT_EQ(layer->comboCount, 0);
}

TEST_F(BoardTest, ARainbowJoinsTwoRedsIntoOneGroupOfFour) {
    play({"1 14 1 2 2 2 2 2 2"});
    // The shot lands under the first red; red - rainbow - red are connected along the top row.
    land(1, at(1, 0));
    EXPECT_EQ(kindAt(0, 0), 0);
    EXPECT_EQ(kindAt(0, 1), 0);
    EXPECT_EQ(kindAt(0, 2), 0);
    EXPECT_EQ(kindAt(1, 0), 0);
    EXPECT_EQ(kindAt(0, 3), 2);
}

TEST_F(BoardTest, ACoinShotBurstsWithTwoConnectedCoinsButNotWithOne) {
    play({"8 8 0 0 0 0 8 3 3"});
    int goldBefore = Resource::getInstance()->getGold();
    land(8, at(1, 0));
    EXPECT_EQ(kindAt(0, 0), 0);
    EXPECT_EQ(kindAt(0, 1), 0);
    EXPECT_EQ(kindAt(1, 0), 0);
    // Each coin bubble credits goldPerGoldBubble (4 in a story level) to the wallet at once.
    EXPECT_EQ(Resource::getInstance()->getGold(), goldBefore + 3 * 4);

    land(8, at(1, 6));
    EXPECT_EQ(kindAt(0, 6), 8);
    EXPECT_EQ(kindAt(1, 6), 8);
}

TEST_F(BoardTest, ABubbleHeldOnlyThroughTheBurstGroupDropsOneTouchingTheTopRowNeverDrops) {
    // Row 1 is shifted: (1,0) hangs from (0,0) and (0,1); (2,0) hangs from (1,0) only.
    play({"1 1 0 0 0 0 0 0 5",
          "1 0 0 0 0 0 0 0 5",
          "4 0 0 0 0 0 0 0 5"});
    land(1, at(0, 2));
    EXPECT_EQ(kindAt(0, 0), 0);
    EXPECT_EQ(kindAt(1, 0), 0);
    EXPECT_EQ(kindAt(2, 0), 0);  // fell: its only hold burst
    EXPECT_EQ(kindAt(0, 8), 5);  // the right column hangs from the top row and stays
    EXPECT_EQ(kindAt(2, 8), 5);
}

TEST_F(BoardTest, DropsAreSpacedByAFixedTenthUpToThreeBubblesAndSpreadOverFourTenthsBeyond) {
    EXPECT_FLOAT_EQ(GameLayer::dropStep(3), 0.1f);
    EXPECT_FLOAT_EQ(GameLayer::dropStep(1), 0.1f);
    EXPECT_FLOAT_EQ(GameLayer::dropStep(8), 0.05f);
    EXPECT_FLOAT_EQ(GameLayer::dropStep(40), 0.01f);
}

TEST_F(BoardTest, PointsPerBubbleAreTenTenTenThenTwentyThirtyAndSoOn) {
    const int expected[] = {10, 10, 10, 20, 30, 40, 50};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(GameLayer::pointsForBubble(i), expected[i]) << i;

    // A burst of five on the board scores 80 once the delayed points have arrived.
    play({"2 2 2 2 0 0 0 0 3"});
    land(2, at(0, 4));
    EXPECT_EQ(layer->score, 10);  // the first bubble scores at once, the others after their delays
    frames(60);
    EXPECT_EQ(layer->score, 80);
    auto* label = dynamic_cast<engine::ui::Text*>(layer->targetLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "80");
}

TEST_F(BoardTest, FallingBubblesScoreByTheSameScaleAfterHalfASecond) {
    play({"1 1 0 0 0 0 0 0 5",
          "1 0 0 0 0 0 0 0 5",
          "4 0 0 0 0 0 0 0 5",
          "4 0 0 0 0 0 0 0 0"});
    land(1, at(0, 2));
    frames(120);
    // Burst: 4 reds = 10+10+10+20; fall: 2 blues = 10+10.
    EXPECT_EQ(layer->score, 50 + 20);
}

TEST_F(BoardTest, ComboBonusesDoubleFrom25UpTo200ThenStayAt250) {
    const int expected[] = {25, 50, 100, 200, 250, 250};
    for (int c = 2; c <= 7; ++c) EXPECT_EQ(GameLayer::comboBonus(c), expected[c - 2]) << c;
}

TEST_F(BoardTest, TheSecondBurstingShotInARowAddsAComboBonusOf25) {
    play({"1 1 0 3 3 0 0 0 6"});
    land(1, at(1, 0));
    frames(60);
    int afterFirst = layer->score;
    EXPECT_EQ(afterFirst, 30);
    land(3, at(1, 3));
    EXPECT_EQ(layer->comboCount, 2);
    frames(60);
    EXPECT_EQ(layer->score, afterFirst + 30 + 25);
    // A shot that bursts nothing ends the combo.
    land(5, at(1, 7));
    EXPECT_EQ(layer->comboCount, 0);
}

TEST_F(BoardTest, PraiseFollowsTheNumberOfBurstAndFallenBubbles) {
    EXPECT_EQ(GameLayer::praiseFor(3), "");
    EXPECT_EQ(GameLayer::praiseFor(4), "good.png");
    EXPECT_EQ(GameLayer::praiseFor(10), "great.png");
    EXPECT_EQ(GameLayer::praiseFor(11), "AMAZING!.png");
    EXPECT_EQ(GameLayer::praiseFor(16), "AWESOME!.png");
}

TEST_F(BoardTest, BoardQueriesOnAnEmptyBoard) {
    play({"0"});
    EXPECT_EQ(layer->getRandomBubbleKey(FILTER_OCCUPIED), -1);
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 0);
    EXPECT_EQ(layer->getRandomShootBubble(), 1);  // no colour left: colour 1
}
