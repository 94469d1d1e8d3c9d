#pragma once
// The level-choice grid (no flow opens it).
#include "app/bw_screen_layer.h"

class bwChooseLayer : public bwScreenLayer {
    BW_SCREEN_CLASS(bwChooseLayer)
};
