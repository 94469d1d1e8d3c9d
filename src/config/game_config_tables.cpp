// The game configuration's tables: level lookup, content records and their update operations.
#include "config/game_config.h"

#include "config/resource.h"
#include "config/store_key.h"


namespace {
using config_store::key;
engine::SettingsStore* store() { return config_store::settings(); }

// The record at i, or null for a negative or too large index.
template <typename T>
T* at(std::vector<T>& v, int i) {
    // The sign test runs before the cast, since a negative int cast to size_t would become a huge
    // number. The pointer leads into the vector itself, so it holds only until that table is
    // resized or reloaded.
    return (i >= 0 && static_cast<size_t>(i) < v.size()) ? &v[static_cast<size_t>(i)] : nullptr;
}

// The record at index modulo size (the index taken as unsigned), or null for an empty table.
LevelData* wrapped(std::vector<LevelData>& v, int index) {
    // An empty table has to leave here, because the modulo below would divide by zero.
    if (v.empty()) return nullptr;
    // With 5 records, index 7 gives record 2. Index -1 becomes 4294967295 and gives record 0, not
    // the last one.
    return &v[static_cast<unsigned>(index) % v.size()];
}
} // namespace

LevelData* GameConfig::getLevelData(int index, int arcade) {
    return arcade == 0 ? at(levels, index) : at(arcadeLevels, index);
}
LevelData* GameConfig::getNewLevelData(int index) { return wrapped(rewardLevels, index); }
LevelData* GameConfig::getWujinLevelData(int index) { return wrapped(endlessLevels, index); }

CatData* GameConfig::getCatData(int i) { return at(cats, i); }
PropData* GameConfig::getPropByIndex(int i) { return at(props, i); }
StartPropData* GameConfig::getStartPropList(int i) { return at(startProps, i); }
RenwuData* GameConfig::getRenwuByIndex(int i) { return at(tasks, i); }
ProductData* GameConfig::getProductByIndex(int i) { return at(products, i); }

bool GameConfig::updateCatData(int i, int state) {
    CatData* cat = at(cats, i);
    if (!cat) return false;
    cat->state = state;
    // The key carries the table position, so reordering the table would attach stored states to
    // other cats.
    store()->setIntegerForKey(key("cat%dState", i), state);
    return true;
}

void GameConfig::updateAllCatState() {
    // Only a negative state is raised to 0, so repeated calls leave other states alone. The update
    // looks the cat up by its index field, which must therefore equal its position in the table.
    for (auto& cat : cats)
        if (cat.unlockLevel <= maxLevel && cat.state < 0) updateCatData(cat.index, 0);
}

bool GameConfig::updatePropData(int i, int n) {
    PropData* prop = at(props, i);
    if (!prop) return false;
    prop->count = n < 0 ? 0 : n;
    store()->setIntegerForKey(key("prop%dNumber", i), prop->count);
    return true;
}

bool GameConfig::buyCatData(int i, int state, int price) {
    CatData* cat = at(cats, i);
    // The record is checked first, so a bad index costs no gold. The purchase itself writes the
    // state to the store, which leaves only the copy in memory to update afterwards.
    if (!cat || !Resource::getInstance()->buyWithGold(price, {{key("cat%dState", i), state}})) return false;
    cat->state = state;
    return true;
}

bool GameConfig::buyPropData(int i, int n, int price) {
    PropData* prop = at(props, i);
    if (!prop) return false;
    // Here n is the new total, not an amount to add. It is clamped before the purchase so that the
    // stored count and the one in memory agree.
    n = n < 0 ? 0 : n;
    if (!Resource::getInstance()->buyWithGold(price, {{key("prop%dNumber", i), n}})) return false;
    prop->count = n;
    return true;
}

void GameConfig::clearPropChoose() {
    for (auto& p : props) p.chosen = 0;
}

int GameConfig::getPropChooseNumber() {
    int n = 0;
    for (const auto& p : props) n += p.chosen ? 1 : 0;
    return n;
}

int GameConfig::getUnlockProp(int level) {
    // The first match in table order wins if several props unlock at the same level.
    for (size_t i = 0; i < props.size(); ++i)
        if (props[i].unlockLevel == level) return static_cast<int>(i);
    return -1;
}

int GameConfig::getUnlockCat(int level) {
    for (size_t i = 0; i < cats.size(); ++i)
        if (cats[i].unlockLevel == level) return static_cast<int>(i);
    return -1;
}

std::string GameConfig::getUnlockIconName(int level) {
    int i = getUnlockProp(level);
    return i < 0 ? std::string() : props[static_cast<size_t>(i)].icon;
}

TutoData* GameConfig::getTutorialTypeByLevel(int level) {
    // Entries with an index below tutorialType are skipped, so raising that value retires them.
    for (auto& t : tutorials)
        if (t.index >= tutorialType && t.level == level) return &t;
    return nullptr;
}

void GameConfig::setTutorialType(int t) {
    // Progress only moves forward here: at 3, a call with 2 or 3 changes and stores nothing.
    if (t <= tutorialType) return;
    tutorialType = t;
    store()->setIntegerForKey("tutorialType", t);
}

void GameConfig::setRateFlag(bool flag) {
    rateFlag = flag;
    store()->setBoolForKey("rateflag", flag);
}

int GameConfig::getChoujianggailv(int i) const {
    return (i >= 0 && static_cast<size_t>(i) < lotteryOdds.size()) ? lotteryOdds[static_cast<size_t>(i)] : 0;
}

std::string GameConfig::getchoujiangItemsIcon(int i) const {
    return (i >= 0 && static_cast<size_t>(i) < lotteryIcons.size()) ? lotteryIcons[static_cast<size_t>(i)]
                                                                    : std::string();
}
