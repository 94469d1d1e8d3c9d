// Shots: the launcher queue, replacing a launcher colour that left the board, real flights through
// the physics world (ceiling landing, leaving the screen, wall bounces), pass-through rules.
#include "board_fixture.h"

#include "engine/sprite.h"
#include "level/contact_listener.h"

#include <algorithm>

using board_test::BoardTest;
using engine::Vec2;

// Fires a real shot at a target and runs frames until it resolves (at most `limit` frames).
static int fireAndWait(BoardTest* t, GameLayer* layer, Vec2 target, int limit = 120)
{
    layer->touchBeganAt(target);
    layer->touchEndedAt(target);
    int n = 0;
    while (layer->shotInFlight && n < limit) {
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        ++n;
    }
    return n;
}

TEST_F(BoardTest, ALauncherColourThatLeftTheBoardIsReplacedUnlessNoPlainColourRemains) {
    play({"1 1 0 3 0 0 0 0 0"});
    ASSERT_NE(layer->gunBubble, nullptr);
    ASSERT_NE(layer->nextBubble, nullptr);
    layer->gunBubble->kind = 1;
    layer->nextBubble->kind = 3;
    land(1, at(1, 0));  // the last reds burst
    ASSERT_EQ(kindAt(0, 0), 0);
    ASSERT_NE(layer->gunBubble, nullptr);
    EXPECT_EQ(layer->gunBubble->kind, 3);  // the red in the launcher burst; the next bubble moved up

    // Only a stone left: no plain colour, so the launcher keeps its bubble.
    play({"3 3 0 10 0 0 0 0 0"});
    layer->gunBubble->kind = 3;
    bubble* loaded = layer->gunBubble;
    land(3, at(1, 0));
    ASSERT_EQ(kindAt(0, 0), 0);
    EXPECT_EQ(layer->gunBubble, loaded);
}

TEST_F(BoardTest, TheLastShotIsLoadedWithoutANextBubbleAndOneShotLeftLoadsNothing) {
    play({"1 2 3"});
    // Two shots left: the next bubble moves into the launcher for the last shot and, once the shot
    // before it resolves, no new next bubble comes.
    layer->shotsLeft = 2;
    bubble* next = layer->nextBubble;
    ASSERT_NE(next, nullptr);
    destroyBubble(layer->gunBubble);
    layer->gunBubble = nullptr;
    layer->reloadGun();
    EXPECT_EQ(layer->gunBubble, next);
    layer->resetShoot();
    EXPECT_EQ(layer->shotsLeft, 1);
    EXPECT_NE(layer->gunBubble, nullptr);
    EXPECT_EQ(layer->nextBubble, nullptr);

    destroyBubble(layer->gunBubble);
    layer->gunBubble = nullptr;
    layer->shotsLeft = 1;
    layer->reloadGun();
    EXPECT_EQ(layer->gunBubble, nullptr);
}

TEST_F(BoardTest, AShotFlyingStraightUpLandsAgainstTheCeilingInTheTopRow) {
    play({"1 0 0 0 0 0 0 0 0"});
    int kind = layer->gunBubble->kind;
    int shots = layer->shotsLeft;
    Vec2 launch = layer->getGunPosition();
    int frameCount = fireAndWait(this, layer, Vec2(launch.x, 700));
    EXPECT_LT(frameCount, 120);
    EXPECT_EQ(layer->shotsLeft, shots - 1);
    EXPECT_EQ(layer->shotsFired, 1);
    // The column above the launcher: one of the two top-row cells nearest to x = launch.x.
    int col = int((launch.x - layer->boardRect.getMinX()) / layer->cellSize);
    EXPECT_TRUE(kindAt(0, col) == kind || kindAt(0, col - 1) == kind);
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 2);
}

TEST_F(BoardTest, AShotThatLeavesTheScreenStillCostsOneShot) {
    play({"1 0 0 0 0 0 0 0 0"});
    // Without the ceiling (as once the endless board has been refilled) the top is open.
    layer->ceilingBody->DestroyFixture(layer->ceilingFixture);
    layer->ceilingFixture = nullptr;
    int shots = layer->shotsLeft;
    Vec2 launch = layer->getGunPosition();
    fireAndWait(this, layer, Vec2(launch.x, 700));
    EXPECT_FALSE(layer->shotInFlight);
    EXPECT_TRUE(layer->flyingBubbles.empty());
    EXPECT_EQ(layer->shotsLeft, shots - 1);
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 1);  // nothing joined the board
}

TEST_F(BoardTest, AShotBouncesOffASideWallWithItsSpeedKeptAndTheWallSound) {
    play({"1 0 0 0 0 0 0 0 0"});
    engine::clearLog();
    Vec2 launch = layer->getGunPosition();
    layer->touchBeganAt(Vec2(470, 260));
    layer->touchEndedAt(Vec2(470, 260));
    ASSERT_EQ(layer->flyingBubbles.size(), 1u);
    bubble* shot = layer->flyingBubbles[0];
    float speed = shot->body->GetLinearVelocity().Length();
    EXPECT_GT(speed, 50.0f);
    bool bounced = false;
    for (int i = 0; i < 30 && !layer->flyingBubbles.empty(); ++i) {
        frames(1);
        if (layer->flyingBubbles.empty()) break;
        b2Vec2 v = shot->body->GetLinearVelocity();
        if (v.x < 0) {
            bounced = true;
            EXPECT_NEAR(v.Length(), speed, speed * 1e-3f);
            break;
        }
    }
    EXPECT_TRUE(bounced);
    EXPECT_TRUE(engine::logContains("res/music/wallhit.mp3"));
    (void)launch;
}

