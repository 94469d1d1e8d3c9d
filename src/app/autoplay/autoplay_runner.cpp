// The autoplay runs: one level of a mode at a time through the session's touches.
#include "app/autoplay/autoplay_runner.h"

#include "app/autoplay/autoplay_bot.h"
#include "app/cli/command_line.h"
#include "app/bw_main_control.h"
#include "app/cli/game_session.h"
#include "config/game_config.h"
#include "engine/director.h"
#include "engine/frame_stats.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "level/game_layer.h"
#include "level/bw_finish_layer.h"

#include <algorithm>
#include <cmath>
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
// With `moments` still wanting the aim, its picture is taken while the finger holds it.
void fire(GameSession& session, GameLayer& layer, const ShotChoice& choice, LevelMoments* moments)
{
    Vec2 release = layer.convertToWorldSpace(choice.target);
    Vec2 launch = layer.getGunPosition();
    Vec2 down = launch + (choice.target - launch) * 0.6f;
    if (down.y < 215.0f) down = choice.target;
    if (!moments || moments->aim) {
        session.drag(layer.convertToWorldSpace(down), release, kAimFrames);
        return;
    }
    session.drag(layer.convertToWorldSpace(down), release, kAimFrames, false);
    moments->take("aim");
    moments->aim = true;
    session.release(release);
}

// After a shot: a few frames after the board first loses bubbles, the burst's picture is taken while
// they burst, and when more went than the group (some were cut loose) the drop's a little later while
// they fall; each the first time it happens in the level.
void watchShot(GameSession& session, GameLayer& layer, const ShotChoice& choice, int before, LevelMoments& moments)
{
    if (moments.burst && moments.drop) return;
    for (int i = 0; i < 120 && !layer.finished; ++i) {
        int now = layer.getBubblesNumber(FILTER_OCCUPIED);
        if (now < before) {
            bool dropped = choice.dropped > 0 && before - now > std::max(choice.burst, 2);
            int waited = 0;
            if (!moments.burst) {
                session.runFrames(4);
                waited = 4;
                moments.take("burst");
                moments.burst = true;
            }
            if (!moments.drop && dropped) {
                session.runFrames(14 - waited);
                moments.take("drop");
                moments.drop = true;
            }
            return;
        }
        session.runFrames(1);
    }
}

