/*
 * Builds the shared menu configuration from two sources: progress from the settings store and
 * everything else from one parsed document. init runs the steps in a fixed order, because the ad
 * spans and play-service ids are read from the document that loadConfig leaves behind. A failed
 * load does not stop init: the document stays null, which the later readers test for.
 */
#include "config/bw_config.h"

#include "config/config_outside.h"
#include "config/json_read.h"
#include "engine/settings_store.h"

using namespace config_json;

bwConfig::bwConfig() = default;
bwConfig::~bwConfig() = default;

int bwConfig::init() {
    signState = configHostSignState();

    auto* store = engine::SettingsStore::getInstance();
    maxLevel = store->getIntegerForKey("_maxLevel", 0);
    currentLevel = maxLevel;
    scoreAmount = store->getIntegerForKey("_scoreAmount", 0);
    // Both fields are clamped together so the picked level stays within the table: a stored 300
    // gives 209 for both, a stored -5 gives 0. The store itself is not rewritten.
    if (maxLevel < 0) {
        maxLevel = currentLevel = 0;
    } else if (maxLevel > kLastLevel) {
        maxLevel = currentLevel = kLastLevel;
    }

    loadConfig();
    readAdConfig();
    readGooglePlayConfig();
    return 0;
}

int bwConfig::loadConfig() {
    Json::Value doc;
    // The parse goes into a local value, so a failure leaves document and the fields below as they
    // were.
    if (loadDocument("res/config", doc) != 0) return -1;
    document = std::move(doc);
    umeng = readIntIfPresent(document, "umeng", 0, 1, 0);
    umengId = readString(document, "umengId");
    umengChanel = readString(document, "umengChanel");
    // The design size divides every screen fit: it must be a real size.
    defaultWidth = readFloatIn(document, "defaultWidth", 16, 10000, 480);
    defaultHeight = readFloatIn(document, "defaultHeight", 16, 10000, 800);
    gameType = readIntIfPresent(document, "gameType", 0, 100, 0);
    debug = readIntIfPresent(document, "debug", 0, 100, 0);
    choosePages = readIntIfPresent(document, "choosePages", 0, 100, 14);
    pageItems = readIntIfPresent(document, "pageItems", 0, 100, 15);
    if (has(document, "elementScale")) elementScale = readFloatIn(document, "elementScale", 0.01f, 100, 1);
    return 0;
}

void bwConfig::readAdConfig() {
    if (document.isNull()) {
        // Spans are appended without clearing the list, so this relies on running once per object.
        // With these built-in values type 2 needs three events, and type 7, past the end, gets 1
        // from getAdSpan.
        for (int span : {1, 1, 3, 3, 3, 1, 1}) adSpans.push_back(span);
        return;
    }
    int n = itemCount(document, "adspans");  // one span per advertisement type: a hundred at most
    for (int i = 0; i < n && i < 100; ++i) adSpans.push_back(intItemIn(document, "adspans", i, 1, 1000, 1));
}

void bwConfig::readGooglePlayConfig() {
    if (document.isNull()) return;
    int n = itemCount(document, "leaderboards");
    for (int i = 0; i < n; ++i) leaderboards.push_back(stringItem(document, "leaderboards", i));
    n = itemCount(document, "achievements");
    for (int i = 0; i < n; ++i) achievements.push_back(stringItem(document, "achievements", i));
}

int bwConfig::getStarsByScore(int score, int target) {
    // In 64 bits so that extreme values cannot overflow; integer division truncates towards zero.
    long long diff = static_cast<long long>(score) - target;
    // For target 1000 the limits are 250 and 333 above it: 999 earns 0 stars, 1000 to 1250 earn 1,
    // 1251 to 1333 earn 2, and 1334 or more earn 3.
    if (diff <= target / 4) return score >= target ? 1 : 0;
    return diff > target / 3 ? 3 : 2;
}

void bwConfig::setChooseClickInfo(int level) { currentLevel = level; }
void bwConfig::setChapterClickInfo(int chapter) { currentChapter = chapter; }

int bwConfig::getAdSpan(int type) {
    if (type >= 0 && static_cast<size_t>(type) < adSpans.size()) return adSpans[static_cast<size_t>(type)];
    return 1;
}

void bwConfig::preLoadPlist() {
    for (const auto& sheet : plists) configLoadSpriteSheet(sheet);
}

bool bwConfig::preLoadPlist(int i) {
    // The false result past the end lets a caller step i up from 0, one sheet at a time, without
    // knowing the list's length.
    if (i < 0 || static_cast<size_t>(i) >= plists.size()) return false;
    configLoadSpriteSheet(plists[static_cast<size_t>(i)]);
    return true;
}
