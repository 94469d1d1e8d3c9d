// What a dialog or level pays for its layouts and particle files once they have been read before:
// building the widget tree of a layout, and the emitter of a particle file.
#include "engine/ref.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void setUp() {
    engine::setLogEcho(false);
    engine::FileUtils::getInstance()->setSearchPaths({PAWPOP_SOURCE_DIR});
}

void BM_LayoutLoad(benchmark::State& state, const char* path) {
    setUp();
    engine::ui::LayoutReader::load(path);  // the first read is not what is measured
    for (auto _ : state) {
        engine::ui::Widget* w = engine::ui::LayoutReader::load(path);
        if (!w) {
            state.SkipWithError("layout did not load");
            break;
        }
        benchmark::DoNotOptimize(w);
        engine::AutoreleasePool::instance().drain();
    }
}
BENCHMARK_CAPTURE(BM_LayoutLoad, levelMapLayer, "res/ui/levelMapLayer.ExportJson")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutLoad, publicUI, "res/ui/publicUI.ExportJson")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LayoutLoad, gameLayer, "res/ui/gameLayer.ExportJson")->Unit(benchmark::kMicrosecond);

void BM_ParticleFile(benchmark::State& state, const char* path) {
    setUp();
    engine::ParticleSystem::create(path);
    for (auto _ : state) {
        engine::ParticleSystem* p = engine::ParticleSystem::create(path);
        if (!p) {
            state.SkipWithError("particle file did not load");
            break;
        }
        benchmark::DoNotOptimize(p);
        engine::AutoreleasePool::instance().drain();
    }
}
BENCHMARK_CAPTURE(BM_ParticleFile, starsflash, "res/starsflash.plist")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
