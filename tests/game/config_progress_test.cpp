// The progress store: level results in every mode, the contest record, the daily counters and
// their clamps, the garden, stamina; every setter's value must survive a restart.
#include "config_test_env.h"

using config_test::ConfigTest;

namespace {

// Each test seeds the store, builds a GameConfig from it, calls setters and then checks up to
// three places: the object, the stored keys, and the submitted and reported lists filled by the
// base class's handlers. Restart checks go through load(), which destroys the old object, so a
// GameConfig reference taken earlier must not be used afterwards.
class ProgressTest : public ConfigTest {
protected:
    void SetUp() override {
        // The base set-up must run first: it creates the temporary root that writeRes writes into
        // and opens the store.
        ConfigTest::SetUp();
        writeRes("res/config", R"({"col": 9})");
        // Tests below depend on these numbers: cats 1 and 2 unlock at levels 6 and 9, task 2 has
        // target 1 and stamina stops at 500. Task 6 has target 2, so a second, unwanted count
        // would show as 2 instead of being hidden by the cap.
        writeRes("res/gameconfig", R"({
            "catCount": 3, "catAbility": [101, 201, 301], "catUnlockLevel": [0, 6, 9],
            "renWuText": ["a", "b", "c", "d", "e", "f", "g"], "renwuMaxPros": [3, 2, 1, 1, 3, 5, 2],
            "maxTiliNum": 500, "tiliRewardTime": 18
        })");
    }
    // Stores the reached level before load(), because init takes it from the store, and sets the
    // mode afterwards on the new object. Levels count from 0, and maxLevel is the highest index
    // that may be played. Calling it twice in a test invalidates the first reference but keeps the
    // stored keys and the recorded calls.
    GameConfig& atLevel(int maxLevel, int mode = MODE_LEVEL) {
        store()->setIntegerForKey("_maxLevel", maxLevel);
        GameConfig& cfg = load();
        cfg.gameMode = mode;
        return cfg;
    }
};

TEST_F(ProgressTest, FirstStarsOfAStoryLevelAreReported) {
    GameConfig& cfg = atLevel(3);
    EXPECT_TRUE(cfg.setPassedData(2, 1500, 2, true)) << "first stars";
    EXPECT_EQ(store()->getIntegerForKey("star2", 0), 2);
    EXPECT_EQ(store()->getIntegerForKey("score2", 0), 1500);
    EXPECT_FALSE(cfg.setPassedData(2, 1400, 3, true)) << "more stars, but not the first";
    EXPECT_EQ(store()->getIntegerForKey("star2", 0), 3);
    EXPECT_EQ(store()->getIntegerForKey("score2", 0), 1500) << "a lower score is not stored";
    EXPECT_FALSE(cfg.setPassedData(2, 2000, 1, true));
    EXPECT_EQ(store()->getIntegerForKey("star2", 0), 3) << "fewer stars are not stored";
    EXPECT_EQ(cfg.maxLevel, 3) << "a level below the frontier does not advance it";

    // Three calls give two submissions, because the 1400 did not beat 1500. In the community list
    // a call's score comes before its stars: 1500 and 2 from the first call, 3 from the second,
    // 2000 from the third, whose single star was no improvement.
    EXPECT_EQ(submitted, (std::vector<std::pair<int, int>>{{0, 1500}, {0, 2000}}));
    std::vector<std::pair<std::string, int>> expected = {
        {"game_scores_all_level", 1500}, {"game_scores_all_stars", 2}, {"game_scores_all_stars", 3},
        {"game_scores_all_level", 2000}};
    EXPECT_EQ(reported, expected);
}

TEST_F(ProgressTest, NonPositiveScoresAreNotStored) {
    GameConfig& cfg = atLevel(3);
    for (int score : {0, -50}) {
        cfg.setPassedData(1, score, 0, false);
        // Checking for the key, rather than reading it with a default of 0, tells "never written"
        // apart from a stored 0.
        EXPECT_FALSE(store()->hasKey("score1")) << score;
    }
    EXPECT_TRUE(submitted.empty());
}

