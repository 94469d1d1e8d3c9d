// The bot's sweep, rating and choice.
#include "app/autoplay/autoplay_bot.h"

#include "level/game_layer.h"
#include "level/physics_world.h"

#include <algorithm>
#include <cmath>
#include <map>

using engine::Vec2;

namespace {
constexpr float kLauncherLine = 210.0f;  // touches below this line belong to the launcher
constexpr float kPi = 3.14159265f;

// One aim of the sweep and what it gives.
struct Aim {
    float angle = 0;
    Vec2 target;
    ShotPath path;
    float value = -1e9f;
    int burst = 0, dropped = 0;
};

// Whether a cell of `kind` is on the screen next to a free cell, so a later shot can reach it.
bool reachable(const GameLayer& layer, const Board& board, int kind)
{
    for (int k = 0; k < board.cellCount(); ++k) {
        if (board.kindAt(k) != kind || board.centreY(k) >= layer.screenHeight) continue;
        for (int n : board.ring(k))
            if (board.kindAt(n) == KIND_EMPTY) return true;
    }
    return false;
}

// The bot's own random numbers.
struct Guess {
    unsigned state;
    int operator()(int n) {
        state = state * 1103515245u + 12345u;
        return n > 0 ? int((state >> 16) % unsigned(n)) : 0;
    }
};
} // namespace

AutoplayBot::AutoplayBot(unsigned seed) : rng_(seed) {}

bool AutoplayBot::releasePoint(const GameLayer& layer, float angle, Vec2& out)
{
    return releaseFrom(layer.getGunPosition(), layer.screenHeight, angle, out);
}

