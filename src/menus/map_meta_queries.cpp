/*
 * Passes each question or trigger from the level map straight to the bwMainControl or
 * qdGameAdControl singleton, fetched anew on every call; nothing is cached here, so both
 * singletons must exist before the map asks.
 */
#include "menus/map_meta_queries.h"

#include "app/bw_main_control.h"
#include "bridge/host_events.h"
#include "bridge/qd_game_ad_control.h"

namespace map_meta {

int staminaNow() { return bwMainControl::getInst()->getTiliNumber(); }

bool starRewardDue() { return bwMainControl::getInst()->getXingxingReward(); }

int dayRewardDue() { return bwMainControl::getInst()->getDayReward(); }

void dailyResetCheck() { bwMainControl::getInst()->refreshMeiriRenwu(); }

void advanceFlowers() { bwMainControl::getInst()->refreshFlowerGarden(); }

void sendMapBackCounter(int level) { qdGameAdControl::getInst()->onGameTongji(TONGJI_MAP_BACK, level); }

} // namespace map_meta
