// The game configuration's stored progress: level results, the contest record, the daily
// counters, the garden, stamina and the single stored values. Each setter writes its key at once.
#include "config/game_config.h"

#include "config/config_outside.h"
#include "config/store_key.h"
#include "engine/log.h"

#include <algorithm>

namespace {
using config_store::key;
engine::SettingsStore* store() { return config_store::settings(); }

// The key strings are the names under which players' progress is already saved, odd spellings
// included, so changing one makes the value saved under the old name unreachable.
void storeInt(const char* key, int v) { store()->setIntegerForKey(key, v); }
// Times are seconds since 1970 in 64 bits, so they go on past 2038; older stores hold them as ints,
// which read the same.
void storeTime(const char* key, int64_t v) { store()->setInteger64ForKey(key, v); }
} // namespace

int GameConfig::getFinishDisplayData(int) { return 0; }

int GameConfig::getAllLevelStarsNumber(int flag) {
    if (flag != 0) return 0;
    int sum = 0;
    // Levels count from 0, so a maxLevel of 12 takes in 13 records. With an empty table the last
    // term is -1 and the loop doesn't run.
    const int last = std::min({maxLevel, kLastLevel, static_cast<int>(levels.size()) - 1});
    for (int i = 0; i <= last; ++i) {
        int s = levels[static_cast<size_t>(i)].stars;
        // A stored star count outside 1..3 adds nothing to the sum instead of being clamped into
        // it.
        if (s >= 1 && s <= 3) sum += s;
    }
    return sum;
}

// The story total is summed afresh from the level records, so a caller that has a new best score
// must put it in the record first, as setPassedData does. A score of 100000 or more adds 0, not
// 99999.
int GameConfig::getBestRecordForGoogle(int mode) {
    if (mode == 1) return joyScore;
    if (mode != 0) return 0;
    int sum = 0;
    const int last = std::min({maxLevel, kLastLevel, static_cast<int>(levels.size()) - 1});
    for (int i = 0; i <= last; ++i) {
        int s = levels[static_cast<size_t>(i)].bestScore;
        if (s >= 1 && s <= 99999) sum += s;
    }
    return sum;
}

int GameConfig::getChooseDisplayInfo(int level, int& locked, int& stars, int& number) {
    number = level + 1;
    if (level > maxLevel) {
        locked = 1;
        stars = 0;
    } else {
        locked = 0;
        const LevelData* rec = getLevelData(level, 0);
        // A reached level without a record still shows as open, with 0 stars.
        stars = rec ? rec->stars : 0;
    }
    return 0;
}

// Score, stars and unlocking are judged separately in story mode: a run with a lower score can
// still raise the stars, and one that raises neither can still open the next level.
bool GameConfig::setPassedData(int level, int score, int stars, bool passed) {
    switch (gameMode) {
    case MODE_LEVEL: {
        LevelData* rec = getLevelData(level, 0);
        if (!rec) return false;
        // Only a reached level can be played from the map; the stars of one beyond it would not
        // even be read back at the next launch.
        if (level > maxLevel) {
            engine::log("GameConfig: level %d is beyond the reached level %d; its result is not stored", level + 1,
                        maxLevel + 1);
            return false;
        }
        bool firstStars = false;
        // The record is updated before the total is taken, because the total is read back from the
        // records.
        if (score > 0 && score > rec->bestScore) {
            rec->bestScore = score;
            store()->setIntegerForKey(key("score%d", level), score);
            const int total = getBestRecordForGoogle(0);
            configSubmitLeaderboardScore(0, total);
            configReportCommunityScore("game_scores_all_level", total);
        }
        if (stars > rec->stars) {
            // Must be read before the record is overwritten. Going from 0 to 2 stars makes the
            // result true; a later 2 to 3 is stored but returns false.
            firstStars = rec->stars == 0;
            rec->stars = stars;
            store()->setIntegerForKey(key("star%d", level), stars);
            configReportCommunityScore("game_scores_all_stars", getAllLevelStarsNumber(0));
        }
        // Only passing the furthest reached level moves progress on; replaying an earlier one does
        // not. With maxLevel 41, passing level 41 gives 42. At kLastLevel the value stays put, so
        // task 6 gets no step.
        if (passed && level == maxLevel) {
            const int old = maxLevel;
            maxLevel = level > kLastLevel - 1 ? kLastLevel : level + 1;
            storeInt("_maxLevel", maxLevel);
            if (maxLevel > old) finishRenwu(6);
            // Runs after maxLevel has been raised, so that cats unlocking at the new level are
            // included.
            updateAllCatState();
        }
        return firstStars;
    }
    case MODE_CONTEST:
        // In contest mode the `stars` argument carries the moves of the run, and the contest level
        // goes back to 0.
        setJoyData(0, score, stars);
        configReportCommunityScore("game_scores_zhengba", score);
        return false;
    // The two endless modes only report the score; nothing is stored for them here.
    case MODE_ENDLESS_LIMITED:
        configReportCommunityScore("game_scores_wujin", score);
        return false;
    case MODE_ENDLESS:
        configReportCommunityScore("zhengbasai_20150312", score);
        return false;
    default:
        return false;
    }
}

