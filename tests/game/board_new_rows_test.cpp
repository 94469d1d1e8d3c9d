// The endless board's rows: the refill with 30 rows of the next endless level once the top line has
// fallen below the board's top, the advance speed over five blocks, and the single new top row from
// the arcade feed after an emptied board, after which play goes on.
#include "board_fixture.h"

#include "engine/sprite.h"

#include <cmath>
#include <sstream>

using board_test::BoardTest;
using engine::Vec2;

namespace {

class NewRowsTest : public BoardTest {
protected:
    // Endless level `i`: `rows` rows, every cell of row r holding colour (i + r) % 7 + 1, so each
    // level and row can be told apart.
    static LevelData endlessLevel(int i, int rows) {
        LevelData d;
        d.index = i;
        d.totalLineNum = rows;
        for (int r = 0; r < rows; ++r) d.targetGrids.push_back(std::vector<int>(9, (i + r) % 7 + 1));
        return d;
    }
    // Arcade level of `lines` lines in a grid of `gridRows` rows; row r holds colour r % 7 + 1.
    static LevelData arcadeLevel(int lines, int gridRows) {
        LevelData d;
        d.targetKind = lines;
        for (int r = 0; r < gridRows; ++r) d.targetGrids.push_back(std::vector<int>(9, r % 7 + 1));
        return d;
    }
    // Starts a session of `mode` on the endless tables (first level `firstRows` rows, the others 30)
    // with five equal arcade levels, and puts it straight into play with bodies for the visible cells.
    void startEndless(int mode, int firstRows = 30, int arcadeLines = 2, int arcadeRows = 12) {
        config().gameMode = mode;
        config().endlessLevels.clear();
        for (int i = 0; i < 5; ++i) config().endlessLevels.push_back(endlessLevel(i, i == 0 ? firstRows : 30));
        config().arcadeLevels.assign(5, arcadeLevel(arcadeLines, arcadeRows));
        layer->startGame();
    }
    void intoPlay() {
        layer->phase = PHASE_PLAYING;
        for (bubble* b : layer->board)
            if (b->kind > 0 && b->home.y < layer->screenHeight) {
                b->addB2Body(false, false);
                b->addB2Joint(layer->ceilingBody, false);
            }
    }
    // The top line just below the board's top: the board has scrolled far enough for a refill.
    void scrolledFarEnough() { layer->mapAnchor->setPositionY(layer->boardRect.getMaxY() - 1); }
    bubble* cell(int row, int col) const { return layer->board[size_t(row * layer->boardCols + col)]; }
    // One whole row insertion, frame by frame, as the shot step runs it while the row is pending.
    void insertRow() {
        layer->startNewLine();
        int guard = 0;
        while (!layer->addOneLineBubble(1.0f / 60) && guard++ < 200) {}
        layer->linePending = false;
    }
    // Runs frames until the session is in play with no new row pending (at most `limit`).
    int framesUntilPlay(int limit) {
        int n = 0;
        while (n < limit && (layer->phase != PHASE_PLAYING || layer->linePending)) {
            frames(1);
            ++n;
        }
        return n;
    }
};

} // namespace

