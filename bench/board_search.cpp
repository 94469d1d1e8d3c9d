// One landing resolved by the board model (`Board::land`), without sprites, bodies or animations:
// the shot's colour is set in its cell, a key beside it is looked for, the group search finds what
// bursts and the burst empties it (points, trapped cats, chameleons, the bombs and row clearers it
// catches), the hold search finds what no longer hangs from the top and that falls, then the
// landing cell's neighbours have their say. Each iteration then puts back the cells the landing
// emptied (a write per cell, inside the timing), so every landing meets the same board.
//
// The board: 10 columns, radius 24, odd rows shifted, the last cell of a shifted row left empty as
// on the field (26 rows hold 247 bubbles). The background takes colours 1-5 so that no two
// neighbours match; colour 6 is kept for the cells a case wants to burst.
#include "board/board_model.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kCols = 10;
constexpr int kGroupColour = 6;

struct Landing {
    int key = -1;                // the cell the shot joins (empty until the landing)
    int burst = 0, dropped = 0;  // what the case is built to give, the shot included in burst
};

// The board as `rows` rows of plain cells with the background colouring.
void fillBoard(Board& board, int rows)
{
    board.reshape(kCols, rows, 0);
    board.place(0, 1200, 48);
    for (int k = 0; k < kCols * rows; ++k) {
        int r = k / kCols, c = k % kCols;
        board.setCell(k, KIND_EMPTY);
        if (board.isRowShifted(r) && c == kCols - 1) continue;
        // The first of colours 1-5, from a start that moves along the row, not taken by a neighbour.
        for (int i = 0; i < 5; ++i) {
            int colour = (c * 2 + r + i) % 5 + 1;
            bool taken = false;
            for (int n : board.ring(k)) taken = taken || board.kindAt(n) == colour;
            if (!taken) {
                board.setCell(k, colour);
                break;
            }
        }
    }
}

int key(int row, int col) { return row * kCols + col; }

// A shot of a colour no neighbour has, in the lowest row: nothing bursts, nothing drops.
Landing noMatch(Board& board, int rows)
{
    fillBoard(board, rows);
    Landing l{key(rows - 1, 4), 0, 0};
    board.setCell(l.key, KIND_EMPTY);
    return l;
}

// A shot in the lowest row joining two of its colour above it: three burst, nothing drops.
Landing groupOfThree(Board& board, int rows)
{
    fillBoard(board, rows);
    Landing l{key(rows - 1, 4), 3, 0};
    board.setCell(l.key, KIND_EMPTY);
    const NeighbourRing& up = board.ring(l.key);  // left, upper left, upper right, ...
    board.setCell(up[1], kGroupColour);
    board.setCell(up[2], kGroupColour);
    return l;
}

// Rows 4-6 in one colour across the whole width, with one cell of row 3 and two of row 7 joining
// them, the shot among those of row 7: 32 burst, the 37 above hold, the 178 below drop.
Landing cut(Board& board, int)
{
    fillBoard(board, 26);
    for (int k = key(4, 0); k < key(7, 0); ++k)
        if (board.kindAt(k) > 0) board.setCell(k, kGroupColour);
    board.setCell(key(3, 4), kGroupColour);
    board.setCell(key(7, 2), kGroupColour);
    Landing l{key(7, 6), 32, 178};
    board.setCell(l.key, KIND_EMPTY);
    return l;
}

void landing(benchmark::State& state, Landing (*build)(Board&, int), int rows)
{
    Board board;
    Landing l = build(board, rows);
    const std::vector<int> saved = board.kinds();
    int bubbles = 1;
    for (int k : saved) bubbles += k > 0;
    const std::vector<int> noCoins;
    const BoardRandom random = [](int) { return 0; };
    LandingOutcome out;
    for (auto _ : state) {
        board.land(l.key, kGroupColour, noCoins, random, out);
        benchmark::DoNotOptimize(out.dropped.data());
        // Back to the board before the landing.
        for (int k : out.burst) board.setCell(k, saved[size_t(k)]);
        for (int k : out.dropped) board.setCell(k, saved[size_t(k)]);
        board.setCell(l.key, KIND_EMPTY);
    }
    if (int(out.burst.size()) != l.burst || int(out.dropped.size()) != l.dropped) {
        std::string why = "built for " + std::to_string(l.burst) + " burst and " + std::to_string(l.dropped) +
                          " dropped, got " + std::to_string(out.burst.size()) + " and " +
                          std::to_string(out.dropped.size());
        state.SkipWithError(why.c_str());
    }
    state.counters["bubbles"] = bubbles;
    state.counters["burst"] = double(out.burst.size());
    state.counters["dropped"] = double(out.dropped.size());
}

} // namespace

static void BM_LandingNoMatch(benchmark::State& s) { landing(s, noMatch, 26); }
static void BM_LandingGroupOfThree(benchmark::State& s) { landing(s, groupOfThree, 26); }
static void BM_LandingCut32Burst178Dropped(benchmark::State& s) { landing(s, cut, 26); }
// The endless family's full board: 60 rows, 570 bubbles.
static void BM_LandingGroupOfThree60Rows(benchmark::State& s) { landing(s, groupOfThree, 60); }
BENCHMARK(BM_LandingNoMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingGroupOfThree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingCut32Burst178Dropped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingGroupOfThree60Rows)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
