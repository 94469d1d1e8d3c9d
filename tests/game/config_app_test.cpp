// The application configuration file: stored progress clamps, menu values, ad spans,
// play-service ids, the grid, sprite sheets, star table and bad documents.
#include "config_test_env.h"

#include <functional>

using config_test::ConfigTest;

namespace {

class AppConfigTest : public ConfigTest {};

TEST_F(AppConfigTest, StoredMaxLevelIsClampedToTheStoryLevels) {
    // The 210 story levels have indexes 0 to 209, so 250 and 210 both come down to 209 and -3
    // comes up to 0, while 209, 4 and 0 pass unchanged.
    struct Case { int stored, maxLevel; } cases[] = {{250, 209}, {210, 209}, {209, 209}, {4, 4}, {0, 0}, {-3, 0}};
    for (const auto& c : cases) {
        store()->setIntegerForKey("_maxLevel", c.stored);
        // A score is stored beside every level to show that clamping the level leaves the score as
        // it was.
        store()->setIntegerForKey("_scoreAmount", 77);
        GameConfig& cfg = load();
        EXPECT_EQ(cfg.maxLevel, c.maxLevel) << "stored " << c.stored;
        // The current level starts from the clamped maximum and not from the raw stored number: a
        // stored 250 gives 209 in both fields.
        EXPECT_EQ(cfg.currentLevel, c.maxLevel) << "stored " << c.stored;
        EXPECT_EQ(cfg.scoreAmount, 77);
    }
}

TEST_F(AppConfigTest, ReadsTheMenuValuesAdSpansIdsAndGrid) {
    // The text holds a comment line as well as values, so the parser must accept comments or none
    // of the fields below would be filled.
    writeRes("res/config", R"({
        // comments are allowed
        "umeng": 1, "umengId": "abc", "umengChanel": "store", "debug": 2, "gameType": 3,
        "defaultWidth": 540.5, "defaultHeight": 960, "choosePages": 14, "pageItems": 15,
        "adspans": [4, 5, 6],
        "leaderboards": ["lb0", "lb1"], "achievements": ["a0"],
        "row": 12, "col": 9, "OffsetX": 1.5, "OffsetY": 200, "elementWidth": 48, "elementHeight": 41.5,
        "bubbleRadius": 24
    })");
    GameConfig& cfg = load();
    EXPECT_EQ(cfg.umeng, 1);
    EXPECT_EQ(cfg.umengId, "abc");
    EXPECT_EQ(cfg.umengChanel, "store");
    EXPECT_EQ(cfg.debug, 2);
    EXPECT_EQ(cfg.gameType, 3);
    EXPECT_FLOAT_EQ(cfg.defaultWidth, 540.5f);
    EXPECT_FLOAT_EQ(cfg.defaultHeight, 960.0f);
    EXPECT_EQ(cfg.choosePages, 14);
    EXPECT_EQ(cfg.pageItems, 15);
    EXPECT_FLOAT_EQ(cfg.elementScale, 1.0f) << "absent elementScale keeps 1.0";
    EXPECT_EQ(cfg.getAdSpan(0), 4);
    EXPECT_EQ(cfg.getAdSpan(2), 6);
    // The list has three spans, so indexes 0 to 2 are valid; 5 and -1 both get a span of 1 instead
    // of reading outside the list.
    EXPECT_EQ(cfg.getAdSpan(5), 1) << "beyond the list";
    EXPECT_EQ(cfg.getAdSpan(-1), 1);
    EXPECT_EQ(cfg.leaderboards, (std::vector<std::string>{"lb0", "lb1"}));
    EXPECT_EQ(cfg.achievements, (std::vector<std::string>{"a0"}));
    // The document says "row" and "col" where the class says rows and cols, so a change to either
    // name has to be made with the other in mind.
    EXPECT_EQ(cfg.rows, 12);
    EXPECT_EQ(cfg.cols, 9);
    EXPECT_FLOAT_EQ(cfg.offsetX, 1.5f);
    EXPECT_FLOAT_EQ(cfg.offsetY, 200.0f);
    EXPECT_FLOAT_EQ(cfg.elementWidth, 48.0f);
    EXPECT_FLOAT_EQ(cfg.elementHeight, 41.5f);
    // These three patterns cover a failed file, a parser message and a replaced number. A range
    // check that became too tight would show here, even for bubbleRadius, whose value is not
    // compared in this test.
    EXPECT_FALSE(engine::logContains("[res/config]")) << "a good document logs no error";
    EXPECT_FALSE(engine::logContains("analyse error"));
    EXPECT_FALSE(engine::logContains("config value"));
}