TEST_F(NewRowsTest, TheRefillMovesTheContentThirtyRowsDownAndStacksTheNextEndlessLevelAboveIt) {
    startEndless(MODE_ENDLESS);
    intoPlay();
    ASSERT_EQ(layer->boardRows, 60);
    ASSERT_EQ(layer->board.size(), 60u * 9u);
    ASSERT_NE(layer->ceilingFixture, nullptr);
    // A few rows as the player left them: rows 0-2 from endless level 0, the rest cleared.
    for (int k = 3 * 9; k < int(layer->board.size()); ++k) destroyBubble(layer->takeCell(k));
    bubble* oldTop = cell(0, 4);
    Vec2 oldTopHome = oldTop->home;
    float anchorY = layer->mapAnchor->getPositionY();

    layer->addBubbleMapUpdate(1.0f / 60);
    EXPECT_EQ(layer->mapAnchor->getPositionY(), anchorY);  // not below the board's top yet: nothing
    EXPECT_EQ(cell(0, 4), oldTop);

    scrolledFarEnough();
    anchorY = layer->mapAnchor->getPositionY();
    layer->addBubbleMapUpdate(1.0f / 60);

    // The old top row is now row 30, the same bubble at the same place on the screen.
    ASSERT_EQ(cell(30, 4), oldTop);
    EXPECT_EQ(oldTop->key, 30 * 9 + 4);
    EXPECT_EQ(oldTop->home, oldTopHome);
    EXPECT_EQ(cell(32, 0)->kind, 3);  // old row 2 of endless level 0: colour (0 + 2) % 7 + 1
    for (size_t k = 0; k < layer->board.size(); ++k) EXPECT_EQ(layer->board[k]->key, int(k)) << k;
    // Rows 0-29 are endless level 1, stacked one row pitch apart upwards from row 30, without bodies.
    EXPECT_EQ(layer->levelIndex, 1);
    EXPECT_EQ(layer->levelData, &config().endlessLevels[1]);
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 9; ++c) {
            bubble* b = cell(r, c);
            ASSERT_EQ(b->kind, (1 + r) % 7 + 1) << r << "," << c;
            EXPECT_EQ(b->state, STATE_FIXED);
            EXPECT_EQ(b->body, nullptr);
            EXPECT_NEAR(b->home.y, oldTopHome.y + (30 - r) * layer->rowPitch, 0.01f) << r;
            EXPECT_EQ(b->home.x, layer->cellCentre(r, c).x) << r << "," << c;
            ASSERT_NE(b->sprite, nullptr);
        }
    // Rows 29 and 30 are neighbours in the shifted-row pattern: one of them is shifted.
    EXPECT_NEAR(std::fabs(cell(29, 0)->home.x - cell(30, 0)->home.x), layer->cellSize / 2, 0.01f);
    EXPECT_NEAR(layer->mapAnchor->getPositionY(), anchorY + 30 * layer->rowPitch, 0.01f);
    EXPECT_EQ(layer->ceilingFixture, nullptr);  // shots may now leave through the top
    EXPECT_EQ(layer->rowsFed, 30);

    // The top line is far above the board's top again: no second refill.
    layer->addBubbleMapUpdate(1.0f / 60);
    EXPECT_EQ(layer->levelIndex, 1);

    // The new rows get their bodies and springs once the board brings them below the screen's top.
    ASSERT_GT(cell(29, 0)->home.y, layer->screenHeight);
    layer->shiftBoard(-2 * layer->rowPitch, true);
    EXPECT_LT(cell(29, 0)->home.y, layer->screenHeight);
    EXPECT_NE(cell(29, 0)->body, nullptr);
    EXPECT_NE(cell(29, 0)->joint, nullptr);
    EXPECT_EQ(cell(0, 0)->body, nullptr);
}

TEST_F(NewRowsTest, FiveBlocksRaiseTheEndlessAdvanceSpeedByHalfAMetreAndLeaveTheContestAlone) {
    struct Case {
        int mode;
        float speedAfterFive;
    };
    for (Case k : {Case{MODE_ENDLESS, 0.3f + 0.5f}, Case{MODE_CONTEST, 0.0f}}) {
        startEndless(k.mode);
        intoPlay();
        std::ostringstream blocks;
        for (int i = 0; i < 5; ++i) {
            scrolledFarEnough();
            layer->addBubbleMapUpdate(1.0f / 60);
            blocks << layer->levelIndex << (layer->levelData == &config().endlessLevels[layer->levelIndex] ? "" : "?")
                   << " ";
            if (k.mode == MODE_ENDLESS && i < 4) {
                EXPECT_NEAR(layer->advanceSpeed, 0.3f + 0.15f * (i + 1), 1e-5f);
            }
        }
        EXPECT_EQ(blocks.str(), "1 2 3 4 0 ") << "mode " << k.mode;
        EXPECT_NEAR(layer->advanceSpeed, k.speedAfterFive, 1e-5f) << "mode " << k.mode;
        EXPECT_EQ(layer->rowsFed, 150);
    }
}