TEST_F(BoardTest, CoinCellsAndPiercerShotsLetAShotFlyOnAnAbsorberSwallowsIt) {
    play({"8 30 2"});
    auto* shot = new bubble();
    shot->kind = 3;
    shot->state = STATE_FLYING;
    layer->flyingBubbles.push_back(shot);
    layer->addMoveEndBubble(shot, layer->board[0]);  // a coin cell
    EXPECT_EQ(layer->flyingBubbles.size(), 1u);
    EXPECT_TRUE(layer->throughBubble(layer->board[0], shot));
    EXPECT_EQ(layer->eraseList, std::vector<int>{0});

    shot->kind = KIND_PIERCER;
    layer->addMoveEndBubble(shot, layer->board[2]);  // a piercer passes any bubble
    EXPECT_EQ(layer->flyingBubbles.size(), 1u);

    shot->kind = 3;
    layer->addMoveEndBubble(shot, layer->board[1]);  // the absorber
    EXPECT_TRUE(layer->flyingBubbles.empty());
    ASSERT_EQ(layer->absorbedBubbles.size(), 1u);
    int shots = layer->shotsLeft;
    layer->shotInFlight = true;
    layer->updateBubble(0);
    EXPECT_TRUE(layer->absorbedBubbles.empty());
    EXPECT_FALSE(layer->shotInFlight);
    EXPECT_EQ(layer->shotsLeft, shots - 1);
    EXPECT_EQ(kindAt(0, 0), 0);  // the pierced coin burst
}

TEST_F(BoardTest, TouchesBelowTheLauncherLineNeitherAimNorFire) {
    play({"1 0 0"});
    layer->touchBeganAt(Vec2(240, 209.9f));
    EXPECT_FALSE(layer->aiming);
    layer->touchEndedAt(Vec2(240, 209.9f));
    EXPECT_EQ(layer->shotsFired, 0);
    layer->touchBeganAt(Vec2(240, 210));
    EXPECT_TRUE(layer->aiming);
    layer->touchEndedAt(Vec2(240, 210));
    EXPECT_EQ(layer->shotsFired, 1);
    // While that shot flies, a release does not fire.
    layer->touchBeganAt(Vec2(240, 500));
    layer->touchEndedAt(Vec2(240, 500));
    EXPECT_EQ(layer->shotsFired, 1);
}

TEST_F(BoardTest, LauncherRotationAndCatFrameFollowTheAim) {
    play({"1"});
    Vec2 launch = layer->getGunPosition();
    EXPECT_NEAR(layer->gunRotationFor(launch + Vec2(0, 100)), 0.0f, 1e-3f);
    EXPECT_EQ(layer->catFrameFor(launch + Vec2(0, 100)), 30);
    EXPECT_NEAR(layer->gunRotationFor(launch + Vec2(100, 100)), 45.0f, 1e-2f);
    EXPECT_EQ(layer->catFrameFor(launch + Vec2(100, 100)), 52);
    EXPECT_EQ(layer->catFrameFor(launch + Vec2(100, 0.1f)), 60);
}

TEST_F(BoardTest, TheDottedLineStopsAtTheSideWallWithoutTheAidAndReflectsWithIt) {
    play({"0"});
    Vec2 step(30, 0);
    Vec2 p(440, 400);
    EXPECT_EQ(layer->getNextPoint(p, step, 0), p);  // leaves the band through the side: the path ends
    Vec2 q = layer->getNextPoint(p, step, 1);
    EXPECT_FLOAT_EQ(step.x, -30);
    EXPECT_FLOAT_EQ(q.x, 462 - (470 - 462)) << "it turns where a shot turns, a shot's radius (18) from the wall";
    // Below the board while rising, the line goes on.
    Vec2 up(0, 30);
    EXPECT_EQ(layer->getNextPoint(Vec2(240, 120), up, 0), Vec2(240, 150));
}

TEST_F(BoardTest, DistanceToASegment) {
    EXPECT_FLOAT_EQ(GameLayer::getPointLineDistance(Vec2(0, 0), Vec2(10, 0), Vec2(5, 3)), 3);
    EXPECT_FLOAT_EQ(GameLayer::getPointLineDistance(Vec2(0, 0), Vec2(10, 0), Vec2(-3, 4)), 5);
    EXPECT_FLOAT_EQ(GameLayer::getPointLineDistance(Vec2(0, 0), Vec2(10, 0), Vec2(13, 4)), 5);
}

TEST_F(BoardTest, TheDottedLineShowsWhileAimingAndEndsJustBeforeABubbleOnThePath) {
    play({"0"});
    Vec2 launch = layer->getGunPosition();
    // A bubble straight above the launcher, 300 units up.
    setKind(40, 2);
    moveCell(40, launch + Vec2(0, 300));  // the board moves with its cells' centres
    layer->touchBeganAt(launch + Vec2(0, 500));
    frames(1);
    int shown = 0;
    float highest = 0;
    for (engine::Sprite* dot : layer->aimDots)
        if (dot->isVisible()) {
            ++shown;
            highest = std::max(highest, dot->getPositionY() - launch.y);
        }
    EXPECT_GT(shown, 3);
    EXPECT_LT(highest, 300 - layer->cellSize / 2);  // no dot past the bubble's near edge
    EXPECT_GT(highest, 300 - layer->cellSize / 2 - 31);  // and the line reaches it, one 30-unit step short at most
    layer->touchEndedAt(Vec2(240, 100));  // released below the line: no shot, and the dots go
    frames(1);
    for (engine::Sprite* dot : layer->aimDots) EXPECT_FALSE(dot->isVisible());
}