TEST_F(AppConfigTest, ElementScaleIsTakenOnlyWhenPresent) {
    writeRes("res/config", R"({"elementScale": 2.5})");
    EXPECT_FLOAT_EQ(load().elementScale, 2.5f);
    // The file is rewritten between the loads, so the 2.5 read a moment ago must not linger when
    // the key is gone.
    writeRes("res/config", R"({})");
    EXPECT_FLOAT_EQ(load().elementScale, 1.0f);
}

TEST_F(AppConfigTest, LoadedDocumentReadsAbsentKeysAsZero) {
    writeRes("res/config", "{}");
    GameConfig& cfg = load();
    EXPECT_FLOAT_EQ(cfg.defaultWidth, 480.0f) << "a design width of 0 would fit no screen: the default stands in";
    EXPECT_TRUE(engine::logContains("config value defaultWidth = missing is outside 16..10000; using 480"));
    EXPECT_EQ(cfg.rows, 0);
    EXPECT_EQ(cfg.cols, 7) << "a board without columns would never start: the default 7 stands in";
    EXPECT_TRUE(engine::logContains("config value col = missing is outside 1..40; using 7"));
    EXPECT_FLOAT_EQ(cfg.offsetY, 0.0f);
    EXPECT_TRUE(cfg.adSpans.empty()) << "a loaded document without adspans has no spans";
    // With an empty list any index is beyond the end, so the answer is 1; the default list used
    // without a document would give 3 at this index.
    EXPECT_EQ(cfg.getAdSpan(2), 1);
}

TEST_F(AppConfigTest, MissingFileLogsAndKeepsTheDefaults) {
    // Level 0 counts as reached even when the highest level is 0, so its stars can appear without
    // any stored level progress.
    store()->setIntegerForKey("star0", 3);
    GameConfig& cfg = load();
    // The message carries the resource name in brackets, which is how a reader of the log tells
    // the failing documents apart.
    EXPECT_TRUE(engine::logContains("config file read error: 0,[res/config]"));
    EXPECT_TRUE(cfg.document.isNull());
    EXPECT_FLOAT_EQ(cfg.defaultWidth, 480.0f);
    EXPECT_FLOAT_EQ(cfg.defaultHeight, 800.0f);
    EXPECT_EQ(cfg.adSpans, (std::vector<int>{1, 1, 3, 3, 3, 1, 1}));
    // The default list has seven entries, so 7 is the first index past its end.
    EXPECT_EQ(cfg.getAdSpan(7), 1);
    EXPECT_TRUE(cfg.leaderboards.empty());
    // Compare the test for an empty object, where rows and offsetY read 0 and the span list is
    // empty: the full set of defaults applies only when no document was loaded.
    EXPECT_EQ(cfg.rows, 7);
    EXPECT_EQ(cfg.cols, 7);
    EXPECT_FLOAT_EQ(cfg.offsetX, 25.0f);
    EXPECT_FLOAT_EQ(cfg.offsetY, 150.0f);
    EXPECT_FLOAT_EQ(cfg.elementWidth, 0.0f);
    ASSERT_EQ(cfg.levels.size(), 210u);
    // The table is filled with default records even without a document. Their second target is -1,
    // which differs from the 0 that an existing entry gives for an absent key.
    EXPECT_EQ(cfg.levels[209].targetScore, 10);
    EXPECT_EQ(cfg.levels[209].targetScore1, -1);
    EXPECT_TRUE(cfg.levels[0].targetGrids.empty());
    EXPECT_EQ(cfg.levels[0].stars, 3) << "stored progress still joins the default records";
    EXPECT_EQ(cfg.arcadeLevels.size(), 5u);
}

TEST_F(AppConfigTest, InvalidJsonLogsTheParserMessageAndKeepsTheDefaults) {
    writeRes("res/config", "{\n  \"col\": 9,\n  \"row\": ,\n}");
    GameConfig& cfg = load();
    EXPECT_TRUE(engine::logContains("config file analyse error:"));
    EXPECT_TRUE(engine::logContains("Line 3")) << "the parser's position is part of the line";
    EXPECT_TRUE(cfg.document.isNull());
    EXPECT_EQ(cfg.cols, 7);
    EXPECT_EQ(cfg.adSpans.size(), 7u);
}

