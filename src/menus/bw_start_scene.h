#pragma once
// The start scene's layer: title, mode buttons, sound switches (filled in by the start screen's work).
#include "app/bw_screen_layer.h"

class bwStartScene : public bwScreenLayer {
    BW_SCREEN_CLASS(bwStartScene)
};
