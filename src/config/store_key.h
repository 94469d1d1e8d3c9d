#pragma once
// The configuration's access to the settings store, and the stored keys that carry an index
// ("star%d", "cat%dState", "meirirenwu%d", ...).
#include "engine/settings_store.h"

#include <cstdio>
#include <string>

namespace config_store {

// The engine's settings store.
inline engine::SettingsStore* settings() { return engine::SettingsStore::getInstance(); }

// A key with one decimal index, e.g. key("star%d", 12) is "star12".
inline std::string key(const char* fmt, int index) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, index);
    return buf;
}

} // namespace config_store
