#pragma once
// The game's three calls into the Java host's helper class. Each returns 0 when the host method was
// called and -1 when it was not found (or no host is attached).
#include "bridge/host_events.h"

// Play-service event: "onPlayEvent" (event, key or Java null, value).
int myPlayJNI(EGAME_PLUGIN_EVENT_TYPE event, const char* key, int value);
// Statistics event: "onStatisticsEvent" (event, name or Java null, value).
int myStatistics(GAME_STATISTICS event, const char* name, int value);
// Advertisement or share event: "onAdEvent" (event).
int myAdJNI(EADTYPE event);
// Player-account request: "onPlayerRequest" (request type, name, phone number); the host answers
// through the player-account callback. The name and number stay out of the log.
int myPlayerJNI(int type, const char* name, const char* phone);
