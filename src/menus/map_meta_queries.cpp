#include "menus/map_meta_queries.h"

#include "bridge/host_events.h"
#include "bridge/qd_game_ad_control.h"
#include "meta/bw_dayreward_ui.h"
#include "meta/bw_flower_garden.h"
#include "meta/bw_public_layer.h"
#include "meta/daily_tasks.h"
#include "meta/stamina.h"

namespace map_meta {

int staminaNow() { return bwStamina::getTiliNumber(); }

bool starRewardDue() { return bwPublicLayer::getXingxingReward(); }

int dayRewardDue() { return bwDayrewardUI::getDayReward(); }

void dailyResetCheck() { daily::refreshMeiriRenwu(); }

void advanceFlowers() { bwFlowerGarden::refreshFlowerGarden(); }

void sendMapBackCounter(int level) { qdGameAdControl::getInst()->onGameTongji(TONGJI_MAP_BACK, level); }

} // namespace map_meta
