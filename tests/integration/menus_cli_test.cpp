// The menus through the real command line: start scene → level map → pre-level dialog → back twice.
#include "support/run_pawpop.h"

using namespace cli_test;

TEST(MenusCommandLine, StartSceneToTheMapAndBack) {
    Workdir w;
    w.write("script.json", R"({
        "store": {"mapTutorialIndex": 2, "hasxinshoulibao": true, "_maxLevel": 3},
        "steps": [
            {"wait": 200},
            {"dump": ")" + w.file("start.json") + R"("},
            {"press": "puzzleBtn"},
            {"wait": 30},
            {"dump": ")" + w.file("map.json") + R"("},
            {"press": "levelBtn2"},
            {"wait": 30},
            {"dump": ")" + w.file("dialog.json") + R"("},
            {"key": "back"},
            {"wait": 30},
            {"dump": ")" + w.file("closed.json") + R"("},
            {"key": "back"},
            {"wait": 30}
        ]})");
    std::string out;
    ASSERT_EQ(runPawpop("--headless --data-dir " + w.file("data") + " --script " + w.file("script.json") +
                            " --dump " + w.file("end.json"),
                        &out),
              0)
        << out;
    EXPECT_EQ(readJson(w.file("start.json"))["scene"].asString(), "bwStartScene");
    Json::Value map = readJson(w.file("map.json"));
    EXPECT_EQ(map["scene"].asString(), "bwSelectLayer");
    EXPECT_EQ(map["dialogs"].size(), 0u);
    // Level 3 opens the pre-level dialog (tag 116) over the map.
    Json::Value dialog = readJson(w.file("dialog.json"));
    EXPECT_EQ(dialog["scene"].asString(), "bwSelectLayer");
    ASSERT_EQ(dialog["dialogs"].size(), 1u);
    EXPECT_EQ(dialog["dialogs"][0].asInt(), 116);
    EXPECT_EQ(dialog["dialogClasses"][0].asString(), "bwStartGameLayer");
    // The first back key closes the dialog and the map stays; the second leaves the map.
    Json::Value closed = readJson(w.file("closed.json"));
    EXPECT_EQ(closed["scene"].asString(), "bwSelectLayer");
    EXPECT_EQ(closed["dialogs"].size(), 0u);
    Json::Value end = readJson(w.file("end.json"));
    EXPECT_EQ(end["scene"].asString(), "bwStartScene");
    EXPECT_TRUE(logHas(end, "press key board:6"));
    EXPECT_TRUE(logHas(end, "play effect res/music/click.mp3"));
}
