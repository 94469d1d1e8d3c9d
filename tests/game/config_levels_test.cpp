// The level tables: sizes, stored progress, grids, lookups with wrap-around and failing files.
#include "config_test_env.h"

using config_test::ConfigTest;

namespace {

// Writes level files of different lengths, loads them and checks the story, arcade, reward and
// endless tables. One helper wraps given entries in a main document with three columns, so the
// expected grids can be worked out by hand; the other generates numbered entries for the reward
// and endless files. Story and arcade records share getLevelData, where the second argument 0 or 1
// picks the table, while the other two have lookups that wrap around. Files and stored progress
// have to be written before load().
class LevelTablesTest : public ConfigTest {
protected:
    // A "res/config" with a 3-column grid, arcade grids of 4 rows, and the given level entries.
    void writeConfig(const std::string& levels, const std::string& arcade = "[]") {
        // Both arguments are pasted in as they are, so each has to be a complete JSON array. The
        // default "[]" keeps the document valid for tests that need no arcade entries.
        writeRes("res/config", R"({"row": 4, "col": 3, "level": )" + levels + R"(, "arcadelevel": )" + arcade + "}");
    }
    // Entry i has target score 100 + i, so a record reveals which entry it came from. Its single
    // line has three codes to fill the three columns.
    static std::string levelsFile(int count) {
        std::string s = R"({"level": [)";
        for (int i = 0; i < count; ++i)
            s += (i ? "," : "") + std::string(R"({"targetScore": )") + std::to_string(100 + i) +
                 R"(, "targetScore1": 5, "totalLineNum": 1, "targetbubble": 9, "targetcat": 0, "targetGrids": [1, 2, 3]})";
        return s + "]}";
    }
};

TEST_F(LevelTablesTest, EntriesAreReadAndGridsBuiltRowMajor) {
    // The four entries stand for the different cases: a grid one code short of 3 x 3, an entry
    // with one key, a null entry, and a line count without any codes.
    writeConfig(R"([{"targetScore": 20, "targetScore1": 30, "totalLineNum": 3, "targetbubble": 25,
                     "targetcat": 2, "targetGrids": [1, 2, 3, 4, 5, 6, 7, 8]},
                    {"targetScore": 7},
                    null,
                    {"totalLineNum": 2}])");
    GameConfig& cfg = load();
    const LevelData* a = cfg.getLevelData(0, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(a->targetScore, 20);
    EXPECT_EQ(a->targetScore1, 30);
    EXPECT_EQ(a->targetBubble, 25);
    EXPECT_EQ(a->targetCat, 2);
    EXPECT_EQ(a->totalLineNum, 3);
    EXPECT_EQ(a->targetGrids, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}, {7, 8, 0}}))
        << "row r, column c is element r x cols + c; a short array reads 0";

    const LevelData* b = cfg.getLevelData(1, 0);
    EXPECT_EQ(b->targetScore, 7);
    EXPECT_EQ(b->targetScore1, 0) << "an entry that exists reads an absent key as 0";
    const LevelData* c = cfg.getLevelData(2, 0);
    EXPECT_EQ(c->targetScore, 10) << "a null entry keeps the defaults";
    EXPECT_EQ(c->targetScore1, -1);
    EXPECT_TRUE(cfg.getLevelData(3, 0)->targetGrids.empty()) << "no targetGrids key, no grid";
    EXPECT_EQ(cfg.getLevelData(150, 0)->targetScore1, -1) << "a missing entry keeps the defaults";
    // The index comes from the position in the table, so it is set even where the document has no
    // entry.
    EXPECT_EQ(cfg.getLevelData(150, 0)->index, 150);
}

TEST_F(LevelTablesTest, ArcadeGridsAlwaysHaveTheConfiguredRows) {
    // Arcade grids take their height from "row", which is 4 here. Five codes are padded with zeros
    // to four rows, and of the 18 codes in the second entry only the first 4 x 3 = 12 are used.
    writeConfig("[]", R"([{"targetKind": 2, "targetGrids": [1, 2, 3, 4, 5]},
                         {"targetKind": 4, "targetGrids": [1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6]},
                         {"targetKind": 6}])");
    GameConfig& cfg = load();
    EXPECT_EQ(cfg.getLevelData(0, 1)->targetKind, 2);
    EXPECT_EQ(cfg.getLevelData(0, 1)->targetGrids,
              (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 0}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(cfg.getLevelData(1, 1)->targetGrids.size(), 4u) << "extra values past the configured rows are unused";
    EXPECT_EQ(cfg.getLevelData(1, 1)->targetGrids[3], (std::vector<int>{4, 4, 4}));
    EXPECT_TRUE(cfg.getLevelData(2, 1)->targetGrids.empty());
    // The document lists three arcade entries but the table has five records, so the last one has
    // the default kind 0.
    EXPECT_EQ(cfg.getLevelData(4, 1)->targetKind, 0);
}

