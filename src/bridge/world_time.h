#pragma once
// The daily reward's clock. With a world-time host configured ("worldTimeHost" in "res/config", or
// $PAWPOP_WORLD_TIME_HOST) the time is the host's answer and nothing else: no answer, no time. With
// none configured, as the desktop ships, the time is the device clock, kept from going back: the
// latest time seen is stored and an earlier one is refused, so a clock set back never pays twice.
#include <cstdint>
#include <string>

namespace world_time {

// The configured host ("host[:port]"), or "" when there is none.
std::string configuredHost();

// Reads a world-time answer: exactly "%Y-%m-%d %H:%M:%S" (19 characters, nothing before or after),
// taken as the device's local time. False for anything else or a time not after 1970.
bool parseAnswer(const std::string& body, int64_t* seconds);

// A time from either source: becomes the configuration's world time, and a player without a last
// reward time gets it as that time with the first-claim flag (day 1 at once).
void accept(int64_t seconds);

// The device clock as the world time, unless it is earlier than the latest time seen (then nothing
// changes). Logs which source gave the time, or why it was refused. True when accepted.
bool takeDeviceClock();

// The stored key that holds the latest device-clock time seen.
inline constexpr const char* kLatestClockKey = "worldClockLatest";

} // namespace world_time
