// pawpop's command line: a window to play in, or a headless run for tests, tools and screenshots.
#include "app/autoplay/aim_check.h"
#include "app/autoplay/autoplay_runner.h"
#include "app/cli/command_line.h"
#include "app/cli/game_session.h"
#include "app/cli/input_recorder.h"
#include "app/cli/monkey.h"
#include "app/cli/script.h"
#include "app/version.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/frame_stats.h"
#include "engine/http_client.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/settings_store.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Enters --level once the start scene shows; false (said on stderr) when it cannot.
bool startLevel(const CommandLine& cli, GameSession& session) {
    if (!session.waitForStartScene()) {
        std::fprintf(stderr, "pawpop: the start scene never showed, so level %d was not entered\n", cli.level);
        return false;
    }
    if (!session.enterLevel(cli.level, cli.mode)) {
        std::fprintf(stderr, "pawpop: level %d cannot be entered in mode %s\n", cli.level, cli.mode.c_str());
        return false;
    }
    return true;
}

// Whether the saved game can be written where it lives. A folder named by --data-dir that cannot
// be written stops the run; the default folder is only warned about, the game still plays.
bool checkDataDir(bool named) {
    std::string why;
    if (engine::FileUtils::getInstance()->checkWritable(why)) return true;
    engine::log("the saved game cannot be written: %s; progress and gold will not be kept", why.c_str());
    std::fprintf(stderr, "pawpop: the saved game cannot be written: %s%s\n", why.c_str(),
                 named ? "" : "; progress and gold will not be kept");
    return !named;
}

// After the launch, in the window or headless: the level, the script's steps, the frames, then the
// picture, the dump and the recording of the run.
int driveSession(GameSession& session, const CommandLine& cli, const Script* script, InputRecorder* recorder) {
    int status = 0;
    if (cli.level > 0 && !startLevel(cli, session)) status = 1;
    if (script && !runScriptSteps(*script, session)) status = 1;
    if (cli.frames > 0) session.runFrames(cli.frames);
    if (!cli.screenshot.empty() && !session.screenshot(cli.screenshot)) {
        std::fprintf(stderr, "pawpop: the screenshot %s could not be written\n", cli.screenshot.c_str());
        status = 1;
    }
    if (!cli.dump.empty() && !session.writeDump(cli.dump)) {
        std::fprintf(stderr, "pawpop: the dump %s could not be written\n", cli.dump.c_str());
        status = 1;
    }
    if (recorder && !recorder->write(cli.record)) status = 1;
    return status;
}

int runHeadless(const CommandLine& cli, const Script* script, InputRecorder* recorder) {
    GameSession session(engine::makeHeadlessPlatform(), cli.screenWidth, cli.screenHeight);
    if (!session.launch()) {
        std::fprintf(stderr, "pawpop: the game did not start\n");
        return 1;
    }
    return driveSession(session, cli, script, recorder);
}

// A window session. Played by hand it runs in real time; with a script, a recording, a frame count,
// a dump or a screenshot it runs frames of exactly 1/60 s shown in real time, so that what it did
// repeats headless, and plays the script's steps in the window before handing over to the player
// (or ending after --frames).
// The log goes to a file in the data folder; the terminal shows it only when asked for.
void useLogFile(const std::string& dir) {
    std::string path = dir + "pawpop.log";
    if (!engine::setLogFile(path)) std::fprintf(stderr, "pawpop: cannot write the log file %s\n", path.c_str());
}

int runWindow(const CommandLine& cli, const Script* script, InputRecorder* recorder, bool driven) {
    useLogFile(engine::FileUtils::getInstance()->getWritablePath());
    engine::installSdlAudioDevice();
    int status = 0;
    {
        // The window opens where the player left it, unless --screen (or a driven run's script) asks
        // for a size.
        std::string place = engine::FileUtils::getInstance()->getWritablePath() + "window-place";
        GameSession session(engine::makeSdlWindowPlatform(place, !cli.screenGiven && !driven), cli.screenWidth,
                            cli.screenHeight);
        if (!session.launch()) {
            std::fprintf(stderr, "pawpop: the window did not open\n");
            status = 1;
        } else if (!driven) {
            if (cli.level > 0 && !startLevel(cli, session)) status = 1;
            session.app().runRealtime();
        } else {
            CommandLine played = cli;
            const bool byHand = cli.frames <= 0;
            played.frames = 0;
            played.screenshot.clear();
            played.dump.clear();
            played.record.clear();
            status = driveSession(session, played, script, nullptr);
            if (byHand) session.runUntilQuit();
            else session.runFrames(cli.frames);
            CommandLine ending;
            ending.screenshot = cli.screenshot;
            ending.dump = cli.dump;
            ending.record = cli.record;
            if (driveSession(session, ending, nullptr, recorder) != 0) status = 1;
        }
    }
    engine::removeAudioDevice();
    return status;
}

// With --frame-stats, the frame-time report of the whole run follows what the run printed.
int withFrameReport(int status) {
    engine::FrameStats* stats = engine::FrameStats::getInstance();
    if (stats->isEnabled()) {
        std::fputs(stats->report().c_str(), stdout);
        std::fflush(stdout);
    }
    return status;
}

// A new empty folder under the system's temporary directory (ending in '/'), or "" when none can be made.
std::string makeScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pawpop-autoplay-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return "";
    return tmpl + "/";
}

