#include "bridge/qd_game_ad_control.h"

#include "engine/log.h"

namespace {
qdGameAdControl* g_ad = nullptr;
}

qdGameAdControl* qdGameAdControl::getInst() {
    if (!g_ad) g_ad = new qdGameAdControl();
    return g_ad;
}
void qdGameAdControl::setInst(qdGameAdControl* p) { g_ad = p; }
void qdGameAdControl::init(std::vector<int>&) {}
int qdGameAdControl::onAdEvent(EADTYPE type) {
    // No host is attached yet: the event is logged and reported as not delivered.
    engine::log("ad event %d", static_cast<int>(type));
    return -1;
}
void qdGameAdControl::setBannerVisible(bool) {}
