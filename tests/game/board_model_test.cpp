// The board model on its own, on small boards written as rows of kinds (rows 1, 3, ... shifted
// right by half a cell): where cells lie, the group and hold searches, a chain of specials and what
// a landing reports.
#include "board/board_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCols = 9;

Board boardOf(const std::vector<std::string>& rows, int totalRows = 0)
{
    Board b;
    b.reshape(kCols, std::max(totalRows, int(rows.size())), 0);
    b.place(0, 800, 48);
    for (size_t r = 0; r < rows.size(); ++r) {
        std::istringstream in(rows[r]);
        int kind = 0;
        for (int c = 0; c < kCols && in >> kind; ++c) b.setCell(int(r) * kCols + c, kind);
    }
    return b;
}

int at(int row, int col) { return row * kCols + col; }

const BoardRandom kFirst = [](int) { return 0; };

} // namespace

TEST(BoardModel, EveryCellCentreLeadsBackToItsCellAndPointsOffTheBoardToNone) {
    Board b = boardOf({}, 6);
    for (int k = 0; k < b.cellCount(); ++k) {
        EXPECT_EQ(b.keyAt(b.centreX(k), b.centreY(k)), k);
        // A point a little off the centre, towards the neighbour on the right, still belongs to it.
        EXPECT_EQ(b.keyAt(b.centreX(k) + 20, b.centreY(k) - 3), k);
    }
    EXPECT_FLOAT_EQ(b.centreX(at(1, 0)) - b.centreX(at(0, 0)), 24.0f);  // the shifted row
    EXPECT_FLOAT_EQ(b.centreY(at(0, 0)) - b.centreY(at(1, 0)), b.rowPitch());
    EXPECT_EQ(b.keyAt(b.centreX(at(0, 0)), 900), -1);
    EXPECT_EQ(b.keyAt(b.centreX(at(5, 0)), b.centreY(at(5, 0)) - 200), -1);
    // Neighbours of a plain row and of a shifted row, clockwise from the left.
    const NeighbourRing plain = b.ring(at(2, 4)), shifted = b.ring(at(3, 4)), corner = b.ring(at(0, 0));
    EXPECT_EQ(std::vector<int>(plain.begin(), plain.end()),
              (std::vector<int>{at(2, 3), at(1, 3), at(1, 4), at(2, 5), at(3, 4), at(3, 3)}));
    EXPECT_EQ(std::vector<int>(shifted.begin(), shifted.end()),
              (std::vector<int>{at(3, 3), at(2, 4), at(2, 5), at(3, 5), at(4, 5), at(4, 4)}));
    EXPECT_EQ(std::vector<int>(corner.begin(), corner.end()), (std::vector<int>{at(0, 1), at(1, 0)}));
}

TEST(BoardModel, TheGroupSearchFindsThreeOrMoreOfAColourWithTheRainbowsBetweenThem) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int key;
        std::vector<int> area;
    };
    const std::vector<Case> cases{
        {"three in a row", {"1 1 1 2 0 0 0 0 0"}, at(0, 0), {at(0, 0), at(0, 1), at(0, 2)}},
        {"a pair stays", {"1 1 2 1 0 0 0 0 0"}, at(0, 0), {}},
        {"through a rainbow", {"1 14 1 2 0 0 0 0 0"}, at(0, 0), {at(0, 0), at(0, 1), at(0, 2)}},
        // Breadth first, each cell's neighbours clockwise: the lower right before the lower left.
        {"down into the shifted row", {"3 2 0 0 0 0 0 0 0", "2 2 0 0 0 0 0 0 0"}, at(0, 1),
         {at(0, 1), at(1, 1), at(1, 0)}},
    };
    for (const Case& c : cases) {
        Board b = boardOf(c.rows);
        std::vector<int> area{99};
        BurstArea a = b.burstArea(c.key, area, kFirst);
        EXPECT_EQ(a.bursts, !c.area.empty()) << c.name;
        EXPECT_EQ(area, c.area) << c.name;
        // The marks are kept between searches: the same search again finds the same.
        std::vector<int> again;
        b.burstArea(c.key, again, kFirst);
        EXPECT_EQ(again, area) << c.name;
    }
}

