#pragma once
// Advertisement, share and statistics events towards the Java host. Until the host bridge exists
// the events are only logged.
#include "bridge/host_events.h"

#include <vector>

class qdGameAdControl {
public:
    static qdGameAdControl* getInst();
    static void setInst(qdGameAdControl* p);
    virtual ~qdGameAdControl() = default;
    // Takes the spans (events per advertisement) of each event type.
    virtual void init(std::vector<int>& spans);
    // Counts an event and forwards every n-th one to the host; non-zero when nothing reached the host.
    virtual int onAdEvent(EADTYPE type);
    // Shows or hides the banner advertisement.
    void setBannerVisible(bool visible);
};