TEST_F(ProgressTest, PassingTheFrontierUnlocksTheNextLevelTaskAndCats) {
    GameConfig& cfg = atLevel(5);
    ASSERT_EQ(cfg.getCatData(1)->state, -1);
    // Level 5 equals maxLevel, so passing it moves the frontier to 6. That new value reaches cat
    // 1's unlock level, while cat 2 still waits for 9.
    cfg.setPassedData(5, 900, 1, true);
    EXPECT_EQ(cfg.maxLevel, 6);
    EXPECT_EQ(store()->getIntegerForKey("_maxLevel", 0), 6);
    EXPECT_EQ(cfg.getRenwuByIndex(6)->progress, 1) << "daily task 6: a new level opened";
    EXPECT_EQ(cfg.getCatData(1)->state, 0) << "cat 1 unlocks at level 6";
    EXPECT_EQ(store()->getIntegerForKey("cat1State", -1), 0);
    EXPECT_EQ(cfg.getCatData(2)->state, -1);

    // Level 5 now lies below the frontier of 6, so neither maxLevel nor the task may move again.
    cfg.setPassedData(5, 900, 1, true);  // replaying the same level
    EXPECT_EQ(cfg.maxLevel, 6);
    EXPECT_EQ(cfg.getRenwuByIndex(6)->progress, 1);
    cfg.setPassedData(6, 900, 0, false);  // lost at the frontier
    EXPECT_EQ(cfg.maxLevel, 6);
}

TEST_F(ProgressTest, TheLastLevelKeepsMaxLevelAndTheTask) {
    // 209 is the index of the last of 210 levels. Passing it opens nothing new, so the task must
    // not count it either.
    GameConfig& cfg = atLevel(209);
    cfg.setPassedData(209, 100, 1, true);
    EXPECT_EQ(cfg.maxLevel, 209);
    EXPECT_EQ(store()->getIntegerForKey("_maxLevel", 0), 209);
    EXPECT_EQ(cfg.getRenwuByIndex(6)->progress, 0);

    // This reload reads task 6 back as 0, so the 1 expected below comes from passing level 208
    // alone. The earlier cfg is gone from here on.
    GameConfig& before = atLevel(208);
    before.setPassedData(208, 100, 1, true);
    EXPECT_EQ(before.maxLevel, 209);
    EXPECT_EQ(before.getRenwuByIndex(6)->progress, 1);
}

TEST_F(ProgressTest, OutOfRangeLevelsAreIgnored) {
    // With the last level already reached, 210 is refused for being past the end and not merely
    // for being locked.
    GameConfig& cfg = atLevel(209);
    EXPECT_FALSE(cfg.setPassedData(210, 100, 3, true));
    EXPECT_FALSE(cfg.setPassedData(-1, 100, 3, true));
    EXPECT_FALSE(store()->hasKey("star210"));
    EXPECT_FALSE(store()->hasKey("star-1"));
}

// A result for a level beyond the reached one (not on the map yet) is refused with a log line:
// its stars would not be read back, and a later real result would overwrite them.
TEST_F(ProgressTest, ALevelNotReachedYetStoresNothing) {
    GameConfig& cfg = atLevel(3);
    // Loading may have logged lines of its own; clearing them leaves what setPassedData writes.
    engine::clearLog();
    EXPECT_FALSE(cfg.setPassedData(4, 1500, 3, true));
    EXPECT_FALSE(store()->hasKey("star4"));
    EXPECT_FALSE(store()->hasKey("score4"));
    EXPECT_EQ(cfg.maxLevel, 3);
    // The log counts levels from 1: index 4 appears as level 5 and the reached index 3 as level 4.
    EXPECT_TRUE(engine::logContains("level 5 is beyond the reached level 4"));
    EXPECT_TRUE(submitted.empty());
    EXPECT_TRUE(cfg.setPassedData(3, 1500, 2, true)) << "the reached level itself is stored";
    EXPECT_EQ(store()->getIntegerForKey("star3", 0), 2);
}

