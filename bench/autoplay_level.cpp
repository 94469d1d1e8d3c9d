// A whole story level played by the autoplay bot in the headless game (no drawing): how many times
// faster than real time the simulation runs, the bot's thinking included. "x_realtime" is simulated
// seconds (frames / 60) per second of the benchmark's processor time.
//
// Every run of a level starts from the same draws and a new bot, so the runs (and two builds) play
// the same game; the frames counter shows it.
//
// Measured on the 15-core development machine (other builds running at times), x_realtime for
// levels 1 / 8 / 40 / 120, the same games before and after:
//   before the frame work was trimmed: 594 / 275 / 271 / 208
//   after (aiming line, touch moves, level-end check, bot sweep):  636 / 418 / 393 / 285
// The whole run of `pawpop --headless --autoplay 1-20 --seed 1` (a fresh --data-dir, 408 simulated
// seconds) went from 1.39 s to 1.13 s of wall time (1.33 s to 1.06 s of processor time).
// The physics world's step is now about half of a playing frame (level 40: 57% of the run): some
// thirty bubbles on springs cost it 18-25 microseconds a frame, which by itself holds a level below
// about 750x here; the rest of the frame is what can still be trimmed.
#include "app/autoplay/autoplay_bot.h"
#include "app/autoplay/autoplay_runner.h"
#include "app/cli/game_session.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/platform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// One launched game for every run of a benchmark, its data in a temporary folder.
GameSession& session()
{
    static std::unique_ptr<GameSession> s;
    if (!s) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pawpop-autoplay-XXXXXX").string();
        std::string data = std::string(::mkdtemp(tmpl.data())) + "/";
        engine::setLogEcho(false);
        auto* fu = engine::FileUtils::getInstance();
        fu->setSearchPaths({std::string(PAWPOP_SOURCE_DIR) + "/"});
        fu->setWritablePath(data);
        engine::clock::useVirtual(1.7e9);
        setenv("PAWPOP_SEED", "4", 1);
        s = std::make_unique<GameSession>(engine::makeHeadlessPlatform(), 480, 800);
        if (!s->launch() || !s->waitForStartScene()) std::abort();
    }
    return *s;
}

void playStoryLevel(benchmark::State& state)
{
    GameSession& game = session();
    int level = int(state.range(0));
    double frames = 0;
    int won = 0, runs = 0;
    for (auto _ : state) {
        // Every run starts from the same draws and bot, so runs (and builds) play the same game.
        srand48(4);
        AutoplayBot bot(4);
        LevelRun run = playLevel(game, level, bot);
        frames += run.frames;
        won += run.won ? 1 : 0;
        ++runs;
    }
    state.counters["frames"] = benchmark::Counter(frames / runs);
    state.counters["won"] = benchmark::Counter(double(won) / runs);
    state.counters["x_realtime"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(playStoryLevel)->Arg(1)->Arg(8)->Arg(40)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
