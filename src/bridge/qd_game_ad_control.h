#pragma once
// Advertisement, share and statistics events towards the Java host: advertisement events are counted
// and every n-th one (n the event's span) is forwarded, share events go at once, and the game's
// statistics counters become named statistics events (some also advance a daily task).
#include "bridge/host_events.h"

#include <vector>

class qdGameAdControl {
public:
    // The one ad control, created on first use.
    static qdGameAdControl* getInst();
    // Makes `p` the ad control, only while there is none.
    static void setInst(qdGameAdControl* p);
    // Every count 0 and every span 1.
    qdGameAdControl();
    // Leaves the singleton empty when it was this one.
    virtual ~qdGameAdControl();
    // Takes the spans (events per advertisement) of the event types in order; types beyond the list
    // and spans below 1 keep a span of 1.
    virtual void init(std::vector<int>& spans);
    // Counts an event; when the count is a multiple of its span the host gets it and the host's answer
    // is returned (0 sent, -1 method missing); -1 otherwise and for a type outside 0..18.
    virtual int onAdEvent(EADTYPE type);
    // Sends a share event at once; the host's answer.
    int onShareEvent(EADTYPE type);
    // Sends a statistics event; the host's answer.
    int onStatisticsEvent(GAME_STATISTICS type, const char* name, int value);
    // A statistics counter (GAME_TONGJI): advances its daily task, then sends STAT_COUNTER with its id
    // and `value`; -1 (nothing sent) for a counter without an id.
    int onGameTongji(int counter, int value);
    // No banner on this host: does nothing, -1.
    int setBannerVisible(bool visible);
    // No interstitial switch on this host: does nothing, -1.
    int setAdVisible(bool visible);

    // Event types that have a counter and a span.
    static constexpr int kAdTypes = kMaxHostEvent + 1;

    std::vector<int> adCounts;  // events counted per type
    std::vector<int> adSpans;   // events per advertisement, per type (1 forwards every one)
};

// The statistics id of a counter ("746" for TONGJI_BUY_CAT ...), or null for a counter without one.
const char* tongjiId(int counter);
// The daily task a counter advances, or -1.
int tongjiRenwu(int counter);
