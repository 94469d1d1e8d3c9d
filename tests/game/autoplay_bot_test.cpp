// The autoplay bot on small boards: it takes the burst in front of it, banks off a wall when the
// straight way is shut, lands where its path rule says the flight lands, and repeats itself for a seed.
#include "board_fixture.h"

#include "app/autoplay/autoplay_bot.h"
#include "board/shot_path.h"
#include "engine/ui/widget.h"

#include <cstdio>

using board_test::BoardTest;
using engine::Vec2;

namespace {

// Fires the bot's choice with the touches a player makes (the swap button's work done directly) and
// runs frames until the shot has settled.
void fireChoice(BoardTest* t, GameLayer* layer, const ShotChoice& c)
{
    if (c.swap) layer->swap(nullptr, int(engine::ui::TouchEventType::ENDED));
    Vec2 launch = layer->getGunPosition();
    layer->touchBeganAt(launch + (c.target - launch) * 0.6f);
    layer->touchMovedAt(c.target);
    layer->touchEndedAt(c.target);
    for (int i = 0; i < 240 && layer->shotInFlight; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    for (int i = 0; i < 5; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// Follows a shot of kind 5 (the loaded bubble) aimed at `angle` with the path rule, fires it for real,
// and counts whether the flight landed in the cell the rule named.
void compareRuleWithFlight(BoardTest* t, GameLayer* layer, float angle, int& tried, int& agreed)
{
    Vec2 target;
    ASSERT_TRUE(AutoplayBot::releasePoint(*layer, angle, target));
    ShotPath p = layer->followShotNow(target - layer->getGunPosition(), 5);
    ASSERT_EQ(p.end, ShotEnd::Lands);
    ShotChoice c;
    c.target = target;
    fireChoice(t, layer, c);
    int landed = -1;
    for (int k = 0; k < int(layer->board.size()); ++k)
        if (layer->board[size_t(k)]->kind == 5) landed = k;
    ++tried;
    if (landed == p.key) ++agreed;
    else std::printf("aim %.1f: path rule says cell %d, the flight landed in %d\n", angle, p.key, landed);
}

int count(GameLayer* layer, int kind)
{
    int n = 0;
    for (bubble* b : layer->board) n += b->kind == kind ? 1 : 0;
    return n;
}

} // namespace

TEST_F(BoardTest, TheBotTakesTheBurstInFrontOfItAndTheFlightMakesIt) {
    play({"2 2 2 2 2 2 2 2 2", "2 2 2 2 2 2 2 2 2", "0 0 0 0 1 1 0 0 0", "0 0 0 0 0 0 0 0 0"});
    layer->changeShootBubble(1);
    ASSERT_NE(layer->nextBubble, nullptr);
    layer->nextBubble->kind = 3;  // a colour that bursts nothing here
    AutoplayBot bot(7);
    ShotChoice c = bot.choose(*layer);
    ASSERT_TRUE(c.found);
    EXPECT_EQ(c.kind, 1);
    EXPECT_FALSE(c.swap);
    EXPECT_EQ(c.burst, 3);
    EXPECT_EQ(c.path.end, ShotEnd::Lands);
    fireChoice(this, layer, c);
    EXPECT_EQ(count(layer, 1), 0);
    EXPECT_EQ(count(layer, 2), 18);
}

TEST_F(BoardTest, TheBotSwapsWhenOnlyTheNextBubbleBursts) {
    play({"2 2 2 2 2 2 2 2 2", "0 0 0 0 3 3 0 0 0"});
    layer->changeShootBubble(1);
    ASSERT_NE(layer->nextBubble, nullptr);
    layer->nextBubble->kind = 3;
    AutoplayBot bot(7);
    ShotChoice c = bot.choose(*layer);
    ASSERT_TRUE(c.found);
    EXPECT_TRUE(c.swap);
    EXPECT_EQ(c.kind, 3);
    EXPECT_EQ(c.burst, 3);
}

TEST_F(BoardTest, TheBotBanksOffAWallWhenTheStraightWayIsShut) {
    // Two 1s in the top left corner behind a shelf of 4s that leaves only a narrow gap by the left
    // wall: no straight aim gets under them, one off the left wall does.
    play({"2 2 2 2 2 2 2 2 2", "2 2 2 2 2 2 2 2 2", "1 1 0 0 0 0 0 0 4", "0 0 0 0 0 0 0 0 4",
          "0 0 0 0 0 0 0 0 4", "0 4 4 4 4 4 4 4 4"});
    layer->changeShootBubble(1);
    ASSERT_NE(layer->nextBubble, nullptr);
    layer->nextBubble->kind = 3;  // a colour that bursts nothing here
    AutoplayBot bot(7);
    // No straight aim reaches a cell beside the 1s.
    for (float a = AutoplayBot::kMinAngle; a <= 180 - AutoplayBot::kMinAngle; a += AutoplayBot::kAngleStep) {
        Vec2 target;
        if (!AutoplayBot::releasePoint(*layer, a, target)) continue;
        ShotPath p = layer->followShotNow(target - layer->getGunPosition(), 1);
        if (p.bounces == 0 && p.end == ShotEnd::Lands) {
            EXPECT_GE(p.key / layer->boardCols, 3) << a;
        }
    }
    ShotChoice c = bot.choose(*layer);
    ASSERT_TRUE(c.found);
    EXPECT_GE(c.path.bounces, 1);
    EXPECT_GT(c.angle, 90.0f);  // to the left
    EXPECT_EQ(c.burst, 3);
    fireChoice(this, layer, c);
    EXPECT_EQ(count(layer, 1), 0);
}

TEST_F(BoardTest, ThePathRuleLandsWhereTheRealFlightLands) {
    // A ragged board, and a nearly empty one where the shots stop at the ceiling; aims across the
    // sweep, each flown for real on a fresh board.
    const std::vector<std::vector<std::string>> grids = {
        {"2 3 4 2 3 4 2 3 4", "3 4 2 0 4 2 3 4 2", "4 0 3 0 0 3 0 2 3", "0 0 4 0 0 0 0 3 0", "0 0 0 0 0 0 0 4 0"},
        {"0 0 0 0 0 0 0 0 2"}};
    int tried = 0, agreed = 0;
    for (const auto& grid : grids)
    for (float a = 25.0f; a <= 155.0f; a += 3.25f) {
        play(grid);
        layer->changeShootBubble(5);
        compareRuleWithFlight(this, layer, a, tried, agreed);
    }
    // The rule steps like the physics world; a grazing touch may still be read a frame apart.
    EXPECT_GT(tried, 60);
    EXPECT_GE(agreed * 10, tried * 9) << agreed << " of " << tried;
}

TEST_F(BoardTest, TwoBotsWithOneSeedChooseAlikeShotAfterShot) {
    // A board full of equal choices, so the seeded tie-break decides; both bots see every board.
    play({"1 2 3 1 2 3 1 2 3", "2 3 1 2 3 1 2 3 1", "3 1 2 3 1 2 3 1 2", "1 2 3 1 2 3 1 2 3"});
    AutoplayBot a(5), b(5);
    int shots = 0;
    for (; shots < 6; ++shots) {
        ShotChoice ca = a.choose(*layer);
        ShotChoice cb = b.choose(*layer);
        ASSERT_TRUE(ca.found);
        EXPECT_EQ(ca.angle, cb.angle);
        EXPECT_EQ(ca.swap, cb.swap);
        EXPECT_EQ(ca.path.key, cb.path.key);
        fireChoice(this, layer, ca);
    }
    EXPECT_EQ(layer->shotsFired, shots);
}

TEST_F(BoardTest, ThePathRuleLandsWhereTheRealFlightLandsOnABoardComingDown) {
    // High on the screen the board comes down a unit a frame and its bubbles trail on their springs:
    // the rule must find the moving bodies the shot meets, late in a long flight too.
    const std::vector<std::string> grid = {"2 3 4 2 3 4 2 3 4", "3 4 2 0 4 2 3 4 2", "4 0 3 0 0 3 0 2 3",
                                           "0 0 4 0 0 0 0 3 0"};
    int tried = 0, agreed = 0;
    for (float a = 25.0f; a <= 155.0f; a += 3.25f) {
        play(grid);
        layer->changeShootBubble(5);
        for (int i = 0; i < 20; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        float fastest = 0;
        for (bubble* b : layer->board)
            if (b->body) fastest = std::max(fastest, std::fabs(b->body->GetLinearVelocity().y));
        ASSERT_GT(fastest, 0.5f);  // metres per second: the bodies are on their way
        compareRuleWithFlight(this, layer, a, tried, agreed);
    }
    EXPECT_GT(tried, 30);
    EXPECT_GE(agreed * 10, tried * 9) << agreed << " of " << tried;
}