TEST(BoardModel, TheHoldSearchDropsExactlyWhatNoLongerHangsFromTheTop) {
    // Column 0 hangs from the top; the island at (2,4)-(3,4) hangs from nothing; (1,6) hangs from
    // the top-row bubble (0,6), which is about to burst.
    Board b = boardOf({"1 0 0 0 0 0 3 0 0", "2 0 0 0 0 0 4 0 0", "3 0 0 0 5 0 0 0 0", "4 0 0 0 6 0 0 0 0"});
    std::vector<int> dropped;
    b.holdSearch(dropped);
    EXPECT_EQ(dropped, (std::vector<int>{at(3, 4), at(2, 4)}));  // bottom first
    dropped.clear();
    b.holdSearch(dropped, {at(0, 6)});
    EXPECT_EQ(dropped, (std::vector<int>{at(3, 4), at(2, 4), at(1, 6)}));
    // Cutting the column at row 1 takes everything under it.
    b.setCell(at(1, 0), KIND_EMPTY);
    dropped.clear();
    b.holdSearch(dropped);
    EXPECT_EQ(dropped, (std::vector<int>{at(3, 4), at(3, 0), at(2, 4), at(2, 0)}));
}

TEST(BoardModel, ABombCatchesARowClearerWhoseRowCatchesAnotherBombAndAChameleonTakesTheColour) {
    // The shot, a bomb, lands in (2,4) beside a row clearer at (1,4); the row clearer clears row 1,
    // which holds a second bomb at (1,8) (and stones, which pass no colour on); that bomb bursts the
    // red (0,8), whose chameleon neighbour (0,7) turns red and stays, out of the bomb's reach.
    Board b = boardOf({"2 3 4 5 6 2 3 11 1", "3 4 5 6 24 3 10 10 13", "4 5 6 2 0 4 5 6 2"});
    LandingOutcome out = b.land(at(2, 4), KIND_BOMB, {}, kFirst);
    ASSERT_FALSE(out.opened);
    EXPECT_EQ(out.shotBurst, 5);  // the bomb and its four neighbours
    ASSERT_GE(out.burst.size(), 5u);
    EXPECT_EQ(std::vector<int>(out.burst.begin(), out.burst.begin() + 5),
              (std::vector<int>{at(2, 4), at(2, 3), at(1, 3), at(1, 4), at(2, 5)}));
    EXPECT_EQ(out.burst.size(), 14u);  // the two waves after it: the rest of row 1, then (0,8) and (2,8)
    std::vector<int> sorted = out.burst;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "each cell listed once";
    for (int c = 0; c < kCols; ++c) EXPECT_EQ(b.kindAt(at(1, c)), KIND_EMPTY) << "row 1, column " << c;
    EXPECT_EQ(b.kindAt(at(0, 8)), KIND_EMPTY);
    EXPECT_EQ(b.kindAt(at(0, 7)), 1);
    ASSERT_EQ(out.recoloured.size(), 1u);
    EXPECT_EQ(out.recoloured[0].key, at(0, 7));
    EXPECT_EQ(out.recoloured[0].kind, 1);
    ASSERT_EQ(out.specials.size(), 3u);
    EXPECT_EQ(out.specials[0].key, at(2, 4));
    EXPECT_EQ(out.specials[0].kind, KIND_BOMB);
    EXPECT_EQ(out.specials[1].key, at(1, 4));
    EXPECT_EQ(out.specials[1].kind, KIND_ROW_CLEARER);
    EXPECT_EQ(out.specials[2].key, at(1, 8));
    EXPECT_EQ(out.specials[2].kind, KIND_BOMB);
    // With row 1 gone nothing holds what is left of row 2: it falls, bottom right first.
    EXPECT_EQ(out.dropped, (std::vector<int>{at(2, 7), at(2, 6), at(2, 2), at(2, 1), at(2, 0)}));
    // The steps the level shows: the shot's wave at the bomb's step, the two waves it set off on the
    // same clock and quietly (the row, then the second bomb's ring), then the fall the shot caused.
    ASSERT_EQ(out.steps.size(), 4u);
    const LandingStep& first = out.steps[0];
    EXPECT_EQ(first.kind, LandingStep::Burst);
    EXPECT_FLOAT_EQ(first.interval, 0.015f);
    EXPECT_FALSE(first.chained || first.quiet);
    EXPECT_EQ(first.count, 5);
    for (int i : {1, 2}) {
        EXPECT_EQ(out.steps[size_t(i)].kind, LandingStep::Burst) << i;
        EXPECT_TRUE(out.steps[size_t(i)].chained && out.steps[size_t(i)].quiet) << i;
    }
    // The second wave lists the shot's cell again, the centre of its own bomb's ring (it bursts
    // once; its place in the list scores all the same).
    EXPECT_EQ(out.steps[1].count, 8);
    EXPECT_EQ(out.cells[size_t(out.steps[2].first)], at(1, 8));
    EXPECT_EQ(out.recoloured[0].step, 2);
    EXPECT_EQ(out.recoloured[0].entry, 1);  // at the time the red (0,8) bursts
    EXPECT_EQ(out.steps[3].kind, LandingStep::Drop);
    EXPECT_TRUE(out.steps[3].afterShot);
    EXPECT_EQ(out.steps[3].count, 5);
}

