#pragma once
// Input scripts: store and gold presets applied before the game starts, then steps played in order.
#include <json/json.h>

#include <string>

class GameSession;

struct Script {
    Json::Value store;  // key → int or bool, written to the settings store before start
    bool hasGold = false;
    int gold = 0;       // the wallet's gold before start
    Json::Value steps;  // the steps, in order
};

// Reads a script file; false with `error` set when it is missing or malformed.
bool loadScript(const std::string& path, Script& out, std::string& error);
// Writes the presets to the settings store and the wallet (in the data directory already chosen).
void applyScriptPresets(const Script& script);
// Plays every step; false (logged) at the first step that cannot be played.
bool runScriptSteps(const Script& script, GameSession& session);
