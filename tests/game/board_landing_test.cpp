// A landing resolved by the board model on a copy of the level's board, as the autoplay bot tries
// it, against the level's board itself: for plain groups and for every special kind that a landing
// sets off, the copy ends with the kinds the board ends with and the points the board scores.
#include "board_fixture.h"

#include "app/autoplay/autoplay_bot.h"
#include "level/little_cat.h"

#include <functional>

using board_test::BoardTest;

namespace {

struct Case {
    const char* name;
    std::vector<std::string> rows;
    int shotKind;
    int row, col;  // the empty cell the shot lands in
    bool opened;   // a key opens the board
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        {"plain group and drop", {"1 1 0 0 0 0 0 0 5", "1 0 0 0 0 0 0 0 5", "4 0 0 0 0 0 0 0 5"}, 1, 0, 2, false},
        {"plain shot bursting nothing", {"1 2 3 0 0 0 0 0 0"}, 4, 1, 0, false},
        {"bomb shot", {"2 3 4 5 6 2 3 4 5", "3 4 5 6 2 3 4 5 6", "4 5 6 2 0 4 5 6 2"}, KIND_BOMB, 2, 4, false},
        {"big bomb shot",
         {"2 3 4 5 6 2 3 4 5", "3 4 5 6 2 3 4 5 6", "4 5 6 2 3 4 5 6 2", "5 6 2 3 4 5 6 2 3", "6 2 3 0 5 6 2 3 4"},
         KIND_BIG_BOMB, 4, 3, false},
        {"big bomb caught in a bomb's blast", {"2 3 4 5 6 2 3 4 5", "3 4 5 6 27 3 4 5 6", "4 5 6 2 0 4 5 6 2"},
         KIND_BOMB, 2, 4, false},
        {"row clearer caught in a bomb's blast", {"2 3 4 5 6 2 3 4 5", "3 4 5 24 6 3 4 5 6", "4 5 6 2 0 4 5 6 2"},
         KIND_BOMB, 2, 4, false},
        {"rainbow shot with one group", {"1 1 2 3 0 0 0 0 5"}, KIND_RAINBOW, 1, 1, false},
        {"rainbow shot with two groups", {"1 1 0 2 2 0 0 0 5"}, KIND_RAINBOW, 0, 2, false},
        {"rainbow shot with no pair", {"1 2 0 0 0 0 0 0 5"}, KIND_RAINBOW, 1, 0, false},
        {"lightning on five bubbles", {"1 2 3 0 0 0 3 4 0", "4 0 0 0 0 0 0 0 0"}, 403, 1, 1, false},
        {"row clearer beside the landing", {"2 3 4 5 6 2 3 4 5", "24 4 5 6 2 3 4 5 6"}, 3, 2, 0, false},
        {"bomb beside the landing", {"2 3 4 5 6 2 3 4 5", "3 4 13 6 2 3 4 5 6"}, 6, 2, 2, false},
        {"filler beside the landing", {"2 3 4 5 6 2 3 4 5", "4 15 0 5 6 2 3 4 5"}, 4, 2, 1, false},
        {"filler refilling the cells the shot burst", {"5 5 15 5 5 5 5 5 5", "2 2 0 0 0 0 0 0 0"}, 2, 1, 2, false},
        {"filler beside a rainbow shot", {"2 3 4 5 6 2 3 4 5", "4 15 0 5 6 2 3 4 5"}, KIND_RAINBOW, 2, 1, false},
        {"row painter beside the landing", {"2 3 4 5 6 2 3 4 5", "3 16 5 0 6 2 0 4 5"}, 2, 2, 1, false},
        {"colour row painter beside the landing", {"2 3 4 5 6 2 3 4 5", "3 19 5 6 2 3 4 5 6"}, 6, 2, 1, false},
        {"chameleon beside a burst", {"1 1 11 3 0 0 0 0 5", "0 0 11 0 0 0 0 0 0"}, 1, 1, 0, false},
        {"key beside the landing", {"9 2 3 4 5 6 2 3 4", "0 4 5 6 2 3 4 5 6"}, 5, 1, 0, true},
    };
    return all;
}

} // namespace

namespace {

// Kinds of the layer's cells, one per key.
std::vector<int> boardKinds(const GameLayer& layer)
{
    std::vector<int> kinds;
    for (const bubble* b : layer.board) kinds.push_back(b->kind);
    return kinds;
}

// The bot's trial of a landing in `key` on a copy of the layer's board; the copy is left in `after`.
LandingOutcome tryOnCopy(const GameLayer& layer, int key, int shotKind, Board& after)
{
    after = layer.model();
    ShotPath path;
    path.end = ShotEnd::Lands;
    path.key = key;
    return AutoplayBot::tryLanding(after, path, shotKind);
}

} // namespace

