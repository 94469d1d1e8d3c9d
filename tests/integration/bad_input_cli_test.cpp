// Bad input on the command line and in scripts: every refusal says why on standard error and the
// run exits non-zero; gold chosen but not yet used is still there after the game ends.
#include "support/run_pawpop.h"

using namespace cli_test;

namespace {

struct BadRun {
    const char* name;
    std::string args;      // after --headless --data-dir DIR
    std::string script;    // written to script.json and passed with --script when not empty
    // Only a fragment, searched for anywhere in the output, so a row may hold just the start of a
    // message.
    const char* says;      // what standard error must contain
};

} // namespace

// Each row is a separate game run. The checks in the loop are EXPECT, not ASSERT, so a wrong row
// is reported by its name and the rest still run.
TEST(BadInputCommandLine, EveryRefusalSaysWhyAndExitsNonZero) {
    Workdir w;
    // A regular file where the last row wants a parent folder: no directory can be made beneath
    // it.
    w.write("plainfile", "not a folder");
    // Several numbers sit just past a type's range, where a narrowing conversion would hide the
    // mistake: 4294967297 cut to 32 bits is 1, a valid level, and the wait of 4294967296 becomes
    // 0. The nan row matters because every ordered comparison with nan is false, so a check for
    // "too small or too large" would let it through.
    const std::vector<BadRun> runs = {
        {"level past 32 bits", "--level 4294967297", "", "--level needs a level number from 1 to 210"},
        {"level past int", "--level 2147483648", "", "--level needs"},
        {"clock nan", "--clock nan", "", "--clock needs"},
        {"clock inf", "--clock inf", "", "--clock needs"},
        {"clock huge", "--clock 1e300", "", "--clock needs"},
        {"screen junk", "--screen 480x800junk", "", "--screen needs"},
        {"frames huge", "--frames 100000001", "", "--frames needs"},
        {"wait huge", "", R"({"steps":[{"wait":4294967296}]})", "\"wait\" needs a frame count"},
        {"key object", "", R"({"steps":[{"key":{}}]})", "\"key\" only knows"},
        {"frames text", "", R"({"steps":[{"drag":[[1,1],[2,2]],"frames":"ten"}]})", "\"frames\" needs"},
        {"unknown step", "", R"({"steps":[{"jump":1}]})", "unknown member \"jump\""},
        {"deep script", "", std::string(3000, '[') + std::string(3000, ']'), "nested deeper"},
        {"missing widget", "", R"({"steps":[{"press":"noSuchWidget"}]})", "no widget noSuchWidget"},
        {"screenshot path", "", R"({"steps":[{"screenshot":"/proc/none/a.png"}]})", "screenshot /proc/none/a.png"},
        {"dump path", "--dump /proc/none/a.json", "", "the dump /proc/none/a.json could not be written"},
        {"data dir read-only", "--data-dir /proc/self", "", "cannot be written"},
        {"data dir uncreatable", "--data-dir " + w.file("plainfile/data"), "", "cannot be created"},
    };
    for (const auto& r : runs) {
        std::string args = "--headless";
        // Rows about the data directory bring their own option; the others share one folder.
        if (r.args.find("--data-dir") == std::string::npos) args += " --data-dir " + w.file("data");
        args += " " + r.args;
        if (!r.script.empty()) {
            w.write("script.json", r.script);
            args += " --script " + w.file("script.json");
        }
        std::string out;
        EXPECT_NE(runPawpop(args, &out), 0) << r.name << ": " << out;
        // A non-zero status could also come from a crash or an unrelated failure; the message
        // shows that the intended refusal was reached.
        EXPECT_NE(out.find(r.says), std::string::npos) << r.name << ": " << out;
    }
}

// Start-prop gold is held while the pre-level dialog is open: a game that ends there loses none.
TEST(BadInputCommandLine, StartPropGoldSurvivesTheGameEndingWithThePreLevelDialogOpen) {
    Workdir w;
    // The script chooses the prop but never presses startBtn, so the run ends with the dialog
    // still up.
    w.write("script.json", R"({
        "store": {"mapTutorialIndex": 2, "tutorialType": 12, "hasxinshoulibao": true, "_maxLevel": 3},
        "gold": 500,
        "steps": [
            {"wait": 200},
            {"press": "puzzleBtn"},
            {"wait": 30},
            {"press": "levelBtn2"},
            {"wait": 30},
            {"press": "propList/propmodel"},
            {"dump": ")" + w.file("chosen.json") + R"("}
        ]})");
    std::string out;
    // Both runs get the same data directory, which is how the second sees what the first one
    // saved.
    const std::string data = " --headless --data-dir " + w.file("data");
    ASSERT_EQ(runPawpop(data + " --script " + w.file("script.json"), &out), 0) << out;
    Json::Value chosen = readJson(w.file("chosen.json"));
    ASSERT_EQ(chosen["dialogClasses"][0].asString(), "bwStartGameLayer");
    EXPECT_EQ(chosen["wallet"]["gold"].asInt(), 400) << "the chosen prop's price is set apart";
    // This run has no script, because the script's "gold" entry would set 500 again and hide a
    // loss.
    ASSERT_EQ(runPawpop(data + " --frames 1 --dump " + w.file("after.json"), &out), 0) << out;
    EXPECT_EQ(readJson(w.file("after.json"))["wallet"]["gold"].asInt(), 500) << "the held gold was lost";
}

// Times are kept in 64 bits: a fresh player whose clock reads 2040 spends stamina and plays.
TEST(BadInputCommandLine, AFreshPlayerPlaysWithTheClockIn2040) {
    Workdir w;
    // Past the signed 32-bit limit of 2147483647; cut to 32 bits it would read -2076733696.
    const long long in2040 = 2218233600LL;  // 2040-04-16
    w.write("script.json", R"({
        "store": {"mapTutorialIndex": 2, "tutorialType": 12, "hasxinshoulibao": true},
        "steps": [
            {"wait": 200}, {"press": "puzzleBtn"}, {"wait": 30}, {"press": "levelBtn0"}, {"wait": 30},
            {"press": "startBtn"}, {"wait": 150}
        ]})");
    std::string out;
    ASSERT_EQ(runPawpop("--headless --clock " + std::to_string(in2040) + " --data-dir " + w.file("data") +
                            " --script " + w.file("script.json") + " --dump " + w.file("end.json"),
                        &out),
              0)
        << out;
    Json::Value end = readJson(w.file("end.json"));
    EXPECT_EQ(end["scene"].asString(), "GameLayer") << "the level did not start";
    // Compared with "at least" because the clock may move on during the run; a wrapped value would
    // be negative and fail.
    EXPECT_GE(end["store"]["lastTiliRewardTime"].asInt64(), in2040) << "the stamina time was stored wrapped";
}
