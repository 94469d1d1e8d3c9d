#pragma once
// The chapter scene's layer.
#include "app/bw_screen_layer.h"

class bwChapterLayer : public bwScreenLayer {
    BW_SCREEN_CLASS(bwChapterLayer)
};
