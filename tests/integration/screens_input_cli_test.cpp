// Through the command line: a recorded run replays to the same dump, parallel runs of one seed and
// script give identical dumps with a world-time server answering, and the monkey player runs clean.
#include "support/run_pawpop.h"

#include "engine/support/test_http_server.h"

#include <fstream>
#include <sstream>
#include <thread>

using namespace cli_test;

namespace {
std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Into the map, a tap, back to the title (which asks for the world time), a drag, a rest, and the
// back key that quits from the title.
const char* kVisit = R"({"steps":[{"wait":400},{"press":"puzzleBtn"},{"wait":90},{"tap":[240,400]},
    {"wait":30},{"key":"back"},{"wait":60},{"drag":[[100,100],[300,500]],"frames":8},{"wait":40},
    {"key":"back"}]})";
} // namespace

TEST(RecordedRuns, ARecordedRunReplaysToTheSameDump) {
    Workdir w;
    w.write("visit.json", kVisit);
    std::string out;
    ASSERT_EQ(runPawpop("--headless --seed 5 --clock 1767268800 --data-dir " + w.file("first") + " --script " +
                            w.file("visit.json") + " --record " + w.file("rec.json") + " --dump " + w.file("a.json"),
                        &out),
              0)
        << out;
    Json::Value rec = readJson(w.file("rec.json"));
    EXPECT_EQ(rec["seed"].asInt(), 5);
    EXPECT_GT(rec["steps"].size(), 10u) << "every touch phase and key is a step";
    // The replay takes the seed, clock and screen from the recording, in a data folder of its own.
    ASSERT_EQ(runPawpop("--headless --data-dir " + w.file("again") + " --script " + w.file("rec.json") + " --dump " +
                            w.file("b.json"),
                        &out),
              0)
        << out;
    const std::string a = slurp(w.file("a.json")), b = slurp(w.file("b.json"));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_EQ(readJson(w.file("b.json"))["scene"].asString(), "") << "the replay quits where the run quit";
}

TEST(RecordedRuns, ParallelRunsOfOneSeedAndScriptGiveIdenticalDumpsWhileTheWorldTimeAnswers) {
    http_test::TestHttpServer server;
    ASSERT_NE(server.port(), 0);
    Workdir w;
    w.write("visit.json", kVisit);
    // Every run asks the same live server; its answer must land on the same frame in each.
    setenv("PAWPOP_WORLD_TIME_HOST", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
    constexpr int kRuns = 12;
    std::vector<std::thread> runs;
    std::vector<int> status(kRuns, -1);
    for (int i = 0; i < kRuns; ++i)
        runs.emplace_back([&, i] {
            status[size_t(i)] = runPawpop("--headless --seed 9 --clock 1767268800 --data-dir " + w.file("d" + std::to_string(i)) +
                                          " --script " + w.file("visit.json") + " --dump " +
                                          w.file("dump" + std::to_string(i) + ".json"));
        });
    for (auto& t : runs) t.join();
    unsetenv("PAWPOP_WORLD_TIME_HOST");
    const std::string first = slurp(w.file("dump0.json"));
    EXPECT_TRUE(logHas(readJson(w.file("dump0.json")), "request world time = 2026-06-15 12:00:00"));
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_EQ(status[size_t(i)], 0) << i;
        EXPECT_EQ(slurp(w.file("dump" + std::to_string(i) + ".json")), first) << "run " << i << " differs";
    }
}

TEST(Monkey, AFewSeedsRunCleanAndTheToolSaysHowMany) {
    Workdir w;
    std::string out;
    EXPECT_EQ(runPawpop("--monkey 1-3 --frames 1500 --record " + w.file(""), &out), 0) << out;
    EXPECT_NE(out.find("monkey: 3 of 3 seeds ran clean"), std::string::npos) << out;
    EXPECT_EQ(runPawpop("--monkey 5-2", &out), 2) << out;
}
