// One landing resolved by the board's own searches, without sprites, bodies or animations: the shot's
// colour is set in its cell, the group search finds what bursts, the group is emptied, the hold
// search finds what no longer hangs from the top, and that is emptied too. Each iteration then puts
// back the cells it emptied (a write per removed cell, inside the timing), so every landing meets the
// same board.
//
// The board: 10 columns, radius 24, odd rows shifted, the last cell of a shifted row left empty as
// on the field (26 rows hold 247 bubbles). The background takes colours 1-5 so that no two
// neighbours match; colour 6 is kept for the cells a case wants to burst.
#include "board_bench_env.h"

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

// Rebuilds the layer's board as `rows` rows of plain cells with the background colouring.
void fillBoard(GameLayer* layer, int rows)
{
    for (bubble* b : layer->board) destroyBubble(b);
    layer->board.clear();
    layer->boardCols = kCols;
    layer->boardRows = rows;
    layer->rowParity = 0;
    layer->eraseList.clear();
    layer->dropList.clear();
    for (int k = 0; k < kCols * rows; ++k) {
        auto* b = new bubble();
        b->key = k;
        b->state = STATE_FIXED;
        b->kind = KIND_EMPTY;
        layer->board.push_back(b);
    }
    for (int k = 0; k < kCols * rows; ++k) {
        int r = k / kCols, c = k % kCols;
        if (layer->isRowShifted(r) && c == kCols - 1) continue;
        // The first of colours 1-5, from a start that moves along the row, not taken by a neighbour.
        for (int i = 0; i < 5; ++i) {
            int colour = (c * 2 + r + i) % 5 + 1;
            bool taken = false;
            for (int n : layer->neighbourKeys(k)) taken = taken || layer->board[size_t(n)]->kind == colour;
            if (!taken) {
                layer->board[size_t(k)]->kind = colour;
                break;
            }
        }
    }
    for (bubble* b : layer->board) b->setFilterTypeByState();
}

void setKind(GameLayer* layer, int key, int kind)
{
    layer->board[size_t(key)]->kind = kind;
    layer->board[size_t(key)]->setFilterTypeByState();
}

int key(int row, int col) { return row * kCols + col; }

// A shot of a colour no neighbour has, in the lowest row: nothing bursts, nothing drops.
Landing noMatch(GameLayer* layer, int rows)
{
    fillBoard(layer, rows);
    Landing l{key(rows - 1, 4), 0, 0};
    setKind(layer, l.key, KIND_EMPTY);
    return l;
}

// A shot in the lowest row joining two of its colour above it: three burst, nothing drops.
Landing groupOfThree(GameLayer* layer, int rows)
{
    fillBoard(layer, rows);
    Landing l{key(rows - 1, 4), 3, 0};
    setKind(layer, l.key, KIND_EMPTY);
    std::vector<int> up = layer->neighbourKeys(l.key);  // left, upper left, upper right, ...
    setKind(layer, up[1], kGroupColour);
    setKind(layer, up[2], kGroupColour);
    return l;
}

// Rows 4-6 in one colour across the whole width, with one cell of row 3 and two of row 7 joining
// them, the shot among those of row 7: 32 burst, the 37 above hold, the 178 below drop.
Landing cut(GameLayer* layer)
{
    fillBoard(layer, 26);
    for (int k = key(4, 0); k < key(7, 0); ++k)
        if (layer->board[size_t(k)]->kind > 0) setKind(layer, k, kGroupColour);
    setKind(layer, key(3, 4), kGroupColour);
    setKind(layer, key(7, 2), kGroupColour);
    Landing l{key(7, 6), 32, 178};
    setKind(layer, l.key, KIND_EMPTY);
    return l;
}

void landing(benchmark::State& state, Landing (*build)(GameLayer*, int), int rows)
{
    board_bench::Env env;
    GameLayer* layer = env.layer;
    Landing l = build(layer, rows);
    std::vector<int> saved;
    for (bubble* b : layer->board) saved.push_back(b->kind);
    int bubbles = 1;
    for (int k : saved) bubbles += k > 0;
    std::vector<int> erased, dropped;
    for (auto _ : state) {
        setKind(layer, l.key, kGroupColour);
        layer->eraseList.clear();
        erased.clear();
        if (layer->getEraseBubbles(l.key)) layer->eraseList.swap(erased);
        for (int k : erased) setKind(layer, k, KIND_EMPTY);
        dropped.clear();
        layer->getSeparateBubble(dropped);
        for (int k : dropped) setKind(layer, k, KIND_EMPTY);
        benchmark::DoNotOptimize(dropped.data());
        // Back to the board before the landing.
        for (int k : erased) setKind(layer, k, saved[size_t(k)]);
        for (int k : dropped) setKind(layer, k, saved[size_t(k)]);
        setKind(layer, l.key, KIND_EMPTY);
    }
    if (int(erased.size()) != l.burst || int(dropped.size()) != l.dropped) {
        std::string why = "built for " + std::to_string(l.burst) + " burst and " + std::to_string(l.dropped) +
                          " dropped, got " + std::to_string(erased.size()) + " and " + std::to_string(dropped.size());
        state.SkipWithError(why.c_str());
    }
    state.counters["bubbles"] = bubbles;
    state.counters["burst"] = double(erased.size());
    state.counters["dropped"] = double(dropped.size());
}

Landing cutOn26(GameLayer* layer, int) { return cut(layer); }

} // namespace

static void BM_LandingNoMatch(benchmark::State& s) { landing(s, noMatch, 26); }
static void BM_LandingGroupOfThree(benchmark::State& s) { landing(s, groupOfThree, 26); }
static void BM_LandingCut32Burst178Dropped(benchmark::State& s) { landing(s, cutOn26, 26); }
// The endless family's full board: 60 rows, 570 bubbles.
static void BM_LandingGroupOfThree60Rows(benchmark::State& s) { landing(s, groupOfThree, 60); }
BENCHMARK(BM_LandingNoMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingGroupOfThree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingCut32Burst178Dropped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LandingGroupOfThree60Rows)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