// Without a display: the bot plays the first levels, one line each, from a fresh save every time;
// pictures of each level's first aim, burst and drop and of its result go to a folder named on the
// last line, beside the log of the run.
int runDemo() {
    std::string dir = engine::FileUtils::getInstance()->getWritablePath() + "demo/";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);  // the last demo's save and pictures
    std::filesystem::create_directories(dir + "data/", ec);
    if (ec) {
        std::fprintf(stderr, "pawpop: cannot make the demo folder %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    // The bot's games keep their own progress and wallet, so a demo never touches a player's.
    engine::FileUtils::getInstance()->setWritablePath(dir + "data/");
    useLogFile(dir);
    CommandLine cli;
    cli.headless = true;
    cli.autoplay = "1-3";
    std::printf("pawpop: no display; the bot plays levels %s headless\n", cli.autoplay.c_str());
    int status = runAutoplay(cli, dir);
    std::printf("pawpop: pictures of the play and the results in %s\n", dir.c_str());
    return status;
}

// An installed game keeps its resources in ../share/pawpop beside its binary's folder; a build tree
// reads them from the sources (or from PAWPOP_ROOT when that is set).
void findInstalledResources() {
    if (const char* root = std::getenv("PAWPOP_ROOT"); root && *root) return;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    std::filesystem::path share = exe.parent_path().parent_path() / "share" / "pawpop";
    if (!std::filesystem::exists(share / "res" / "config", ec)) return;
    engine::FileUtils::getInstance()->setSearchPaths({share.string()});
}

} // namespace

int main(int argc, char** argv) {
    findInstalledResources();
    CommandLine cli = parseCommandLine(argc, argv);
    if (!cli.error.empty()) {
        std::fprintf(stderr, "pawpop: %s\n%s", cli.error.c_str(), commandLineHelp());
        return 2;
    }
    if (cli.help) {
        std::fputs(commandLineHelp(), stdout);
        return 0;
    }
    if (cli.version) {
        std::printf("%s\n", pawpop::versionText());
        return 0;
    }
    if (cli.frameStats) engine::FrameStats::getInstance()->setEnabled(true);
    const bool verbose = cli.verbose || std::getenv("PAWPOP_LOG") != nullptr;
    if (!cli.monkey.empty()) return runMonkey(cli);
    if (!cli.autoplay.empty() || !cli.aimcheck.empty()) {
        // The bot plays headless; the clock is virtual so a seed repeats the run. Its games keep their
        // progress and wallet in a fresh folder of their own unless --data-dir names one, so a run
        // never changes the player's game and starts from the same state every time.
        std::string scratch;
        if (!cli.dataDir.empty()) {
            engine::FileUtils::getInstance()->setWritablePath(cli.dataDir);
            if (!checkDataDir(true)) return 1;
        } else {
            scratch = makeScratchDir();
            if (scratch.empty()) {
                std::fprintf(stderr, "pawpop: no temporary folder for the bot's games\n");
                return 1;
            }
            engine::FileUtils::getInstance()->setWritablePath(scratch);
        }
        engine::clock::useVirtual(cli.hasClock ? cli.clock : static_cast<double>(engine::clock::deviceTime()));
        engine::HttpClient::getInstance()->setLockstep(true);
        engine::setLogEcho(verbose);
        int status = withFrameReport(cli.aimcheck.empty() ? runAutoplay(cli) : runAimCheck(cli));
        if (!scratch.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(scratch, ec);
        }
        return status;
    }
    if (!cli.dataDir.empty()) engine::FileUtils::getInstance()->setWritablePath(cli.dataDir);
    engine::setLogEcho(verbose);
    if (argc > 1 && !checkDataDir(!cli.dataDir.empty())) return 1;

    Script script;
    bool hasScript = !cli.script.empty();
    if (hasScript) {
        std::string error;
        if (!loadScript(cli.script, script, error)) {
            std::fprintf(stderr, "pawpop: %s\n", error.c_str());
            return 2;
        }
    }
    // A recorded script brings the seed, clock and screen of its run; the command line wins.
    CommandLine run = cli;
    if (hasScript && script.hasSeed && !run.hasSeed) run.hasSeed = true, run.seed = script.seed;
    if (hasScript && script.hasClock && !run.hasClock) run.hasClock = true, run.clock = script.clock;
    if (hasScript && script.hasScreen && !cli.screenGiven)
        run.screenWidth = script.width, run.screenHeight = script.height;
    if (!run.record.empty() && !run.hasSeed) run.hasSeed = true, run.seed = static_cast<long>(engine::clock::deviceTime());
    if (run.hasSeed) setenv("PAWPOP_SEED", std::to_string(run.seed).c_str(), 1);

    bool headless = cli.headless || (argc > 1 && !engine::displayAvailable());
    if (argc == 1 && !engine::displayAvailable()) {
        engine::clock::useVirtual(static_cast<double>(engine::clock::deviceTime()));
        return runDemo();
    }
    const bool driven = headless || hasScript || !run.record.empty() || run.frames > 0 || !run.dump.empty() ||
                        !run.screenshot.empty();
    if (driven) {
        // Driven runs keep a virtual device clock that advances with frames, and take the answer to
        // each HTTP request on the frame after it was sent, so they repeat exactly.
        if (!run.hasClock) run.hasClock = true, run.clock = static_cast<double>(engine::clock::deviceTime());
        engine::clock::useVirtual(run.clock);
        engine::HttpClient::getInstance()->setLockstep(true);
    }
    if (hasScript) applyScriptPresets(script);
    InputRecorder recorder;
    if (!run.record.empty()) recorder.start(run.seed, run.clock, run.screenWidth, run.screenHeight);
    InputRecorder* rec = run.record.empty() ? nullptr : &recorder;
    if (headless) return withFrameReport(runHeadless(run, hasScript ? &script : nullptr, rec));
    return withFrameReport(runWindow(run, hasScript ? &script : nullptr, rec, driven));
}
