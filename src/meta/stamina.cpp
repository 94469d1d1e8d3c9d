#include "meta/stamina.h"

#include "config/game_config.h"
#include "engine/clock.h"

#include <algorithm>
#include <cmath>

namespace {
// The device clock in whole seconds, as the stored times keep it.
int64_t nowSeconds() { return engine::clock::deviceTime(); }
} // namespace

int bwStamina::getTiliNumber() {
    GameConfig* c = GameConfig::getInst();
    if (!c) return 0;
    if (c->stamina == c->maxStamina) return c->stamina;  // full: the clock is not even read
    const int64_t now = nowSeconds();
    // The configuration replaces a non-positive interval; guard anyway so a bad value cannot divide by 0.
    const double interval = c->staminaInterval > 0 ? c->staminaInterval : 1.0;
    const double grown = (static_cast<double>(now) - c->lastStaminaTime) / interval;
    // A clock set backwards grows nothing; more than the maximum cannot matter (and must not overflow).
    const int k = grown <= 0 ? 0 : static_cast<int>(std::min(grown, static_cast<double>(c->maxStamina) + 1.0));
    int count = c->stamina + k;
    if (count >= c->maxStamina) {
        count = c->maxStamina;
        c->setLastTiliRewardTime(now);
        c->setTiliNumber(count);
        return count;
    }
    if (k > kWriteBackUnits) {
        c->setLastTiliRewardTime(now);
        c->setTiliNumber(count);
    }
    // Otherwise the regrown units stay implicit in the stored pair, keeping the part of the next unit.
    return count;
}

int bwStamina::secondsUntil(int units) {
    GameConfig* c = GameConfig::getInst();
    if (!c) return -1;
    if (getTiliNumber() >= units) return 0;  // the read also brings the stored pair up to date
    if (units > c->maxStamina) return -1;
    const double interval = c->staminaInterval > 0 ? c->staminaInterval : 1.0;
    const double ready = c->lastStaminaTime + (units - c->stamina) * interval;
    return std::max(0, static_cast<int>(std::ceil(ready - static_cast<double>(nowSeconds()))));
}

bool bwStamina::useTili(int n) {
    GameConfig* c = GameConfig::getInst();
    if (!c) return false;
    const int count = getTiliNumber();
    if (count <= n) return false;  // exactly the cost is not enough: a spend leaves at least one unit
    if (n != 0) {
        c->setTiliNumber(count - n);  // above the maximum (a gift) stores the maximum
        c->setLastTiliRewardTime(nowSeconds());
    }
    return true;
}
