// Loading the game configuration: board constants, level tables and "res/gameconfig".
#include "config/game_config.h"

#include "config/json_read.h"
#include "engine/log.h"
#include "config/store_key.h"

#include <algorithm>
#include <map>
#include <string>

using namespace config_json;

namespace {
// Set only through setInst. The constructor does not register the object, so getInst stays null
// until someone calls setInst.
GameConfig* g_instance = nullptr;

using config_store::key;
engine::SettingsStore* store() { return config_store::settings(); }

// A count from the content file used as a loop bound: a broken file must not make start-up
// loop for ever or exhaust memory.
int boundedCount(int n, const char* what) {
    constexpr int kMax = 10000;
    // A count above the limit is cut rather than refused: 25000 becomes 10000 and a log line tells
    // which key was too large.
    if (n > kMax) {
        engine::log("config value %s = %d is too large; using %d", what, n, kMax);
        return kMax;
    }
    return n;
}
} // namespace

GameConfig* GameConfig::getInst() { return g_instance; }
void GameConfig::setInst(GameConfig* config) { g_instance = config; }

GameConfig::GameConfig() {
    // These three values come from the store alone, so they are ready before init and do not
    // depend on a document.
    joyLevel = store()->getIntegerForKey("joyLv", 0);
    joyScore = store()->getIntegerForKey("joyScore", 0);
    joyMove = store()->getIntegerForKey("joyMove", 10);
}

GameConfig::~GameConfig() {
    // Destroying a configuration that was already replaced leaves the newer one registered.
    if (g_instance == this) g_instance = nullptr;
}

int GameConfig::init() {
    // Must come first: it fills document, rows, cols and maxLevel, which the level tables and the
    // cat unlocking below depend on.
    AppConfig::init();
    // This is the GameConfig version. The base loadConfig is not virtual and has already run
    // inside AppConfig::init. The result is dropped, so init returns 0 even when the game content
    // is missing.
    loadConfig();
    readPlistsConfig();
    return 0;
}

int GameConfig::loadConfig() {
    // Each number must suit its use; one outside its range is replaced by the shipped value.
    kind = readIntIfPresent(document, "kind", 0, 100, 0);
    elasticTime = readFloatIfPresent(document, "elasticTime", 0, 10, 0.3f);
    elasticNum = readIntIfPresent(document, "elasticNum", 0, 100, 3);
    bubbleRadius = readFloatIn(document, "bubbleRadius", 4, 100, 24);
    ground = readFloatIfPresent(document, "ground", -10000, 10000, 200);
    shooters = readIntIfPresent(document, "shooters", 0, kMaxShooters, 1);
    // Cleared so that loading again does not add shooters. The file stores the points flat as x,
    // y, x, y: shooter 0 takes items 0 and 1, shooter 1 takes items 2 and 3.
    shootersPos.clear();
    const Json::Value& points = member(document, "shootersPos");
    for (int i = 0; i < shooters; ++i)
        shootersPos.emplace_back(floatIn(element(points, 2 * i), "shootersPos", -10000, 10000, 240),
                                 floatIn(element(points, 2 * i + 1), "shootersPos", -10000, 10000, 110));

    // A missing reward or endless file does not stop the load: those results are ignored, and only
    // readGameContent decides what is returned.
    readLevelData();
    getJiangliConfig();
    getWujinConfig();
    return readGameContent();
}

// Gives the table exactly `count` records, whatever the document holds. A record without an entry
// keeps the LevelData defaults plus its index, so a short list still leaves every index below
// `count` usable.
void GameConfig::readLevelTable(const Json::Value& doc, int count, std::vector<LevelData>& table,
                                bool withProgress) {
    table.assign(static_cast<size_t>(count), LevelData());
    const Json::Value& list = member(doc, "level");
    // One query for the whole store instead of two per level.
    std::map<std::string, engine::SettingsStore::Entry> stored;
    if (withProgress) stored = store()->allEntries();
    auto storedInt = [&stored](const std::string& key) {
        auto it = stored.find(key);
        return it == stored.end() ? 0 : it->second.value;
    };
    for (int i = 0; i < count; ++i) {
        LevelData& rec = table[static_cast<size_t>(i)];
        rec.index = i;
        // Progress is taken only up to the highest unlocked level: with maxLevel 5, levels 0 to 5
        // get their stored stars and scores, and level 6 keeps its defaults even if the store
        // holds values for it. A key that is not stored reads as 0.
        if (withProgress && i <= maxLevel) {
            rec.stars = storedInt(key("star%d", i));
            rec.bestScore = storedInt(key("score%d", i));
        }
        const Json::Value& entry = element(list, i);
        if (!entry.isNull()) rec.readLevelEntry(entry, cols);
    }
}