// Whether the launcher cat's power is ready and gives something here: extra shots only help where
// the shots run out; a special bubble or a free prop always does.
bool powerHelps(const GameLayer& layer)
{
    if (layer.energy < 100.0f || layer.finished) return false;
    int code = layer.catPowerCode();
    if (code < 1) return false;
    if (GameLayer::isExtraShots(code)) return layer.levelKind == KIND_SHOTS;
    return true;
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

int modeLevelCount(const std::string& mode)
{
    if (mode == "level") return GameConfig::kLevelCount;
    if (mode == "reward") return 5;
    if (mode == "contest" || mode == "endless") return 1;
    return 0;
}

namespace {
// The mode's table as the messages name it: "story" for the level mode, else the mode's own name.
const char* tableName(const std::string& mode) { return mode == "level" ? "story" : mode.c_str(); }

// The story level a player must have reached for the level map to offer reward level n (it offers
// the reward entry of the reached level / 8).
int progressForRewardLevel(int n) { return 8 * (n - 1) + 1; }

// The lowest board row that holds a bubble, plus one (0 on an empty board).
int rowsHoldingBubbles(const GameLayer& layer)
{
    for (int k = int(layer.board.size()) - 1; k >= 0; --k)
        if (layer.cellKind(k) > 0) return layer.boardCols > 0 ? k / layer.boardCols + 1 : 0;
    return 0;
}
} // namespace

namespace {
// From a finished level the bot goes back to the start scene first, as a player who leaves the
// level does: the old level scene then ends before the next one builds its physics world (a level
// scene replaced straight by the next one takes its board's bodies down through the new world, which
// the physics engine refuses).
void leaveLevel(GameSession& session)
{
    if (!runningGameLayer()) return;
    bwMainControl::getInst()->toStartScene();
    session.runFrames(1);
    if (!session.waitForStartScene()) engine::log("autoplay: the start scene did not come back");
}
} // namespace

GameLayer* enterLevelForPlay(GameSession& session, const std::string& mode, int levelNumber)
{
    leaveLevel(session);
    GameConfig* config = GameConfig::getInst();
    if (!config || levelNumber < 1 || levelNumber > modeLevelCount(mode)) return nullptr;
    const int reached = config->maxLevel;
    if (mode == "reward") config->maxLevel = progressForRewardLevel(levelNumber);
    long start = totalFrames();
    bool entered = session.enterLevel(levelNumber, mode);
    GameLayer* layer = nullptr;
    while (entered && totalFrames() - start < kEntranceLimit) {
        layer = runningGameLayer();
        if (layer && layer->levelData && (mode != "level" || layer->levelIndex == levelNumber - 1) &&
            (layer->phase == PHASE_PLAYING || layer->finished) && !finishPanelOf(layer))
            break;
        // A level that opens with a tutorial step waits for its paw: the bot follows it as a player does.
        Vec2 paw;
        if (layer && layer->phase == PHASE_TUTORIAL && layer->tutorialPawPoint(paw)) session.tap(paw);
        session.runFrames(1);
        layer = nullptr;
    }
    config->maxLevel = reached;  // the session has read the progress it was offered
    if (!layer) engine::log("autoplay: %s level %d did not come into play", tableName(mode), levelNumber);
    return layer;
}

LevelRun playLevel(GameSession& session, int levelNumber, AutoplayBot& bot, int frameLimit)
{
    return playModeLevel(session, "level", levelNumber, bot, frameLimit);
}

LevelRun playModeLevel(GameSession& session, const std::string& mode, int levelNumber, AutoplayBot& bot,
                       int frameLimit, LevelMoments* moments)
{
    LevelRun run;
    run.mode = mode;
    run.level = levelNumber;
    leaveLevel(session);
    long start = totalFrames();
    auto spent = [&] { return int(totalFrames() - start); };
    GameLayer* layer = enterLevelForPlay(session, mode, levelNumber);
    if (!layer) return run;
    run.shotAllowance = layer->shotsLeft;
    const int placedRows = std::min(int(layer->levelData->targetGrids.size()), layer->boardRows);
    const bool endless = mode == "endless";
    int idle = 0;
    bool rowPending = false;
    while (!layer->finished && spent() < frameLimit) {
        if (layer->linePending && !rowPending) ++run.singleRows;
        rowPending = layer->linePending;
        if (layer->phase != PHASE_PLAYING || layer->paused || layer->shotInFlight || layer->linePending ||
            !layer->gunBubble || idle > 0) {
            if (idle > 0) --idle;
            session.runFrames(1);
            continue;
        }
        if (powerHelps(*layer)) session.press("powerbtn");  // a full bar is spent as a player would
        ShotChoice choice = bot.choose(*layer);
        if (!choice.found) {
            idle = 10;
            continue;
        }
        if (choice.swap) session.press("swapBtn");
        int fired = layer->shotsFired;
        int before = layer->getBubblesNumber(FILTER_OCCUPIED);
        if (!layer->finished && layer->phase == PHASE_PLAYING) fire(session, *layer, choice, moments);
        if (layer->shotsFired == fired) idle = 10;  // the touch did not fire: look again a little later
        else if (moments) watchShot(session, *layer, choice, before, *moments);
    }
    run.shots = layer->shotsFired;
    run.shotsLeft = layer->shotsLeft;
    run.bubblesLeft = layer->getBubblesNumber(FILTER_OCCUPIED);
    run.seconds = layer->elapsed;
    run.levelKind = layer->levelKind;
    run.timeLimit = layer->levelKind == KIND_TIMED ? layer->timeLimit : 0.0f;
    run.rowsFed = layer->rowsFed;
    run.blocks = (layer->rowsFed - run.singleRows) / 30;
    run.rowsCleared = std::max(0, placedRows + layer->rowsFed - rowsHoldingBubbles(*layer));
    if (endless && !layer->finished) {
        // The endless board never ends by itself: still in play at the frame limit is the measure.
        run.survived = true;
        run.played = true;
        run.score = layer->score;
        run.frames = spent();
        return run;
    }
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
        engine::log("autoplay: %s level %d ended without its finish panel", tableName(mode), levelNumber);
    }
    run.frames = spent();
    return run;
}

std::string describeRun(const LevelRun& run)
{
    char line[200];
    const char* name = run.mode == "level" ? "level" : run.mode.c_str();
    if (run.mode == "contest" || run.mode == "endless") {
        // A contest always ends with its finish panel; an endless session ends at the dead line.
        const char* end = !run.played ? "not finished"
                          : run.survived ? "survived"
                          : run.mode == "endless" ? "lost" : "finished";
        std::snprintf(line, sizeof line, "%s %d: %s, score %d, %d shots, %d rows cleared, %d blocks, %d frames", name,
                      run.level, end, run.score, run.shots, run.rowsCleared, run.blocks, run.frames);
        return line;
    }
    std::snprintf(line, sizeof line, "%s %d: %s, %d stars, score %d, %d shots, %d frames", name, run.level,
                  run.played ? (run.won ? "won" : "lost") : "not finished", run.stars, run.score, run.shots,
                  run.frames);
    return line;
}

