// The dotted aiming line looks up only the bubbles beside each of its steps; it must stop exactly
// where measuring every bubble of the board stops it, however the bubbles wobble, burst or move.
#include "board_fixture.h"

#include "engine/sprite.h"

#include <cmath>

using board_test::BoardTest;
using engine::Vec2;

namespace {

// The places of the dots the line should show: its walk with every bubble of the board measured
// at every step.
std::vector<Vec2> expectedDots(GameLayer* l)
{
    Vec2 launch = l->getGunPosition();
    Vec2 step = (l->aimPoint - launch).normalized() * 30.0f;
    Vec2 prev = launch;
    Vec2 cur = launch + step * l->aimPhase;
    std::vector<Vec2> out;
    bool stopped = false;
    for (size_t i = 0; i < l->aimDots.size() && !stopped; ++i) {
        if (l->haveBubbleBetweenPoints(prev, cur)) break;
        out.push_back(cur);
        prev = cur;
        cur = l->getNextPoint(cur, step, l->aimLineActive ? 1 : 0);
        if (cur.distance(prev) < 0.1f) stopped = true;
    }
    return out;
}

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

// Draws the line towards `target` (its dots moved on by `dt`) and compares it with the full
// measurement; returns the number of dots shown.
size_t drawAndCompare(GameLayer* l, Vec2 target, bool bouncing, float dt = 0.37f)
{
    l->aiming = true;
    l->aimLineActive = bouncing;
    l->aimPoint = target;
    l->drawLine(dt);
    std::vector<Vec2> want = expectedDots(l);
    std::vector<Vec2> got = shownDots(l);
    EXPECT_EQ(got.size(), want.size()) << "aim at (" << target.x << ", " << target.y << ") bouncing " << bouncing;
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) EXPECT_EQ(got[i], want[i]) << "dot " << i;
    return got.size();
}

} // namespace

// A ragged board with holes, aimed at across the whole fan, with and without the bouncing line:
// straight on, into holes, grazing cells from the side and after a wall bounce.
TEST_F(BoardTest, TheAimingLineStopsWhereMeasuringEveryBubbleStopsIt)
{
    play({"1 2 3 4 5 6 1 2 3", "0 3 0 5 0 1 0 2 0", "4 0 0 6 0 0 3 0 0", "0 0 5 0 0 0 0 4 0", "0 0 0 0 2 0 0 0 0"});
    ASSERT_EQ(layer->aimDots.size(), 30u);
    Vec2 launch = layer->getGunPosition();
    size_t shortLines = 0;
    for (int deg = 15; deg <= 165; deg += 3) {
        float a = float(deg) * 3.14159265f / 180.0f;
        Vec2 target = launch + Vec2(std::cos(a), std::sin(a)) * 400.0f;
        for (bool bouncing : {false, true}) {
            if (drawAndCompare(layer, target, bouncing) < 30) ++shortLines;
        }
    }
    // The fan meets the board on most aims (the comparison above is not only of unobstructed lines).
    EXPECT_GT(shortLines, 40u);
}

// Bubbles off their homes (as springs leave them), one burst out of the way, and the whole board
// moved: the next frame's line follows, never the places of an earlier frame.
TEST_F(BoardTest, TheAimingLineFollowsBubblesThatMoveOrBurst)
{
    play({"1 2 3 4 5 6 1 2 3", "2 3 4 5 6 1 2 3 4", "0 0 0 0 1 0 0 0 0"});
    Vec2 launch = layer->getGunPosition();
    int lone = 2 * layer->boardCols + 4;  // the single bubble of the third row
    ASSERT_EQ(layer->board[size_t(lone)]->kind, 1);
    Vec2 atLone = launch + (layer->board[size_t(lone)]->home - launch).normalized() * 500.0f;
    auto lineAtLone = [&] {
        layer->aimPhase = 0.5f;  // the same dot places for every count below
        return drawAndCompare(layer, atLone, false, 0);
    };
    size_t before = lineAtLone();

    // Wobble: every bubble a few units off its home, differently.
    srand48(7);
    for (bubble* b : layer->board)
        if (b->kind > 0) b->pos = b->home + Vec2(float(drand48() * 16 - 8), float(drand48() * 16 - 8));
    for (int deg = 20; deg <= 160; deg += 7) {
        float a = float(deg) * 3.14159265f / 180.0f;
        drawAndCompare(layer, launch + Vec2(std::cos(a), std::sin(a)) * 400.0f, deg % 2 == 0);
    }
    for (bubble* b : layer->board) b->pos = b->home;

    // The lone bubble bursts: the line aimed at it now goes on to the full rows behind it.
    destroyBubble(layer->takeCell(lone));
    size_t after = lineAtLone();
    EXPECT_GT(after, before);

    // The board comes down by two rows: the line is shorter again.
    for (bubble* b : layer->board) b->pos = b->home + Vec2(0, -2 * layer->rowPitch);
    size_t lowered = lineAtLone();
    EXPECT_LT(lowered, after);

    // Not aiming: every dot hides.
    layer->aiming = false;
    layer->drawLine(0);
    EXPECT_TRUE(shownDots(layer).empty());
}
