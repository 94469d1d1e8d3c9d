#pragma once
// What every fuzz target shares: a quiet log, a scratch folder of its own for the files a reader
// wants on disk, and the data directory of the settings store and the wallet.
#include "config/config_outside.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/settings_store.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fuzz {

// A folder for this process, under /dev/shm when there is one (no disk writes per run).
inline const std::string& scratch() {
    static const std::string dir = [] {
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string d = base + "/pawpop-fuzz-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all("/dev/shm/pawpop-fuzz-" + std::to_string(::getpid()), ec);
            std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("pawpop-fuzz-" + std::to_string(::getpid())), ec);
        });
        return d;
    }();
    return dir;
}

// Writes the input as the file `name` in the scratch folder; its full path.
inline std::string writeInput(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = scratch() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));
    return path;
}

// The set-up every target starts with: no echo of log lines, the saved game in the scratch
// folder, and no calls out to the play services.
inline void quietGame() {
    engine::setLogEcho(false);
    engine::FileUtils::getInstance()->setWritablePath(scratch() + "data/");
    engine::SettingsStore::getInstance()->open(scratch() + "data/");
    auto& h = configOutsideHandlers();
    h.submitLeaderboardScore = [](int, int) {};
    h.reportCommunityScore = [](const char*, int) {};
    h.loadSpriteSheet = [](const std::string&) {};
    h.hostSignState = [] { return 1; };
}

// After each run: auto-released objects go and the log is emptied, so that a run frees what it
// took (otherwise libFuzzer's leak check scans the whole heap after every new input).
inline void endRun() {
    engine::AutoreleasePool::instance().drain();
    engine::clearLog();
}

} // namespace fuzz
