// The autoplay runs: one level at a time through the session's touches.
#include "app/autoplay/autoplay_runner.h"

#include "app/autoplay/autoplay_bot.h"
#include "app/cli/command_line.h"
#include "app/bw_main_control.h"
#include "app/cli/game_session.h"
#include "config/game_config.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "level/game_layer.h"
#include "level/bw_finish_layer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using engine::Vec2;

namespace {
constexpr int kEntranceLimit = 1800;  // frames the board may take to come in
constexpr int kFinishLimit = 3600;    // frames from the result to the finish panel

long totalFrames() { return long(engine::Director::getInstance()->getTotalFrames()); }

bwFinishLayer* finishPanelOf(GameLayer* layer)
{
    return layer ? dynamic_cast<bwFinishLayer*>(layer->finishPanel()) : nullptr;
}

// The finger on the aim: down part of the way along it, moved to the release point, let go there.
void fire(GameSession& session, GameLayer& layer, const ShotChoice& choice)
{
    Vec2 release = layer.convertToWorldSpace(choice.target);
    Vec2 launch = layer.getGunPosition();
    Vec2 down = launch + (choice.target - launch) * 0.6f;
    if (down.y < 215.0f) down = choice.target;
    session.drag(layer.convertToWorldSpace(down), release, kAimFrames);
}
} // namespace

GameLayer* runningGameLayer()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<GameLayer*>(child)) return layer;
    return nullptr;
}

LevelRun playLevel(GameSession& session, int levelNumber, AutoplayBot& bot, int frameLimit)
{
    LevelRun run;
    run.level = levelNumber;
    // From a finished level the bot goes back to the start scene first, as a player who leaves the
    // level does: the old level scene then ends before the next one builds its physics world (a
    // level scene replaced straight by the next one takes its board's bodies down through the new
    // world, which the physics engine refuses).
    if (runningGameLayer()) {
        bwMainControl::getInst()->toStartScene();
        session.runFrames(1);
        if (!session.waitForStartScene()) engine::log("autoplay: the start scene did not come back");
    }
    long start = totalFrames();
    if (!session.enterLevel(levelNumber, "level")) return run;
    auto spent = [&] { return int(totalFrames() - start); };

    GameLayer* layer = nullptr;
    while (spent() < kEntranceLimit) {
        layer = runningGameLayer();
        if (layer && layer->levelData && layer->levelIndex == levelNumber - 1 &&
            (layer->phase == PHASE_PLAYING || layer->finished) && !finishPanelOf(layer))
            break;
        session.runFrames(1);
        layer = nullptr;
    }
    if (!layer) {
        engine::log("autoplay: level %d did not come into play", levelNumber);
        return run;
    }
    run.shotAllowance = layer->shotsLeft;
    int idle = 0;
    while (!layer->finished && spent() < frameLimit) {
        if (layer->phase != PHASE_PLAYING || layer->paused || layer->shotInFlight || layer->linePending ||
            !layer->gunBubble || idle > 0) {
            if (idle > 0) --idle;
            session.runFrames(1);
            continue;
        }
        ShotChoice choice = bot.choose(*layer);
        if (!choice.found) {
            idle = 10;
            continue;
        }
        if (choice.swap) session.press("swapBtn");
        int fired = layer->shotsFired;
        if (!layer->finished && layer->phase == PHASE_PLAYING) fire(session, *layer, choice);
        if (layer->shotsFired == fired) idle = 10;  // the touch did not fire: look again a little later
    }
    run.shots = layer->shotsFired;
    run.bubblesLeft = layer->getBubblesNumber(FILTER_OCCUPIED);
    run.seconds = layer->elapsed;
    run.levelKind = layer->levelKind;
    run.timeLimit = layer->levelKind == KIND_TIMED ? layer->timeLimit : 0.0f;
    // A lost level offers a continue; the bot declines it as a player who gives up would.
    long settle = totalFrames();
    bool declined = false;
    while (!finishPanelOf(layer) && totalFrames() - settle < kFinishLimit) {
        if (layer->finished && layer->result == 2 && !declined && layer->continueView &&
            layer->continueView->isVisible() && totalFrames() - settle > 40) {
            session.press("closebtn");
            declined = true;
            continue;
        }
        session.runFrames(1);
    }
    if (bwFinishLayer* panel = finishPanelOf(layer)) {
        run.played = true;
        run.won = panel->won;
        run.stars = panel->stars;
        run.score = panel->score;
    } else {
        run.won = layer->result == 1;
        run.score = layer->score;
        engine::log("autoplay: level %d ended without its finish panel", levelNumber);
    }
    run.frames = spent();
    return run;
}

std::string describeRun(const LevelRun& run)
{
    char line[160];
    std::snprintf(line, sizeof line, "level %d: %s, %d stars, score %d, %d shots, %d frames", run.level,
                  run.played ? (run.won ? "won" : "lost") : "not finished", run.stars, run.score, run.shots,
                  run.frames);
    return line;
}

bool parseLevelRange(const std::string& text, int& first, int& last)
{
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    int n = std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
    if (n == 1) b = a;
    else if (n != 3 || dash != '-') return false;
    if (a < 1 || b < a || b > GameConfig::kLevelCount) return false;
    first = a;
    last = b;
    return true;
}

Json::Value runToJson(const LevelRun& run)
{
    Json::Value v(Json::objectValue);
    v["level"] = run.level;
    v["played"] = run.played;
    v["won"] = run.won;
    v["stars"] = run.stars;
    v["score"] = run.score;
    v["shots"] = run.shots;
    v["frames"] = run.frames;
    v["seconds"] = run.seconds;
    v["timeLimit"] = run.timeLimit;
    v["levelKind"] = run.levelKind;
    v["shotAllowance"] = run.shotAllowance;
    v["bubblesLeft"] = run.bubblesLeft;
    return v;
}

int runAutoplay(const CommandLine& cli, const std::string& pictureDir)
{
    int first = 0, last = 0;
    if (!parseLevelRange(cli.autoplay, first, last)) {
        std::fprintf(stderr, "pawpop: --autoplay wants story levels as N or A-B within 1-%d, not \"%s\"\n",
                     GameConfig::kLevelCount, cli.autoplay.c_str());
        return 2;
    }
    // The same seed drives the game's draws and the bot's ties, so a run repeats exactly.
    long seed = cli.hasSeed ? cli.seed : 1;
    setenv("PAWPOP_SEED", std::to_string(seed).c_str(), 1);
    GameSession session(engine::makeHeadlessPlatform(), cli.screenWidth, cli.screenHeight);
    if (!session.launch() || !session.waitForStartScene()) {
        std::fprintf(stderr, "pawpop: the game did not start\n");
        return 1;
    }
    AutoplayBot bot{static_cast<unsigned>(seed)};
    int status = 0;
    Json::Value runs(Json::arrayValue);
    for (int level = first; level <= last; ++level) {
        LevelRun run = playLevel(session, level, bot);
        runs.append(runToJson(run));
        std::printf("%s\n", describeRun(run).c_str());
        std::fflush(stdout);
        if (!pictureDir.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "level%03d.png", level);
            if (!session.screenshot(pictureDir + name)) status = 1;
        }
        if (!run.played) status = 1;
    }
    if (!cli.dump.empty()) {
        Json::Value out(Json::objectValue);
        out["seed"] = Json::Int64(seed);
        out["runs"] = runs;
        std::ofstream f(cli.dump);
        Json::StreamWriterBuilder b;
        b["indentation"] = " ";
        f << Json::writeString(b, out) << "\n";
        if (!f) {
            std::fprintf(stderr, "pawpop: cannot write %s\n", cli.dump.c_str());
            status = 1;
        }
    }
    return status;
}