TEST_F(ProgressTest, OtherModesRecordOrReportOnly) {
    GameConfig& cfg = atLevel(3, MODE_CONTEST);
    // In contest mode the third argument is the number of moves, not stars: the 17 comes back from
    // getJoyMove. The return value stays false because no story level got its first stars.
    EXPECT_FALSE(cfg.setPassedData(2, 5000, 17, true));
    EXPECT_EQ(cfg.getJoyScore(), 5000);
    EXPECT_EQ(cfg.getJoyMove(), 17);
    EXPECT_EQ(cfg.getJoyLevel(), 0);
    EXPECT_EQ(store()->getIntegerForKey("joyScore", 0), 5000);
    // Score and moves form one record, so the lower 4000 replaces neither, not even with fewer
    // moves. It is still reported to the community board, as the expected list shows.
    EXPECT_FALSE(cfg.setPassedData(2, 4000, 9, true));
    EXPECT_EQ(cfg.getJoyScore(), 5000) << "a lower contest score keeps the record";
    EXPECT_EQ(cfg.getJoyMove(), 17);
    EXPECT_EQ(cfg.getBestRecordForGoogle(1), 5000);

    cfg.gameMode = MODE_ENDLESS_LIMITED;
    cfg.setPassedData(2, 300, 0, true);
    cfg.gameMode = MODE_ENDLESS;
    cfg.setPassedData(2, 400, 0, true);
    // A reward level stores no stars and adds no report, which is why the list below ends with the
    // endless result.
    cfg.gameMode = MODE_REWARD_LEVEL;
    EXPECT_FALSE(cfg.setPassedData(2, 500, 3, true));
    std::vector<std::pair<std::string, int>> expected = {
        {"game_scores_zhengba", 5000}, {"game_scores_zhengba", 4000}, {"game_scores_wujin", 300},
        {"zhengbasai_20150312", 400}};
    EXPECT_EQ(reported, expected);
    EXPECT_FALSE(store()->hasKey("star2")) << "only story levels keep stars";
    EXPECT_EQ(cfg.maxLevel, 3);

    GameConfig& reloaded = load();
    EXPECT_EQ(reloaded.getJoyScore(), 5000);
    EXPECT_EQ(reloaded.getJoyMove(), 17);
}

TEST_F(ProgressTest, TotalsCountOnlyReachedLevelsAndSaneValues) {
    // With maxLevel 2, the stars add up to 3 + 2 = 5: the 7 is dropped and level 3 is not counted.
    // The scores add up to 99999 + 1 = 100000, so the limit that rejects score1 applies to single
    // levels and not to the total.
    store()->setIntegerForKey("star0", 3);
    store()->setIntegerForKey("star1", 7);  // not a star count
    store()->setIntegerForKey("star2", 2);
    store()->setIntegerForKey("star3", 3);  // beyond maxLevel
    store()->setIntegerForKey("score0", 99999);
    store()->setIntegerForKey("score1", 100000);  // too large to be a score
    store()->setIntegerForKey("score2", 1);
    GameConfig& cfg = atLevel(2);
    EXPECT_EQ(cfg.getAllLevelStarsNumber(0), 5);
    EXPECT_EQ(cfg.getAllLevelStarsNumber(1), 0);
    EXPECT_EQ(cfg.getBestRecordForGoogle(0), 100000);
    EXPECT_EQ(cfg.getBestRecordForGoogle(2), 0);

    // Starting at -1, which is no expected result, reveals an output that the call leaves
    // unwritten.
    int locked = -1, stars = -1, number = -1;
    EXPECT_EQ(cfg.getChooseDisplayInfo(2, locked, stars, number), 0);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(stars, 2);
    EXPECT_EQ(number, 3);
    // Level 3 has 3 stars in the store but lies beyond maxLevel, so it must show as locked with 0
    // stars. The displayed number is the index plus 1.
    cfg.getChooseDisplayInfo(3, locked, stars, number);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(stars, 0);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(cfg.getFinishDisplayData(5), 0);
}

