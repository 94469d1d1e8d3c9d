// One shot resolution on a full board: snapping the landed shot, building the erase list, bursting
// it, finding and dropping the cut-off bubbles. Every iteration resolves one shot on the same fresh
// board, and what the shot left running is taken away before the next one (untimed), so the figure
// does not depend on the number of iterations.
#include "board_bench_env.h"

#include <benchmark/benchmark.h>

static void shotResolution(benchmark::State& state, bool matching)
{
    board_bench::Env env;
    GameLayer* layer = env.layer;
    long burst = 0, cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        env.freshBoard(300);
        // Opens a cell in the lowest row for the shot and gives it a group of its colour to join.
        int cols = layer->boardCols;
        int lowest = -1;
        for (int k = int(layer->board.size()) - 1; k >= 0 && lowest < 0; --k)
            if (layer->board[k]->kind > 0) lowest = k;
        int row = lowest / cols;
        int key = row * cols + cols / 2;
        int colour = matching ? layer->board[key - cols]->kind : KIND_STONE;
        destroyBubble(layer->takeCell(key));
        auto* shot = new bubble();
        shot->kind = colour;
        shot->setFilterTypeByState();
        shot->pos = layer->board[key]->home;
        shot->state = STATE_FIXED;
        layer->shotInFlight = true;
        layer->landedBubbles.push_back(shot);
        int before = layer->getBubblesNumber(FILTER_OCCUPIED);
        board_bench::Env::Snapshot held = env.snapshot();
        state.ResumeTiming();
        layer->updateBubble(0);
        state.PauseTiming();
        burst += before - layer->getBubblesNumber(FILTER_OCCUPIED);
        cells += long(layer->board.size());
        env.removeShotLeftovers(held);
        state.ResumeTiming();
    }
    state.counters["removedPerShot"] = double(burst) / double(state.iterations());
    state.counters["cells"] = double(cells) / double(state.iterations());
}
static void BM_ShotResolutionFullBoard(benchmark::State& state) { shotResolution(state, true); }
BENCHMARK(BM_ShotResolutionFullBoard)->Unit(benchmark::kMicrosecond);
// A shot that bursts nothing: snapping, the group search and the hold search only.
static void BM_ShotLandingWithoutBurst(benchmark::State& state) { shotResolution(state, false); }
BENCHMARK(BM_ShotLandingWithoutBurst)->Unit(benchmark::kMicrosecond);

// The worst case: a one-colour board where the shot bursts every bubble.
static void BM_ShotResolutionOneColourBoard(benchmark::State& state)
{
    board_bench::Env env;
    GameLayer* layer = env.layer;
    for (auto _ : state) {
        state.PauseTiming();
        env.freshBoard(300);
        for (int k = 0; k < int(layer->board.size()); ++k)
            if (layer->board[size_t(k)]->kind > 0) {
                layer->model().setCell(k, 3);  // the pictures keep their colours
                layer->showCellFields(layer->board[size_t(k)], k, false);
            }
        int key = -1;
        for (int k = int(layer->board.size()) - 1; k >= 0 && key < 0; --k)
            if (layer->board[k]->kind > 0) key = k;
        destroyBubble(layer->takeCell(key));
        auto* shot = new bubble();
        shot->kind = 3;
        shot->setFilterTypeByState();
        shot->pos = layer->board[key]->home;
        shot->state = STATE_FIXED;
        layer->shotInFlight = true;
        layer->landedBubbles.push_back(shot);
        board_bench::Env::Snapshot held = env.snapshot();
        state.ResumeTiming();
        layer->updateBubble(0);
        state.PauseTiming();
        env.removeShotLeftovers(held);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShotResolutionOneColourBoard)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
