// The dotted aiming line foresees the shot: the aid's line runs the shot's own way (bounces where the
// shot bounces) to the cell the shot joins, and the short line ends where the shot first touches. And
// the shot itself stops at the first bubble it touches, however fast it flies, above the screen too.
#include "board_fixture.h"

#include "board/shot_path.h"
#include "engine/sprite.h"

#include <cmath>
#include <cstdio>

using board_test::BoardTest;
using engine::Vec2;

namespace {

// The places of the visible dots, which must come first in the line.
std::vector<Vec2> shownDots(GameLayer* l)
{
    std::vector<Vec2> out;
    bool hidden = false;
    for (engine::Sprite* dot : l->aimDots) {
        if (!dot->isVisible()) {
            hidden = true;
            continue;
        }
        EXPECT_FALSE(hidden) << "a visible dot after a hidden one";
        out.push_back(dot->getPosition());
    }
    return out;
}

// Draws the line towards `target` with or without the aid; returns the cell it ends on.
int lineEnd(GameLayer* l, Vec2 target, bool aid)
{
    l->aiming = true;
    l->aimLineActive = aid;
    l->aimPoint = target;
    l->drawLine(0.37f);
    return l->aimLineEndKey;
}

// Fires at `target` as a player does and returns the cell the shot joined (-1 for none).
int fireAndFindLanding(BoardTest* t, GameLayer* l, Vec2 target, int kind)
{
    l->aiming = false;
    l->drawLine(0);
    Vec2 launch = l->getGunPosition();
    l->touchBeganAt(launch + (target - launch) * 0.6f);
    l->touchMovedAt(target);
    l->touchEndedAt(target);
    for (int i = 0; i < 240 && l->shotInFlight; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    int landed = -1;
    for (int k = 0; k < int(l->board.size()); ++k)
        if (l->board[size_t(k)]->kind == kind) landed = k;
    return landed;
}

} // namespace

// A ragged board aimed at across the whole fan: the aid's line ends on the cell each real shot joins,
// the short line too wherever it reaches the shot's first touch, and it never shows more than its 30
// dots nor leaves the board through a side.
TEST_F(BoardTest, TheAimingLineEndsOnTheCellTheShotJoins)
{
    const std::vector<std::string> grid = {"2 3 4 2 3 4 2 3 4", "3 4 2 0 4 2 3 4 2", "4 0 3 0 0 3 0 2 3",
                                           "0 0 4 0 0 0 0 3 0", "0 0 0 0 0 0 0 4 0"};
    int tried = 0, aidAgreed = 0, shortReached = 0, shortAgreed = 0, bounced = 0;
    for (int deg = 20; deg <= 160; deg += 4) {
        play(grid);
        layer->changeShootBubble(5);
        Vec2 launch = layer->getGunPosition();
        float a = float(deg) * 3.14159265f / 180.0f;
        Vec2 target = launch + Vec2(std::cos(a), std::sin(a)) * 400.0f;
        int shortEnd = lineEnd(layer, target, false);
        std::vector<Vec2> shortDots = shownDots(layer);
        EXPECT_LE(shortDots.size(), 31u);
        for (Vec2 d : shortDots) {
            EXPECT_GE(d.x, shotWallX(false)) << deg;
            EXPECT_LE(d.x, shotWallX(true)) << deg;
        }
        ShotPath path = layer->followShotNow(target - launch, 5);
        bool shortReachesTouch = path.bounces == 0 && !shortDots.empty() && shortDots.back().distance(path.stop) < 1e-3f;
        int aidEnd = lineEnd(layer, target, true);
        std::vector<Vec2> aidDots = shownDots(layer);
        ASSERT_FALSE(aidDots.empty());
        ASSERT_GE(aidEnd, 0) << deg;
        EXPECT_LT(aidDots.back().distance(layer->board[size_t(aidEnd)]->home), 1e-3f) << "the aid's last dot sits on the cell";
        if (path.bounces > 0) ++bounced;
        int landed = fireAndFindLanding(this, layer, target, 5);
        ASSERT_GE(landed, 0) << deg;
        ++tried;
        if (aidEnd == landed) ++aidAgreed;
        else std::printf("aim %d: the aid's line ends on %d, the shot joined %d\n", deg, aidEnd, landed);
        if (shortReachesTouch) {
            ++shortReached;
            if (shortEnd == landed) ++shortAgreed;
        }
    }
    EXPECT_EQ(aidAgreed, tried);
    EXPECT_GT(bounced, 5) << "the fan has aims off the walls";
    EXPECT_GT(shortReached, 5);
    EXPECT_EQ(shortAgreed, shortReached);
}

// A bubble in the way bursts: the line aimed at it goes on to the rows behind; the board comes down:
// the line follows. Not aiming: every dot hides.
TEST_F(BoardTest, TheAimingLineFollowsTheBoardAsItChanges)
{
    play({"1 2 3 4 5 6 1 2 3", "2 3 4 5 6 1 2 3 4", "0 0 0 0 1 0 0 0 0"});
    Vec2 launch = layer->getGunPosition();
    int lone = 2 * layer->boardCols + 4;
    Vec2 atLone = launch + (layer->board[size_t(lone)]->home - launch).normalized() * 500.0f;
    int before = lineEnd(layer, atLone, true);
    EXPECT_GE(before / layer->boardCols, 3) << "the line ends below the lone bubble";
    destroyBubble(layer->takeCell(lone));
    int after = lineEnd(layer, atLone, true);
    EXPECT_EQ(after / layer->boardCols, 2) << "with the lone bubble gone it ends in its row";
    layer->shiftBoard(-2 * layer->rowPitch, false);
    int lowered = lineEnd(layer, atLone, true);
    EXPECT_LT(layer->board[size_t(lowered)]->home.y, layer->board[size_t(after)]->home.y + 1e-3f);
    EXPECT_NE(shownDots(layer).back().y, 0.0f);
    layer->aiming = false;
    layer->drawLine(0);
    EXPECT_TRUE(shownDots(layer).empty());
    EXPECT_EQ(layer->aimLineEndKey, -1);
}

// A shot moving a third of a cell and more a frame passes a bubble 40 units from its centre (touch
// distance 42) between two frames: it must stop where it touches, not fly on.
TEST_F(BoardTest, AFastShotStopsAtABubbleItGrazesBetweenTwoFrames)
{
    play({"0"});
    Vec2 launch = layer->getGunPosition();
    const float stepLength = shotStepPerFrame();
    ASSERT_GT(stepLength, 30.0f);
    // Straight up; the bubble 40 units to the right, level with the middle of the 10th frame's step.
    float y = launch.y + stepLength * 10.5f;
    bubble* cell = layer->board[60];
    setKind(60, 2);
    moveCell(60, Vec2(launch.x + 40, y));
    cell->addB2Body(false, true);
    cell->addB2Joint(layer->ceilingBody, true);
    for (int f = 10; f <= 11; ++f) ASSERT_GT(Vec2(launch.x, launch.y + stepLength * f).distance(cell->home), 42.0f);
    layer->changeShootBubble(5);
    layer->boardDelay = -100;  // the board holds still meanwhile
    engine::clearLog();
    fireAndFindLanding(this, layer, launch + Vec2(0, 300), 5);  // it then drops: nothing holds it up
    float stopX = 0, stopY = 0;
    bool found = false;
    for (const std::string& line : engine::logLines())
        if (std::sscanf(line.c_str(), "board: a shot of kind %*d stopped at (%f, %f)", &stopX, &stopY) == 2) found = true;
    ASSERT_TRUE(found);
    EXPECT_NEAR(stopY, y - std::sqrt(42.0f * 42.0f - 40.0f * 40.0f), 1.0f) << "it stopped where it first touched";
}

// The board's top rows above the screen have no bodies; a shot up an open column still stops at them
// and joins the board instead of flying off through them.
TEST_F(BoardTest, AShotStopsAtABubbleAboveTheScreen)
{
    play({"2 2 2 2 2 2 2 2 2", "0 0 0 0 0 0 0 0 0"});
    layer->shiftBoard(150, true);  // the top row now hangs above the screen, bodiless
    ASSERT_GT(layer->board[4]->home.y, layer->screenHeight);
    ASSERT_EQ(layer->board[4]->body, nullptr);
    Vec2 launch = layer->getGunPosition();
    layer->changeShootBubble(5);
    engine::clearLog();
    int landed = fireAndFindLanding(this, layer, launch + Vec2(0, 300), 5);
    EXPECT_FALSE(engine::logContains("a shot left the screen"));
    ASSERT_GE(landed, 0);
    EXPECT_EQ(landed / layer->boardCols, 1) << "it joined the row under the top row";
}

// Up there the shot still bounces off the side walls: aimed at the right wall above the screen's top,
// it turns back and joins the rows hanging above, where the aid's line says.
TEST_F(BoardTest, AShotAboveTheScreenBouncesOffTheSideWallThere)
{
    play({"2 2 2 2 2 2 2 2 2", "0 0 0 0 0 0 0 0 0"});
    layer->shiftBoard(300, true);
    layer->boardDelay = -100;  // the board holds still meanwhile
    layer->changeShootBubble(5);
    Vec2 launch = layer->getGunPosition();
    Vec2 target = launch + Vec2(222, 790).normalized() * 400.0f;  // meets the right wall near y = 900
    int aidEnd = lineEnd(layer, target, true);
    engine::clearLog();
    int landed = fireAndFindLanding(this, layer, target, 5);
    EXPECT_FALSE(engine::logContains("a shot left the screen"));
    ASSERT_GE(landed, 0);
    EXPECT_EQ(landed / layer->boardCols, 1);
    EXPECT_EQ(aidEnd, landed);
}