int GameConfig::readLevelData(int) {
    readLevelTable(document, kLevelCount, levels, true);
    // Arcade levels get no stored progress here, and their entries are read with the row count as
    // well as the columns.
    arcadeLevels.assign(kArcadeCount, LevelData());
    const Json::Value& list = member(document, "arcadelevel");
    for (int i = 0; i < kArcadeCount; ++i) {
        LevelData& rec = arcadeLevels[static_cast<size_t>(i)];
        rec.index = i;
        const Json::Value& entry = element(list, i);
        if (!entry.isNull()) rec.readArcadeEntry(entry, rows, cols);
    }
    return 0;
}

int GameConfig::getJiangliConfig() {
    // Read before the document, so the stored index is available even when the reward file fails
    // to load.
    rewardLevelIndex = store()->getIntegerForKey("jiangliguan", 0);
    rewardLevelPending = 0;
    Json::Value doc;
    if (loadDocument("res/jiangliconfig", doc) != 0) return -1;
    // Moved into the member first, so the table is read from the document that stays alive with
    // the configuration.
    rewardDocument = std::move(doc);
    readLevelTable(rewardDocument, kRewardCount, rewardLevels, false);
    return 0;
}

int GameConfig::getWujinConfig() {
    // Unlike the reward document, this one is local and gone on return: whatever the endless
    // levels need must be copied out while the table is read.
    Json::Value doc;
    if (loadDocument("res/wujinconfig", doc) != 0) return -1;
    readLevelTable(doc, kEndlessCount, endlessLevels, false);
    return 0;
}

