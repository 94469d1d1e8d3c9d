// Board geometry: sizes and keys, cell centres, the strict radius, snapping ties, the inner band,
// the neighbour order of plain and shifted rows.
#include "board_fixture.h"

using board_test::BoardTest;
using engine::Vec2;

TEST_F(BoardTest, SevenColumnsTwentyFiveShotsTenLinesGiveThirtySixRowsAndKeysUpTo251) {
    config().cols = 7;
    config().levels[0].targetBubble = 25;
    setGrid(0, std::vector<std::string>(10, "1 1 1 1 1 1 1"));
    config().currentLevel = 0;
    layer->startGame();
    EXPECT_EQ(layer->boardCols, 7);
    EXPECT_EQ(layer->boardRows, 36);
    EXPECT_EQ(layer->board.size(), 252u);
    EXPECT_EQ(layer->board.back()->key, 251);
    EXPECT_EQ(layer->rowParity, 36);
    // Key 8 is row 1 column 1, a shifted row: two cells from the left edge.
    bubble* b = layer->board[8];
    EXPECT_FLOAT_EQ(b->home.x, layer->boardRect.getMinX() + 2 * layer->cellSize);
    EXPECT_FLOAT_EQ(b->home.y, layer->boardRect.getMaxY() - layer->rowPitch - layer->cellSize / 2);
    EXPECT_FLOAT_EQ(layer->rowPitch, float(48.0 * 0.8660253948528064));
    EXPECT_EQ(layer->placedBubbles, 70);
}

TEST_F(BoardTest, AGridTallerThanTheBoardShowsItsLastRows) {
    std::vector<std::string> rows;
    for (int r = 0; r < 70; ++r) rows.push_back(std::to_string(r % 7 + 1));
    play({"1"});
    setGrid(0, rows);
    layer->levelData = &config().levels[0];
    layer->clearMap();
    layer->boardRows = 60;
    layer->rowParity = 60;
    layer->initBubbleStateMap(60);
    // Board row 0 shows grid row 10, board row 59 grid row 69.
    EXPECT_EQ(kindAt(0, 0), 10 % 7 + 1);
    EXPECT_EQ(kindAt(59, 0), 69 % 7 + 1);
}

TEST_F(BoardTest, TheBubbleUnderAPointMustLieStrictlyWithinOneRadius) {
    play({"3 3 3"});
    Vec2 c = at(0, 1);
    EXPECT_EQ(layer->getBubbleToMapKey(c + Vec2(23.9f, 0)), 1);
    EXPECT_EQ(layer->getBubbleToMapKey(c + Vec2(24.0f, 0)), -1);
    EXPECT_EQ(layer->getBubbleToMapKey(c + Vec2(0, -23.9f)), 1);
    EXPECT_EQ(layer->getBubbleToMapKey(at(0, 5)), -1);  // an empty cell is no bubble
}

TEST_F(BoardTest, SnappingTakesTheNearestEmptyCellTheLowerKeyOnATieAndNeverANegativeKind) {
    play({"1 0 -1 1"});
    auto* b = new bubble();
    b->kind = 2;
    // Exactly between cells 1 and 2 of the top row: cell 2 holds a negative kind and is not free.
    b->pos = (at(0, 1) + at(0, 2)) * 0.5f;
    EXPECT_EQ(layer->setBubbleToMap(b), 1);
    EXPECT_EQ(b->key, 1);
    EXPECT_EQ(b->home.x, at(0, 1).x);
    EXPECT_EQ(b->state, STATE_FIXED);
    EXPECT_NE(b->joint, nullptr);  // tied to the ceiling by its spring

    // A tie between two free cells keeps the lower key.
    auto* c = new bubble();
    c->kind = 2;
    c->pos = (at(0, 4) + at(0, 5)) * 0.5f;
    EXPECT_EQ(layer->setBubbleToMap(c), 4);
}

TEST_F(BoardTest, SnappingOnAFullBoardReturnsMinusOne) {
    play({"1"});
    for (int k = 0; k < int(layer->board.size()); ++k) setKind(k, 5);
    auto* b = new bubble();
    b->pos = at(3, 3);
    EXPECT_EQ(layer->setBubbleToMap(b), -1);
    EXPECT_EQ(b->key, -1);
    destroyBubble(b);
}

TEST_F(BoardTest, TheInnerBandIncludesItsBoundsAndExcludesTheLastCellOfAShiftedRow) {
    play({"1"});
    const engine::Rect& r = layer->boardRect;
    float h = layer->cellSize / 2;
    EXPECT_TRUE(layer->isBubbleInRect(Vec2(r.getMinX() + h, r.getMinY() + h)));
    EXPECT_TRUE(layer->isBubbleInRect(Vec2(r.getMaxX() - h, r.getMaxY() - h)));
    EXPECT_FALSE(layer->isBubbleInRect(Vec2(r.getMaxX() - h + 0.01f, 400)));
    // Row 1 is shifted: with 10 columns its last cell sits at maxX and lies outside the band.
    config().cols = 10;
    play({"1"});
    EXPECT_FLOAT_EQ(at(1, 9).x, layer->boardRect.getMaxX());
    EXPECT_FALSE(layer->isBubbleInRect(at(1, 9)));
    EXPECT_TRUE(layer->isBubbleInRect(at(0, 9)));
}

TEST_F(BoardTest, NeighboursRunClockwiseFromTheLeftInPlainAndShiftedRows) {
    play({"1"});
    const int n = layer->boardCols;  // 9
    struct Case {
        int row, col;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        // Row 2 is plain: left, upper left, upper right, right, lower right, lower left.
        {2, 4, {{2, 3}, {1, 3}, {1, 4}, {2, 5}, {3, 4}, {3, 3}}},
        // Row 1 is shifted.
        {1, 4, {{1, 3}, {0, 4}, {0, 5}, {1, 5}, {2, 5}, {2, 4}}},
        // Edges: the top-left cell has only right, lower right and lower left (off the board dropped).
        {0, 0, {{0, 1}, {1, 0}}},
        // The last cell of a shifted row.
        {1, 8, {{1, 7}, {0, 8}, {2, 8}}},
    };
    for (const Case& c : cases) {
        std::vector<int> want;
        for (auto [r, col] : c.expected) want.push_back(r * n + col);
        EXPECT_EQ(layer->neighbourKeys(c.row * n + c.col), want) << "cell " << c.row << "," << c.col;
    }
    // A row inserted at the top flips which rows are shifted.
    layer->rowParity += 1;
    std::vector<int> want = {2 * n + 3, 1 * n + 4, 1 * n + 5, 2 * n + 5, 3 * n + 5, 3 * n + 4};
    EXPECT_EQ(layer->neighbourKeys(2 * n + 4), want);
    EXPECT_TRUE(layer->neighbourKeys(-1).empty());
}
