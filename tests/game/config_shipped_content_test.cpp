// The content files the game ships, loaded with the real loaders: they must load without a
// single error line and hold what the board and the meta-game rely on.
#include "config_test_env.h"

#include <algorithm>
#include <set>

using config_test::ConfigTest;

namespace {

// The ranges leave gaps on purpose for this check: 25, 26 or 204 make problems() report an unknown
// kind. 0 is accepted here but is not plain.
bool isKnownKind(int k) {
    return (k >= 0 && k <= 24) || (k >= 27 && k <= 30) || (k >= 201 && k <= 203) || (k >= 301 && k <= 303) ||
           (k >= 401 && k <= 403) || (k >= 501 && k <= 503);
}
// The bool result is also added up as 0 or 1 when problems() counts plain bubbles.
bool isPlain(int k) { return k >= 1 && k <= 7; }

// Points the loaders at the source tree while the store and wallet stay in the base class's
// temporary directory, so the tests read the real content without writing player data beside it.
class ShippedContentTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // This must follow the base set-up, which sets the search path to an empty temporary root.
        engine::FileUtils::getInstance()->setSearchPaths({PAWPOP_SOURCE_DIR});
    }
    // Collects every broken rule of one level into a single text, so a failing run lists them
    // together; an empty result means the level is fine. Arcade levels follow different rules from
    // the story, reward and endless ones.
    std::string problems(const LevelData& lv, int rows, bool arcade) {
        std::string out;
        // An arcade level keeps its line count in targetKind, and its grid must have the full
        // board height. For the others, the grid height must equal totalLineNum.
        const int lines = arcade ? lv.targetKind : lv.totalLineNum;
        if (static_cast<int>(lv.targetGrids.size()) != (arcade ? rows : lines)) out += " wrong grid height;";
        int plain = 0;
        for (size_t r = 0; r < lv.targetGrids.size(); ++r) {
            bool rowPlain = false;
            for (int k : lv.targetGrids[r]) {
                if (!isKnownKind(k)) out += " unknown kind " + std::to_string(k) + ";";
                plain += isPlain(k);
                rowPlain = rowPlain || isPlain(k);
            }
            // One plain bubble anywhere in the row is enough; the rule does not apply to arcade
            // grids.
            if (!arcade && !rowPlain) out += " row " + std::to_string(r) + " without a plain bubble;";
        }
        if (arcade) {
            // An arcade count must be positive, even and no larger than the board: with 12 rows, 6
            // passes while 5 and 14 are reported.
            if (lines <= 0 || lines % 2 != 0 || lines > rows) out += " arcade line count " + std::to_string(lines) + ";";
        } else {
            // The smallest accepted count is 8 lines.
            if (lines <= 7) out += " only " + std::to_string(lines) + " lines;";
            // A grid with 5 plain bubbles and a target of 6 cats is reported; equal numbers pass.
            if (plain < lv.targetCat) out += " fewer plain bubbles than cats;";
            if (lv.targetBubble < 1) out += " no shots;";
        }
        return out;
    }
};

TEST_F(ShippedContentTest, LoadsWithoutErrorsAndFitsTheBoard) {
    GameConfig& cfg = load();
    // The base set-up cleared the log just before, so the lines found here come from this test's
    // loading. Each becomes a failure of its own, and the test goes on.
    for (const auto& line : engine::logLines()) ADD_FAILURE() << "loading logged: " << line;
    EXPECT_FLOAT_EQ(cfg.defaultWidth, 480.0f);
    EXPECT_FLOAT_EQ(cfg.defaultHeight, 800.0f);
    // A cell is one bubble's diameter, and a shifted row starts half a cell further in. For
    // example, with cells of 48, nine columns need 432 + 24 = 456 and fit into 480, while ten need
    // 504 and do not.
    const float cell = 2 * cfg.getBubbleRadius();
    EXPECT_GT(cfg.cols, 0);
    EXPECT_LE(cfg.cols * cell + cell / 2, cfg.defaultWidth) << "a shifted row must fit the width";
    EXPECT_EQ(cfg.getShooters(), static_cast<int>(cfg.getShootersPos().size()));
    EXPECT_GE(cfg.getShooters(), 1);
    EXPECT_GE(cfg.adSpans.size(), 7u);
    EXPECT_FALSE(cfg.leaderboards.empty());
    EXPECT_FALSE(cfg.achievements.empty());
}

