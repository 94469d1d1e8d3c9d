/*
 * Tells the time from the system clock or, after useVirtual, from a counter that moves only
 * through advance.
 */
#include "engine/clock.h"

#include <chrono>
#include <cmath>

namespace engine::clock {
namespace {
bool g_virtual = false;
int64_t g_virtualNs = 0;  // whole nanoseconds, so frame sums do not drift
} // namespace

double deviceSeconds() {
    if (g_virtual) return static_cast<double>(g_virtualNs) / 1e9;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t deviceTime() {
    if (g_virtual) return g_virtualNs / 1000000000;
    return static_cast<int64_t>(std::floor(deviceSeconds()));
}
int64_t deviceMillis() {
    if (g_virtual) return g_virtualNs / 1000000;
    return static_cast<int64_t>(std::floor(deviceSeconds() * 1000.0));
}

void useVirtual(double startSeconds) {
    g_virtual = true;
    g_virtualNs = std::llround(startSeconds * 1e9);
}
void useReal() { g_virtual = false; }
bool isVirtual() { return g_virtual; }
void advance(double seconds) {
    // Each step is rounded to a whole nanosecond: 1/60 s adds 16666667, so 60 steps make
    // 1000000020 ns. On the real clock the call does nothing.
    if (g_virtual) g_virtualNs += std::llround(seconds * 1e9);
}

} // namespace engine::clock
