// The main control's meta-game queries: the state lives with each meta-game piece.
#include "app/bw_main_control.h"

#include "meta/bw_dayreward_ui.h"
#include "meta/bw_flower_garden.h"
#include "meta/bw_public_layer.h"
#include "meta/daily_tasks.h"
#include "meta/stamina.h"

// Nothing is cached in this control, so there is no second copy of the stamina to keep in step
// with bwStamina.
int bwMainControl::getTiliNumber() { return bwStamina::getTiliNumber(); }
bool bwMainControl::useTili(int n) { return bwStamina::useTili(n); }
bool bwMainControl::getXingxingReward() { return bwPublicLayer::getXingxingReward(); }
int bwMainControl::getDayReward() { return bwDayrewardUI::getDayReward(); }
// Calls a static function, so the flowers advance whether or not a garden dialog has been created.
void bwMainControl::refreshFlowerGarden() { bwFlowerGarden::refreshFlowerGarden(); }
bool bwMainControl::refreshMeiriRenwu() { return daily::refreshMeiriRenwu(); }
