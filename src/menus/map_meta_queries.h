#pragma once
// What the level map asks the meta-game for its counters and badges, in one place: the stamina count,
// whether the star reward and the daily reward are due, the daily reset and the garden's growth, and
// the map's back-key statistics counter. Each forwards to the meta-game or the bridge.
namespace map_meta {

// The stamina count now, regrowth included.
int staminaNow();
// Whether the star reward can be claimed: stars earned reach the next 60-star step.
bool starRewardDue();
// The day of the daily reward to claim, 0 when none is due (needs the world time).
int dayRewardDue();
// The daily reset check before the tasks badge is drawn.
void dailyResetCheck();
// Brings the flowers' growth up to date before the garden badge is drawn.
void advanceFlowers();
// The statistics counter of the map's back key, with the current level.
void sendMapBackCounter(int level);

} // namespace map_meta