TEST_F(ShippedContentTest, EveryLevelFollowsTheBoardRules) {
    GameConfig& cfg = load();
    // The story count matches the last index 209 that the progress rules use, so adding levels
    // means changing both.
    ASSERT_EQ(cfg.levels.size(), 210u);
    ASSERT_EQ(cfg.arcadeLevels.size(), 5u);
    ASSERT_EQ(cfg.rewardLevels.size(), 5u);
    ASSERT_EQ(cfg.endlessLevels.size(), 5u);
    // lv.index counts from 0; the message adds 1 to give the level number.
    for (const auto& lv : cfg.levels) EXPECT_EQ(problems(lv, cfg.rows, false), "") << "story level " << lv.index + 1;
    for (const auto& lv : cfg.arcadeLevels) EXPECT_EQ(problems(lv, cfg.rows, true), "") << "arcade level " << lv.index + 1;
    for (const auto& lv : cfg.rewardLevels) EXPECT_EQ(problems(lv, cfg.rows, false), "") << "reward level " << lv.index + 1;
    for (const auto& lv : cfg.endlessLevels) {
        EXPECT_EQ(problems(lv, cfg.rows, false), "") << "endless level " << lv.index + 1;
        EXPECT_GE(lv.totalLineNum, 30) << "the endless board refills 30 rows from each grid";
    }
}

TEST_F(ShippedContentTest, DifficultyRisesOverTheStoryLevels) {
    GameConfig& cfg = load();
    // Counts the different plain kinds in a level, not the bubbles: a grid of 1, 1, 3 and 12 gives
    // 2.
    auto colours = [](const LevelData& lv) {
        std::set<int> seen;
        for (const auto& row : lv.targetGrids)
            for (int k : row)
                if (isPlain(k)) seen.insert(k);
        return static_cast<int>(seen.size());
    };
    // Counts bubbles above the plain range, so 0 is left out and repeated kinds add up.
    auto specials = [](const LevelData& lv) {
        int n = 0;
        for (const auto& row : lv.targetGrids)
            for (int k : row) n += k > 7;
        return n;
    };
    double firstColours = 0, lastColours = 0;
    int firstSpecials = 0, lastSpecials = 0;
    // Compares the sums over the first 20 levels with those over the last 20, indices 190 to 209.
    // Single levels may be easier than their neighbours as long as the groups differ. It needs the
    // full 210 levels.
    for (int i = 0; i < 20; ++i) {
        firstColours += colours(cfg.levels[i]);
        lastColours += colours(cfg.levels[190 + i]);
        firstSpecials += specials(cfg.levels[i]);
        lastSpecials += specials(cfg.levels[190 + i]);
    }
    EXPECT_LT(firstColours, lastColours);
    EXPECT_LT(firstSpecials, lastSpecials);
    EXPECT_EQ(specials(cfg.levels[0]), 0) << "the first level teaches plain shots only";
}

TEST_F(ShippedContentTest, ContentTablesHoldWhatTheGameIndexes) {
    GameConfig& cfg = load();
    ASSERT_EQ(cfg.cats.size(), 5u);
    EXPECT_EQ(cfg.getCatData(0)->state, 3) << "the first cat is owned from the start";
    std::set<int> abilities;
    for (const auto& cat : cfg.cats) {
        abilities.insert(cat.ability);
        EXPECT_FALSE(cat.animFile.empty());
        EXPECT_FALSE(cat.animName.empty());
        // Cat 0 is owned from the start, so it needs no price or unlock level.
        if (cat.index > 0) {
            EXPECT_GT(cat.price, 0);
            EXPECT_GT(cat.upgradePrice, 0);
            EXPECT_GT(cat.unlockLevel, 0);
        }
    }
    // Five cats and five different values in the set together prove that no two cats share an
    // ability.
    EXPECT_EQ(abilities, (std::set<int>{101, 201, 301, 401, 501})) << "one cat per kind of power";

    ASSERT_GE(cfg.props.size(), 7u);
    std::set<int> types;
    for (const auto& p : cfg.props) {
        types.insert(p.type);
        EXPECT_GT(p.price, 0);
        EXPECT_GT(p.buyCount, 0);
        EXPECT_FALSE(p.icon.empty());
    }
    for (int t : {1001, 1002, 1003, 2001}) EXPECT_TRUE(types.count(t)) << "prop " << t;

    ASSERT_GE(cfg.tasks.size(), 7u);
    std::set<std::string> propIcons, taskIcons;
    // The prop icons must be gathered before the task loop, which looks each task icon up among
    // them.
    for (const auto& p : cfg.props) propIcons.insert(p.icon);
    for (const auto& t : cfg.tasks) {
        EXPECT_GT(t.target, 0);
        EXPECT_LT(t.rewardProp, static_cast<int>(cfg.props.size()));
        // A task shows its own picture, not the prop icon that happens to share its index.
        EXPECT_FALSE(t.icon.empty()) << t.index;
        EXPECT_EQ(propIcons.count(t.icon), 0u) << t.index << " " << t.icon;
        taskIcons.insert(t.icon);
    }
    // A set drops duplicates, so two tasks sharing a picture would make it smaller than the task
    // list.
    EXPECT_EQ(taskIcons.size(), cfg.tasks.size()) << "every task has a picture of its own";
    ASSERT_GE(cfg.products.size(), 3u);
    ASSERT_EQ(cfg.startProps.size(), 4u);
    // The chances lie in one flat list of 85: five tables of 17 entries each. Table 2, for
    // example, covers indices 34 to 50. Each table must add up to exactly 100.
    for (int i = 0; i < 85; i += 17) {
        int sum = 0;
        for (int j = 0; j < 17; ++j) sum += cfg.getChoujianggailv(i + j);
        EXPECT_EQ(sum, 100) << "lottery table " << i / 17;
    }
    for (int i = 0; i < 17; ++i) EXPECT_FALSE(cfg.getchoujiangItemsIcon(i).empty()) << i;
    EXPECT_FALSE(cfg.bgSoundPath0.empty());
    EXPECT_FALSE(cfg.bgSoundPath1.empty());
    EXPECT_GT(cfg.maxStamina, 100) << "stamina must hold at least one level";
    EXPECT_GT(cfg.staminaInterval, 0);
    EXPECT_EQ(cfg.plists.size(), 6u);
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    for (const auto& p : cfg.plists) EXPECT_EQ(p.rfind("res/sheets/", 0), 0u) << p;
}