TEST_F(ProgressTest, DailyCountersAreClampedAndStored) {
    GameConfig& cfg = atLevel(0);
    EXPECT_EQ(cfg.getZhengbasaiTime(), 3);
    cfg.useZhengbasaiTime();
    EXPECT_EQ(cfg.getZhengbasaiTime(), 2);
    // 2 - 5 would give -3; the counter stops at 0, and the clamped value is also what gets stored.
    cfg.addZhengbasaiTime(-5);
    EXPECT_EQ(cfg.getZhengbasaiTime(), 0);
    EXPECT_EQ(store()->getIntegerForKey("zhengbasaiTime", -1), 0);
    cfg.useZhengbasaiTime();
    EXPECT_EQ(cfg.getZhengbasaiTime(), 0);
    // The counter is at 0, so this fills it to the largest int. Adding 10 more must saturate,
    // since signed overflow is undefined in C++.
    cfg.addZhengbasaiTime(2147483647);
    cfg.addZhengbasaiTime(10);
    EXPECT_EQ(cfg.getZhengbasaiTime(), 2147483647) << "no overflow";
    cfg.resetZhengbasai();
    EXPECT_EQ(store()->getIntegerForKey("zhengbasaiTime", -1), 3);

    // This counter runs upwards from 0, unlike the contest attempts, which run down from 3.
    cfg.useChoujiangTime();
    cfg.useChoujiangTime();
    EXPECT_EQ(store()->getIntegerForKey("choujiangTime", 0), 2);
    cfg.resetChoujiang();
    EXPECT_EQ(cfg.getChoujiangTime(), 0);

    cfg.setWujinCishu(4);
    cfg.setlastWujinRewardTime(1700000000);
    // load() destroys cfg and registers the new object, so getInst() below returns the restarted
    // configuration. Resetting the count also clears the stored reward time.
    EXPECT_EQ(load().getWujinCishu(), 4);
    GameConfig& c2 = *GameConfig::getInst();
    EXPECT_EQ(c2.getlastWujinRewardTime(), 1700000000);
    c2.resetWujinCishu();
    EXPECT_EQ(store()->getIntegerForKey("wujincishu", -1), 0);
    EXPECT_EQ(store()->getIntegerForKey("lastWujinRewardTime", -1), 0);
}

TEST_F(ProgressTest, TasksMoveFromUnfinishedToClaimableToTaken) {
    // One number holds a task's whole state: below the target it is unfinished, at the target
    // claimable, at target + 1 taken. Task 2 has target 1, so it goes 0, 1, 2. getRenwuNumber(0)
    // counts the unfinished tasks and getRenwuNumber(1) the claimable ones; a taken task is in
    // neither.
    GameConfig& cfg = atLevel(0);
    EXPECT_EQ(cfg.getRenwuNumber(0), 7);
    cfg.clearRenwu(2);
    EXPECT_EQ(cfg.getRenwuByIndex(2)->progress, 0) << "below its target nothing is taken";
    cfg.finishRenwu(2);
    cfg.finishRenwu(2);
    EXPECT_EQ(cfg.getRenwuByIndex(2)->progress, 1) << "counts stop at the target";
    EXPECT_EQ(cfg.getRenwuNumber(1), 1);
    EXPECT_EQ(cfg.getRenwuNumber(0), 6);
    cfg.clearRenwu(2);
    EXPECT_EQ(cfg.getRenwuByIndex(2)->progress, 2) << "taken: target + 1";
    cfg.finishRenwu(2);
    cfg.clearRenwu(2);
    EXPECT_EQ(cfg.getRenwuByIndex(2)->progress, 2) << "a taken reward changes nothing";
    EXPECT_EQ(cfg.getRenwuNumber(1), 0);
    EXPECT_EQ(cfg.getRenwuNumber(0), 6);
    EXPECT_EQ(cfg.getRenwuNumber(2), 0);
    // The valid indices are 0 to 6. These calls have no expectation of their own: they must simply
    // return without touching memory outside the list.
    cfg.finishRenwu(7);
    cfg.finishRenwu(-1);
    cfg.clearRenwu(99);

    EXPECT_EQ(load().getRenwuByIndex(2)->progress, 2) << "stored";
    GameConfig& again = *GameConfig::getInst();
    again.resetRenwu();
    EXPECT_EQ(again.getRenwuNumber(0), 7);
    EXPECT_EQ(store()->getIntegerForKey("meirirenwu2", -1), 0);
}

