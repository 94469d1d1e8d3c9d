// The command line as tools use it: headless runs, scripts with presets and steps, dumps, screenshots.
#include "support/run_pawpop.h"

using namespace cli_test;

TEST(CommandLine, LoadingThenStartSceneWithTheWorldTime) {
    Workdir w;
    std::string out;
    ASSERT_EQ(runPawpop("--headless --data-dir " + w.file("data") + " --frames 600 --dump " + w.file("d.json") +
                            " --screenshot " + w.file("s.png"),
                        &out),
              0)
        << out;
    Json::Value d = readJson(w.file("d.json"));
    EXPECT_EQ(d["scene"].asString(), "bwStartScene");
    EXPECT_EQ(d["frame"].asInt(), 600);
    EXPECT_TRUE(logHas(d, "world time: no world-time host configured, the device clock gives"));
    EXPECT_TRUE(d["store"].isObject());
    EXPECT_TRUE(d["wallet"].isMember("gold"));
    EXPECT_TRUE(std::filesystem::exists(w.file("s.png")));
}

TEST(CommandLine, ScriptPresetsAndStepsReachTheGame) {
    Workdir w;
    w.write("script.json", R"({
        "store": {"rateflag": true, "_maxLevel": 4},
        "gold": 777,
        "steps": [
            {"wait": 200},
            {"dump": ")" + w.file("mid.json") + R"("},
            {"key": "back"},
            {"tap": [240, 400]},
            {"wait": 5}
        ]})");
    std::string out;
    ASSERT_EQ(runPawpop("--headless --seed 7 --clock 1700000000 --data-dir " + w.file("data") + " --script " +
                            w.file("script.json") + " --dump " + w.file("end.json"),
                        &out),
              0)
        << out;
    Json::Value mid = readJson(w.file("mid.json"));
    EXPECT_EQ(mid["frame"].asInt(), 200);
    EXPECT_EQ(mid["store"]["_maxLevel"].asInt(), 4);
    EXPECT_TRUE(mid["store"]["rateflag"].asBool());
    EXPECT_EQ(mid["wallet"]["gold"].asInt(), 777);
    // The back key on the title screen quits the game: exit 0, and no step or frame runs after it.
    Json::Value end = readJson(w.file("end.json"));
    EXPECT_EQ(end["frame"].asInt(), 200);
    EXPECT_EQ(end["scene"].asString(), "");
    EXPECT_TRUE(logHas(end, "close step 6"));
}

TEST(CommandLine, BadInputIsRefusedWithAReason) {
    Workdir w;
    std::string out;
    EXPECT_EQ(runPawpop("--frames many", &out), 2);
    EXPECT_NE(out.find("--frames needs a count"), std::string::npos);
    w.write("broken.json", "{\"steps\": [");
    EXPECT_EQ(runPawpop("--headless --script " + w.file("broken.json"), &out), 2);
    EXPECT_NE(out.find("is not a JSON object"), std::string::npos);
    w.write("odd.json", R"({"steps": [{"fly": 3}]})");
    // An unknown step is refused before the game starts, like any other fault of the script.
    EXPECT_EQ(runPawpop("--headless --data-dir " + w.file("d") + " --script " + w.file("odd.json"), &out), 2);
    EXPECT_NE(out.find("unknown member \"fly\""), std::string::npos) << out;
    EXPECT_EQ(runPawpop("--help", &out), 0);
    EXPECT_NE(out.find("--autoplay RANGE"), std::string::npos);
}

TEST(CommandLine, ATallScreenGetsTheFitOfItsShape) {
    Workdir w;
    std::string out;
    ASSERT_EQ(runPawpop("--headless --screen 720x1280 --data-dir " + w.file("data") + " --frames 300 --dump " +
                            w.file("d.json"),
                        &out),
              0)
        << out;
    Json::Value d = readJson(w.file("d.json"));
    // Mode 1 on 720×1280: sx 1.5, sy 1.6, scale 1.0667, 16 units of room at each side.
    EXPECT_TRUE(logHas(d, "x: 1.500000; y: 1.600000; scale: 1.066667,ox:16.000000,oy:0.000000"));
}
