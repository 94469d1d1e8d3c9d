// The level dialogs through the real command line: start scene → level map → pre-level dialog → its
// start button → the level; then the pause dialog and resume.
#include "support/run_pawpop.h"

using namespace cli_test;

TEST(LevelDialogsCommandLine, MapToALevelThroughThePreLevelDialogThenPauseAndResume) {
    Workdir w;
    // The dumps catch the session in stages: dialog open, level running, game paused. The waits
    // between them give scenes and dialogs time to change before the next widget is pressed or the
    // state is written.
    w.write("script.json", R"({
        "store": {"mapTutorialIndex": 2, "tutorialType": 12, "hasxinshoulibao": true, "_maxLevel": 3},
        "gold": 500,
        "steps": [
            {"wait": 200},
            {"press": "puzzleBtn"},
            {"wait": 30},
            {"press": "levelBtn2"},
            {"wait": 30},
            {"dump": ")" + w.file("dialog.json") + R"("},
            {"press": "propList/propmodel"},
            {"press": "startBtn"},
            {"wait": 150},
            {"dump": ")" + w.file("level.json") + R"("},
            {"wait": 120},
            {"press": "pauseBtn"},
            {"wait": 40},
            {"dump": ")" + w.file("paused.json") + R"("},
            {"press": "resumeBtn"},
            {"wait": 40}
        ]})");
    std::string out;
    ASSERT_EQ(runPawpop("--headless --data-dir " + w.file("data") + " --script " + w.file("script.json") +
                            " --dump " + w.file("end.json"),
                        &out),
              0)
        << out;
    Json::Value dialog = readJson(w.file("dialog.json"));
    EXPECT_EQ(dialog["scene"].asString(), "bwSelectLayer");
    ASSERT_EQ(dialog["dialogs"].size(), 1u);
    EXPECT_EQ(dialog["dialogClasses"][0].asString(), "bwStartGameLayer");
    // Taken before startBtn is pressed, so the cost below is checked as a difference and the test
    // does not depend on how much stamina a new player has.
    const int stamina = dialog["store"]["currectTiliNum"].asInt();

    Json::Value level = readJson(w.file("level.json"));
    EXPECT_EQ(level["scene"].asString(), "GameLayer");
    // Levels count from 0 here: levelBtn2 leads to index 2, the third level.
    EXPECT_EQ(level["game"]["levelIndex"].asInt(), 2);
    EXPECT_EQ(level["dialogs"].size(), 0u);
    EXPECT_EQ(level["store"]["currectTiliNum"].asInt(), stamina - 100) << "a story level costs 100 stamina";
    EXPECT_EQ(level["wallet"]["gold"].asInt(), 400) << "the first start prop was bought for 100";
    EXPECT_TRUE(logHas(level, "bwStartGameLayer delete!!"));

    Json::Value paused = readJson(w.file("paused.json"));
    EXPECT_EQ(paused["scene"].asString(), "GameLayer");
    ASSERT_EQ(paused["dialogs"].size(), 1u);
    // The two lists run in parallel: "dialogs" holds a dialog's tag and "dialogClasses" its class
    // name at the same position.
    EXPECT_EQ(paused["dialogs"][0].asInt(), 111);
    EXPECT_EQ(paused["dialogClasses"][0].asString(), "bwPauseLayer");

    // Written by --dump at the end of the run. GameLayer with no dialog left tells resuming apart
    // from leaving the level, which would show another scene.
    Json::Value end = readJson(w.file("end.json"));
    EXPECT_EQ(end["scene"].asString(), "GameLayer");
    EXPECT_EQ(end["dialogs"].size(), 0u);
    EXPECT_TRUE(logHas(end, "bwPauseLayer::removeAnimEnd"));
}
