// The file layer: name resolution, whole-file reads, the writable directory and atomic replace.
#include "engine/file_utils.h"
#include "engine/log.h"
#include "storage_test_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using engine::FileUtils;
using storage_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, because an output stream does not make them and would fail
// without a word. The stream is a temporary, so it is flushed and closed when the statement ends
// and the caller can read the file at once.
void writeFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// getInstance() gives the tests one shared object, so reset() runs both before and after each
// test; otherwise search paths, aliases or a writable path set by one would reach the next.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogEcho(false);
        fu = FileUtils::getInstance();
        fu->reset();
    }
    void TearDown() override {
        fu->reset();
        engine::setLogEcho(true);
    }
    FileUtils* fu = nullptr;
};

TEST_F(FileUtilsTest, DefaultRootFindsTheGameResources) {
    EXPECT_FALSE(fu->fullPathForFilename("CMakeLists.txt").empty());
    // The root is returned without a final '/', while the stored search path has one.
    EXPECT_EQ(fu->getSearchPaths().front(), FileUtils::defaultResourceRoot() + "/");
}

TEST_F(FileUtilsTest, ResolvesAliasesAbsolutePathsAndSearchPathsInOrder) {
    TempDir a, b;
    // Both folders hold res/config with different text, so the text read back tells which search
    // path won.
    writeFile(a.path() + "res/config", "from a");
    writeFile(b.path() + "res/config", "from b");
    writeFile(b.path() + "res/only_b", "b only");
    writeFile(b.path() + "deep/real.json", "aliased");
    fu->setSearchPaths({a.path(), b.path().substr(0, b.path().size() - 1)});  // one without '/'

    EXPECT_EQ(fu->getStringFromFile("res/config"), "from a");
    EXPECT_EQ(fu->getStringFromFile("res/only_b"), "b only");
    // Exactly one '/' must stand between folder and name, although this search path was given
    // without it.
    EXPECT_EQ(fu->fullPathForFilename("res/only_b"), b.path() + "res/only_b");
    EXPECT_EQ(fu->getStringFromFile(b.path() + "res/config"), "from b");  // absolute passes through
    fu->addFilenameAlias("real", "deep/real.json");
    EXPECT_EQ(fu->getStringFromFile("real"), "aliased");

    // "res" and "deep/" do exist under the search paths, but as folders: only a regular file may
    // resolve.
    for (const char* missing : {"res/none", "", "res", "deep/"}) {
        EXPECT_EQ(fu->fullPathForFilename(missing), "") << missing;
        EXPECT_FALSE(fu->isFileExist(missing)) << missing;
        EXPECT_EQ(fu->getStringFromFile(missing), "") << missing;
    }
}

TEST_F(FileUtilsTest, BinaryReadsKeepEveryByte) {
    TempDir d;
    std::string bytes;
    // 31 is odd, so 256 steps in a row give every byte value once, zero and line ends included.
    // 70000 bytes also go past 64 KiB.
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 31));
    writeFile(d.path() + "blob", bytes);
    auto data = fu->getDataFromFile(d.path() + "blob");
    // The size must be asserted first: std::equal takes its length from data alone and would run
    // past a shorter string.
    ASSERT_EQ(data.size(), bytes.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), reinterpret_cast<const uint8_t*>(bytes.data())));
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgHomeAndTheOverride) {
    TempDir d;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copies are needed because setenv may invalidate what getenv returned. The old pointers serve
    // afterwards only to tell an unset variable from one that was set.
    std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("XDG_DATA_HOME", (d.path() + "xdg").c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), d.path() + "xdg/pawpop/");
    EXPECT_TRUE(fs::is_directory(d.path() + "xdg/pawpop"));

    // A relative XDG_DATA_HOME is passed over, so the path must now come from HOME with
    // .local/share added.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", (d.path() + "home").c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), d.path() + "home/.local/share/pawpop/");
    EXPECT_TRUE(fs::is_directory(d.path() + "home/.local/share/pawpop"));

    // Only a change of the number is checked, not the size of its step.
    uint64_t gen = fu->writablePathGeneration();
    fu->setWritablePath(d.path() + "data/dir");
    EXPECT_NE(fu->writablePathGeneration(), gen);
    EXPECT_EQ(fu->getWritablePath(), d.path() + "data/dir/");
    EXPECT_TRUE(fs::is_directory(d.path() + "data/dir"));

    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