TEST_F(AppConfigTest, WrongValueTypesAreLoggedAndReadAsAbsent) {
    // Each key gets a value its reader can't use: a string or an array for a number, an object for
    // a list, a number for a list of levels. The 1e12 for "row" is a number, but too large for a
    // 32-bit int, and so it also reads as absent.
    writeRes("res/config", R"({
        "defaultWidth": "wide", "col": [9], "row": 1e12, "adspans": {"a": 1},
        "leaderboards": [3, "ok"], "umengId": 5, "shooters": "two", "level": 7, "arcadelevel": [5, null]
    })");
    GameConfig& cfg = load();
    EXPECT_FLOAT_EQ(cfg.defaultWidth, 480.0f);
    EXPECT_EQ(cfg.cols, 7);
    EXPECT_EQ(cfg.rows, 0);
    EXPECT_TRUE(cfg.adSpans.empty());
    // A wrong entry becomes an empty string and keeps its place, so "ok" stays at index 1.
    // Dropping it instead would shift the ids that follow.
    EXPECT_EQ(cfg.leaderboards, (std::vector<std::string>{"", "ok"}));
    EXPECT_EQ(cfg.umengId, "");
    EXPECT_EQ(cfg.getShooters(), 1) << "the shipped single launcher stands in";
    // Neither the number given as "level" nor the unusable arcade entries change the table sizes,
    // so lookups by index still find records.
    EXPECT_EQ(cfg.levels.size(), 210u);
    EXPECT_EQ(cfg.arcadeLevels.size(), 5u);
    // The log shows the rejected value as JSON text, with quotes around a string and brackets
    // around an array; an absent key is shown as the word missing.
    EXPECT_TRUE(engine::logContains("config value defaultWidth = \"wide\" is outside 16..10000; using 480"));
    EXPECT_TRUE(engine::logContains("config value col = [9] is outside 1..40; using 7"));
    EXPECT_TRUE(engine::logContains("config value adspans is not an array"));
}

// Numbers that would break the game (an infinite screen scale, a Box2D assertion, a board of a
// billion cells, prices that overflow) are replaced by their defaults with a log line.
TEST_F(AppConfigTest, ContentNumbersOutsideTheirSaneRangeGetTheirDefaults) {
    // The sample mixes two kinds of excess. 1e300 and 1e39 lie above the largest float, about
    // 3.4e38, and would not survive narrowing, while the int limits fit their type and can only be
    // caught by a range check.
    writeRes("res/config", R"({"defaultWidth": 0, "defaultHeight": -5, "bubbleRadius": 1e300, "col": 1000000000,
        "row": -2147483648, "OffsetY": 1e39,
        "level": [{"targetbubble": 1000000000, "totalLineNum": 3, "targetcat": 2,
                   "targetGrids": [2147483647, 1, -2147483648, 2, 3, 4]}]})");
    writeRes("res/gameconfig", R"({"catCount": 1, "catPrice": [2147483647], "catUpPrice": [-2147483648],
        "propList": [1001], "propPrice": [-2147483648], "propBuyNumber": [2147483647],
        "startPropIcon": ["a.png"], "startPropPrice": [2147483647], "skipLevelPrice": 1e20})");
    GameConfig& cfg = load();
    EXPECT_FLOAT_EQ(cfg.defaultWidth, 480.0f);
    EXPECT_FLOAT_EQ(cfg.defaultHeight, 800.0f);
    EXPECT_FLOAT_EQ(cfg.getBubbleRadius(), 24.0f);
    EXPECT_EQ(cfg.cols, 7);
    EXPECT_EQ(cfg.rows, 0);
    EXPECT_FLOAT_EQ(cfg.offsetY, 0.0f);
    const LevelData* level = cfg.getLevelData(0, 0);
    EXPECT_EQ(level->targetBubble, 0);
    EXPECT_EQ(level->targetCat, 2) << "a value in range is kept";
    // The three rows come from totalLineNum. As "col" fell back to 7, the six codes all land in
    // the first row, which becomes 0, 1, 0, 2, 3, 4 and a padding 0.
    ASSERT_EQ(level->targetGrids.size(), 3u);
    EXPECT_EQ(level->targetGrids[0][0], 0) << "a cell code past every bubble kind is an empty cell";
    EXPECT_EQ(level->targetGrids[0][2], 0);
    EXPECT_EQ(level->targetGrids[0][1], 1);
    EXPECT_EQ(cfg.getCatData(0)->price, 0);
    EXPECT_EQ(cfg.getCatData(0)->upgradePrice, 0);
    EXPECT_EQ(cfg.getPropByIndex(0)->price, 0);
    // Just the upper bound is checked, so this test does not fix the exact number that replaces
    // the oversized count.
    EXPECT_LE(cfg.getPropByIndex(0)->buyCount, 1000);
    EXPECT_EQ(cfg.startProps[0].price, 0);
    // The price for skipping a level has a default of its own, 800, whereas the prices taken from
    // lists above fall back to 0.
    EXPECT_EQ(cfg.skipLevelPrice, 800);
    EXPECT_EQ(cfg.getMaxTiliNum(), GameConfig::kDefaultMaxStamina) << "a missing maximum leaves a playable game";
    // Only the key is searched for, so this proves that each of these names was reported without
    // tying the test to the range or value in the message.
    for (const char* key : {"defaultWidth", "defaultHeight", "bubbleRadius", "col", "targetbubble", "catPrice",
                            "propPrice", "startPropPrice", "maxTiliNum", "level grid cell"})
        EXPECT_TRUE(engine::logContains(key)) << key;
}

