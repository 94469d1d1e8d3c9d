// `pawpop --autoplay` through the real binary: the bot plays story levels headless, one line each,
// and the same seed repeats the run line for line.
#include "support/run_pawpop.h"

#include "engine/texture.h"

#include <algorithm>
#include <regex>

using cli_test::runPawpop;
using cli_test::Workdir;

namespace {

std::vector<std::string> levelLines(const std::string& out)
{
    std::vector<std::string> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
    return lines;
}

} // namespace

TEST(AutoplayCli, PlaysLevelsOneAndTwoAndPrintsALineForEach) {
    Workdir dir;
    std::string out;
    ASSERT_EQ(runPawpop("--headless --seed 4 --data-dir " + dir.file("data") + " --autoplay 1-2", &out), 0) << out;
    std::vector<std::string> lines = levelLines(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    const std::regex form(R"(level (\d+): (won|lost), ([0-3]) stars, score (\d+), (\d+) shots, (\d+) frames)");
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, form)) << lines[i];
        EXPECT_EQ(std::stoi(m[1]), int(i) + 1);
        EXPECT_GT(std::stoi(m[5]), 0) << lines[i];
        EXPECT_GT(std::stoi(m[6]), std::stoi(m[5])) << lines[i];
        if (m[2] == "won") EXPECT_GE(std::stoi(m[3]), 1) << lines[i];
        if (m[2] == "lost") EXPECT_EQ(std::stoi(m[3]), 0) << lines[i];
    }
    // Level 1 is the easiest board of the game: a careful player wins it.
    EXPECT_NE(lines[0].find(": won,"), std::string::npos) << lines[0];

    Workdir again;
    std::string out2;
    ASSERT_EQ(runPawpop("--headless --seed 4 --data-dir " + again.file("data") + " --autoplay 1-2", &out2), 0);
    EXPECT_EQ(levelLines(out2), lines);
}

TEST(AutoplayCli, ARangeOutsideTheStoryLevelsIsRefused) {
    std::string out;
    EXPECT_EQ(runPawpop("--headless --autoplay 0-3", &out), 2);
    EXPECT_NE(out.find("--autoplay"), std::string::npos) << out;
    EXPECT_EQ(runPawpop("--headless --autoplay 3-x", &out), 2);
}

TEST(AutoplayCli, WithoutADisplayTheDemoPlaysTheFirstLevelsAndSavesTheirResults) {
    Workdir dir;
    // What an earlier demo left: its save and a picture. Every run starts afresh.
    std::string demo = dir.file("share") + "/pawpop/demo/";
    std::filesystem::create_directories(demo + "data");
    std::ofstream(demo + "data/left-by-the-last-demo") << "x";
    std::ofstream(demo + "level009.png") << "x";
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + dir.file("home") + " XDG_DATA_HOME=" +
                      dir.file("share") + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " PAWPOP_BINARY_DIR
                      "/pawpop 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ASSERT_EQ(::pclose(p), 0) << out;
    std::vector<std::string> lines = levelLines(out);
    ASSERT_EQ(lines.size(), 3u) << out;
    // A quiet terminal: the two lines around the levels, the game's log in a file.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("pictures of the play and the results in (\\S+)"))) << out;
    std::string folder = m[1];
    EXPECT_EQ(folder.rfind(dir.file(""), 0), 0u) << folder << " is not under the data folder";
    EXPECT_FALSE(std::filesystem::exists(demo + "data/left-by-the-last-demo")) << "the demo kept the last save";
    EXPECT_FALSE(std::filesystem::exists(demo + "level009.png"));
    std::ifstream logFile(folder + "pawpop.log");
    std::stringstream logText;
    logText << logFile.rdbuf();
    EXPECT_NE(logText.str().find("\nx: 1.000000; y: 1.000000"), std::string::npos) << "no screen fit in the log";
    auto load = [&](const std::string& name, engine::Image& image) {
        return engine::decodeImageFile(folder + name, 0, 0, image) && image.width == 480;
    };
    // Whether red weighs at least as much as blue over a square of the picture.
    auto redOverBlue = [](const engine::Image& image, int x0, int y0, int side) {
        long red = 0, blue = 0;
        for (int y = y0; y < y0 + side; ++y)
            for (int x = x0; x < x0 + side; ++x) {
                red += image.pixels[size_t(y * image.width + x) * 4];
                blue += image.pixels[size_t(y * image.width + x) * 4 + 2];
            }
        return red >= blue;
    };
    for (const char* level : {"level001", "level002", "level003"}) {
        SCOPED_TRACE(level);
        // The result shows the open finish dialog: its board (cream, or its white score box) covers the
        // middle of the screen, where the bare level shows its blue sky.
        engine::Image result;
        ASSERT_TRUE(load(std::string(level) + ".png", result));
        EXPECT_TRUE(redOverBlue(result, 220, 440, 40)) << "no finish dialog in the middle of the picture";
        // Pictures of the play itself, each a moment of its own: the aim, then bubbles bursting, then
        // bubbles falling.
        std::vector<engine::Image> play(3);
        const char* moments[] = {"-aim.png", "-burst.png", "-drop.png"};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(load(std::string(level) + moments[i], play[size_t(i)])) << moments[i];
            EXPECT_NE(play[size_t(i)].pixels, result.pixels) << moments[i];
        }
        EXPECT_NE(play[0].pixels, play[1].pixels);
        EXPECT_NE(play[1].pixels, play[2].pixels);
    }
}

