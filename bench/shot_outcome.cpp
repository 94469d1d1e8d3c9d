// The autoplay bot's resolution of one landing on a copy of a full 60-row board (9 columns of random
// colours, its lowest row opened), for every free cell there: plain colours, and the special shots whose
// areas it works out (bomb, big bomb, lightning, rainbow). The bot does this for each landing cell
// of its sweep, for the loaded and the next bubble.
#include "board_bench_env.h"

#include "app/autoplay/shot_outcome.h"

#include <benchmark/benchmark.h>

static void resolveLandings(benchmark::State& state, std::vector<int> shotKinds)
{
    board_bench::Env env;
    GameLayer* layer = env.layer;
    env.freshBoard(300);
    std::vector<int> kinds = boardKinds(*layer);
    const NeighbourTable table(*layer);
    // The lowest row is opened for the landings.
    int cols = layer->boardCols, lowest = -1;
    for (int k = 0; k < int(kinds.size()); ++k)
        if (kinds[size_t(k)] > 0) lowest = k;
    for (int k = lowest - lowest % cols; k < lowest - lowest % cols + cols; ++k) kinds[size_t(k)] = 0;
    std::vector<int> cells;
    for (int k = 0; k < int(kinds.size()); ++k) {
        if (kinds[size_t(k)] > 0) continue;
        bool touches = false;
        for (int n : table.cells[size_t(k)]) touches = touches || (n >= 0 && kinds[size_t(n)] > 0);
        if (touches) cells.push_back(k);
    }
    long resolved = 0, burst = 0;
    for (auto _ : state) {
        for (int key : cells)
            for (int kind : shotKinds) {
                ShotOutcome out = resolveShot(*layer, table, kinds, key, kind, {});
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
