#pragma once
// The level map.
#include "app/bw_screen_layer.h"

class bwSelectLayer : public bwScreenLayer {
    BW_SCREEN_CLASS(bwSelectLayer)
public:
    // Refreshes the gold label.
    virtual void refreshGoldText() {}
    // Shows the community-message count on its badge.
    virtual void setShequMessgeNum(int count) { shequMessages = count; }
    int shequMessages = 0;
};