// Without --data-dir the bot's games live in a temporary folder of their own: the player's data
// folder stays untouched, and a second run starts from the same empty state, so it repeats the first.
TEST(AutoplayCli, WithoutADataFolderThePlayersGameIsLeftAlone) {
    Workdir dir;
    std::string cmd = "env HOME=" + dir.file("home") + " XDG_DATA_HOME=" + dir.file("share") +
                      " TMPDIR=" + dir.file("") + " " PAWPOP_BINARY_DIR "/pawpop --headless --seed 4 --autoplay 1 2>&1";
    auto run = [&cmd](std::string& out) {
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        return ::pclose(p);
    };
    std::string first, second;
    ASSERT_EQ(run(first), 0) << first;
    ASSERT_EQ(run(second), 0) << second;
    ASSERT_EQ(levelLines(first).size(), 1u) << first;
    EXPECT_EQ(levelLines(second), levelLines(first));
    EXPECT_FALSE(std::filesystem::exists(dir.file("share") + "/pawpop")) << "the bot wrote into the player's data";
    EXPECT_FALSE(std::filesystem::exists(dir.file("home") + "/.local/share/pawpop"));
    // The temporary folders are gone once the runs end.
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("")))
        EXPECT_EQ(entry.path().filename().string().rfind("pawpop-autoplay-", 0), std::string::npos) << entry.path();
}

// --frame-stats times every frame of the bot's run, drawing included (headless draws every frame
// then), and prints the spreads and the five worst frames after the level lines; the games stay the same.
TEST(AutoplayCli, FrameStatsReportTheRunWithoutChangingItsGames) {
    Workdir dir, plain;
    std::string out, without;
    ASSERT_EQ(runPawpop("--headless --seed 4 --screen 240x400 --data-dir " + dir.file("data") +
                            " --autoplay 1 --frame-stats",
                        &out),
              0)
        << out;
    ASSERT_EQ(runPawpop("--headless --seed 4 --screen 240x400 --data-dir " + plain.file("data") + " --autoplay 1",
                        &without),
              0);
    ASSERT_EQ(levelLines(out).size(), 1u) << out;
    EXPECT_EQ(levelLines(out), levelLines(without));
    EXPECT_EQ(without.find("frame times"), std::string::npos) << without;

    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(frame times over (\d+) frames)"))) << out;
    std::smatch level;
    const std::string levelLine = levelLines(out)[0];
    ASSERT_TRUE(std::regex_search(levelLine, level, std::regex(R"((\d+) frames)")));
    EXPECT_GT(std::stoi(m[1]), std::stoi(level[1])) << "the loading screen and the level are both counted";
    for (const char* row : {"logic", "drawing", "logic \\+ drawing"}) {
        std::smatch r;
        ASSERT_TRUE(std::regex_search(out, r, std::regex(std::string("\n  ") + row + R"( +([\d.]+) +([\d.]+) +([\d.]+)\n)")))
            << row << "\n" << out;
        double p50 = std::stod(r[1]), p99 = std::stod(r[2]), max = std::stod(r[3]);
        EXPECT_LE(p50, p99) << row;
        EXPECT_LE(p99, max) << row;
        // Headless frames are drawn in the software renderer while the report is on.
        if (std::string(row) == "drawing") EXPECT_GT(p50, 0) << out;
    }
    ASSERT_NE(out.find("worst frames:\n"), std::string::npos) << out;
    std::string worst = out.substr(out.find("worst frames:\n"));
    // Where: "loading screen", "start scene" or the level ("story 1").
    std::regex frameLine(R"(  frame \d+(, (loading screen|start scene|story \d+))?: [\d.]+ ms \(logic [\d.]+, drawing [\d.]+\): .+)");
    int lines = 0;
    std::istringstream in(worst);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        EXPECT_TRUE(std::regex_match(line, frameLine)) << line;
        ++lines;
    }
    EXPECT_EQ(lines, 5) << worst;
}