TEST_F(FileUtilsTest, RelativeWritablePathIsReadAndWrittenFromOneFolder) {
    TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    fu->setWritablePath("save");
    // Asked for while the temporary folder is current, so "save" must become absolute here. The
    // old folder is restored before the first assertion, which could otherwise leave the test
    // process in a folder about to be deleted.
    const std::string writable = fu->getWritablePath();
    fs::current_path(before);
    EXPECT_EQ(writable, dir.path() + "save/");
    ASSERT_TRUE(fu->writeFileAtomically(writable + "w", std::string("gold")));
    EXPECT_EQ(fu->getStringFromFile(writable + "w"), "gold") << "read back wherever the current folder is";
    std::string why;
    EXPECT_TRUE(fu->checkWritable(why)) << why;
    // /proc/self is an existing folder in which no file can be created, so this checks the failing
    // write rather than a missing folder.
    fu->setWritablePath("/proc/self");
    EXPECT_FALSE(fu->checkWritable(why));
    EXPECT_NE(why.find("/proc/self/"), std::string::npos) << why;
    // A regular file in the middle of the path makes it impossible to create the folder, which
    // must give a different message.
    writeFile(dir.path() + "plainfile", "x");
    fu->setWritablePath(dir.path() + "plainfile/sub");
    EXPECT_FALSE(fu->checkWritable(why));
    EXPECT_NE(why.find("cannot be created"), std::string::npos) << why;
}

TEST_F(FileUtilsTest, StaleTemporariesOfStoppedWritersAreRemoved) {
    TempDir dir;
    const std::string file = dir.path() + "ecruoseremag";
    const std::string own = file + ".tmp-" + std::to_string(::getpid());
    // Five cases: this process's own number, one above any Linux process number, the running
    // process 1, a suffix that is no number, and a name without ".tmp-". Only the first two go, so
    // the count is 2.
    for (const std::string& f : {own, file + ".tmp-999999999", file + ".tmp-1", file + ".tmp-x1", file + ".other"})
        writeFile(f, "x");
    EXPECT_EQ(fu->removeStaleTemporaries(file), 2);
    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(fs::exists(file + ".tmp-999999999"));
    EXPECT_TRUE(fs::exists(file + ".tmp-1")) << "process 1 is running: its file is not stale";
    EXPECT_TRUE(fs::exists(file + ".tmp-x1"));
    EXPECT_TRUE(fs::exists(file + ".other"));
}

TEST_F(FileUtilsTest, AtomicWriteReplacesAndReportsFailure) {
    TempDir d;
    const std::string path = d.path() + "wallet";
    ASSERT_TRUE(fu->writeFileAtomically(path, std::string("old")));
    ASSERT_TRUE(fu->writeFileAtomically(path, std::vector<uint8_t>{'n', 0, 'w'}));
    // The length 3 is spelled out because a plain literal would end at the zero byte.
    EXPECT_EQ(fu->getStringFromFile(path), std::string("n\0w", 3));
    size_t entries = std::distance(fs::directory_iterator(d.path()), fs::directory_iterator());
    EXPECT_EQ(entries, 1u) << "the temporary file was left behind";

    engine::clearLog();
    // Unlike writeFile above, the atomic write does not create missing parent folders; it returns
    // false and logs the reason.
    EXPECT_FALSE(fu->writeFileAtomically(d.path() + "no/such/dir/file", std::string("x")));
    EXPECT_TRUE(engine::logContains("cannot write"));
}

// A child replaces one file in a loop with two contents of different sizes; killed at a
// random moment, the file must hold one of them whole.
TEST_F(FileUtilsTest, AtomicReplaceSurvivesAKillBetweenWrites) {
    TempDir d;
    const std::string path = d.path() + "state";
    const std::string first(1000, 'a'), second(3000, 'b');
    // Written before any child starts, so a child killed before its first replacement still leaves
    // a whole file.
    ASSERT_TRUE(fu->writeFileAtomically(path, first));
    std::mt19937 rng(99);
    for (int round = 0; round < 30; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < 10000000; ++i) FileUtils::getInstance()->writeFileAtomically(path, (i & 1) ? first : second);
            // _exit skips destructors: a normal return would run TempDir's in the child and delete
            // the folder the parent is using.
            _exit(0);
        }
        // Waits 1 to about 21 milliseconds. The fixed seed repeats the delays, not the exact point
        // where the kill lands.
        usleep(1000 + rng() % 20000);
        kill(pid, SIGKILL);
        // Waiting makes sure the child has ended before the file is read, and leaves no zombie
        // behind.
        waitpid(pid, nullptr, 0);
        std::string now = fu->getStringFromFile(path);
        ASSERT_TRUE(now == first || now == second) << "round " << round << ": a mixed file of " << now.size() << " bytes";
    }
}

} // namespace
