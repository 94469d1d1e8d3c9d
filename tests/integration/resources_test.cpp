// The resource check over the repository: every name the game code uses (sprite frames, textures, layouts and
// their widgets, fonts, sounds, particles, armatures and their movements) resolves with the engine's loaders.
// Broken copies show that the check names what it cannot resolve.
#include "support/run_pawpop.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace cli_test;
namespace fs = std::filesystem;

namespace {

const char* const kRescheck = PAWPOP_BINARY_DIR "/tools/rescheck/rescheck";

// Runs rescheck over a repository root; returns its exit status and output.
int runRescheck(const std::string& root, std::string& out) {
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(kRescheck) + " " + root + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the first `from` in a file by `to`; false when `from` is not there.
bool replaceIn(const fs::path& p, const std::string& from, const std::string& to) {
    std::string s = readFile(p);
    size_t at = s.find(from);
    if (at == std::string::npos) return false;
    s.replace(at, from.size(), to);
    std::ofstream(p, std::ios::trunc) << s;
    return true;
}

// A copy of what the check reads: res/ and the resource list.
std::string copyRepository(const Workdir& w) {
    std::string root = w.file("repo");
    fs::create_directories(root + "/tools/rescheck");
    fs::copy(PAWPOP_SOURCE_DIR "/res", root + "/res", fs::copy_options::recursive);
    fs::copy_file(PAWPOP_SOURCE_DIR "/tools/rescheck/resources.tsv", root + "/tools/rescheck/resources.tsv");
    return root;
}

} // namespace

TEST(Resources, EveryNameTheGameUsesResolves) {
    ASSERT_TRUE(fs::exists(kRescheck)) << "build the rescheck tool first";
    std::string out;
    EXPECT_EQ(runRescheck(PAWPOP_SOURCE_DIR, out), 0) << out;
    EXPECT_NE(out.find(", 0 problems"), std::string::npos) << out;
    EXPECT_EQ(out.find("PROBLEM"), std::string::npos) << out;
}

// One name broken in a copy: the check fails and its output names what is missing.
struct Breakage {
    const char* what;
    const char* file;      // relative to the copy's root; empty: delete `from` instead
    const char* from;      // text replaced (or the file deleted)
    const char* to;
    const char* reported;  // the output must hold this
};

class ResourcesBroken : public ::testing::TestWithParam<Breakage> {};

TEST_P(ResourcesBroken, TheCheckFailsNamingIt) {
    ASSERT_TRUE(fs::exists(kRescheck)) << "build the rescheck tool first";
    const Breakage& b = GetParam();
    Workdir w;
    std::string root = copyRepository(w);
    if (std::string(b.file).empty()) {
        ASSERT_TRUE(fs::remove(root + "/" + b.from)) << b.from;
    } else {
        ASSERT_TRUE(replaceIn(root + "/" + b.file, b.from, b.to)) << b.what;
    }
    std::string out;
    EXPECT_EQ(runRescheck(root, out), 1) << out;
    EXPECT_NE(out.find(b.reported), std::string::npos) << b.what << "\n" << out;
}

INSTANTIATE_TEST_SUITE_P(
    OneNameBroken, ResourcesBroken,
    ::testing::Values(
        // A level button of the map renamed: the numbered buttons must run 0..209 without a gap.
        Breakage{"level button", "res/ui/levelMapLayer.ExportJson", "\"levelBtn137\"", "\"levelBtn137x\"",
                 "no widget 'levelBtn137' at path page0/levelBtn137"},
        // A widget renamed inside its parent: the path the code follows no longer leads to it.
        Breakage{"widget path", "res/ui/gameLayer.ExportJson", "\"timeloading\"", "\"timeloadingOld\"",
                 "no widget 'timeloading' at path floor/timebar/timeloading"},
        // A bitmap-font label turned into a plain text: the code asks for the bitmap kind.
        Breakage{"widget kind", "res/ui/gameLayer.ExportJson",
                 "\"name\": \"levelLabel\",\n      \"type\": \"TextBMFont\"",
                 "\"name\": \"levelLabel\",\n      \"type\": \"Text\"",
                 "widget floor/levelLabel is a Text, the code needs a TextBMFont"},
        // A frame taken out of its sheet.
        Breakage{"sprite frame", "res/sheets/ui.json", "\"btn_close.png\"", "\"btn_closed.png\"",
                 "btn_close.png"},
        // A movement of the map marker's armature renamed.
        Breakage{"movement", "res/anim/NewAnimation.ExportJson", "\"Animation1\"", "\"Animation9\"",
                 "no movement 'Animation1'"},
        // A sound file deleted.
        Breakage{"sound", "", "res/music/shoot.mp3", "", "sound res/music/shoot.mp3"},
        // A content-defined frame in res/gameconfig that no sheet has.
        Breakage{"content frame", "res/gameconfig", "\"prop_caihong.png\"", "\"prop_rainbow.png\"",
                 "prop_rainbow.png"}),
    [](const ::testing::TestParamInfo<Breakage>& i) {
        std::string n = i.param.what;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });
