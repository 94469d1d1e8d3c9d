// The aim check: random aims through the game's own touches, the dotted lines read at the release,
// and every shot watched frame by frame until it resolves.
#include "app/autoplay/aim_check.h"

#include "app/autoplay/autoplay_bot.h"
#include "app/autoplay/autoplay_runner.h"
#include "app/cli/command_line.h"
#include "app/cli/game_session.h"
#include "board/shot_path.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/sprite.h"
#include "level/game_layer.h"
#include "level/physics_world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

using engine::Vec2;

namespace {
constexpr int kFrameLimitPerAim = 2000;  // frames one aim may wait for the board and its flight
constexpr int kSamples = 24;             // points measured along each piece of a frame's movement

Vec2 bodyPlace(const b2Body* body)
{
    b2Vec2 p = body->GetPosition();
    return Vec2(p.x / PIXEL_METER_RADIO, p.y / PIXEL_METER_RADIO);
}

bool isFlying(const GameLayer& layer, const bubble* shot)
{
    return std::find(layer.flyingBubbles.begin(), layer.flyingBubbles.end(), shot) != layer.flyingBubbles.end();
}

// The nearest any point of the piece a-b comes to `c`, measured at evenly spaced points.
float closestApproach(Vec2 a, Vec2 b, Vec2 c)
{
    float best = 1e9f;
    for (int i = 0; i <= kSamples; ++i) best = std::min(best, a.lerp(b, float(i) / kSamples).distance(c));
    return best;
}

// Whether a shot of `shotKind` that moved from `from` to `to` this frame (turning at `corner`) came
// within touching distance of a bubble that should have stopped it.
bool grazed(const GameLayer& layer, Vec2 from, Vec2 corner, Vec2 to, int shotKind)
{
    const float reach = shotTouchDistance() - 0.5f;  // half a unit for rounding
    for (int k = 0; k < int(layer.board.size()); ++k) {
        const int kind = layer.cellKind(k);
        if (kind <= 0 || layer.checkState(kind, shotKind, FILTER_PASS_THROUGH)) continue;
        const Vec2 home = layer.cellHome(k);
        if (std::min(closestApproach(from, corner, home), closestApproach(corner, to, home)) < reach) return true;
    }
    return false;
}

// The last visible dot of the line.
bool lastDot(const GameLayer& layer, Vec2& out)
{
    bool any = false;
    for (const engine::Sprite* dot : layer.aimDots)
        if (dot->isVisible()) {
            out = dot->getPosition();
            any = true;
        }
    return any;
}

bool neighbours(const GameLayer& layer, int a, int b)
{
    if (a < 0 || b < 0) return false;
    const NeighbourRing around = layer.neighbourRing(a);
    return std::find(around.begin(), around.end(), b) != around.end();
}

// The cell the last resolved shot joined according to the board's log, -1 when it joined none, and
// whether it left the board.
int landingFromLog(bool& lost)
{
    int key = -1;
    lost = false;
    for (const std::string& line : engine::logLines()) {
        int k = -1;
        if (std::sscanf(line.c_str(), "board: a shot of kind %*d stopped at (%*f, %*f) and joins cell %d", &k) == 1) key = k;
        if (line.find("board: a shot left the screen") != std::string::npos) lost = true;
    }
    return key;
}

void add(AimTally& to, const AimTally& t)
{
    to.aims += t.aims;
    to.landed += t.landed;
    to.aidSame += t.aidSame;
    to.aidNear += t.aidNear;
    to.shortReached += t.shortReached;
    to.shortSame += t.shortSame;
    to.shortNear += t.shortNear;
    to.shortAny += t.shortAny;
    to.grazes += t.grazes;
    to.lost += t.lost;
    to.hanging += t.hanging;
    to.restarts += t.restarts;
}

double percent(int part, int whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

// One aim on the level in play: aims as a player does, reads both lines at the release, fires and
// watches the shot. False when nothing was fired.
bool oneAim(GameSession& session, GameLayer& layer, std::mt19937& rng, AimTally& t)
{
    std::uniform_real_distribution<float> angles(AutoplayBot::kMinAngle, 180.0f - AutoplayBot::kMinAngle);
    Vec2 target;
    if (!AutoplayBot::releasePoint(layer, angles(rng), target)) return false;
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    const Vec2 launch = layer.getGunPosition();
    Vec2 down = launch + (target - launch) * 0.6f;
    if (down.y < 215.0f) down = target;
    events->dispatchTouch(engine::TouchPhase::Began, 0, layer.convertToWorldSpace(down));
    session.runFrames(1);
    for (int i = 1; i <= kAimFrames; ++i) {
        events->dispatchTouch(engine::TouchPhase::Moved, 0, layer.convertToWorldSpace(down.lerp(target, float(i) / kAimFrames)));
        session.runFrames(1);
    }
    if (!layer.gunBubble || layer.shotInFlight || layer.finished) {
        events->dispatchTouch(engine::TouchPhase::Cancelled, 0, layer.convertToWorldSpace(target));
        session.runFrames(1);
        return false;
    }
    // Both lines as the player would see them this frame, the short one and the aid's.
    const bool aidWasOn = layer.aimLineActive;
    layer.aimLineActive = false;
    layer.drawLine(0);
    const int shortEnd = layer.aimLineEndKey;
    Vec2 shortLast;
    bool shortShown = lastDot(layer, shortLast);
    const int shotKind = layer.gunBubble->kind;
    const ShotPath foreseen = layer.followShotNow(target - launch, shotKind);
    const bool shortReached = shortShown && foreseen.bounces == 0 && shortLast.distance(foreseen.stop) < 1e-3f;
    layer.aimLineActive = true;
    layer.drawLine(0);
    const int aidEnd = layer.aimLineEndKey;
    layer.aimLineActive = aidWasOn;
    layer.drawLine(0);

    bubble* shot = layer.gunBubble;
    const int fired = layer.shotsFired;
    engine::clearLog();
    events->dispatchTouch(engine::TouchPhase::Ended, 0, layer.convertToWorldSpace(target));
    if (layer.shotsFired == fired) {
        session.runFrames(1);
        return false;
    }
    bool grazedOnce = false;
    for (int f = 0; f < kFrameLimitPerAim && isFlying(layer, shot); ++f) {
        if (!shot->body) break;
        const Vec2 from = bodyPlace(shot->body);
        const float speedX = shot->body->GetLinearVelocity().x;
        session.runFrames(1);
        if (!isFlying(layer, shot) || !shot->body) break;  // resolved this frame: it stopped where it touched
        const Vec2 to = bodyPlace(shot->body);
        const bool bounced = speedX != 0 && (shot->body->GetLinearVelocity().x > 0) != (speedX > 0);
        const FrameSweep movement(from, to, bounced, shotWallX(speedX > 0));
        if (!grazedOnce && grazed(layer, from, movement.corner(), to, shot->kind)) grazedOnce = true;
    }
    for (int f = 0; f < kFrameLimitPerAim && layer.shotInFlight; ++f) session.runFrames(1);
    bool lost = false;
    const int landed = landingFromLog(lost);
    t.aims += 1;
    if (landed >= 0) t.landed += 1;
    if (grazedOnce) t.grazes += 1;
    if (lost) t.lost += 1;
    if (aidEnd == landed) t.aidSame += 1;
    else if (neighbours(layer, landed, aidEnd)) t.aidNear += 1;
    if (shortEnd == landed) t.shortAny += 1;
    if (shortReached) {
        t.shortReached += 1;
        if (shortEnd == landed) t.shortSame += 1;
        else if (neighbours(layer, landed, shortEnd)) t.shortNear += 1;
    }
    std::vector<int> hanging;
    if (!layer.finished || layer.hasBubbles()) layer.getSeparateBubble(hanging);
    if (!hanging.empty()) t.hanging += 1;
    return true;
}

AimTally checkLevel(GameSession& session, int level, int aims, std::mt19937& rng)
{
    AimTally t;
    GameLayer* layer = enterLevelForPlay(session, "level", level);
    int waited = 0;
    while (layer && t.aims < aims && t.restarts < aims) {
        if (layer->finished) {
            // Random aims lose levels: the same level again, so every level gets its aims.
            layer = enterLevelForPlay(session, "level", level);
            t.restarts += 1;
            waited = 0;
            continue;
        }
        if (layer->phase != PHASE_PLAYING || layer->paused || layer->shotInFlight || layer->linePending ||
            !layer->gunBubble) {
            session.runFrames(1);
            if (++waited > kFrameLimitPerAim) break;
            continue;
        }
        waited = 0;
        oneAim(session, *layer, rng, t);
    }
    return t;
}

void printTally(const char* name, const AimTally& t)
{
    std::printf("%s: %d aims (%d joined the board), aid line on the landing cell %d (%.2f%%), a cell off %d (%.2f%%); "
                "short line reaching the touch %d, on the landing cell %d (%.2f%%), a cell off %d, "
                "any short line on it %d (%.2f%%); grazes %d, lost %d, hanging after %d, restarts %d\n",
                name, t.aims, t.landed, t.aidSame, percent(t.aidSame, t.aims), t.aidNear, percent(t.aidNear, t.aims),
                t.shortReached, t.shortSame, percent(t.shortSame, t.shortReached), t.shortNear, t.shortAny,
                percent(t.shortAny, t.aims), t.grazes, t.lost, t.hanging, t.restarts);
}
} // namespace

int runAimCheck(const CommandLine& cli)
{
    int first = 0, last = 0;
    if (!parseLevelRange(cli.aimcheck, "level", first, last)) {
        std::fprintf(stderr, "pawpop: --aimcheck wants story levels as N or A-B within 1-%d, not \"%s\"\n",
                     modeLevelCount("level"), cli.aimcheck.c_str());
        return 2;
    }
    const int aims = cli.aims > 0 ? cli.aims : 50;
    long seed = cli.hasSeed ? cli.seed : 1;
    setenv("PAWPOP_SEED", std::to_string(seed).c_str(), 1);
    GameSession session(engine::makeHeadlessPlatform(), cli.screenWidth, cli.screenHeight);
    if (!session.launch() || !session.waitForStartScene()) {
        std::fprintf(stderr, "pawpop: the game did not start\n");
        return 1;
    }
    std::mt19937 rng(static_cast<unsigned>(seed));
    AimTally total;
    int status = 0;
    for (int level = first; level <= last; ++level) {
        AimTally t = checkLevel(session, level, aims, rng);
        char name[32];
        std::snprintf(name, sizeof name, "level %d", level);
        printTally(name, t);
        std::fflush(stdout);
        if (t.aims < aims) status = 1;
        add(total, t);
    }
    printTally("all", total);
    return status;
}
