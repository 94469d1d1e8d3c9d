#pragma once
// The device clock (wall-clock time). Headless runs use a virtual clock that advances with frames,
// so that a run is repeatable.
#include <cstdint>

namespace engine::clock {

// Seconds since 1970 (fractional).
double deviceSeconds();
// Whole seconds since 1970, as time() gives them.
int64_t deviceTime();
// Milliseconds since 1970.
int64_t deviceMillis();
// Switches to the virtual clock starting at `startSeconds`.
void useVirtual(double startSeconds);
// Back to the real clock.
void useReal();
bool isVirtual();
// Moves the virtual clock forward (the frame loop does this every frame).
void advance(double seconds);

} // namespace engine::clock
