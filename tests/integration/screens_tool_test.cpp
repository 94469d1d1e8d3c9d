// tools/screens plays every route to every screen and dialog of the game at the phone size: each screen
// is reached and draws no picture that cannot be found.
#include "support/run_pawpop.h"

#include <filesystem>

using namespace cli_test;

TEST(ScreensTool, EveryScreenIsReachedAndDrawsOnlyPicturesThatExist) {
    Workdir w;
    std::string out;
    const std::string cmd = "python3 " PAWPOP_SOURCE_DIR "/tools/screens/screens.py --no-sheet --sizes 480x800"
                            " --pawpop " PAWPOP_BINARY_DIR "/pawpop --out " + w.file("shots") + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    for (const char* name : {"map", "lucky-spin-result", "level-won", "endless-finish", "board-help"})
        EXPECT_TRUE(std::filesystem::exists(w.file("shots/480x800/") + name + ".png")) << name;
}