TEST(BoardModel, ALandingReportsItsBurstDropCatsPointsAndTheNeighboursThatPaint) {
    // The shot (1) lands in (1,2) beside the reds (1,1) and (2,1); under (2,1) hangs (3,1) with a
    // cat, which falls. A filler at (1,3) beside the landing then fills its empty neighbours red.
    Board b = boardOf({"2 3 4 5 0 0 0 0 0", "4 1 0 15 0 0 0 0 0", "5 1 0 0 0 0 0 0 0", "0 3 0 0 0 0 0 0 0"});
    b.addCat(at(3, 1));
    b.addCat(at(1, 1));
    LandingOutcome out = b.land(at(1, 2), 1, {}, kFirst);
    EXPECT_EQ(out.burst, (std::vector<int>{at(1, 2), at(1, 1), at(2, 1)}));
    EXPECT_EQ(out.shotBurst, 3);
    EXPECT_EQ(out.dropped, (std::vector<int>{at(3, 1)}));
    EXPECT_EQ(out.freedCats, (std::vector<int>{at(1, 1), at(3, 1)}));
    EXPECT_EQ(out.points, 10 * 3 + 10);
    ASSERT_EQ(out.specials.size(), 1u);
    EXPECT_EQ(out.specials[0].key, at(1, 3));
    EXPECT_EQ(out.specials[0].kind, KIND_FILLER);
    // The filler and its empty neighbours (the landing cell, emptied by the burst, among them) turn red.
    std::vector<int> painted;
    for (const Recolour& r : out.recoloured) {
        EXPECT_EQ(r.kind, 1);
        EXPECT_EQ(b.kindAt(r.key), 1);
        painted.push_back(r.key);
    }
    EXPECT_EQ(painted.front(), at(1, 3));
    EXPECT_TRUE(std::find(painted.begin(), painted.end(), at(1, 2)) != painted.end());
    EXPECT_EQ(b.catsAt(at(3, 1)), 0);
    ASSERT_EQ(out.steps.size(), 3u);
    EXPECT_EQ(out.steps[0].kind, LandingStep::Burst);
    EXPECT_FLOAT_EQ(out.steps[0].interval, 0.08f);
    EXPECT_EQ(out.steps[1].kind, LandingStep::Drop);
    EXPECT_TRUE(out.steps[1].afterShot);
    EXPECT_EQ(out.steps[2].kind, LandingStep::Paint);
    EXPECT_EQ(out.steps[2].key, at(1, 3));
    EXPECT_EQ(out.steps[2].colour, 1);
    EXPECT_EQ(out.steps[2].count, int(painted.size()));

    // A key beside the landing cell drops every bubble, the shot too, in key order.
    Board k = boardOf({"9 2 3 0 0 0 0 0 0", "0 4 0 0 0 0 0 0 0"});
    LandingOutcome opened = k.land(at(1, 0), 5, {}, kFirst);
    EXPECT_TRUE(opened.opened);
    EXPECT_EQ(opened.dropped, (std::vector<int>{at(0, 0), at(0, 1), at(0, 2), at(1, 0), at(1, 1)}));
    EXPECT_TRUE(opened.burst.empty());
    EXPECT_FALSE(k.hasBubbles());
}

