/*
 * Supplies the time the daily reward counts with. parseAnswer turns a host's text into seconds,
 * while takeDeviceClock compares the device clock with a stored latest time. Seconds reach the
 * configuration through accept, which needs a GameConfig registered beforehand and otherwise drops
 * the time.
 */
#include "bridge/world_time.h"

#include "config/game_config.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace world_time {

std::string configuredHost() {
    std::string host;
    if (GameConfig* c = GameConfig::getInst())
        if (c->document.isObject() && c->document["worldTimeHost"].isString())
            host = c->document["worldTimeHost"].asString();
    // A non-empty variable wins over the document; an empty one counts as unset.
    if (const char* env = std::getenv("PAWPOP_WORLD_TIME_HOST"); env && *env) host = env;
    return host;
}

bool parseAnswer(const std::string& body, int64_t* seconds) {
    // strptime stops at a zero byte, so one inside the body would hide whatever follows it.
    if (body.size() != 19 || std::memchr(body.data(), '\0', body.size())) return false;
    struct tm tm;
    std::memset(&tm, 0, sizeof tm);
    const char* end = strptime(body.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
    if (!end || end != body.c_str() + body.size()) return false;
    // strptime takes "6" for a month and spaces anywhere: only the exact form written back counts.
    char again[32];
    if (std::strftime(again, sizeof again, "%Y-%m-%d %H:%M:%S", &tm) != 19 || body != again) return false;
    tm.tm_isdst = 0;
    const std::time_t t = std::mktime(&tm);
    // mktime gives -1 for a time it cannot represent; this test refuses that along with the epoch
    // itself.
    if (t <= 0) return false;
    *seconds = static_cast<int64_t>(t);
    return true;
}

void accept(int64_t seconds) {
    GameConfig* c = GameConfig::getInst();
    if (!c || seconds <= 0) return;
    c->worldTime = seconds;
    // 0 means no reward time yet. Later calls find it set and only move worldTime.
    if (c->lastRewardTime == 0) {
        c->setLastRewardTime(seconds);
        c->rewardTimeFresh = 1;
    }
}

bool takeDeviceClock() {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    const int64_t now = engine::clock::deviceTime();
    const int64_t latest = store->getInteger64ForKey(kLatestClockKey, 0);
    // An equal time passes: with 1000 stored, 999 is refused and 1000 is accepted.
    if (now < latest) {
        engine::log("world time: the device clock %lld is earlier than the latest time seen %lld, refused",
                    static_cast<long long>(now), static_cast<long long>(latest));
        return false;
    }
    store->setInteger64ForKey(kLatestClockKey, now);
    engine::log("world time: no world-time host configured, the device clock gives %lld",
                static_cast<long long>(now));
    accept(now);
    return true;
}

} // namespace world_time