// The other numbers of the two main documents: each one beyond its use (or of the wrong type) is
// replaced by the shipped value, with a log line naming it.
TEST_F(AppConfigTest, EveryOtherContentNumberBeyondItsUseGetsItsDefault) {
    // One row is one document and one number to read from it. The result is a double so that ints,
    // floats, list sizes and a null check can share a single comparison.
    struct Case {
        const char* file;
        const char* members;  // put into an otherwise empty document; the last one is checked
        std::function<double(GameConfig&)> read;
        double expected;
    };
    // Leading members supply what the checked one needs. Rows about props and tasks set catCount
    // to 1, because a count of 0 ends the load before those tables are built. Where catCount
    // itself is too large, the expected 2 matches the two prices listed before it.
    const Case cases[] = {
        {"res/config", R"("elasticTime": 1e30)", [](GameConfig& c) { return c.getElasticTime(); }, 0.3},
        {"res/config", R"("elasticNum": -5)", [](GameConfig& c) { return c.getElasticNum(); }, 3},
        {"res/config", R"("ground": -1e20)", [](GameConfig& c) { return c.getGround(); }, 200},
        {"res/config", R"("shooters": 2147483647)", [](GameConfig& c) { return c.getShootersPos().size(); }, 1},
        {"res/config", R"("shooters": 1, "shootersPos": [1e30, 5])",
         [](GameConfig& c) { return c.getShootersPos()[0].x; }, 240},
        {"res/config", R"("kind": 1e9)", [](GameConfig& c) { return c.kind; }, 0},
        {"res/config", R"("choosePages": -1)", [](GameConfig& c) { return c.choosePages; }, 14},
        {"res/config", R"("pageItems": 1000000)", [](GameConfig& c) { return c.pageItems; }, 15},
        {"res/config", R"("elementScale": 0)", [](GameConfig& c) { return c.elementScale; }, 1},
        {"res/config", R"("adspans": [2147483647])", [](GameConfig& c) { return c.getAdSpan(0); }, 1},
        {"res/config", R"("umeng": 7)", [](GameConfig& c) { return c.umeng; }, 0},
        {"res/gameconfig", R"("catCount": 1, "tutorialLevel": [-1])",
         [](GameConfig& c) { return c.getTutorialTypeByLevel(-1) != nullptr; }, 0},
        {"res/gameconfig", R"("catPrice": [1, 2], "catCount": 2147483647)",
         [](GameConfig& c) { return c.catCount; }, 2},
        {"res/gameconfig", R"("catCount": 1, "propList": [-5])",
         [](GameConfig& c) { return c.getPropByIndex(0)->type; }, 0},
        {"res/gameconfig", R"("catCount": 1, "tiliRewardTime": 2147483647)",
         [](GameConfig& c) { return c.staminaInterval; }, 600},
        {"res/gameconfig", R"("catCount": 1, "propList": [1001], "renWuText": ["a"], "renwujiangliprop": [99])",
         [](GameConfig& c) { return c.getRenwuByIndex(0)->rewardProp; }, -1},
    };
    for (const Case& c : cases) {
        writeRes(c.file, std::string("{") + c.members + "}");
        // The log is emptied before the load, so the line searched for below must come from this
        // row and not from an earlier one.
        engine::clearLog();
        GameConfig& cfg = load();
        EXPECT_FLOAT_EQ(static_cast<float>(c.read(cfg)), static_cast<float>(c.expected)) << c.members;
        const std::string members = c.members;
        // The last quote followed by a colon closes the name of the last member, so the member
        // under test has to stand last in the text.
        const size_t nameEnd = members.rfind("\":");
        // The opening quote is found by searching back from the closing one. In "kind": 1e9 the
        // quotes are at 0 and 5, so the name starts at 1 and has 5 - 0 - 1 = 4 characters.
        const std::string key = members.substr(members.rfind('"', nameEnd - 1) + 1, nameEnd - members.rfind('"', nameEnd - 1) - 1);
        EXPECT_TRUE(engine::logContains("config value " + key)) << c.members;
        // The rows use two files in turn. Emptying this one keeps its bad value from being loaded
        // again when the next row writes the other file.
        writeRes(c.file, "{}");
    }
}

