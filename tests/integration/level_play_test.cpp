// Story level 1 played through the real command line by scripted taps: a win by freeing the
// level's trapped cat (the rest of the board bursts), a loss by running out of shots (continue
// declined), a win by skipping for gold and a gold continue; the dump tells the session's end.
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class LevelPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pawpop-level-XXXXXX").string();
        dir_ = std::string(::mkdtemp(tmpl.data())) + "/";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Steps that wait for play and then fire every one of level 1's 31 shots straight up: they pile up
    // in the middle of the board and never reach the trapped cat on its top row, so the level is lost.
    static Json::Value shootAllSteps() {
        Json::Value steps(Json::arrayValue);
        steps.append(wait(200));
        for (int i = 0; i < 31; ++i) {
            Json::Value tap;
            tap["tap"].append(240);
            tap["tap"].append(420);
            steps.append(tap);
            steps.append(wait(45));
        }
        steps.append(wait(30));
        return steps;
    }
    static Json::Value wait(int frames) {
        Json::Value w;
        w["wait"] = frames;
        return w;
    }
    static Json::Value press(const char* name) {
        Json::Value p;
        p["press"] = name;
        return p;
    }
    static Json::Value dumpStep(const std::string& path) {
        Json::Value d;
        d["dump"] = path;
        return d;
    }

    // Runs level 1 with the script; returns the exit code and fills `dump` with the final state.
    // The level's tutorial step counts as done: the scripts play the level itself.
    int run(const Json::Value& script, Json::Value& dump) {
        Json::Value withStore = script;
        withStore["store"]["tutorialType"] = 12;
        std::ofstream(dir_ + "script.json") << withStore.toStyledString();
        std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ") +
                          PAWPOP_BINARY_DIR "/pawpop --headless --seed 3 --data-dir " + dir_ + "data --level 1" +
                          " --script " + dir_ + "script.json --dump " + dir_ + "end.json > " + dir_ + "out.txt 2>&1";
        int rc = std::system(cmd.c_str());
        read(dir_ + "end.json", dump);
        return rc;
    }
    static bool read(const std::string& path, Json::Value& out) {
        std::ifstream in(path);
        Json::CharReaderBuilder b;
        std::string errors;
        return in && Json::parseFromStream(b, in, &out, &errors);
    }
    static int count(const Json::Value& list, const std::string& item) {
        int n = 0;
        for (const auto& v : list)
            if (v.asString() == item) ++n;
        return n;
    }
    std::string dir_;
};

TEST_F(LevelPlayTest, ThirteenAimedTapsClearTheBoardAndWinWithThreeStarsAndTheBonus) {
    // Thirteen taps spread over the board: the thirteenth bursts a group that holds level 1's trapped
    // cat, and the rest of the board bursts after it. Found by replaying level 1 (seed 3); it depends
    // on the shipped level file and the seed.
    Json::Value script;
    Json::Value& steps = script["steps"];
    steps.append(wait(200));
    for (int i = 0; i < 13; ++i) {
        Json::Value tap;
        tap["tap"].append(30 + (i * 53) % 420);
        tap["tap"].append(700);
        steps.append(tap);
        steps.append(wait(45));
    }
    // The rest of the board bursts over about a second and a half, scoring as it goes; then the bonus
    // begins and its bubbles take more than a second before the first one falls out.
    steps.append(wait(75));
    steps.append(dumpStep(dir_ + "cleared.json"));
    steps.append(wait(900));  // the bonus bubbles fall, then the finish panel
    Json::Value end;
    ASSERT_EQ(run(script, end), 0);
    Json::Value cleared;
    ASSERT_TRUE(read(dir_ + "cleared.json", cleared));
    EXPECT_GE(cleared["game"]["phase"].asInt(), 8);  // clearing or bonus
    int shotsLeft = cleared["game"]["shotsLeft"].asInt();
    EXPECT_EQ(cleared["game"]["shotsFired"].asInt(), 13);
    for (const auto& row : end["board"])
        for (const auto& kind : row) EXPECT_LE(kind.asInt(), 0);

    EXPECT_EQ(end["game"]["result"].asInt(), 1);
    EXPECT_TRUE(end["game"]["finished"].asBool());
    EXPECT_EQ(count(end["sounds"], "res/music/success.mp3"), 1);
    // Thirteen shots against 19 and 26: three stars; the score counts 100 for each bonus bubble
    // (the shots left, the launcher and the next bubble).
    EXPECT_EQ(end["store"]["star0"].asInt(), 3);
    EXPECT_EQ(end["store"]["_maxLevel"].asInt(), 1);
    // When the cleared board was dumped the first bonus bubbles may already have burst.
    int bonus = end["game"]["score"].asInt() - cleared["game"]["score"].asInt();
    EXPECT_EQ(bonus % 100, 0);
    EXPECT_LE(bonus, 100 * shotsLeft);
    EXPECT_GE(bonus, 100 * (shotsLeft - 2));
    EXPECT_EQ(end["store"]["score0"].asInt(), end["game"]["score"].asInt());
}