// The level is replaced on every call, while score and moves change together and only for a higher
// score. If the best is 5000 in 20 moves, a run of 5000 in 15 keeps the 20.
void GameConfig::setJoyData(int level, int score, int moves) {
    joyLevel = level;
    if (score > joyScore) {
        joyScore = score;
        joyMove = moves;
    }
    storeInt("joyLv", joyLevel);
    storeInt("joyScore", joyScore);
    storeInt("joyMove", joyMove);
}

void GameConfig::useChoujiangTime() { storeInt("choujiangTime", ++lotteryCount); }
void GameConfig::resetChoujiang() { storeInt("choujiangTime", lotteryCount = 0); }

void GameConfig::useZhengbasaiTime() { storeInt("zhengbasaiTime", contestTickets = std::max(0, contestTickets - 1)); }
void GameConfig::addZhengbasaiTime(int n) {
    // Added in 64 bits, so a large n cannot overflow before the clamp: 2147483647 plus 1 stays
    // 2147483647, and 2 plus -5 gives 0.
    long long v = static_cast<long long>(contestTickets) + n;
    contestTickets = static_cast<int>(std::clamp<long long>(v, 0, 2147483647));
    storeInt("zhengbasaiTime", contestTickets);
}
void GameConfig::resetZhengbasai() { storeInt("zhengbasaiTime", contestTickets = 3); }

void GameConfig::setWujinCishu(int n) { storeInt("wujincishu", endlessCount = n); }
void GameConfig::setlastWujinRewardTime(int64_t t) { storeTime("lastWujinRewardTime", lastEndlessTime = t); }
void GameConfig::resetWujinCishu() {
    setWujinCishu(0);
    setlastWujinRewardTime(0);
}

bool GameConfig::hasPaidRun(int mode) const {
    if (mode == MODE_ENDLESS) return paidEndlessRun;
    return mode == MODE_CONTEST && paidContestRun;
}

void GameConfig::setPaidRun(int mode, bool paid) {
    if (mode == MODE_ENDLESS) store()->setBoolForKey(kPaidEndlessRunKey, paidEndlessRun = paid);
    else if (mode == MODE_CONTEST) store()->setBoolForKey(kPaidContestRunKey, paidContestRun = paid);
}

void GameConfig::countEndlessRun(int mode, int64_t now) {
    // One transaction: a run is never counted with its paid run still waiting, nor the other way
    // round. Inside a caller's transaction the values simply join it.
    const bool own = store()->beginTransaction();
    // At 2147483647 the count is first cut to 2147483646, then raised by one, so it stays at the
    // top value.
    setWujinCishu(std::min(endlessCount, 2147483646) + 1);  // a damaged count does not overflow
    setlastWujinRewardTime(now);
    if (hasPaidRun(mode)) setPaidRun(mode, false);
    // Only the call that opened the transaction commits it; otherwise the commit is left to the
    // caller.
    if (own) store()->commitTransaction();
}

// Progress also holds the task's state. For a target of 3, 0 to 2 is unfinished, 3 is claimable
// and 4 means the reward was taken, so further steps on a finished or taken task are ignored.
void GameConfig::finishRenwu(int i) {
    RenwuData* t = getRenwuByIndex(i);
    if (!t || t->progress >= t->target) return;
    t->progress += 1;
    store()->setIntegerForKey(key("meirirenwu%d", i), t->progress);
}

void GameConfig::clearRenwu(int i) {
    RenwuData* t = getRenwuByIndex(i);
    // The exact match lets a reward be taken once: afterwards progress is target + 1 and a second
    // call does nothing.
    if (!t || t->progress != t->target) return;
    t->progress = t->target + 1;
    store()->setIntegerForKey(key("meirirenwu%d", i), t->progress);
}

