// Level end: losses and the continue offer, continue and skip for gold, the fourth loss, the win
// with its bonus bubbles and the finish panel.
#include "board_fixture.h"

#include "engine/ui/text.h"
#include "level/bw_finish_layer.h"

using board_test::BoardTest;
using engine::Vec2;

namespace {

// Null when no panel is open, since a dynamic_cast of a null pointer gives null. The tests use
// that to say that the level has not yet reached its end panel.
bwFinishLayer* panelOf(GameLayer* layer)
{
    return dynamic_cast<bwFinishLayer*>(layer->finishPanel());
}

} // namespace

// The loss is judged in the frame after the shots reach 0. A result of 2 means lost, and
// continuesUsed already counts the offer before it is answered.
TEST_F(BoardTest, RunningOutOfShotsWithBubblesLeftOffersAContinue) {
    play({"1 2 3"});
    layer->shotsLeft = 0;
    frames(1);
    EXPECT_TRUE(layer->finished);
    EXPECT_EQ(layer->result, 2);
    EXPECT_EQ(layer->continuesUsed, 1);
    EXPECT_TRUE(layer->continueView->isVisible());
    EXPECT_EQ(panelOf(layer), nullptr);
}

TEST_F(BoardTest, AGoldContinueOnAShotsLevelGivesEightMoreShotsAndCostsItsPrice) {
    play({"1 2 3 4 5 6 7 1 2"});
    Resource::getInstance()->addGold(5000);
    layer->shotsLeft = 0;
    frames(1);
    ASSERT_TRUE(layer->finished);
    layer->continuiCallBack(nullptr, 2);
    EXPECT_FALSE(layer->finished);
    // The continue costs 5000 - 4000 = 1000.
    EXPECT_EQ(Resource::getInstance()->getGold(), 4000);
    // Nine bubbles given, the loaded one counted as resolved: eight shots to play, as the label says.
    EXPECT_EQ(layer->shotsLeft, 8);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(layer->lastbbtable)->getString(), "8");
    // The launcher and the next place must both be filled again, or the eight shots could not be
    // played.
    EXPECT_NE(layer->gunBubble, nullptr);
    EXPECT_NE(layer->nextBubble, nullptr);
}

// No gold is added, so the continue is refused: no shots are given and the gold stays at 0 instead
// of going negative.
TEST_F(BoardTest, WithoutEnoughGoldTheContinueViewStaysAndTheSessionStaysFinished) {
    play({"1 2 3"});
    layer->shotsLeft = 0;
    frames(1);
    layer->continuiCallBack(nullptr, 2);
    EXPECT_TRUE(layer->finished);
    EXPECT_EQ(layer->shotsLeft, 0);
    EXPECT_EQ(Resource::getInstance()->getGold(), 0);
}

TEST_F(BoardTest, ATimedContinueLeavesFifteenSeconds) {
    play({"1 2 3"}, 4);
    ASSERT_EQ(layer->levelKind, KIND_TIMED);
    Resource::getInstance()->addGold(1000);
    // Two seconds past the limit. The continue has to make up for the overrun as well, because
    // simply adding 15 seconds would leave only 13.
    layer->elapsed = layer->timeLimit + 2;
    frames(1);
    ASSERT_TRUE(layer->finished);
    layer->continuiCallBack(nullptr, 2);
    EXPECT_FALSE(layer->finished);
    EXPECT_FLOAT_EQ(layer->timeLimit - layer->elapsed, 15.0f);
}

// The gold covers three continues, and each one really resumes the level. The fourth loss goes
// straight to the panel and leaves continuesUsed at 3, because only offers are counted.
TEST_F(BoardTest, TheFourthLossOpensTheFinishPanelWithoutAnOffer) {
    play({"1 2 3 4 5 6 7 1 2"});
    Resource::getInstance()->addGold(10000);
    for (int loss = 1; loss <= 3; ++loss) {
        layer->shotsLeft = 0;
        frames(1);
        ASSERT_TRUE(layer->finished) << loss;
        EXPECT_EQ(layer->continuesUsed, loss);
        EXPECT_EQ(panelOf(layer), nullptr);
        layer->continuiCallBack(nullptr, 2);
        ASSERT_FALSE(layer->finished);
    }
    layer->shotsLeft = 0;
    frames(1);
    EXPECT_TRUE(layer->finished);
    EXPECT_EQ(layer->continuesUsed, 3);
    ASSERT_NE(panelOf(layer), nullptr);
    EXPECT_FALSE(panelOf(layer)->won);
    EXPECT_TRUE(engine::logContains("res/music/fail.mp3"));
}

