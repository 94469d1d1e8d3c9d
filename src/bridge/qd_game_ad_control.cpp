/*
 * Decides which advertisement, share and statistics events reach the Java host. Advertisement
 * events pass through a per-type counter that lets only every n-th one out, while share and
 * statistics events are sent directly. Statistics counters are first translated through a fixed
 * table, which gives the id to send and the daily task to advance.
 */
#include "bridge/qd_game_ad_control.h"

#include "bridge/java_bridge.h"
#include "config/game_config.h"
#include "engine/log.h"

namespace {

qdGameAdControl* g_ad = nullptr;

// One statistics counter: its id and the daily task it advances (-1 none).
struct Tongji {
    const char* id;
    int renwu;
};
// By counter value 0..18; null ids send nothing.
constexpr Tongji kTongji[] = {
    {"746", 3}, {"748", 3}, {"747", 1}, {"749", 1}, {"756", 2}, {"757", -1}, {"759", -1},
    {"760", -1}, {"761", -1}, {"762", -1}, {nullptr, -1}, {"754", -1}, {nullptr, -1}, {nullptr, -1},
    {nullptr, -1}, {nullptr, -1}, {"997", -1}, {"750", -1}, {"751", -1},
};
constexpr int kTongjiCount = sizeof kTongji / sizeof kTongji[0];

} // namespace

// Counter 4 gives id "756" and task 2; counter 19 is past the table and gives null here and -1
// below.
const char* tongjiId(int counter) { return counter >= 0 && counter < kTongjiCount ? kTongji[counter].id : nullptr; }
int tongjiRenwu(int counter) { return counter >= 0 && counter < kTongjiCount ? kTongji[counter].renwu : -1; }

qdGameAdControl* qdGameAdControl::getInst() {
    if (!g_ad) g_ad = new qdGameAdControl();
    return g_ad;
}

void qdGameAdControl::setInst(qdGameAdControl* p) {
    // An existing control is kept and p is ignored, so a replacement must be set before the first
    // getInst call.
    if (!g_ad) g_ad = p;
}

qdGameAdControl::qdGameAdControl() : adCounts(kAdTypes, 0), adSpans(kAdTypes, 1) {}

qdGameAdControl::~qdGameAdControl() {
    // The check keeps the destruction of some other instance from clearing the one in use.
    if (g_ad == this) g_ad = nullptr;
}

void qdGameAdControl::init(std::vector<int>& spans) {
    for (int t = 0; t < kAdTypes; ++t) {
        // Spans {3, 0} give type 0 a span of 3 and all other types 1. Keeping spans at 1 or more
        // also protects the modulo in onAdEvent from dividing by zero. The counts are left as they
        // are.
        int span = t < static_cast<int>(spans.size()) ? spans[t] : 1;
        adSpans[t] = span >= 1 ? span : 1;
    }
}

int qdGameAdControl::onAdEvent(EADTYPE type) {
    int t = static_cast<int>(type);
    if (t < 0 || t >= kAdTypes) {
        engine::log("qdGameJava: advertisement event %d refused", t);
        return -1;
    }
    adCounts[t] += 1;
    // The count is never reset here: with a span of 3, events 1 and 2 return -1 and events 3, 6
    // and 9 go to the host.
    if (adCounts[t] % adSpans[t] != 0) return -1;
    return myAdJNI(type);
}

int qdGameAdControl::onShareEvent(EADTYPE type) { return myAdJNI(type); }

int qdGameAdControl::onStatisticsEvent(GAME_STATISTICS type, const char* name, int value) {
    return myStatistics(type, name, value);
}

int qdGameAdControl::onGameTongji(int counter, int value) {
    int renwu = tongjiRenwu(counter);
    // The task is advanced before the id is checked, so it does not depend on whether anything is
    // sent. Without a configuration the task step is skipped.
    if (renwu >= 0)
        if (GameConfig* c = GameConfig::getInst()) c->finishRenwu(renwu);
    const char* id = tongjiId(counter);
    if (!id) return -1;
    return myStatistics(STAT_COUNTER, id, value);
}

int qdGameAdControl::setBannerVisible(bool) { return -1; }
int qdGameAdControl::setAdVisible(bool) { return -1; }