bool parseLevelRange(const std::string& text, int& first, int& last)
{
    return parseLevelRange(text, "level", first, last);
}

bool parseLevelRange(const std::string& text, const std::string& mode, int& first, int& last)
{
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    int n = std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
    if (n == 1) b = a;
    else if (n != 3 || dash != '-') return false;
    if (a < 1 || b < a || b > modeLevelCount(mode)) return false;
    first = a;
    last = b;
    return true;
}

Json::Value runToJson(const LevelRun& run)
{
    Json::Value v(Json::objectValue);
    v["mode"] = run.mode;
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
    v["shotsLeft"] = run.shotsLeft;
    v["bubblesLeft"] = run.bubblesLeft;
    v["survived"] = run.survived;
    v["rowsFed"] = run.rowsFed;
    v["blocks"] = run.blocks;
    v["singleRows"] = run.singleRows;
    v["rowsCleared"] = run.rowsCleared;
    return v;
}

namespace {
// Every timed frame, so the reports of several runs can be merged (bench/frame_report.py): logic and
// drawing in milliseconds, and where and what for the frames that have a context or notes.
Json::Value frameStatsToJson()
{
    engine::FrameStats* stats = engine::FrameStats::getInstance();
    Json::Value logic(Json::arrayValue), drawing(Json::arrayValue), named(Json::objectValue);
    auto rounded = [](double ms) { return std::round(ms * 1000.0) / 1000.0; };
    std::string context;
    for (size_t i = 0; i < stats->frameCount(); ++i) {
        engine::FrameStats::Frame f = stats->frame(i);
        logic.append(rounded(f.logicMs));
        drawing.append(rounded(f.drawMs));
        if (!f.notes.empty() || f.context != context) {
            Json::Value n(Json::objectValue);
            n["context"] = f.context;
            n["notes"] = f.notes;
            named[std::to_string(i)] = n;
            context = f.context;
        }
    }
    Json::Value out(Json::objectValue);
    out["logic"] = logic;
    out["drawing"] = drawing;
    out["named"] = named;
    return out;
}
} // namespace

int runAutoplay(const CommandLine& cli, const std::string& pictureDir)
{
    int first = 0, last = 0;
    if (!parseLevelRange(cli.autoplay, cli.mode, first, last)) {
        std::fprintf(stderr, "pawpop: --autoplay wants %s levels as N or A-B within 1-%d, not \"%s\"\n",
                     tableName(cli.mode), modeLevelCount(cli.mode), cli.autoplay.c_str());
        return 2;
    }
    int frameLimit = cli.frames > 0 ? cli.frames : cli.mode == "endless" ? kDefaultEndlessFrames : kDefaultFrameLimit;
    // The same seed drives the game's draws and the bot's ties, so a run repeats exactly.
    long seed = cli.hasSeed ? cli.seed : 1;
    setenv("PAWPOP_SEED", std::to_string(seed).c_str(), 1);
    engine::FrameStats::getInstance()->setContext("loading screen");
    GameSession session(engine::makeHeadlessPlatform(), cli.screenWidth, cli.screenHeight);
    if (!session.launch() || !session.waitForStartScene()) {
        std::fprintf(stderr, "pawpop: the game did not start\n");
        return 1;
    }
    engine::FrameStats::getInstance()->setContext("start scene");
    AutoplayBot bot{static_cast<unsigned>(seed)};
    int status = 0;
    Json::Value runs(Json::arrayValue);
    for (int level = first; level <= last; ++level) {
        char prefix[40];
        std::snprintf(prefix, sizeof prefix, "%s%03d", cli.mode.c_str(), level);
        // The report names the level each frame was played in.
        engine::FrameStats::getInstance()->setContext(std::string(tableName(cli.mode)) + " " + std::to_string(level));
        LevelMoments moments;
        moments.take = [&](const std::string& moment) {
            if (!session.screenshot(pictureDir + prefix + "-" + moment + ".png")) status = 1;
        };
        LevelRun run = playModeLevel(session, cli.mode, level, bot, frameLimit, pictureDir.empty() ? nullptr : &moments);
        runs.append(runToJson(run));
        std::printf("%s\n", describeRun(run).c_str());
        std::fflush(stdout);
        if (!pictureDir.empty()) {
            // The finish dialog has only just been added: let it open and light its stars (about two
            // seconds) before its picture is taken.
            session.runFrames(180);
            if (!session.screenshot(pictureDir + prefix + ".png")) status = 1;
        }
        if (!run.played) status = 1;
    }
    if (!cli.dump.empty()) {
        Json::Value out(Json::objectValue);
        out["seed"] = Json::Int64(seed);
        out["runs"] = runs;
        if (engine::FrameStats::getInstance()->isEnabled()) out["frameStats"] = frameStatsToJson();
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
