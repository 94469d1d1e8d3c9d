// One frame of the level layer's update on the heaviest board: 60 rows, every visible cell with
// its body and spring, a shot in flight bouncing between the side walls.
#include "board_bench_env.h"

#include <benchmark/benchmark.h>

static void BM_GameLayerUpdateHeaviestBoard(benchmark::State& state)
{
    board_bench::Env env;
    GameLayer* layer = env.layer;
    env.freshBoard(210);  // dead-line code 3: the board stands still, the frame does all its work
    // A shot flying flat below the board, so it stays in flight for the whole run.
    auto* shot = new bubble();
    shot->kind = 2;
    shot->pos = engine::Vec2(240, 300);
    shot->dir = engine::Vec2(1, 0);
    layer->shootIn(shot);
    layer->shotInFlight = true;
    int bodies = 0;
    for (bubble* b : layer->board)
        if (b->body) ++bodies;
    for (auto _ : state) {
        layer->update(1.0f / 60);
        benchmark::DoNotOptimize(layer->score);
    }
    state.counters["bodies"] = bodies;
    state.counters["cells"] = double(layer->board.size());
    state.counters["inFlight"] = double(layer->flyingBubbles.size());
}
BENCHMARK(BM_GameLayerUpdateHeaviestBoard)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