// Closing the offer turns the provisional loss into the final one: the panel opens as lost and no
// stars are saved.
TEST_F(BoardTest, DecliningTheContinueEndsTheLevelLost) {
    play({"1 2 3"});
    layer->shotsLeft = 0;
    frames(1);
    layer->closeContinueUI(nullptr, 2);
    ASSERT_NE(panelOf(layer), nullptr);
    EXPECT_FALSE(panelOf(layer)->won);
    EXPECT_EQ(layer->result, 2);
    EXPECT_EQ(config().levels[0].stars, 0);
}

TEST_F(BoardTest, SkippingForGoldWinsTheLevel) {
    play({"1 2 3"});
    Resource::getInstance()->addGold(600);
    layer->shotsLeft = 0;
    frames(1);
    layer->skipCallBack(nullptr, 2);
    // Skipping costs 600 - 100 = 500, and the level then counts as won although bubbles are left
    // on the board.
    EXPECT_EQ(Resource::getInstance()->getGold(), 100);
    ASSERT_NE(panelOf(layer), nullptr);
    EXPECT_TRUE(panelOf(layer)->won);
    EXPECT_EQ(layer->result, 1);
}

// Two reds are on the board and the third lands beside them. The landing uses one of the six
// shots, which leaves the 5 that the number of bonus bubbles is worked out from.
TEST_F(BoardTest, ClearingTheBoardPlaysTheBonusEachBubbleWorth100ThenTheWin) {
    play({"1 1 0 0 0 0 0 0 0"});
    ASSERT_NE(layer->gunBubble, nullptr);
    ASSERT_NE(layer->nextBubble, nullptr);
    layer->shotsLeft = 6;
    land(1, at(1, 0));  // the last three reds burst: the board is empty
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 0);
    EXPECT_EQ(layer->shotsLeft, 5);
    // Stops at the first bonus frame, because all five bubbles must be counted before any of them
    // has fallen out.
    for (int i = 0; i < 10 && layer->phase != PHASE_BONUS; ++i) frames(1);
    ASSERT_EQ(layer->phase, PHASE_BONUS);
    // Launcher, next and shotsLeft − 2 more: five bonus bubbles, falling under gravity.
    EXPECT_EQ(layer->bonusBubbles.size(), 5u);
    frames(30);  // the delayed points of the burst arrive
    // Takes off the bonus points already scored. If two of the five were gone, 200 would be
    // subtracted, leaving the 30 points for the three burst reds.
    int before = layer->score - 100 * (5 - int(layer->bonusBubbles.size()));
    EXPECT_EQ(before, 30);
    frames(600);
    EXPECT_TRUE(layer->bonusBubbles.empty());
    // Five bubbles at 100 each bring the total to 30 + 500 = 530.
    EXPECT_EQ(layer->score, before + 500);
    EXPECT_EQ(layer->result, 1);
    EXPECT_TRUE(layer->finished);
    ASSERT_NE(panelOf(layer), nullptr);
    EXPECT_TRUE(panelOf(layer)->won);
    EXPECT_EQ(config().levels[0].bestScore, layer->score);
    EXPECT_GE(config().levels[0].stars, 1);
}

// The same layer is used again, so everything from the lost round has to be reset: the panel goes,
// the shots return to 20 and the count of offers starts from 0.
TEST_F(BoardTest, RetryFromTheFinishPanelStartsTheLevelAgainInPlace) {
    play({"1 2 3"});
    layer->shotsLeft = 0;
    frames(1);
    layer->closeContinueUI(nullptr, 2);
    ASSERT_NE(panelOf(layer), nullptr);
    layer->restart();
    EXPECT_EQ(panelOf(layer), nullptr);
    EXPECT_FALSE(layer->finished);
    EXPECT_EQ(layer->phase, PHASE_BOARD_ENTERING);
    EXPECT_EQ(layer->shotsLeft, 20);
    EXPECT_EQ(layer->continuesUsed, 0);
}

