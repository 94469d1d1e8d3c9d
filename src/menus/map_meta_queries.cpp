#include "menus/map_meta_queries.h"

#include "config/game_config.h"
#include "engine/clock.h"
#include "engine/log.h"

namespace map_meta {

// The stamina rules: one unit per interval since the stored time, up to the cap; a clock set
// backwards grows nothing.
int staminaNow() {
    GameConfig* c = GameConfig::getInst();
    if (!c) return 0;
    if (c->stamina >= c->maxStamina) return c->maxStamina;
    if (c->staminaInterval <= 0) return c->stamina;
    double elapsed = static_cast<double>(engine::clock::deviceTime()) - c->lastStaminaTime;
    long grown = static_cast<long>(elapsed / c->staminaInterval);
    if (grown < 0) grown = 0;
    long count = c->stamina + grown;
    return count >= c->maxStamina ? c->maxStamina : static_cast<int>(count);
}

// Step L is the stored star-reward level; before its first use it would start at the stars already
// earned, which never make a reward due.
bool starRewardDue() {
    GameConfig* c = GameConfig::getInst();
    if (!c) return false;
    int stars = c->getAllLevelStarsNumber(0);
    int step = c->getxingxingjiangliLevel();
    if (step < 1) step = stars / 60 + 1;
    return stars >= step * 60;
}

// The daily reward works on the world time, which only the daily reward itself judges; until it is
// built nothing is reported due.
int dayRewardDue() { return 0; }

void dailyResetCheck() {}

void advanceFlowers() {}

void sendMapBackCounter(int level) { engine::log("map back at level %d", level); }

} // namespace map_meta
