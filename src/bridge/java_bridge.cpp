/*
 * Forwards game events to named methods of the Java host and reduces the outcome to 0 or -1. Play
 * and statistics events share one helper because their arguments have the same shape. The host is
 * looked up anew on each call, so one attached later is used from the next event on.
 */
#include "bridge/java_bridge.h"

#include "bridge/java_host.h"
#include "engine/log.h"

namespace {

int missing() {
    engine::log("qdGameJava: can not get static function");
    return -1;
}

int callWithText(const char* wrapper, const char* method, int event, const char* text, int value) {
    // Null becomes "" for the log only, since %s needs a string; the host call gets the original
    // pointer.
    engine::log("qdGameJava: %s eid=%d,key=%s", wrapper, event, text ? text : "");
    JavaHost* host = javaHost();
    if (!host || !host->callIntStringInt(method, event, text, value)) return missing();
    engine::log("qdGameJava: %s %d succsss!", wrapper, event);
    return 0;
}

} // namespace

int myPlayJNI(EGAME_PLUGIN_EVENT_TYPE event, const char* key, int value) {
    return callWithText("myPlayJNI", "onPlayEvent", event, key, value);
}

int myStatistics(GAME_STATISTICS event, const char* name, int value) {
    return callWithText("myStatistics", "onStatisticsEvent", event, name, value);
}

int myAdJNI(EADTYPE event) {
    engine::log("qdGameJava: myAdJNI %d", static_cast<int>(event));
    JavaHost* host = javaHost();
    if (!host || !host->callInt("onAdEvent", event)) return missing();
    return 0;
}

int myPlayerJNI(int type, const char* name, const char* phone) {
    engine::log("qdGameJava: myPlayerJNI type=%d", type);
    JavaHost* host = javaHost();
    if (!host || !host->callIntStringString("onPlayerRequest", type, name, phone)) return missing();
    return 0;
}