TEST_F(LevelPlayTest, RunningOutOfShotsOffersAContinueAndDecliningItLosesTheLevel) {
    Json::Value script;
    script["steps"] = shootAllSteps();
    script["steps"].append(dumpStep(dir_ + "offer.json"));
    script["steps"].append(press("closebtn"));
    script["steps"].append(wait(30));
    Json::Value end;
    ASSERT_EQ(run(script, end), 0);
    Json::Value offer;
    ASSERT_TRUE(read(dir_ + "offer.json", offer));
    // At the offer: out of shots, lost, still on the level.
    EXPECT_EQ(offer["game"]["shotsFired"].asInt(), 31);
    EXPECT_EQ(offer["game"]["shotsLeft"].asInt(), 0);
    EXPECT_EQ(offer["game"]["result"].asInt(), 2);
    EXPECT_TRUE(offer["game"]["finished"].asBool());
    EXPECT_EQ(count(offer["sounds"], "res/music/shoot.mp3"), 31);
    EXPECT_EQ(count(offer["sounds"], "res/music/fail.mp3"), 0);

    EXPECT_EQ(end["scene"].asString(), "GameLayer");
    EXPECT_EQ(end["game"]["result"].asInt(), 2);
    EXPECT_EQ(count(end["sounds"], "res/music/fail.mp3"), 1);
    EXPECT_FALSE(end["store"].isMember("star0"));  // nothing saved for a lost level
    // Every shot that stayed on the board is on the dumped board, row by row.
    ASSERT_EQ(end["board"].size(), Json::ArrayIndex(end["game"]["boardRows"].asInt()));
    ASSERT_EQ(end["board"][0].size(), Json::ArrayIndex(end["game"]["boardCols"].asInt()));
}

TEST_F(LevelPlayTest, SkippingTheLevelForGoldWinsItAndSavesTheResult) {
    Json::Value script;
    script["gold"] = 3000;
    script["steps"] = shootAllSteps();
    script["steps"].append(press("skipbtn"));
    script["steps"].append(wait(30));
    Json::Value end;
    ASSERT_EQ(run(script, end), 0);
    EXPECT_EQ(end["game"]["result"].asInt(), 1);
    EXPECT_TRUE(end["game"]["finished"].asBool());
    EXPECT_EQ(end["wallet"]["gold"].asInt(), 3000 - 800);  // "skipLevelPrice"
    EXPECT_EQ(count(end["sounds"], "res/music/success.mp3"), 1);
    // 31 shots against 19 and 26: one star, the score stored and level 2 unlocked.
    EXPECT_EQ(end["store"]["star0"].asInt(), 1);
    EXPECT_EQ(end["store"]["score0"].asInt(), end["game"]["score"].asInt());
    EXPECT_EQ(end["store"]["_maxLevel"].asInt(), 1);
}

TEST_F(LevelPlayTest, AGoldContinueGivesEightMoreShots) {
    Json::Value script;
    script["gold"] = 1000;
    script["steps"] = shootAllSteps();
    script["steps"].append(press("addbtn"));
    script["steps"].append(wait(30));
    Json::Value end;
    ASSERT_EQ(run(script, end), 0);
    EXPECT_FALSE(end["game"]["finished"].asBool());
    EXPECT_EQ(end["game"]["shotsLeft"].asInt(), 8);
    EXPECT_EQ(end["wallet"]["gold"].asInt(), 1000 - 300);  // "add9bubbleprice"
}

} // namespace
