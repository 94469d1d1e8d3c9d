// Start-up cost of the configuration: reading and parsing the four content files, and the whole
// GameConfig::init (parsing, building the 225 level records and the tables, joining the stored
// progress from the settings store).
#include "config/game_config.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Relative paths, looked up through the search path that `Sandbox` sets, so a `Sandbox` must exist
// before they are read.
const char* kFiles[] = {"res/config", "res/gameconfig", "res/jiangliconfig", "res/wujinconfig"};

// Points the shared file utilities and settings store at a new temporary folder for the life of
// one benchmark, so stored progress starts empty and is deleted afterwards.
struct Sandbox {
    Sandbox() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pawpop-bench-XXXXXX").string();
        // `mkdtemp` writes the real folder name over the X's in `tmpl` itself, so `tmpl` is the
        // path to keep.
        dir = ::mkdtemp(tmpl.data()) ? tmpl + "/" : std::string();
        engine::setLogEcho(false);
        auto* fu = engine::FileUtils::getInstance();
        fu->setSearchPaths({PAWPOP_SOURCE_DIR});
        fu->setWritablePath(dir);
        engine::SettingsStore::getInstance()->open(dir);
    }
    ~Sandbox() {
        // The store is closed before its folder goes; the `error_code` form keeps a failed removal
        // from throwing out of the destructor.
        engine::SettingsStore::getInstance()->close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

void BM_ReadAndParseContentFiles(benchmark::State& state) {
    Sandbox sandbox;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const char* file : kFiles) {
            std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
            bytes += text.size();
            Json::CharReaderBuilder builder;
            builder["collectComments"] = false;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            Json::Value root;
            std::string errors;
            if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) state.SkipWithError(errors.c_str());
            benchmark::DoNotOptimize(root);
        }
    }
    // The total over all iterations, from which the library works out bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadAndParseContentFiles)->Unit(benchmark::kMillisecond);

// A player far into the game: every story level reached, so all 210 star and score keys are read.
void BM_GameConfigInit(benchmark::State& state) {
    Sandbox sandbox;
    auto* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey("_maxLevel", static_cast<int>(state.range(0)));
    // The bound is inclusive: argument 209 writes keys 0 to 209, 210 of each kind, while argument
    // 0 writes just `star0` = 1 and `score0` = 1000. This filling stays outside the timing.
    for (int i = 0; i <= state.range(0); ++i) {
        store->setIntegerForKey("star" + std::to_string(i), 1 + i % 3);
        store->setIntegerForKey("score" + std::to_string(i), 1000 + i);
    }
    for (auto _ : state) {
        // A new object each time, so its construction and destruction are timed along with `init`.
        GameConfig cfg;
        cfg.init();
        if (cfg.levels.size() != 210 || cfg.cats.empty()) state.SkipWithError("the content did not load");
        benchmark::DoNotOptimize(cfg.levels.data());
    }
}
BENCHMARK(BM_GameConfigInit)->Arg(0)->Arg(209)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