// Fills everything that comes from the content file, joined with stored progress. The order
// matters: currentCat is checked against the finished cat list, and task rewards against the
// number of props. It returns -1 when the file does not load or has no cats; in the second case
// document2, the music paths and the tutorials are already set, while the later fields keep their
// earlier values.
int GameConfig::readGameContent() {
    Json::Value doc;
    if (loadDocument("res/gameconfig", doc) != 0) return -1;
    document2 = std::move(doc);
    const Json::Value& d = document2;

    // world_time::accept raises this flag when it gives a player the first reward time; a new load
    // takes it back.
    rewardTimeFresh = 0;
    bgSoundPath0 = readString(d, "bgSoundPath0");
    bgSoundPath1 = readString(d, "bgSoundPath1");
    rateFlag = store()->getBoolForKey("rateflag", false);

    const int tutorialCount = boundedCount(itemCount(d, "tutorialLevel"), "tutorialLevel");
    tutorials.assign(static_cast<size_t>(tutorialCount), TutoData());
    for (int i = 0; i < tutorialCount; ++i) {
        TutoData& t = tutorials[static_cast<size_t>(i)];
        t.index = i;
        t.level = intItemIn(d, "tutorialLevel", i, 0, kLevelCount - 1, kLevelCount);  // outside: no level has it
        t.text = stringItem(d, "tutorialText", i);
    }

    add9BubblePrice = readIntIn(d, "add9bubbleprice", 0, kMaxPrice, 1000);
    // A price of 0 is treated as not set and becomes 1000. The skip price below has no such step,
    // so a 0 there stays 0.
    if (add9BubblePrice == 0) add9BubblePrice = 1000;
    skipLevelPrice = readIntIn(d, "skipLevelPrice", 0, kMaxPrice, 800);
    tutorialType = store()->getIntegerForKey("tutorialType", 0);

    // Without a "catCount" key the number of prices decides how many cats there are, cut to
    // kMaxCats.
    catCount = readIntIfPresent(d, "catCount", 0, kMaxCats, std::min(kMaxCats, itemCount(d, "catPrice")));
    if (catCount < 1) return -1;  // without cats nothing after them is loaded

    cats.clear();
    const int catTotal = boundedCount(catCount, "catCount");
    for (int i = 0; i < catTotal; ++i) {
        CatData cat;
        cat.index = i;
        cat.ability = intItemIn(d, "catAbility", i, 0, 999, 0);
        cat.price = intItemIn(d, "catPrice", i, 0, kMaxPrice, 0);
        cat.upgradePrice = intItemIn(d, "catUpPrice", i, 0, kMaxPrice, 0);
        cat.unlockLevel = intItemIn(d, "catUnlockLevel", i, 0, kLevelCount, 0);
        // File and armature name alternate in one list: cat 2 takes items 4 and 5. The two
        // description pictures are paired the same way.
        cat.animFile = stringItem(d, "catAnimData", 2 * i);
        cat.animName = stringItem(d, "catAnimData", 2 * i + 1);
        cat.description1 = stringItem(d, "catDiscript", 2 * i);
        cat.description2 = stringItem(d, "catDiscript", 2 * i + 1);
        cat.upgradeText = stringItem(d, "catUpLevelDes", i);
        const std::string stateKey = key("cat%dState", i);
        cat.state = store()->getIntegerForKey(stateKey, -1);
        // Unlocking only raises a state. With unlockLevel 10 and maxLevel 12, a cat stored as -1
        // becomes 0 and is written back, while one stored as 2 stays 2. A cat whose level is not
        // reached keeps what the store holds.
        if (cat.unlockLevel <= maxLevel) {
            if (cat.state < 0) {
                cat.state = 0;
                store()->setIntegerForKey(stateKey, 0);
            }
            // The first cat is always owned and fully upgraded once unlocked.
            if (i == 0 && cat.state < 3) {
                cat.state = 3;
                store()->setIntegerForKey(stateKey, 3);
            }
        }
        cats.push_back(cat);
    }

    products.clear();
    const int productCount = boundedCount(itemCount(d, "goldProducts"), "goldProducts");
    for (int i = 0; i < productCount; ++i) {
        ProductData p;
        // A product without an icon is still appended with an empty name, so positions keep
        // matching "goldProducts".
        if (hasItem(d, "goldProductsIcon", i)) p.icon = stringItem(d, "goldProductsIcon", i);
        products.push_back(p);
    }

    startProps.clear();
    // The icon list sets the number of start props; prices, unlock levels and names may be shorter
    // lists, and an entry they lack keeps the StartPropData default.
    const int startPropCount = boundedCount(itemCount(d, "startPropIcon"), "startPropIcon");
    for (int i = 0; i < startPropCount; ++i) {
        StartPropData sp;
        sp.index = i;
        if (hasItem(d, "startPropPrice", i)) sp.price = intItemIn(d, "startPropPrice", i, 0, kMaxPrice, sp.price);
        if (hasItem(d, "startPropUnlock", i))
            sp.unlockLevel = intItemIn(d, "startPropUnlock", i, 0, kLevelCount, sp.unlockLevel);
        if (hasItem(d, "startPropIcon", i)) sp.icon = stringItem(d, "startPropIcon", i);
        if (hasItem(d, "startPropName", i)) sp.name = stringItem(d, "startPropName", i);
        startProps.push_back(sp);
    }

    props.clear();
    const int propCount = boundedCount(itemCount(d, "propList"), "propList");
    for (int i = 0; i < propCount; ++i) {
        PropData p;
        p.type = 0;
        p.price = 0;
        if (int v = intItemIn(d, "propList", i, 0, kMaxPropType, 0); v != 0) p.type = v;
        if (int v = intItemIn(d, "propPrice", i, 0, kMaxPrice, 0); v != 0) p.price = v;
        if (hasItem(d, "propBuyNumber", i)) p.buyCount = intItemIn(d, "propBuyNumber", i, 0, 1000, p.buyCount);
        // The default of 2 applies only while nothing is stored. Once a count was saved, a 0 stays
        // 0, so used-up props do not come back on the next start.
        p.count = store()->getIntegerForKey(key("prop%dNumber", i), 2);
        if (hasItem(d, "propUnlockLevel", i))
            p.unlockLevel = intItemIn(d, "propUnlockLevel", i, 0, kLevelCount, p.unlockLevel);
        p.chosen = 1;
        if (hasItem(d, "propIcon", i)) p.icon = stringItem(d, "propIcon", i);
        if (hasItem(d, "propDes", i)) p.description = stringItem(d, "propDes", i);
        props.push_back(p);
    }

    currentCat = store()->getIntegerForKey("currectCat", 0);
    // The stored choice may no longer fit the cat list: 4 with three cats, or a cat in state 0 or
    // -1, falls back to cat 0. The range test has to come before the lookup in cats.
    if (currentCat < 0 || static_cast<size_t>(currentCat) >= cats.size() ||
        cats[static_cast<size_t>(currentCat)].state < 1)
        currentCat = 0;
    usePhysics = 1;
    // 0 stands for no time yet, until world_time::accept delivers one. A time accepted before this
    // load is lost here.
    worldTime = 0;

    lastRewardTime = store()->getInteger64ForKey("lastRewardTime", 0);
    lastRewardIndex = store()->getIntegerForKey("lastRewardIndex", 0);
    // Stamina regrows one unit per interval: at least a second, at most a week.
    staminaInterval = readIntIn(d, "tiliRewardTime", 1, 7 * 24 * 3600, 600);
    // Without a maximum no level could ever be started.
    maxStamina = readIntIn(d, "maxTiliNum", 101, 1000000, kDefaultMaxStamina);
    lastStaminaTime = store()->getInteger64ForKey("lastTiliRewardTime", 0);
    // Without a stored stamina time the player starts with 5, whatever "currectTiliNum" holds.
    // With one, the stored amount counts, and a missing amount reads as 0.
    stamina = lastStaminaTime != 0 ? store()->getIntegerForKey("currectTiliNum", 0) : 5;
    mapTutorialIndex = store()->getIntegerForKey("mapTutorialIndex", 0);

    tasks.clear();
    const int taskCount = boundedCount(itemCount(d, "renWuText"), "renWuText");
    for (int i = 0; i < taskCount; ++i) {
        RenwuData t;
        t.index = i;
        if (hasItem(d, "renwuMaxPros", i)) t.target = intItemIn(d, "renwuMaxPros", i, 0, 100000, t.target);
        // Not limited to the target, because target + 1 marks a reward already taken: for a target
        // of 5, a stored 6 must survive the load.
        t.progress = store()->getIntegerForKey(key("meirirenwu%d", i), 0);
        if (hasItem(d, "renwujiangligold", i))
            t.rewardGold = intItemIn(d, "renwujiangligold", i, 0, kMaxPrice, t.rewardGold);
        // propCount comes from the prop list above, so props must be read before tasks. With 8
        // props the indexes 0 to 7 are accepted, and 8 becomes -1.
        if (hasItem(d, "renwujiangliprop", i))
            t.rewardProp = intItemIn(d, "renwujiangliprop", i, -1, propCount - 1, -1);  // -1: no prop
        if (hasItem(d, "renWuText", i)) t.text = stringItem(d, "renWuText", i);
        // Each task's own picture; a configuration without them shows the prop icon of the same index.
        if (hasItem(d, "renwuIcon", i)) t.icon = stringItem(d, "renwuIcon", i);
        else if (hasItem(d, "propIcon", i)) t.icon = stringItem(d, "propIcon", i);
        tasks.push_back(t);
    }
    lastTaskTime = store()->getInteger64ForKey("LastRenwuTime", 0);
    lotteryCount = store()->getIntegerForKey("choujiangTime", 0);
    contestTickets = store()->getIntegerForKey("zhengbasaiTime", 3);
    continueScore = 0;
    gardenTime = store()->getIntegerForKey("huayuanTime", 3);
    // Each flower has its own pair of keys, numbered from 0. A flower never stored starts with
    // time 0 and state 100.
    for (int i = 0; i < kFlowerCount; ++i) {
        gardenTimes[static_cast<size_t>(i)] = store()->getInteger64ForKey(key("huayuanTimeList%d", i), 0);
        gardenStates[static_cast<size_t>(i)] = store()->getIntegerForKey(key("huayuanStateList%d", i), 100);
    }
    gardenUnlocked = store()->getIntegerForKey("unlockHuayuanNumber", 3);
    lastEndlessTime = store()->getInteger64ForKey("lastWujinRewardTime", 0);
    endlessCount = store()->getIntegerForKey("wujincishu", 0);
    paidEndlessRun = store()->getBoolForKey(kPaidEndlessRunKey, false);
    paidContestRun = store()->getBoolForKey(kPaidContestRunKey, false);
    newYearGift = store()->getIntegerForKey("hasxinnianlibao", 0);
    newbieGift = store()->getBoolForKey("hasxinshoulibao", false);

    // Filled with zeros at full size first, so a short or missing list leaves the remaining odds
    // at 0 and the indexes valid.
    lotteryOdds.assign(kLotteryOddsCount, 0);
    for (int i = 0; i < kLotteryOddsCount; ++i)
        if (hasItem(d, "choujianggailv", i))
            lotteryOdds[static_cast<size_t>(i)] = intItemIn(d, "choujianggailv", i, 0, 1000000, 0);
    lotteryIcons.assign(kLotteryIconCount, std::string());
    for (int i = 0; i < kLotteryIconCount; ++i)
        lotteryIcons[static_cast<size_t>(i)] = stringItem(d, "choujiangItemsIcon", i);

    starRewardLevel = store()->getIntegerForKey("xingxingjiangliLevel", 0);
    return 0;
}

void GameConfig::readPlistsConfig() {
    // document2 is filled by readGameContent, so this has to follow loadConfig. It also works when
    // that load ended early for lack of cats, since the document was kept by then.
    if (document2.isNull()) return;
    const int n = itemCount(document2, "plists");
    // Sheets are appended in file order, and preLoadPlist(i) uses that position as its index. The
    // list is not cleared first, so a second call would add every sheet again.
    for (int i = 0; i < n; ++i) plists.push_back(stringItem(document2, "plists", i));
}
