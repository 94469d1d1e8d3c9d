/*
 * Tests the save folder first and the settings store second; the first failure fills `why` and
 * returns false. On success `why` keeps whatever the caller had in it.
 */
#include "config/save_check.h"

#include "engine/file_utils.h"
#include "engine/settings_store.h"

bool savedGameIsKept(std::string& why) {
    std::string detail;
    if (!engine::FileUtils::getInstance()->checkWritable(detail)) {
        why = "The save folder cannot be written:\nprogress and gold will not be kept";
        return false;
    }
    auto* store = engine::SettingsStore::getInstance();
    (void)store->hasKey("_maxLevel");  // opens the store where it lives
    if (store->inMemoryOnly()) {
        why = "The saved game cannot be written:\nprogress will not be kept";
        return false;
    }
    return true;
}
