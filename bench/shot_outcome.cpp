// The autoplay bot's resolution of one landing on a copy of the board model, a full 60-row board (9 columns of random
// colours, its lowest row opened), for every free cell there: plain colours, and the special shots whose
// areas it works out (bomb, big bomb, lightning, rainbow). The bot does this for each landing cell
// of its sweep, for the loaded and the next bubble.
#include "board_bench_env.h"

#include "app/autoplay/autoplay_bot.h"

#include <benchmark/benchmark.h>

static void resolveLandings(benchmark::State& state, std::vector<int> shotKinds)
{
    board_bench::Env env;
    GameLayer* layer = env.layer;
    env.freshBoard(300);
    Board base = layer->model();
    // The lowest row is opened for the landings.
    int cols = base.cols(), lowest = -1;
    for (int k = 0; k < base.cellCount(); ++k)
        if (base.kindAt(k) > 0) lowest = k;
    for (int k = lowest - lowest % cols; k < lowest - lowest % cols + cols; ++k) base.setCell(k, KIND_EMPTY);
    std::vector<int> cells;
    for (int k = 0; k < base.cellCount(); ++k) {
        if (base.kindAt(k) > 0) continue;
        bool touches = false;
        for (int n : base.ring(k)) touches = touches || base.kindAt(n) > 0;
        if (touches) cells.push_back(k);
    }
    long resolved = 0, burst = 0;
    Board trial = base;
    for (auto _ : state) {
        for (int key : cells)
            for (int kind : shotKinds) {
                trial = base;
                ShotPath path;
                path.end = ShotEnd::Lands;
                path.key = key;
                LandingOutcome out = AutoplayBot::tryLanding(trial, path, kind);
                burst += long(out.burst.size());
                ++resolved;
            }
    }
    state.SetItemsProcessed(resolved);
    state.counters["cells"] = double(cells.size());
    state.counters["burst_per_landing"] = double(burst) / double(resolved);
}

static void BM_ResolvePlainColours(benchmark::State& state) { resolveLandings(state, {1, 2, 3, 4, 5, 6, 7}); }
BENCHMARK(BM_ResolvePlainColours)->Unit(benchmark::kMicrosecond);

static void BM_ResolveSpecialShots(benchmark::State& state)
{
    resolveLandings(state, {KIND_BOMB, KIND_BIG_BOMB, 401, 403, KIND_RAINBOW, 501});
}
BENCHMARK(BM_ResolveSpecialShots)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