TEST_F(LevelTablesTest, LookupsOutsideTheTablesGiveNull) {
    writeConfig("[]");
    GameConfig& cfg = load();
    EXPECT_EQ(cfg.levels.size(), 210u);
    EXPECT_EQ(cfg.arcadeLevels.size(), 5u);
    EXPECT_NE(cfg.getLevelData(209, 0), nullptr);
    EXPECT_EQ(cfg.getLevelData(210, 0), nullptr);
    EXPECT_EQ(cfg.getLevelData(-1, 0), nullptr);
    EXPECT_NE(cfg.getLevelData(4, 1), nullptr);
    EXPECT_EQ(cfg.getLevelData(5, 1), nullptr);
    EXPECT_EQ(cfg.getLevelData(-1, 7), nullptr);
    EXPECT_EQ(cfg.getNewLevelData(0), nullptr) << "no reward file, no reward levels";
    // Neither extra file is written in this test, so both tables are empty. A lookup that wraps
    // around must notice this before taking the remainder, as dividing by a size of 0 is
    // undefined.
    EXPECT_EQ(cfg.getWujinLevelData(3), nullptr);
    EXPECT_TRUE(engine::logContains("config file read error: 0,[res/jiangliconfig]"));
    EXPECT_TRUE(engine::logContains("config file read error: 0,[res/wujinconfig]"));
}

TEST_F(LevelTablesTest, RewardAndEndlessTablesHoldFiveAndWrapAround) {
    writeConfig("[]");
    writeRes("res/jiangliconfig", levelsFile(7));
    writeRes("res/wujinconfig", levelsFile(3));
    GameConfig& cfg = load();
    ASSERT_EQ(cfg.rewardLevels.size(), 5u) << "a longer file still gives five";
    ASSERT_EQ(cfg.endlessLevels.size(), 5u) << "a shorter file is filled with default records";
    // 7 mod 5 is 2, so the record is the one from entry 2, with target score 102. The file's own
    // entries 5 and 6 can't be reached.
    EXPECT_EQ(cfg.getNewLevelData(7)->index, 2);
    EXPECT_EQ(cfg.getNewLevelData(7)->targetScore, 102);
    EXPECT_EQ(cfg.getNewLevelData(4)->index, 4);
    // With a signed remainder -1 would stay -1 and point before the table.
    EXPECT_EQ(cfg.getNewLevelData(-1)->index, 0) << "the index is taken as unsigned: 4294967295 mod 5";
    EXPECT_EQ(cfg.getWujinLevelData(6)->targetScore, 101);
    // The file has entries 0 to 2, so index 4 is one of the default records, with the default
    // target of 10.
    EXPECT_EQ(cfg.getWujinLevelData(4)->targetScore, 10);
    EXPECT_EQ(cfg.getNewLevelData(1)->targetGrids, (std::vector<std::vector<int>>{{1, 2, 3}}));
}

TEST_F(LevelTablesTest, OneBrokenLevelFileLeavesTheOthers) {
    writeConfig("[]");
    // Only this file is malformed. The valid endless file beside it shows that a parse error in
    // one document doesn't end the loading of the other.
    writeRes("res/jiangliconfig", "{ \"level\": [ }");
    writeRes("res/wujinconfig", levelsFile(5));
    store()->setIntegerForKey("jiangliguan", 3);
    GameConfig& cfg = load();
    EXPECT_TRUE(engine::logContains("config file analyse error:"));
    EXPECT_TRUE(cfg.rewardLevels.empty());
    EXPECT_TRUE(cfg.rewardDocument.isNull());
    EXPECT_EQ(cfg.rewardLevelIndex, 3) << "the stored reward entry is read before the file";
    EXPECT_EQ(cfg.endlessLevels.size(), 5u);
}

TEST_F(LevelTablesTest, StoredStarsAndScoresJoinOnlyTheReachedLevels) {
    writeConfig("[]");
    writeRes("res/jiangliconfig", levelsFile(5));
    store()->setIntegerForKey("_maxLevel", 4);
    // Six levels get stored values although only 0 to 4 are reached, so level 5 has something to
    // hide. The stars run 1, 2, 3, 1, 2, 3 and are never 0, which keeps them distinct from a
    // record without progress.
    for (int i = 0; i <= 5; ++i) {
        store()->setIntegerForKey("star" + std::to_string(i), 1 + i % 3);
        store()->setIntegerForKey("score" + std::to_string(i), 1000 + i);
    }
    GameConfig& cfg = load();
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(cfg.getLevelData(i, 0)->stars, 1 + i % 3) << i;
        EXPECT_EQ(cfg.getLevelData(i, 0)->bestScore, 1000 + i) << i;
    }
    EXPECT_EQ(cfg.getLevelData(5, 0)->stars, 0) << "beyond maxLevel the stored value is not shown";
    EXPECT_EQ(cfg.getLevelData(5, 0)->bestScore, 0);
    EXPECT_EQ(cfg.getNewLevelData(0)->stars, 0) << "reward levels carry no stored stars";
}

TEST_F(LevelTablesTest, OversizedGridIsRefusedWithoutExhaustingMemory) {
    // Two billion lines of three columns would be six billion cells, so the line count has to be
    // checked before rows are allocated. A count above 400 leaves the grid empty even though codes
    // are present.
    writeConfig(R"([{"totalLineNum": 2000000000, "targetGrids": [1, 2, 3]}])");
    GameConfig& cfg = load();
    EXPECT_TRUE(cfg.getLevelData(0, 0)->targetGrids.empty());
    EXPECT_TRUE(engine::logContains("config value totalLineNum = 2000000000 is outside 0..400"));
}

} // namespace