TEST_F(NewRowsTest, AShortEndlessLevelLeavesItsMissingRowsEmptyInTheRefill) {
    startEndless(MODE_CONTEST);
    config().endlessLevels[1] = endlessLevel(1, 10);
    intoPlay();
    scrolledFarEnough();
    layer->addBubbleMapUpdate(1.0f / 60);
    EXPECT_EQ(cell(9, 0)->kind, (1 + 9) % 7 + 1);
    for (int r = 10; r < 30; ++r) EXPECT_EQ(cell(r, 3)->kind, KIND_EMPTY) << r;
}

TEST_F(NewRowsTest, AnEmptiedContestBoardGetsANewTopRowAndPlayGoesOnWithALoadedLauncher) {
    startEndless(MODE_CONTEST, /*firstRows=*/0);
    layer->shotsLeft = 4;  // few bonus bubbles to wait for
    ASSERT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 0);
    int waited = framesUntilPlay(1200);
    ASSERT_LT(waited, 1200) << "phase " << layer->phase << ", row pending " << layer->linePending;
    EXPECT_FALSE(layer->finished);
    EXPECT_EQ(layer->result, 0);

    // The first row of the feed is the arcade level's bottom line (of 2): row 1 of its grid, colour 2,
    // in a shifted top row (the row counter restarted at 1).
    EXPECT_EQ(layer->rowParity, 1);
    ASSERT_NE(layer->levelData, nullptr);
    EXPECT_EQ(layer->levelData->targetKind, 2);  // one of the arcade levels
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(cell(0, c)->kind, 2) << c;
        EXPECT_EQ(cell(0, c)->home, layer->cellCentre(0, c)) << c;
    }
    EXPECT_NEAR(cell(0, 0)->home.x, layer->boardRect.getMinX() + layer->cellSize, 0.01f);
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 9);
    EXPECT_EQ(layer->rowsFed, 1);
    // Shots between rows drop to 5; the counter got 4 x 5 and gave back 5 for the row.
    EXPECT_EQ(layer->shotsPerNewLine, 5);
    EXPECT_EQ(layer->shotsSinceLine, 15);
    // Play goes on: gravity off again, a launcher bubble and a next bubble of the new row's colour.
    EXPECT_EQ(layer->phase, PHASE_PLAYING);
    EXPECT_EQ(layer->world->GetGravity().y, 0.0f);
    ASSERT_NE(layer->gunBubble, nullptr);
    ASSERT_NE(layer->nextBubble, nullptr);
    EXPECT_EQ(layer->gunBubble->kind, 2);
    EXPECT_EQ(layer->nextBubble->kind, 2);

    // The board moves on: the new row gets its bodies, and as the top line falls below the board's
    // top the next endless block comes in above it.
    bubble* fed = cell(0, 4);
    frames(30);
    EXPECT_NE(fed->body, nullptr);
    EXPECT_EQ(cell(30, 4), fed);
    EXPECT_EQ(layer->levelIndex, 1);
    EXPECT_EQ(cell(29, 4)->kind, (1 + 29) % 7 + 1);
    EXPECT_FALSE(layer->finished);
}

TEST_F(NewRowsTest, TheRowInsertionSlidesTheOldRowsDownOneRowInAboutASecondAndDropsTheLastRow) {
    startEndless(MODE_ENDLESS, /*firstRows=*/0, /*arcadeLines=*/4);
    // A bubble in row 3 and one in the last row, as the insertion finds them.
    auto put = [&](int row, int col, int kind) {
        setKind(row * layer->boardCols + col, kind);
        cell(row, col)->pos = cell(row, col)->home;
    };
    put(3, 2, 5);
    put(59, 0, 6);
    bubble* moved = cell(3, 2);
    Vec2 home = moved->home;
    layer->startNewLine();
    ASSERT_TRUE(layer->linePending);
    EXPECT_EQ(layer->lineOffset, Vec2(0, -layer->rowPitch));

    int calls = 0;
    bool done = false;
    while (!done && calls < 200) {
        done = layer->addOneLineBubble(1.0f / 60);
        ++calls;
        if (calls == 1) {
            EXPECT_EQ(cell(4, 2), moved);  // moved in the key order at once, its place not yet
            EXPECT_EQ(moved->key, 4 * 9 + 2);
            EXPECT_EQ(moved->home, home);
            EXPECT_EQ(cell(59, 0)->kind, KIND_EMPTY);  // the last row's bubble was dropped
        }
    }
    ASSERT_TRUE(done);
    EXPECT_GE(calls, 58);  // one second at 60 frames, plus the first and the last state
    EXPECT_LE(calls, 64);
    EXPECT_NEAR(moved->home.y, home.y - layer->rowPitch, 1e-3f);
    EXPECT_EQ(moved->pos, moved->home);
    EXPECT_EQ(moved->home.x, home.x);
    EXPECT_EQ(layer->lineState, 0);
}

