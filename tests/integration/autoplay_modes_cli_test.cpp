// `pawpop --autoplay --mode` through the real binary for the tables beyond the story: the contest
// plays until its shots run out and shows its finish panel while the endless board refills, an
// endless session lasts until the dead line or the frame limit, reward levels play like story
// levels, and a range beyond a mode's table is refused.
#include "support/run_pawpop.h"

#include <regex>

using cli_test::readJson;
using cli_test::runPawpop;
using cli_test::Workdir;

namespace {

// The printed lines that start with `prefix`.
std::vector<std::string> linesStarting(const std::string& out, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

// `pawpop --headless --clock C ARGS` with its data and its runs (runs.json) in `dir`; the exit
// status, and the printed lines that start with `prefix` in `lines`.
int autoplay(const Workdir& dir, const std::string& args, const std::string& prefix, std::vector<std::string>& lines,
             std::string& out)
{
    int status = runPawpop("--headless --clock 1767225600 " + args + " --dump " + dir.file("runs.json") +
                               " --data-dir " + dir.file("data"),
                           &out);
    lines = linesStarting(out, prefix);
    return status;
}

const std::regex kSessionLine(
    R"((contest|endless) 1: (finished|lost|survived), score (\d+), (\d+) shots, (\d+) rows cleared, (\d+) blocks, (\d+) frames)");

} // namespace

TEST(AutoplayModesCli, TheContestPlaysItsShotsOutToTheFinishPanelWhileTheBoardRefills) {
    Workdir dir;
    std::string out;
    std::vector<std::string> lines;
    ASSERT_EQ(autoplay(dir, "--seed 1 --mode contest --autoplay 1", "contest ", lines, out), 0) << out;
    ASSERT_EQ(lines.size(), 1u) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, kSessionLine)) << lines[0];
    EXPECT_EQ(m[2], "finished");
    EXPECT_GE(std::stoi(m[4]), 100) << "the contest ends when its shots run out";
    EXPECT_GT(std::stoi(m[3]), 0);
    // 30 rows come on the board at the start; clearing more than that needs the refill.
    EXPECT_GT(std::stoi(m[5]), 30) << lines[0];
    EXPECT_GE(std::stoi(m[6]), 1) << lines[0];

    Json::Value runs = readJson(dir.file("runs.json"))["runs"];
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["mode"].asString(), "contest");
    EXPECT_TRUE(runs[0]["played"].asBool());
    EXPECT_EQ(runs[0]["shotAllowance"].asInt(), 100);
    EXPECT_EQ(runs[0]["shotsLeft"].asInt(), 0) << "the contest ends when its shots run out";
    EXPECT_EQ(runs[0]["levelKind"].asInt(), 0);
    EXPECT_GE(runs[0]["rowsFed"].asInt(), 30);

    // The same seed repeats the session line for line.
    Workdir again;
    std::vector<std::string> lines2;
    ASSERT_EQ(autoplay(again, "--seed 1 --mode contest --autoplay 1", "contest ", lines2, out), 0) << out;
    EXPECT_EQ(lines2, lines);
}

TEST(AutoplayModesCli, AnEndlessSessionLastsUntilTheFrameLimitAndCountsAsSurvived) {
    Workdir dir;
    std::string out;
    std::vector<std::string> lines;
    ASSERT_EQ(autoplay(dir, "--seed 2 --mode endless --autoplay 1 --frames 2400", "endless ", lines, out), 0) << out;
    ASSERT_EQ(lines.size(), 1u) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, kSessionLine)) << lines[0];
    // 40 seconds of an advancing board at its first speed do not bring the bubbles to the dead line.
    EXPECT_EQ(m[2], "survived") << lines[0];
    EXPECT_GT(std::stoi(m[4]), 10);
    int frames = std::stoi(m[7]);
    EXPECT_GE(frames, 2400);
    EXPECT_LT(frames, 2400 + 60) << "the frame limit ends the session within one aimed shot";
    Json::Value run = readJson(dir.file("runs.json"))["runs"][0];
    EXPECT_EQ(run["mode"].asString(), "endless");
    EXPECT_EQ(run["levelKind"].asInt(), 2);
    EXPECT_TRUE(run["survived"].asBool());
}

TEST(AutoplayModesCli, RewardLevelsPlayToTheirFinishPanelAndRangesStayWithinTheirTable) {
    Workdir dir;
    std::string out;
    std::vector<std::string> lines;
    ASSERT_EQ(autoplay(dir, "--seed 3 --mode reward --autoplay 1-2", "reward ", lines, out), 0) << out;
    ASSERT_EQ(lines.size(), 2u) << out;
    const std::regex form(R"(reward (\d): (won|lost), ([0-3]) stars, score (\d+), (\d+) shots, (\d+) frames)");
    Json::Value runs = readJson(dir.file("runs.json"))["runs"];
    ASSERT_EQ(runs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[size_t(i)], m, form)) << lines[size_t(i)];
        EXPECT_EQ(std::stoi(m[1]), i + 1);
        EXPECT_GT(std::stoi(m[5]), 0);
        EXPECT_TRUE(runs[i]["played"].asBool());
    }
    // Each reward level is a different record (the reward file gives them different shot allowances).
    EXPECT_NE(runs[0]["shotAllowance"].asInt(), runs[1]["shotAllowance"].asInt());

    EXPECT_EQ(runPawpop("--headless --mode reward --autoplay 6", &out), 2);
    EXPECT_NE(out.find("reward levels as N or A-B within 1-5"), std::string::npos) << out;
    EXPECT_EQ(runPawpop("--headless --mode endless --autoplay 1-2", &out), 2);
    EXPECT_EQ(runPawpop("--headless --mode contest --autoplay 2", &out), 2);
}