bool AutoplayBot::releaseFrom(Vec2 launch, float screenHeight, float angle, Vec2& out)
{
    Vec2 d(std::cos(angle * kPi / 180.0f), std::sin(angle * kPi / 180.0f));
    if (d.y <= 0) return false;
    float right = 478.0f, left = 2.0f, top = screenHeight - 2.0f;
    float t = (top - launch.y) / d.y;
    if (d.x > 1e-6f) t = std::min(t, (right - launch.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (left - launch.x) / d.x);
    out = launch + d * t;
    return out.y >= kLauncherLine + 2.0f;
}

LandingOutcome AutoplayBot::tryLanding(Board& trial, const ShotPath& path, int shotKind)
{
    Guess guess{unsigned(path.key) * 2654435761u + unsigned(shotKind)};
    return trial.land(path.key, shotKind, path.pierced, [&guess](int n) { return guess(n); });
}

float AutoplayBot::rate(const GameLayer& layer, const Board& board, const ShotPath& path,
                        const LandingOutcome& outcome, int shotKind, int laterKind)
{
    if (path.end != ShotEnd::Lands) return -40.0f;  // a wasted shot
    const std::vector<int>& after = board.kinds();
    float v = 0;
    int burst = int(outcome.burst.size()), dropped = int(outcome.dropped.size());
    bool cleared = !board.hasBubbles();
    if (cleared) v += 10000.0f;
    // Trapped cats are what the level asks for: each one freed by the burst or the fall counts, and
    // freeing the last one wins the level as an emptied board does.
    int freed = int(outcome.freedCats.size());
    v += 80.0f * float(freed);
    if (freed > 0 && freed == int(layer.cats.size()) && !cleared) {
        v += 10000.0f;
        cleared = true;
    }
    if (burst > 0) {
        v += 10.0f * float(burst) + 14.0f * float(dropped) + 0.05f * float(outcome.points);
    } else {
        // A bubble that stays: beside its own colour it prepares a burst, against others it covers them.
        // Beside a cat's bubble of its colour it prepares that cat's freedom.
        int same = 0, other = 0, nearCat = 0;
        for (int n : board.ring(path.key)) {
            int k = after[size_t(n)];
            if (k == shotKind) {
                ++same;
                if (board.catsAt(n) > 0) ++nearCat;
            } else if (k > 0) {
                ++other;
            }
        }
        v += 4.0f * float(std::min(same, 2)) - 1.0f * float(other) + 6.0f * float(std::min(nearCat, 1));
    }
    // The height the board keeps above the dead line, minded more as it closes in (and always on a
    // board that advances by itself).
    float lowest = 1e9f;
    for (size_t k = 0; k < after.size(); ++k)
        if (after[k] > 0) lowest = std::min(lowest, layer.cellHome(int(k)).y);
    if (lowest < 1e8f) {
        float r = boardBubbleRadius();
        float room = lowest - layer.deadLineY;
        float careful = layer.advancing ? 10.0f * r : 6.0f * r;
        if (room < careful) v -= (careful - room) * (layer.advancing ? 0.6f : 0.3f);
    }
    // The bubble loaded next should still find its colour.
    if (laterKind > 0 && !cleared && reachable(layer, board, laterKind)) v += 2.0f;
    return v;
}

ShotChoice AutoplayBot::choose(GameLayer& layer)
{
    ShotChoice best;
    if (!layer.gunBubble || layer.gunBubble->kind <= 0) return best;
    const Board base = layer.model();
    int gunKind = layer.gunBubble->kind;
    int nextKind = layer.nextBubble ? layer.nextBubble->kind : 0;

    struct Option {
        int kind;
        bool swap;
        int later;
    };
    std::vector<Option> options{{gunKind, false, nextKind}};
    if (nextKind > 0 && nextKind != gunKind) options.push_back({nextKind, true, gunKind});

    struct Band {
        size_t first, last;  // aims of one band in the sweep
        float value;
        int option;
    };
    std::vector<std::vector<Aim>> sweeps(options.size());
    std::vector<std::map<int, std::pair<int, int>>> burstOf(options.size());
    std::vector<Band> bands;
    const ShotFlight flight(base, layer.flightScene());
    Board trial = base;
    const Vec2 launch = layer.getGunPosition();
    // The sweep's aims that can be given from above the launcher, the same for every option.
    std::vector<std::pair<float, Vec2>> releases;
    for (float a = kMinAngle; a <= 180.0f - kMinAngle + 1e-3f; a += kAngleStep) {
        Vec2 target;
        if (releaseFrom(launch, layer.screenHeight, a, target)) releases.emplace_back(a, target);
    }
    // A flight does not depend on the colour fired, only a piercer's does.
    bool sameFlights = gunKind != KIND_PIERCER && nextKind != KIND_PIERCER;
    for (size_t o = 0; o < options.size(); ++o) {
        std::map<int, float> rated;  // by landing cell, for flights that pierce nothing
        std::vector<Aim>& aims = sweeps[o];
        for (size_t index = 0; index < releases.size(); ++index) {
            Aim aim;
            aim.angle = releases[index].first;
            aim.target = releases[index].second;
            if (o > 0 && sameFlights) aim.path = sweeps[0][index].path;
            else aim.path = flight.follow(aim.target - launch, options[o].kind);
            bool plain = aim.path.end == ShotEnd::Lands && aim.path.pierced.empty();
            auto hit = plain ? rated.find(aim.path.key) : rated.end();
            if (hit != rated.end()) {
                aim.value = hit->second;
                aim.burst = burstOf[size_t(o)][hit->first].first;
                aim.dropped = burstOf[size_t(o)][hit->first].second;
            } else {
                LandingOutcome outcome;
                trial = base;
                if (aim.path.end == ShotEnd::Lands) outcome = tryLanding(trial, aim.path, options[o].kind);
                aim.burst = int(outcome.burst.size());
                aim.dropped = int(outcome.dropped.size());
                aim.value = rate(layer, trial, aim.path, outcome, options[o].kind, options[o].later);
                if (plain) {
                    rated[aim.path.key] = aim.value;
                    burstOf[size_t(o)][aim.path.key] = {aim.burst, aim.dropped};
                }
            }
            aims.push_back(aim);
        }
        // Bands: neighbouring aims that land in the same cell the same way.
        for (size_t i = 0; i < aims.size();) {
            size_t j = i;
            while (j + 1 < aims.size() && aims[j + 1].path.end == aims[i].path.end &&
                   aims[j + 1].path.key == aims[i].path.key && aims[j + 1].value == aims[i].value &&
                   aims[j + 1].angle - aims[j].angle < 1.5f * kAngleStep)
                ++j;
            bands.push_back({i, j, aims[i].value, int(o)});
            i = j + 1;
        }
    }
    if (bands.empty()) return best;
    // Wide bands forgive the small differences between the path rule and the flight.
    auto worth = [](const Band& b) {
        float width = float(b.last - b.first + 1);
        return b.value + 1.5f * std::min(width, 8.0f) - (b.option == 1 ? 0.5f : 0.0f);
    };
    float top = -1e9f;
    for (const Band& b : bands) top = std::max(top, worth(b));
    std::vector<const Band*> ties;
    for (const Band& b : bands)
        if (worth(b) >= top - 1e-4f) ties.push_back(&b);
    const Band& pick = *ties[std::uniform_int_distribution<size_t>(0, ties.size() - 1)(rng_)];
    const Aim& aim = sweeps[size_t(pick.option)][(pick.first + pick.last) / 2];
    best.found = true;
    best.swap = options[size_t(pick.option)].swap;
    best.kind = options[size_t(pick.option)].kind;
    best.angle = aim.angle;
    best.target = aim.target;
    best.path = aim.path;
    best.burst = aim.burst;
    best.dropped = aim.dropped;
    best.value = aim.value;
    return best;
}