TEST_F(AppConfigTest, NonObjectDocumentsDoNotCrash) {
    // A document that is not an object reads every key as absent; a null document is no document.
    struct Case { const char* text; int rows; } cases[] = {{"[1, 2, 3]", 0}, {"42", 0}, {"\"text\"", 0}, {"null", 7}};
    for (const auto& [text, rows] : cases) {
        writeRes("res/config", text);
        GameConfig& cfg = load();
        EXPECT_EQ(cfg.rows, rows) << text;
        // Whatever the root value is, the story table keeps its full size, so a level index stays
        // usable.
        EXPECT_EQ(cfg.levels.size(), 210u) << text;
    }
}

TEST_F(AppConfigTest, DeeplyNestedDocumentIsAParseError) {
    // The brackets balance, so the text is well-formed JSON and its depth alone must make the
    // parse fail. Parsing by recursion with no depth limit could exhaust the stack.
    writeRes("res/config", std::string(5000, '[') + std::string(5000, ']'));
    GameConfig& cfg = load();
    EXPECT_TRUE(engine::logContains("config file analyse error:"));
    EXPECT_EQ(cfg.cols, 7);
}

TEST_F(AppConfigTest, StarsByScoreFollowTheQuarterAndThirdSteps) {
    GameConfig& cfg = load();
    // One star needs the target itself; two need more than a quarter above it, three more than a
    // third. For 1000, 1250 still gives one and 1251 two; 1333 gives two and 1334 three. With
    // target 0, a score of 0 gives one star and 10 gives three. In the last case the difference
    // between score and target does not fit a 32-bit int, so the sum needs a wider type.
    struct Case { int score, target, stars; } cases[] = {
        {999, 1000, 0}, {1000, 1000, 1}, {1250, 1000, 1}, {1251, 1000, 2}, {1333, 1000, 2}, {1334, 1000, 3},
        {0, 1000, 0}, {5000, 1000, 3}, {10, 0, 3}, {0, 0, 1}, {2147483647, -2147483647 - 1, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(cfg.getStarsByScore(c.score, c.target), c.stars) << c.score << " of " << c.target;
}

TEST_F(AppConfigTest, SpriteSheetsArePreloadedInListOrder) {
    writeRes("res/gameconfig", R"({"plists": ["res/sheets/a.json", "res/sheets/b.json"]})");
    GameConfig& cfg = load();
    ASSERT_EQ(cfg.plists, (std::vector<std::string>{"res/sheets/a.json", "res/sheets/b.json"}));
    EXPECT_TRUE(cfg.preLoadPlist(0));
    EXPECT_TRUE(cfg.preLoadPlist(1));
    EXPECT_FALSE(cfg.preLoadPlist(2)) << "one past the list";
    EXPECT_FALSE(cfg.preLoadPlist(-1));
    // The exact match also shows that load() preloaded no sheet by itself and that the two refused
    // indexes requested nothing.
    EXPECT_EQ(sheetsLoaded, (std::vector<std::string>{"res/sheets/a.json", "res/sheets/b.json"}));
    sheetsLoaded.clear();
    // Without an index the whole list is loaded, including sheets already requested one by one.
    // The record is cleared first so that only this call is counted.
    cfg.preLoadPlist();
    EXPECT_EQ(sheetsLoaded, (std::vector<std::string>{"res/sheets/a.json", "res/sheets/b.json"}));
}

TEST_F(AppConfigTest, SignInStateComesFromTheHostAndClicksAreRemembered) {
    // The handler is installed before load() so that the sign-in state can be taken from it.
    configOutsideHandlers().hostSignState = [] { return 0; };
    GameConfig& cfg = load();
    EXPECT_EQ(cfg.signState, 0);
    cfg.setChooseClickInfo(17);
    cfg.setChapterClickInfo(3);
    // This is the field that load() sets to the highest reached level, so a click replaces that
    // starting value.
    EXPECT_EQ(cfg.currentLevel, 17);
    EXPECT_EQ(cfg.currentChapter, 3);
}

} // namespace