TEST_F(NewRowsTest, TheArcadeFeedTakesItsLinesBottomFirstAndKeepsTheShiftedRowsAlternating) {
    startEndless(MODE_CONTEST, /*firstRows=*/0, /*arcadeLines=*/2);
    std::vector<int> firstKinds;
    for (int n = 0; n < 3; ++n) {
        insertRow();
        firstKinds.push_back(cell(0, 0)->kind);
        // Every row of bubbles stays where the shifted-row rule puts it.
        for (int r = 0; r <= n; ++r)
            for (int c = 0; c < 9; ++c)
                EXPECT_NEAR(cell(r, c)->home.x, layer->cellCentre(r, c).x, 1e-3f) << "insertion " << n << " row " << r;
        if (n > 0) {
            EXPECT_NEAR(std::fabs(cell(0, 0)->home.x - cell(1, 0)->home.x), layer->cellSize / 2, 1e-3f) << n;
        }
    }
    // Lines 2 and 1 of the grid (colours 2 and 1), then the feed starts a new arcade level: line 2 again.
    EXPECT_EQ(firstKinds, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(layer->rowsFed, 3);
}

TEST_F(NewRowsTest, AnArcadeLevelWithMoreLinesThanItsGridGivesEmptyCellsForTheMissingLines) {
    // 14 lines claimed, 12 rows in the grid: the first two rows fed (lines 13 and 12) do not exist.
    startEndless(MODE_CONTEST, /*firstRows=*/0, /*arcadeLines=*/14, /*arcadeRows=*/12);
    std::vector<int> kinds;
    for (int n = 0; n < 3; ++n) {
        insertRow();
        kinds.push_back(cell(0, 0)->kind);
    }
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 11 % 7 + 1}));
}

TEST_F(NewRowsTest, ANewRowOnAnEmptiedScrolledBoardComesInAtTheTopAndJoinsTheBoardsGrid) {
    startEndless(MODE_ENDLESS, /*firstRows=*/0, /*arcadeLines=*/2);
    intoPlay();
    // The emptied board had scrolled: its top line hangs 500 units above the screen's top.
    layer->shiftBoard(500, true);
    ASSERT_NEAR(layer->mapAnchor->getPositionY(), layer->boardRect.getMaxY() + 500, 0.01f);
    insertRow();

    // The new row is drawn at the top of the screen, and every cell sits where the grid puts it, so
    // the board is one grid again with the top line at its rest height.
    EXPECT_NEAR(layer->mapAnchor->getPositionY(), layer->boardRect.getMaxY(), 0.01f);
    EXPECT_NEAR(cell(0, 0)->home.y, layer->boardRect.getMaxY() - layer->cellSize / 2, 0.01f);
    for (int r = 0; r < layer->boardRows; ++r)
        for (int c = 0; c < 9; ++c) {
            ASSERT_NEAR(cell(r, c)->home.x, layer->cellCentre(r, c).x, 1e-3f) << r << "," << c;
            ASSERT_NEAR(cell(r, c)->home.y, layer->cellCentre(r, c).y, 1e-2f) << r << "," << c;
        }
    // A shot of the row's colour landing under it joins the row below and bursts with it.
    ASSERT_EQ(cell(0, 0)->kind, 2);
    land(2, layer->cellCentre(1, 0));
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 0);
    EXPECT_EQ(kindAt(0, 4), KIND_EMPTY);
}