TEST_F(BoardTest, ALandingOnACopyOfTheBoardModelEndsAsTheBoardDoes) {
    for (const Case& c : cases()) {
        srand48(5);
        play(c.rows);
        int key = c.row * layer->boardCols + c.col;
        ASSERT_EQ(layer->board[size_t(key)]->kind, 0) << c.name;
        std::vector<int> before = boardKinds(*layer);
        Board after;
        LandingOutcome outcome = tryOnCopy(*layer, key, c.shotKind, after);
        EXPECT_EQ(outcome.opened, c.opened) << c.name;

        land(c.shotKind, at(c.row, c.col));
        EXPECT_EQ(after.kinds(), boardKinds(*layer)) << c.name;
        EXPECT_EQ(layer->boardViewMismatch(), "") << c.name;
        // Every cell the copy burst or dropped is empty on the board (unless a filler refilled it
        // afterwards), and it was occupied before.
        auto painted = [&](int k) {
            for (const Recolour& r : outcome.recoloured)
                if (r.key == k && outcome.steps[size_t(r.step)].kind == LandingStep::Paint) return true;
            return false;
        };
        for (int k : outcome.burst) {
            EXPECT_EQ(layer->board[size_t(k)]->kind, painted(k) ? c.shotKind : 0) << c.name;
            EXPECT_TRUE(k == key || before[size_t(k)] > 0) << c.name;
        }
        for (int k : outcome.dropped) EXPECT_EQ(layer->board[size_t(k)]->kind, 0) << c.name;
        frames(150);
        EXPECT_EQ(layer->boardViewMismatch(), "") << c.name;
        // (An emptied board is a won level, whose end adds points of its own.)
        if (!c.opened) {
            EXPECT_EQ(outcome.points, layer->score) << c.name;
        }
    }
}

TEST_F(BoardTest, TheBotSeesTheAreaOfASpecialShotAndOfTheBombsItSetsOff) {
    play({"2 3 4 5 6 2 3 4 5", "3 4 5 6 27 3 4 5 6", "4 5 6 2 0 4 5 6 2"});
    int key = 2 * layer->boardCols + 4;
    Board after;
    LandingOutcome plain = tryOnCopy(*layer, key, 2, after);
    LandingOutcome bomb = tryOnCopy(*layer, key, KIND_BOMB, after);
    EXPECT_TRUE(plain.burst.empty());
    // The bomb and its four occupied neighbours, (1,4) the big bomb among them; the big bomb then goes
    // off with reach one and adds (0,4), (0,5) and (1,5). Each cell is listed once.
    auto k = [&](int r, int c) { return r * layer->boardCols + c; };
    EXPECT_EQ(bomb.burst, (std::vector<int>{key, k(2, 3), k(1, 3), k(1, 4), k(2, 5), k(0, 4), k(0, 5), k(1, 5)}));
    EXPECT_TRUE(bomb.dropped.empty());

    // A lightning landing rates the same every time: the copy never draws from the game's generator.
    play({"2 3 4 5 6 2 3 4 5", "3 4 5 6 2 3 4 5 6", "4 5 6 2 0 4 5 6 2"});
    srand48(11);
    long next = lrand48();
    srand48(11);
    LandingOutcome first = tryOnCopy(*layer, key, 401, after);
    LandingOutcome second = tryOnCopy(*layer, key, 401, after);
    EXPECT_EQ(first.burst, second.burst);
    EXPECT_EQ(first.burst.size(), 8u);
    EXPECT_EQ(lrand48(), next);
}

TEST_F(BoardTest, TheBotOpensTheBoardWithAKeyRatherThanTakeASmallBurst) {
    // A red pair in the top right corner, a key in the top left: a red beside the reds bursts three,
    // a shot beside the key drops the whole board.
    play({"9 0 0 0 0 0 0 1 1", "0 0 0 0 0 0 0 0 2"});
    layer->changeShootBubble(1);
    ASSERT_NE(layer->nextBubble, nullptr);
    layer->nextBubble->kind = 1;
    AutoplayBot bot(3);
    ShotChoice c = bot.choose(*layer);
    ASSERT_TRUE(c.found);
    EXPECT_TRUE(listHasKey(layer->neighbourKeys(0), c.path.key)) << "lands in cell " << c.path.key;
    EXPECT_EQ(c.dropped, 5);  // the key, the reds, the blue and the shot itself
    // Fired as a player would, the shot does open the board.
    engine::Vec2 launch = layer->getGunPosition();
    layer->touchBeganAt(launch + (c.target - launch) * 0.6f);
    layer->touchMovedAt(c.target);
    layer->touchEndedAt(c.target);
    for (int i = 0; i < 240 && layer->shotInFlight; ++i) frames(1);
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 0);
}

// A bubble changed behind the board's back (a kind, a flicker mark, a home or a trapped cat) is a
// difference the check names, and a checking build stops the game on it.
TEST_F(BoardTest, ABubbleThatNoLongerShowsItsCellIsNamed) {
    struct Poke {
        const char* what;
        std::function<void(GameLayer&)> poke;
    };
    const Poke pokes[] = {
        {"kind", [](GameLayer& l) { l.board[3]->kind = 5; }},
        {"flicker", [](GameLayer& l) { l.board[3]->buff = 1; }},
        {"home", [](GameLayer& l) { l.board[3]->home.y += 0.5f; }},
        {"cat", [](GameLayer& l) { l.cats[0]->key = 4; }},
    };
    for (const Poke& p : pokes) {
        config().levels[0].targetCat = 1;
        play({"1 2 3 4 5 6 1 2 3", "2 3 4 5 6 1 2 3 4"});
        land(2, at(2, 0));  // a shot that bursts nothing; the bubbles still show the board
        ASSERT_EQ(layer->boardViewMismatch(), "") << p.what;
        moveCat(layer->cats[0], 3);
        p.poke(*layer);
        EXPECT_NE(layer->boardViewMismatch().find("cell 3 shows"), std::string::npos) << p.what;
    }
    if (GameLayer::boardViewChecked()) EXPECT_DEATH(layer->checkBoardView(), "no longer show the board: cell 3");
}