// Only the first answer may count. A second one must not charge again, add more shots or change a
// result that is already decided.
TEST_F(BoardTest, TheContinueViewTakesOneAnswerPerOffer) {
    // Each row: the first answer, then a second press on the view while it hides.
    struct Case {
        const char* name;
        char first, second;  // c continue, s skip, x close
        // The result is compared only in rows that end finished; for a continue the 0 is a filler
        // and the shots are checked instead.
        int goldLeft, result;
        bool finished;
    };
    const Case cases[] = {
        {"continue twice", 'c', 'c', 4000, 0, false},
        {"continue then close", 'c', 'x', 4000, 0, false},
        {"continue then skip", 'c', 's', 4000, 0, false},
        {"skip then continue", 's', 'c', 4500, 1, true},
        {"close then continue", 'x', 'c', 5000, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play({"1 2 3 4 5 6 7 1 2"});
        // Tops the gold up to exactly 5000 whatever the row before left: after a continue this
        // adds 1000, after a skip 500.
        Resource::getInstance()->addGold(5000 - Resource::getInstance()->getGold());
        layer->shotsLeft = 0;
        frames(1);
        ASSERT_TRUE(layer->finished);
        // No frame runs between the two answers, so the second one arrives while the view is still
        // hiding.
        for (char answer : {c.first, c.second}) {
            if (answer == 'c') layer->continuiCallBack(nullptr, 2);
            if (answer == 's') layer->skipCallBack(nullptr, 2);
            if (answer == 'x') layer->closeContinueUI(nullptr, 2);
        }
        EXPECT_EQ(Resource::getInstance()->getGold(), c.goldLeft);
        EXPECT_EQ(layer->finished, c.finished);
        if (c.finished) {
            EXPECT_EQ(layer->result, c.result);
        } else {
            // Eight shots mean that the continue was granted once.
            EXPECT_EQ(layer->shotsLeft, 8);
        }
        // Clears the finished state and any open panel before the next row plays.
        layer->restart();
    }
}

// The win is written as soon as the board is empty, well before the panel, and saved again with
// the bonus points at the end.
TEST_F(BoardTest, AClearedBoardSavesTheWinBeforeTheBonusAndTheWait) {
    // Puts the frontier on the level being played, so that winning it has to move the value from 0
    // to 1.
    config().maxLevel = 0;
    play({"1 1 0 0 0 0 0 0 0"});
    layer->shotsLeft = 6;
    land(1, at(1, 0));
    frames(2);
    // After two frames either phase is possible; what matters is that both come before the finish
    // panel.
    ASSERT_TRUE(layer->phase == PHASE_CLEARING || layer->phase == PHASE_BONUS) << layer->phase;
    ASSERT_EQ(panelOf(layer), nullptr);
    // Leaving now (the HUD menu, a restart, the window closed) keeps the stars and the frontier move.
    EXPECT_GE(config().levels[0].stars, 1);
    EXPECT_EQ(config().maxLevel, 1);
    // The saved value is checked as well as the one in memory. With at least one star expected,
    // the default of 0 would expose a key that was not written.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("star0", 0), config().levels[0].stars);
    frames(900);
    ASSERT_NE(panelOf(layer), nullptr);
    EXPECT_EQ(config().levels[0].bestScore, layer->score);  // the bonus points are saved too
    // The second save at the panel must not move the frontier again.
    EXPECT_EQ(config().maxLevel, 1);
}

// Checks both directions: a pause holds back the judgement of the last shot, and once the level is
// decided the back key can no longer pause it.
TEST_F(BoardTest, NothingDecidesTheLevelUnderThePauseDialogAndADecidedLevelPausesNoMore) {
    play({"1 2 3"});
    layer->paused = true;
    layer->shotsLeft = 0;
    frames(3);
    EXPECT_FALSE(layer->finished);  // the last shot is judged once the pause dialog is gone
    layer->paused = false;
    frames(1);
    EXPECT_TRUE(layer->finished);
    layer->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    EXPECT_FALSE(layer->paused);
}

// Choosing the prop marks it as selected, and using it in the level clears the mark, so a restart
// finds nothing left to use.
TEST_F(BoardTest, AStartPropBoughtOnceIsUsedOnce) {
    config().startProps.assign(2, StartPropData{});
    config().startProps[0].selected = 1;
    config().startProps[0].price = 300;
    play({"1 2 3"});
    // Sets the phase by hand so that the props are handled in the next frame, without waiting for
    // the board to enter.
    layer->phase = PHASE_START_PROPS;
    frames(1);
    EXPECT_TRUE(layer->aimLineActive);
    EXPECT_EQ(config().startProps[0].selected, 0);
    layer->restartBtnClick(nullptr, 2);  // the HUD restart: in place, nothing paid again
    layer->phase = PHASE_START_PROPS;
    frames(1);
    // The restart must also drop the aim line gained in the first round, not just refuse to grant
    // a new one.
    EXPECT_FALSE(layer->aimLineActive);
}
