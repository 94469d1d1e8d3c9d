// `pawpop --aimcheck` through the real binary: random aims on a few story levels, each shot compared
// with the dotted lines shown at its release. A short run is cheap; the full run's figures are in
// tools/aimcheck/README.md.
#include "support/run_pawpop.h"

#include <regex>

using cli_test::runPawpop;
using cli_test::Workdir;

TEST(AimCheckCli, TheAidsLineEndsWhereTheShotsJoinAndNoShotFliesThroughABubble) {
    Workdir dir;
    std::string out;
    ASSERT_EQ(runPawpop("--headless --seed 2 --data-dir " + dir.file("data") + " --aimcheck 3-5 --aims 15", &out), 0)
        << out;
    const std::regex total(R"(all: (\d+) aims \((\d+) joined the board\), aid line on the landing cell (\d+) .*grazes (\d+), lost (\d+), hanging after (\d+),)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, total)) << out;
    EXPECT_EQ(std::stoi(m[1]), 45);
    EXPECT_GT(std::stoi(m[2]), 40) << "most random aims join the board";
    EXPECT_GE(std::stoi(m[3]) * 100, std::stoi(m[1]) * 95) << out;
    EXPECT_EQ(std::stoi(m[4]), 0) << "no shot passed a bubble within touching distance";
    EXPECT_EQ(std::stoi(m[5]), 0);
    EXPECT_EQ(std::stoi(m[6]), 0);
    std::string again;
    ASSERT_EQ(runPawpop("--headless --seed 2 --data-dir " + dir.file("data2") + " --aimcheck 3-5 --aims 15", &again), 0);
    EXPECT_EQ(again.substr(again.find("level 3:")), out.substr(out.find("level 3:"))) << "the same seed, the same run";
}

TEST(AimCheckCli, ABadRangeSaysWhy) {
    std::string out;
    EXPECT_EQ(runPawpop("--headless --aimcheck 0-300", &out), 2);
    EXPECT_NE(out.find("--aimcheck wants story levels"), std::string::npos) << out;
}