TEST_F(ShippedContentTest, TutorialStepsComeInLevelOrderOnUnlockedProps) {
    GameConfig& cfg = load();
    ASSERT_EQ(cfg.tutorials.size(), 12u);
    for (size_t i = 1; i < cfg.tutorials.size(); ++i)
        EXPECT_LE(cfg.tutorials[i - 1].level, cfg.tutorials[i].level) << "a later step on an earlier level never runs";
    // Step 3 teaches prop 0, steps 6..11 props 1..6: each must be usable on its level.
    auto propOfStep = [](int step) { return step == 3 ? 0 : step >= 6 ? step - 5 : -1; };
    // Steps 3 and 6 to 11 map to a prop, for instance step 8 to prop 3; the others give -1 and are
    // skipped.
    for (const auto& t : cfg.tutorials) {
        int prop = propOfStep(t.index);
        if (prop < 0) continue;
        // This has to stop the test, because the next line dereferences the pointer.
        ASSERT_NE(cfg.getPropByIndex(prop), nullptr);
        EXPECT_LE(cfg.getPropByIndex(prop)->unlockLevel, t.level) << "step " << t.index;
        EXPECT_FALSE(t.text.empty());
    }
    // Levels count from 0 here, so the two rules pick different levels: index 4 or 9 satisfies the
    // timed rule, index 5 or 10 the advancing one.
    EXPECT_EQ((cfg.tutorials[4].level + 1) % 5, 0) << "the clock step runs on a timed level";
    EXPECT_EQ(cfg.tutorials[5].level % 5, 0) << "the advancing step runs on an advancing level";
}

// Files the content names by path (music, tutorial hints, cat animations, sprite sheets) ship.
TEST_F(ShippedContentTest, FilesNamedByTheContentExist) {
    GameConfig& cfg = load();
    std::vector<std::string> files = {cfg.bgSoundPath0, cfg.bgSoundPath1};
    // A tutorial's text holds a file path, not the words shown to the player.
    for (const auto& t : cfg.tutorials) files.push_back(t.text);
    for (const auto& c : cfg.cats) files.push_back(c.animFile);
    files.insert(files.end(), cfg.plists.begin(), cfg.plists.end());
    for (const auto& f : files)
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(f)) << f << " is named by the content but missing";
}

// The level files are the generator's output: running it again must give the same bytes, so a
// hand edit or a rule change without a rerun shows up here.
TEST_F(ShippedContentTest, LevelFilesAreWhatTheGeneratorWrites) {
    namespace fs = std::filesystem;
    const std::string repo = PAWPOP_SOURCE_DIR;
    // The generator writes into the temporary data directory, which is removed after the test, so
    // the files in the source tree stay untouched.
    const std::string out = dataDir() + "regen/";
    fs::create_directories(out + "res");
    // The run is pointed at the temporary root, so gameconfig has to be in place there before the
    // command starts.
    fs::copy_file(repo + "/res/gameconfig", out + "res/gameconfig");
    const std::string cmd = "python3 " + repo + "/tools/levelgen/levelgen.py --root " + out + " > /dev/null";
    // Needs python3 on the path. A failed run stops here, since comparing its output would
    // mislead.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // Binary mode keeps line endings as they are, so the comparison covers the exact bytes.
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole files, as EXPECT_EQ
    // would.
    for (const char* file : {"res/config", "res/jiangliconfig", "res/wujinconfig"})
        EXPECT_TRUE(bytes(repo + "/" + file) == bytes(out + file))
            << file << " differs from the generator's output: run tools/levelgen/levelgen.py and commit the result";
}

} // namespace
