/*
 * Sells one more endless or contest run for gold and remembers that it is paid. buyRun maps the
 * gate to its mode, refuses when a paid run is already waiting, and passes the price to the gold
 * exchange as a negative amount. Ending the wait and marking the run as paid both happen inside
 * that exchange's callback.
 */
#include "meta/endless_gates.h"

#include "config/game_config.h"
#include "config/game_modes.h"
#include "config/resource.h"

#include <algorithm>
#include <climits>

namespace endless_gates {

bool isGate(PUBLIC_UI_TYPE type) {
    return type == PUBLIC_UI_MIANFEIYONGWAN || type == PUBLIC_UI_HUANMANHUIFU ||
           type == PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA;
}

int modeOf(PUBLIC_UI_TYPE gate) { return gate == PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA ? MODE_CONTEST : MODE_ENDLESS; }

int priceOf(PUBLIC_UI_TYPE gate, int plays) {
    // Worked out in 64 bits so that a huge count can't overflow before the clamp. After 3 plays
    // the first gate asks 200 and the second 400; 0 plays at the first would be -100, hence 200.
    long long price = 200;
    if (gate == PUBLIC_UI_MIANFEIYONGWAN) price = (static_cast<long long>(plays) - 1) * 100;
    else if (gate == PUBLIC_UI_HUANMANHUIFU) price = (static_cast<long long>(plays) + 1) * 100;
    if (price < 0) return 200;
    return static_cast<int>(std::min<long long>(price, INT_MAX));
}

bool runIsPaid(PUBLIC_UI_TYPE gate) {
    GameConfig* c = GameConfig::getInst();
    return c && c->hasPaidRun(modeOf(gate));
}

bool buyRun(PUBLIC_UI_TYPE gate) {
    GameConfig* c = GameConfig::getInst();
    if (!c || !isGate(gate) || runIsPaid(gate)) return false;
    const int mode = modeOf(gate);
    const bool endsWait = gate == PUBLIC_UI_HUANMANHUIFU;
    return Resource::getInstance()->exchangeGold(-priceOf(gate, c->getWujinCishu()), [c, mode, endsWait] {
        if (endsWait) c->setlastWujinRewardTime(0);
        c->setPaidRun(mode, true);
    });
}

} // namespace endless_gates
