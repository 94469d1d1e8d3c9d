// The daily reward as shipped (no world-time host configured) through the real command line: the
// computer's clock makes day 1 due at once and day 2 due the next day, and a clock set back between
// them pays nothing.
#include "support/run_pawpop.h"

using namespace cli_test;

namespace {

// One run: the level map, its sign-in button, the calendar's claim button; the dump at the end.
Json::Value claimAt(const Workdir& w, long clock, const char* dump) {
    w.write("claim.json", R"({
        "store": {"mapTutorialIndex": 2, "tutorialType": 12, "hasxinshoulibao": true},
        "steps": [{"wait": 200}, {"press": "puzzleBtn"}, {"wait": 60}, {"press": "qiandao"}, {"wait": 40},
                  {"press": "lingqubtn"}, {"wait": 300}]})");
    std::string out;
    EXPECT_EQ(runPawpop("--headless --seed 3 --clock " + std::to_string(clock) + " --data-dir " + w.file("data") +
                            " --script " + w.file("claim.json") + " --dump " + w.file(dump),
                        &out),
              0)
        << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    return readJson(w.file(dump));
}

} // namespace

TEST(DailyRewardCommandLine, TheComputersClockPaysEachDayOnceAndAClockSetBackNothing) {
    Workdir w;
    const long noon = 1781524800;  // a noon in June 2026, UTC
    const Json::Value first = claimAt(w, noon, "first.json");
    EXPECT_TRUE(logHas(first, "world time: no world-time host configured, the device clock gives"));
    EXPECT_EQ(first["store"]["lastRewardIndex"].asInt(), 1) << "day 1 claimed";
    const int prop0 = first["store"]["prop0Number"].asInt();
    ASSERT_TRUE(first["store"].isMember("prop0Number")) << "day 1 pays one of prop 0";
    EXPECT_FALSE(first["store"].isMember("prop1Number"));

    const Json::Value back = claimAt(w, noon - 3 * 86400, "back.json");  // the clock set back three days
    EXPECT_TRUE(logHas(back, "is earlier than the latest time seen"));
    EXPECT_EQ(back["store"]["lastRewardIndex"].asInt(), 1);
    EXPECT_EQ(back["store"]["prop0Number"].asInt(), prop0);
    EXPECT_FALSE(back["store"].isMember("prop1Number")) << "nothing paid";

    const Json::Value next = claimAt(w, noon + 86400, "next.json");
    EXPECT_EQ(next["store"]["lastRewardIndex"].asInt(), 2) << "the next day: day 2";
    // Every prop starts with the same count: day 2's prop 1 now has what day 1 gave prop 0.
    EXPECT_EQ(next["store"]["prop1Number"].asInt(), prop0);
}
