// The start scene's music and effect switches survive a restart: the next launch plays no music and
// no click, and its buttons show the switches off.
#include "support/run_pawpop.h"

using namespace cli_test;

TEST(SoundSwitchesCommandLine, SwitchedOffInOneRunTheyStayOffInTheNext) {
    Workdir w;
    w.write("off.json", R"({"steps": [{"wait": 200}, {"press": "bgSoundBtn"}, {"press": "effectSoundBtn"}, {"wait": 5}]})");
    // The second script presses an ordinary button and leaves both switches alone, so whatever
    // silences it must come from the saved store.
    w.write("next.json", R"({"steps": [{"wait": 200}, {"press": "puzzleBtn"}, {"wait": 30}]})");
    // Both runs share this folder, the only thing that carries the switches from one process to
    // the next.
    const std::string data = " --headless --data-dir " + w.file("data");
    std::string out;
    ASSERT_EQ(runPawpop(data + " --script " + w.file("off.json") + " --dump " + w.file("first.json"), &out), 0) << out;
    Json::Value first = readJson(w.file("first.json"));
    // A stored 1 means switched off: one press on each button leaves 1 here, and the next launch
    // reads that back as off.
    ASSERT_EQ(first["store"]["bgSound"].asInt(), 1);
    ASSERT_EQ(first["store"]["effectSound"].asInt(), 1);
    ASSERT_GE(first["music"].size(), 1u) << "the first run started with music";

    ASSERT_EQ(runPawpop(data + " --script " + w.file("next.json") + " --dump " + w.file("next.json.out"), &out), 0)
        << out;
    Json::Value next = readJson(w.file("next.json.out"));
    EXPECT_TRUE(logHas(next, "sound switches restored: music off, effects off"));
    EXPECT_EQ(next["music"].size(), 0u) << "no music after the restart";
    EXPECT_EQ(next["sounds"].size(), 0u) << "no click after the restart";
    // Without this line, an empty sounds list could also mean that the press missed its button.
    EXPECT_TRUE(logHas(next, "play effect res/music/click.mp3")) << "the press still asked for its click";
}
