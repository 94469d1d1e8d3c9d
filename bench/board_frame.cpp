// One frame of the level layer's update on the heaviest board: 60 rows, every visible cell with
// its body and spring, a shot in flight bouncing between the side walls.
#include "board_bench_env.h"

#include "engine/sprite.h"

#include <benchmark/benchmark.h>

static void updateHeaviestBoard(benchmark::State& state, bool keepAwake)
{
    board_bench::Env env;
    GameLayer* layer = env.layer;
    env.freshBoard(100);  // dead-line code 2: the board stands still as low as it goes, the most cells on screen
    // A shot flying flat below the board, so it stays in flight for the whole run.
    auto* shot = new bubble();
    shot->kind = 2;
    shot->pos = engine::Vec2(240, 245);  // clear of the lowest row (310) and flying flat
    shot->dir = engine::Vec2(1, 0);
    layer->shootIn(shot);
    layer->shotInFlight = true;
    int bodies = 0;
    for (bubble* b : layer->board)
        if (b->body) ++bodies;
    for (auto _ : state) {
        if (keepAwake) {
            // As right after a hit: every spring of the board wobbling, no body resting.
            state.PauseTiming();
            for (bubble* b : layer->board)
                if (b->body) b->body->SetAwake(true);
            state.ResumeTiming();
        }
        layer->update(1.0f / 60);
        benchmark::DoNotOptimize(layer->score);
    }
    state.counters["bodies"] = bodies;
    state.counters["cells"] = double(layer->board.size());
    state.counters["inFlight"] = double(layer->flyingBubbles.size());
}
// The board at rest (its bodies fall asleep once their springs settle), the shot awake.
static void BM_GameLayerUpdateHeaviestBoard(benchmark::State& state) { updateHeaviestBoard(state, false); }
BENCHMARK(BM_GameLayerUpdateHeaviestBoard)->Unit(benchmark::kMicrosecond);
// Every body of the board awake in every frame.
static void BM_GameLayerUpdateHeaviestBoardAllAwake(benchmark::State& state) { updateHeaviestBoard(state, true); }
BENCHMARK(BM_GameLayerUpdateHeaviestBoardAllAwake)->Unit(benchmark::kMicrosecond);

// One frame while the player aims with the aiming-line aid on: the dotted line follows the flight off
// both walls to the board, on the heaviest board at rest.
static void BM_GameLayerUpdateWhileAimingWithTheAid(benchmark::State& state)
{
    board_bench::Env env;
    GameLayer* layer = env.layer;
    env.freshBoard(100);
    layer->shotsLeft = 30;
    if (!layer->gunBubble) layer->reloadGun();
    layer->loadShootLine();
    layer->aiming = true;
    layer->aimLineActive = true;
    engine::Vec2 launch = layer->getGunPosition();
    layer->aimPoint = launch + engine::Vec2(300, 200);  // a long way off the right wall and back
    for (auto _ : state) {
        layer->update(1.0f / 60);
        benchmark::DoNotOptimize(layer->aimDots.size());
    }
    size_t shown = 0;
    for (engine::Sprite* dot : layer->aimDots) shown += dot->isVisible() ? 1 : 0;
    state.counters["dots"] = double(shown);
    state.counters["loaded"] = layer->gunBubble ? layer->gunBubble->kind : 0;
}
BENCHMARK(BM_GameLayerUpdateWhileAimingWithTheAid)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
