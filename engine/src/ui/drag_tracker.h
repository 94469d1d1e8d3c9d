#pragma once
// Engine-internal: how scrolling widgets tell a tap from a drag and move after the finger lets go.
#include "engine/math.h"

#include <cmath>

namespace engine::ui {

// A finger that moves farther than this from where it went down is dragging, not tapping (design units).
inline constexpr float kDragThreshold = 10.f;
// Deceleration of a list gliding after release (units per second per second).
inline constexpr float kGlideFriction = 1800.f;
// How fast a list pulled past an end springs back (fraction of the distance per second, exponential).
inline constexpr float kSpringRate = 12.f;
// Movement past an end counts this much while the finger pulls.
inline constexpr float kPullResistance = 0.5f;

// True when a touch that began at `start` and is now at `p` drags along the scroller's axis: it moved
// beyond the threshold mostly that way (a sideways swipe is left to an outer scroller of the other axis).
inline bool isDragAlong(Vec2 start, Vec2 p, bool vertical) {
    float along = std::fabs(vertical ? p.y - start.y : p.x - start.x);
    float across = std::fabs(vertical ? p.x - start.x : p.y - start.y);
    return along > kDragThreshold && along >= across;
}

} // namespace engine::ui
