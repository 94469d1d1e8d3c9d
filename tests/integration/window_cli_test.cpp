// The game in a window (SDL's dummy video driver stands in for a display here): a quiet terminal with
// the log in a file of the data folder, one line for what a player must know, and the window's size
// kept for the next start. Each run is ended as a desktop ends it, with SIGTERM (SDL's quit event).
#include "support/run_pawpop.h"

#include <regex>

using cli_test::Workdir;

namespace {

// Starts the game in a window on the data folder, lets it run `seconds`, ends it; returns the
// terminal's output. `status` gets the exit status.
std::string runWindow(const Workdir& dir, const std::string& args, int& status, const char* seconds = "3")
{
    // The desktop bus library SDL loads keeps a buffer to the end: not the game's leak.
    dir.write("lsan.supp", "leak:libdbus\n");
    std::string cmd = "env -u WAYLAND_DISPLAY -u PAWPOP_LOG LSAN_OPTIONS=print_suppressions=0:suppressions=" + dir.file("lsan.supp") +
                      " DISPLAY=:pawpop-test SDL_VIDEODRIVER=dummy "
                      "SDL_AUDIODRIVER=dummy timeout --preserve-status -s TERM " + std::string(seconds) +
                      " " PAWPOP_BINARY_DIR "/pawpop --data-dir " + dir.file("data") + " " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return "";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int raw = ::pclose(p);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

std::string readFile(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace

TEST(WindowCli, TheTerminalStaysQuietAndTheLogGoesToTheDataFolder)
{
    Workdir dir;
    int status = -1;
    std::string out = runWindow(dir, "", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "") << "the terminal shows the log";
    std::string log = readFile(dir.file("data/pawpop.log"));
    EXPECT_NE(log.find("x: 1.000000; y: 1.000000"), std::string::npos) << log;
    EXPECT_NE(log.find("window: renderer"), std::string::npos) << log;

    // --verbose shows the log on the terminal as well.
    out = runWindow(dir, "--verbose", status);
    EXPECT_NE(out.find("x: 1.000000; y: 1.000000"), std::string::npos) << out;

    // A damaged save is set aside and says so in one line; the rest stays quiet.
    std::ofstream(dir.file("data/settings.db"), std::ios::trunc) << std::string(4096, 'z');
    out = runWindow(dir, "", status);
    std::smatch m;
    EXPECT_TRUE(std::regex_match(out, m, std::regex("pawpop: SettingsStore: damaged or unwritable settings file [^\\n]* "
                                                   "set aside as [^\\n]*; starting a fresh store[^\\n]*\\n")))
        << out;
}

TEST(WindowCli, TheWindowOpensWithTheSizeItWasLeftWith)
{
    Workdir dir;
    int status = -1;
    runWindow(dir, "", status, "3");
    std::istringstream first(readFile(dir.file("data/window-place")));
    int x = 0, y = 0, w = 0, h = 0, maximized = -1, full = -1;
    ASSERT_TRUE(first >> x >> y >> w >> h >> maximized >> full) << "no window place kept";
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 800);
    EXPECT_EQ(maximized, 0);
    EXPECT_EQ(full, 0);

    // The player left it at 700 x 500; the next start opens it so and keeps that.
    std::ofstream(dir.file("data/window-place"), std::ios::trunc) << "30 40 700 500 0 0\n";
    runWindow(dir, "", status, "3");
    std::istringstream second(readFile(dir.file("data/window-place")));
    ASSERT_TRUE(second >> x >> y >> w >> h >> maximized >> full);
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 500);
    // --screen asks for a size of its own.
    runWindow(dir, "--screen 400x640", status, "3");
    std::istringstream third(readFile(dir.file("data/window-place")));
    ASSERT_TRUE(third >> x >> y >> w >> h >> maximized >> full);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 640);
}
