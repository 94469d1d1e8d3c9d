// Taking many children off one parent, as the falling bubbles of a big drop leave the level layer:
// N children at a few z-orders, half of them removed in a scattered order, then the children read
// once, as the next frame's drawing does. Reports the time of the whole removal and that read; per
// removal it should stay flat as N grows.
#include "engine/director.h"
#include "engine/node.h"
#include "engine/ref.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

static void BM_RemoveHalfOfTheChildren(benchmark::State& state) {
    const int n = int(state.range(0));
    Director::getInstance()->reset();
    for (auto _ : state) {
        state.PauseTiming();
        Node* parent = Node::create();
        parent->retain();
        std::vector<Node*> kids;
        for (int i = 0; i < n; ++i) {
            Node* c = Node::create();
            parent->addChild(c, i % 4 - 1);
            kids.push_back(c);
        }
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
        for (int i = 0; i < n; i += 2) parent->removeChild(kids[size_t((long(i) * 7919) % n)], true);
        benchmark::DoNotOptimize(parent->getChildren().data());
        state.PauseTiming();
        parent->release();
        state.ResumeTiming();
    }
    state.counters["perRemoval"] =
        benchmark::Counter(double(state.iterations()) * (n / 2), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemoveHalfOfTheChildren)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