void GameConfig::resetRenwu() {
    for (auto& t : tasks) {
        t.progress = 0;
        // This key is built from the task's own index, while finishRenwu and clearRenwu use the
        // position passed in. They address the same entry only while the two numbers agree.
        store()->setIntegerForKey(key("meirirenwu%d", t.index), 0);
    }
}

// Tasks whose reward was taken stand at target + 1 and fall in neither count.
int GameConfig::getRenwuNumber(int kind) {
    int n = 0;
    for (const auto& t : tasks) {
        if (kind == 0 && t.progress < t.target) ++n;
        if (kind == 1 && t.progress == t.target) ++n;
    }
    return n;
}

void GameConfig::setHuayuanRewardTime(int n) { storeInt("huayuanTime", gardenTime = n); }
void GameConfig::resetHuayuanRewardTime() { setHuayuanRewardTime(3); }

int64_t GameConfig::getHuayuanRewardTimeByIndex(int i) const {
    // The check is against kFlowerCount, not the vector's size, so gardenTimes and gardenStates
    // must keep at least 9 entries.
    return (i >= 0 && i < kFlowerCount) ? gardenTimes[static_cast<size_t>(i)] : 0;
}

void GameConfig::setHuayuanRewardTimeByIndex(int i, int64_t t) {
    if (i < 0 || i >= kFlowerCount) return;
    gardenTimes[static_cast<size_t>(i)] = t;
    store()->setInteger64ForKey(key("huayuanTimeList%d", i), t);
}

int GameConfig::getHuayuanRewardStateByIndex(int i) const {
    return (i >= 0 && i < kFlowerCount) ? gardenStates[static_cast<size_t>(i)] : 0;
}

void GameConfig::setHuayuanRewardStateByIndex(int i, int s) {
    if (i < 0 || i >= kFlowerCount) return;
    gardenStates[static_cast<size_t>(i)] = s;
    store()->setIntegerForKey(key("huayuanStateList%d", i), s);
}

int GameConfig::getHuayuanNumber() const {
    // setUnlockHuayuanNumber accepts any number, so the clamp keeps the loop inside the table: 12
    // counts as 9, -1 as 0.
    const int n = std::clamp(gardenUnlocked, 0, kFlowerCount);
    int ready = 0;
    for (int i = 0; i < n; ++i) ready += gardenStates[static_cast<size_t>(i)] == 100 ? 1 : 0;
    return ready;
}

void GameConfig::setUnlockHuayuanNumber(int n) { storeInt("unlockHuayuanNumber", gardenUnlocked = n); }
void GameConfig::setxingxingjiangliLevel(int n) { storeInt("xingxingjiangliLevel", starRewardLevel = n); }

void GameConfig::setTiliNumber(int n) {
    // A negative count fills stamina up instead of emptying it: with a cap of 500, both -1 and 501
    // store 500. Callers that spend stamina must check the balance first, and maxStamina must be
    // loaded before this is called, since a cap of 0 stores 0.
    stamina = (n < 0 || n > maxStamina) ? maxStamina : n;
    storeInt("currectTiliNum", stamina);
}

void GameConfig::setLastTiliRewardTime(int64_t t) {
    // Unlike the other time setters, this one drops a time earlier than the stored one, such as
    // after the clock was set back.
    if (t <= lastStaminaTime) return;
    storeTime("lastTiliRewardTime", lastStaminaTime = t);
}

// Stored as given, without a check against the number of cats.
void GameConfig::setCurrentCat(int cat) { storeInt("currectCat", currentCat = cat); }
void GameConfig::setLastRewardIndex(int day) { storeInt("lastRewardIndex", lastRewardIndex = day); }
void GameConfig::setLastRewardTime(int64_t t) { storeTime("lastRewardTime", lastRewardTime = t); }
void GameConfig::setLastRenwuTime(int64_t t) { storeTime("LastRenwuTime", lastTaskTime = t); }
void GameConfig::setMapTutorialIndex(int step) { storeInt("mapTutorialIndex", mapTutorialIndex = step); }
void GameConfig::setRewardLevelIndex(int index) { storeInt("jiangliguan", rewardLevelIndex = index); }
void GameConfig::setNewbieGift(bool taken) {
    newbieGift = taken;
    store()->setBoolForKey("hasxinshoulibao", taken);
}
