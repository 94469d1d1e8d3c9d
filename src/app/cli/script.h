#pragma once
// Input scripts: store and gold presets applied before the game starts, then steps played in order.
#include "engine/event.h"

#include <json/json.h>

#include <string>

class GameSession;

// A recorded script's steps carry the frame ("at") their input arrived on and replay it raw:
// {"at": F, "touch": "began|moved|ended|cancelled", "id": N, "pos": [x, y]}
// {"at": F, "key": NAME, "pressed": true|false}   {"at": F, "text": "..."}   {"until": F}
struct Script {
    bool hasSeed = false;
    long seed = 0;      // "seed": the run's seed, unless --seed gives one
    bool hasClock = false;
    double clock = 0;   // "clock": the device clock at start, unless --clock gives one
    bool hasScreen = false;
    int width = 0, height = 0;  // "screen": [w, h], unless --screen gives one
    Json::Value store;  // key → int or bool, written to the settings store before start
    bool hasGold = false;
    int gold = 0;       // the wallet's gold before start
    Json::Value steps;  // the steps, in order
};

// Names of touch phases and keys in scripts.
const char* touchPhaseName(engine::TouchPhase phase);
const char* keyName(engine::KeyCode key);
// The key of a name ("back", "left", ...); KEY_NONE when the name is unknown.
engine::KeyCode keyFromName(const std::string& name);

// Reads a script file; false with `error` set when it is missing or malformed.
bool loadScript(const std::string& path, Script& out, std::string& error);
// Writes the presets to the settings store and the wallet (in the data directory already chosen).
void applyScriptPresets(const Script& script);
// Plays every step; false (logged) at the first step that cannot be played.
bool runScriptSteps(const Script& script, GameSession& session);
