// The settings store file: whatever "settings.db" holds, the store opens (setting a damaged or
// unwritable file aside), reads every key and takes a write that reads back.
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietGame();
    engine::SettingsStore::getInstance()->close();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string dir = fuzz::scratch() + "store/";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    fuzz::writeInput("store/settings.db", data, size);
    auto* store = engine::SettingsStore::getInstance();
    store->open(dir);
    (void)store->allEntries();
    (void)store->getIntegerForKey("_maxLevel", 0);
    store->setIntegerForKey("star0", 3);
    if (store->getIntegerForKey("star0", 0) != 3) std::abort();
    store->close();
    fuzz::endRun();
    return 0;
}