TEST_F(ProgressTest, GardenIndicesOutsideTheNineFlowersAreIgnored) {
    GameConfig& cfg = atLevel(0);
    EXPECT_EQ(cfg.getHuayuanRewardTime(), 3);
    EXPECT_EQ(cfg.getUnlockHuayuanNumber(), 3);
    EXPECT_EQ(cfg.getHuayuanNumber(), 3) << "three unlocked flowers, all ready";
    // State 40 takes flower 1 out of the ready count, which drops from 3 to 2 below.
    cfg.setHuayuanRewardStateByIndex(1, 40);
    cfg.setHuayuanRewardTimeByIndex(1, 1700000123);
    cfg.setHuayuanRewardStateByIndex(9, 40);
    cfg.setHuayuanRewardStateByIndex(-1, 40);
    cfg.setHuayuanRewardTimeByIndex(9, 5);
    EXPECT_EQ(cfg.getHuayuanRewardStateByIndex(9), 0);
    EXPECT_EQ(cfg.getHuayuanRewardTimeByIndex(-1), 0);
    EXPECT_FALSE(store()->hasKey("huayuanStateList9"));
    EXPECT_EQ(cfg.getHuayuanNumber(), 2);
    // 40 is cut to nine flowers when counting; flower 1 is still not ready, so 8 remain. A
    // negative number counts as none.
    cfg.setUnlockHuayuanNumber(40);
    EXPECT_EQ(cfg.getHuayuanNumber(), 8) << "at most nine flowers count";
    cfg.setUnlockHuayuanNumber(-2);
    EXPECT_EQ(cfg.getHuayuanNumber(), 0);
    cfg.setHuayuanRewardTime(1);
    cfg.setxingxingjiangliLevel(4);

    GameConfig& again = load();
    EXPECT_EQ(again.getHuayuanRewardStateByIndex(1), 40);
    EXPECT_EQ(again.getHuayuanRewardTimeByIndex(1), 1700000123);
    EXPECT_EQ(again.getHuayuanRewardTime(), 1);
    EXPECT_EQ(again.getxingxingjiangliLevel(), 4);
    again.resetHuayuanRewardTime();
    EXPECT_EQ(store()->getIntegerForKey("huayuanTime", 0), 3);
}

TEST_F(ProgressTest, StaminaIsCappedAndItsClockOnlyMovesForward) {
    GameConfig& cfg = atLevel(0);
    // The order matters: -1 follows a stored 500 and must leave it there, which shows that
    // negative input is ignored and not clamped to 0. A real 0 is accepted.
    struct Case { int in, stored; } cases[] = {{120, 120}, {500, 500}, {501, 500}, {-1, 500}, {0, 0}};
    for (const auto& c : cases) {
        cfg.setTiliNumber(c.in);
        EXPECT_EQ(store()->getIntegerForKey("currectTiliNum", -7), c.stored) << c.in;
    }
    // An earlier or equal time leaves 1000 in place; the first later one, 1001, is taken.
    cfg.setLastTiliRewardTime(1000);
    cfg.setLastTiliRewardTime(999);
    cfg.setLastTiliRewardTime(1000);
    EXPECT_EQ(store()->getIntegerForKey("lastTiliRewardTime", 0), 1000);
    cfg.setLastTiliRewardTime(1001);
    EXPECT_EQ(cfg.lastStaminaTime, 1001);
}

TEST_F(ProgressTest, SingleValueSettersSurviveARestart) {
    // The numbers differ from one another, so two setters sharing a key or two fields swapped on
    // loading would show up after the restart.
    GameConfig& cfg = atLevel(0);
    cfg.setCurrentCat(0);
    cfg.setLastRewardIndex(4);
    cfg.setLastRewardTime(1700000000);
    cfg.setLastRenwuTime(1700000500);
    cfg.setMapTutorialIndex(2);
    cfg.setRewardLevelIndex(3);
    cfg.setNewbieGift(true);
    cfg.setRateFlag(true);
    GameConfig& again = load();
    EXPECT_EQ(again.lastRewardIndex, 4);
    EXPECT_EQ(again.lastRewardTime, 1700000000);
    EXPECT_EQ(again.lastTaskTime, 1700000500);
    EXPECT_EQ(again.mapTutorialIndex, 2);
    EXPECT_EQ(again.rewardLevelIndex, 3);
    EXPECT_TRUE(again.newbieGift);
    EXPECT_TRUE(again.rateFlag);
    EXPECT_TRUE(store()->getBoolForKey("rateflag", false));
}

} // namespace