TEST(BoardModel, AfterAShotFlickersStepAndARotatorTurnsItsRingWithMarksAndCats) {
    // Rotators at (2,4) and (2,5); the first one's ring, clockwise from the left:
    // (2,3), (1,3), (1,4), (2,5), (3,4), (3,3).
    Board b = boardOf({"2 3 4 5 6 2 3 4 5", "3 4 5 7 2 3 4 5 6", "4 5 6 6 28 28 4 5 6", "5 6 2 0 0 5 6 2 3"});
    b.setCell(at(1, 3), 7, FILTER_SAME_COLOR, true);  // a flicker bubble showing its last colour
    b.setCell(at(0, 0), 2, FILTER_SAME_COLOR, true);  // one that is not shown: it keeps its colour
    b.setCell(at(3, 4), 0, FILTER_SAME_COLOR, true);  // an empty cell a flicker bubble left behind
    b.addCat(at(2, 3));
    b.addCat(at(1, 4));
    std::vector<int> shown;
    for (int k = at(1, 0); k < b.cellCount(); ++k) shown.push_back(k);
    AfterShot after;
    b.afterShot(shown, after);

    ASSERT_EQ(after.flickered.size(), 1u);
    EXPECT_EQ(after.flickered[0].key, at(1, 3));
    EXPECT_EQ(after.flickered[0].kind, 1) << "the seventh colour steps on to the first";
    EXPECT_EQ(b.kindAt(at(0, 0)), 2);

    // The first turn carries the second rotator away from its cell, so only one ring turns.
    ASSERT_EQ(after.turns.size(), 1u);
    EXPECT_EQ(after.turns[0].rotator, at(2, 4));
    struct Cell {
        int key, kind, from;
        bool flicker;
    };
    const std::vector<Cell> cells{
        {at(2, 3), 1, at(1, 3), true},          // the stepped flicker bubble, mark and all
        {at(1, 3), 2, at(1, 4), false},
        {at(1, 4), KIND_ROTATOR, at(2, 5), false},
        {at(2, 5), 0, at(3, 4), false},         // an empty cell carries no mark along
        {at(3, 4), 0, at(3, 3), false},         // nor keeps the one left in it
        {at(3, 3), 6, at(2, 3), false},
    };
    ASSERT_EQ(after.turns[0].moveCount, int(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) {
        const CellMove& move = after.moves[size_t(after.turns[0].firstMove) + i];
        EXPECT_EQ(move.key, cells[i].key) << i;
        EXPECT_EQ(move.from, cells[i].from) << i;
        EXPECT_EQ(move.kind, cells[i].kind) << i;
        EXPECT_EQ(move.flicker, cells[i].flicker) << i;
        EXPECT_EQ(b.kindAt(cells[i].key), cells[i].kind) << i;
        EXPECT_EQ(b.flickerAt(cells[i].key), cells[i].flicker) << i;
        EXPECT_EQ(b.filterAt(cells[i].key), filterTypeForKind(cells[i].kind)) << i;
    }
    EXPECT_EQ(b.kindAt(at(2, 4)), KIND_ROTATOR);

    // The first cell's cat waits on the rotator and ends on the last cell; the other moves one on.
    ASSERT_EQ(after.cats.size(), 3u);
    EXPECT_EQ(after.cats[0].from, at(2, 3));
    EXPECT_EQ(after.cats[0].to, at(2, 4));
    EXPECT_EQ(after.cats[1].from, at(1, 4));
    EXPECT_EQ(after.cats[1].to, at(1, 3));
    EXPECT_EQ(after.cats[2].from, at(2, 4));
    EXPECT_EQ(after.cats[2].to, at(3, 3));
    EXPECT_EQ(b.catsAt(at(3, 3)), 1);
    EXPECT_EQ(b.catsAt(at(1, 3)), 1);
    EXPECT_EQ(b.catsAt(at(2, 3)) + b.catsAt(at(2, 4)) + b.catsAt(at(1, 4)), 0);
}

TEST(BoardModel, APointFindsTheNearestEmptyCellTheBubbleUnderItAndTheCloudsColour) {
    Board b = boardOf({"2 3 0 5 6 2 3 4 5", "3 0 5 1 2 3 4 5 6"}, 5);
    const float x = b.centreX(at(0, 2)), y = b.centreY(at(0, 2));
    struct Case {
        const char* name;
        float dx, dy;
        int empty, bubble;
    };
    const std::vector<Case> cases{
        {"on an empty cell's centre", 0, 0, at(0, 2), -1},
        {"just inside the bubble beside it", 24.1f, 0, at(0, 2), at(0, 3)},
        {"halfway to the empty cell below, the first key wins", -12, -b.rowPitch() / 2, at(0, 2), -1},
        {"under the bubbles", 0, -400, at(4, 2), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.nearestEmpty(x + c.dx, y + c.dy), c.empty) << c.name;
        EXPECT_EQ(b.bubbleNear(x + c.dx, y + c.dy, 24), c.bubble) << c.name;
    }
    EXPECT_EQ(b.nearestEmpty(x, y - 400, 100), -1) << "nothing empty that near";

    EXPECT_EQ(b.cloudColourAt(x, y), 0) << "no cloud";
    b.setCloud(4, 100, 300, 60, 40);
    EXPECT_EQ(b.cloudColourAt(160, 340), 4) << "on the cloud's corner";
    EXPECT_EQ(b.cloudColourAt(161, 300), 0);
    EXPECT_EQ(b.cloudColourAt(100, 259), 0);
}

TEST(BoardModel, NewRowsMoveTheCellsDownWithTheirCentresAndTurnWhichRowsAreShifted) {
    Board b = boardOf({"1 2 0 0 0 0 0 0 0", "0 29 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 4"});
    // A flicker bubble from a grid comes as a colour with its mark: random(7) + 1.
    b.setKind(at(1, 1), KIND_FLICKER, [](int n) { return n == 7 ? 5 : -1; });
    EXPECT_EQ(b.kindAt(at(1, 1)), 6);
    EXPECT_TRUE(b.flickerAt(at(1, 1)));
    EXPECT_EQ(b.filterAt(at(1, 1)), FILTER_SAME_COLOR);
    b.addCat(at(0, 1));
    const float x01 = b.centreX(at(0, 1)), y01 = b.centreY(at(0, 1));

    b.setParity(1);
    b.moveKeysDown(kCols);
    // Row 0 is empty; every cell took the content and centre of the cell a row above; the last row went.
    for (int c = 0; c < kCols; ++c) EXPECT_EQ(b.kindAt(at(0, c)), KIND_EMPTY);
    EXPECT_EQ(b.kindAt(at(1, 0)), 1);
    EXPECT_EQ(b.kindAt(at(1, 1)), 2);
    EXPECT_EQ(b.kindAt(at(2, 1)), 6);
    EXPECT_TRUE(b.flickerAt(at(2, 1)));
    EXPECT_FALSE(b.flickerAt(at(1, 1)));
    EXPECT_EQ(std::count(b.kinds().begin(), b.kinds().end(), 4), 0);  // the last row is gone
    EXPECT_EQ(b.centreX(at(1, 1)), x01);
    EXPECT_EQ(b.centreY(at(1, 1)), y01);
    // The trapped cat keeps its key, as the cats' pictures do.
    EXPECT_EQ(b.catsAt(at(0, 1)), 1);
    // Row 1 now holds what was row 0, unshifted: its neighbours are those of an unshifted row.
    const NeighbourRing r = b.ring(at(1, 4));
    EXPECT_EQ(std::vector<int>(r.begin(), r.end()),
              (std::vector<int>{at(1, 3), at(0, 3), at(0, 4), at(1, 5), at(2, 4), at(2, 3)}));

    // The board moves down; the cells from a key on move with it, and a point finds them there.
    b.moveCentres(0, -10, kCols);
    EXPECT_EQ(b.centreY(at(1, 1)), y01 - 10);
    EXPECT_EQ(b.keyAt(x01, y01 - 10), at(1, 1));
}

TEST(BoardModel, AStoppedShotJoinsTheNearestEmptyCellAndTrappedCatsMoveAndGoFree) {
    Board b = boardOf({"1 2 3 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0"});
    // Nearer to cell (0, 3) than to (1, 2): it joins there, holding the shot's kind and filter.
    EXPECT_EQ(b.joinShot(b.centreX(at(0, 3)) - 5, b.centreY(at(0, 3)) - 8, KIND_BOMB), at(0, 3));
    EXPECT_EQ(b.kindAt(at(0, 3)), KIND_BOMB);
    EXPECT_EQ(b.filterAt(at(0, 3)), FILTER_BOMB);
    Board full = boardOf({"1 1 1 1 1 1 1 1 1"});
    EXPECT_EQ(full.joinShot(full.centreX(at(0, 4)), full.centreY(at(0, 4)) - 30, 2), -1);
    EXPECT_EQ(full.kinds(), std::vector<int>(kCols, 1));

    b.addCat(at(0, 1));
    b.addCat(at(0, 1));
    EXPECT_TRUE(b.moveCat(at(0, 1), at(0, 2)));
    EXPECT_FALSE(b.moveCat(at(0, 0), at(0, 2)));  // nobody on (0, 0)
    EXPECT_EQ(b.catsAt(at(0, 1)), 1);
    EXPECT_EQ(b.catsAt(at(0, 2)), 1);
    b.freeCats(at(0, 2));
    EXPECT_EQ(b.catsAt(at(0, 2)), 0);
    b.clear();
    EXPECT_FALSE(b.hasBubbles());
    EXPECT_EQ(b.catsAt(at(0, 1)), 0);
}
