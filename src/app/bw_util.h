#pragma once
// Small static helpers of the board and level code: the wall clock in milliseconds and frame animations.
#include "engine/animation.h"

class bwUtil {
public:
    // The device clock in milliseconds (seconds × 1000 + microseconds ÷ 1000) as a wrapping 32-bit int.
    static int millisecondNow();
    // A new auto-released animation of the cached frames prefix0.png … prefix(count-1).png, `delay` s each, once.
    static engine::Animation* animationWithFrame(const char* prefix, int count, float delay);
    // The same animation with one extra reference for the caller.
    static engine::Animation* createAnimation(const char* prefix, int count, float delay);
};
