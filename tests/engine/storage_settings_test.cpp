// The settings store: values, defaults, damaged files and writes that must survive a kill.
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "storage_test_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using engine::SettingsStore;
using storage_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Opening with an explicit folder pins the store to this test's own directory. TearDown closes it
// before the dir member is destroyed, so the files are not removed under an open database.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogEcho(false);
        engine::clearLog();
        store = SettingsStore::getInstance();
        ASSERT_TRUE(store->open(dir.path()));
    }
    void TearDown() override {
        store->close();
        engine::setLogEcho(true);
    }
    // Lists the stores that were set aside. SQLite's -wal and -shm companions are left out, so one
    // damaged store counts once even if they were renamed with it.
    std::vector<std::string> brokenFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (const std::string n = e.path().filename().string();
                n.rfind("settings.db.broken-", 0) == 0 && !n.ends_with("-wal") && !n.ends_with("-shm"))
                out.push_back(e.path().string());
        return out;
    }
    TempDir dir;
    SettingsStore* store = nullptr;
};

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefault) {
    EXPECT_EQ(store->getIntegerForKey("cat3State", -1), -1);
    EXPECT_EQ(store->getIntegerForKey("zhengbasaiTime", 3), 3);
    EXPECT_TRUE(store->getBoolForKey("rateflag", true));
    EXPECT_FALSE(store->getBoolForKey("rateflag", false));
    // The two reads above used opposite defaults; neither may have stored its default as a value.
    EXPECT_FALSE(store->hasKey("rateflag"));
}

TEST_F(SettingsStoreTest, IntsAndBoolsRoundTripAndSurviveReopening) {
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int. The
    // key with a quote and SQL text must be kept as plain data.
    const std::vector<std::pair<std::string, int>> ints = {
        {"_maxLevel", 209}, {"score0", 0}, {"neg", -2147483647 - 1}, {"big", 2147483647}, {"a'; DROP TABLE settings;--", 7}};
    for (const auto& [k, v] : ints) store->setIntegerForKey(k, v);
    store->setBoolForKey("ecruoseremag", true);
    store->setBoolForKey("rateflag", false);
    store->setIntegerForKey("score0", 1234);  // overwrite

    // Closing and reopening makes the reads below come from the file, not from values held in
    // memory.
    store->close();
    ASSERT_TRUE(store->open(dir.path()));
    EXPECT_EQ(store->getIntegerForKey("_maxLevel", 0), 209);
    EXPECT_EQ(store->getIntegerForKey("score0", 0), 1234);
    EXPECT_EQ(store->getIntegerForKey("neg", 0), -2147483647 - 1);
    EXPECT_EQ(store->getIntegerForKey("big", 0), 2147483647);
    EXPECT_EQ(store->getIntegerForKey("a'; DROP TABLE settings;--", 0), 7);
    EXPECT_TRUE(store->getBoolForKey("ecruoseremag", false));
    EXPECT_FALSE(store->getBoolForKey("rateflag", true));
    EXPECT_TRUE(store->hasKey("rateflag"));

    auto all = store->allEntries();
    // Five ints and two bools; the second write to score0 replaces its row and adds none.
    ASSERT_EQ(all.size(), 7u);
    // A bool is stored as 0 or 1, so the type mark is what tells it from an int.
    EXPECT_TRUE(all["ecruoseremag"].isBool);
    EXPECT_EQ(all["ecruoseremag"].value, 1);
    EXPECT_FALSE(all["_maxLevel"].isBool);
    EXPECT_EQ(all["_maxLevel"].value, 209);
}

TEST_F(SettingsStoreTest, FollowsTheWritableDirectoryWhenNotPinned) {
    TempDir a, b;
    auto* fu = engine::FileUtils::getInstance();
    store->close();  // unpinned: the store follows the file layer
    fu->setWritablePath(a.path());
    store->setIntegerForKey("joyLv", 4);
    fu->setWritablePath(b.path());
    // No open() is called after the path changes: the next access must notice it and move to the
    // other folder's store.
    EXPECT_FALSE(store->hasKey("joyLv"));
    store->setIntegerForKey("joyLv", 9);
    fu->setWritablePath(a.path());
    // Still 4, since the 9 went to the other folder.
    EXPECT_EQ(store->getIntegerForKey("joyLv", 0), 4);
    EXPECT_TRUE(fs::exists(b.path() + "settings.db"));
    // The local folders a and b are removed when this body ends, before TearDown runs, so the
    // store must let go of its file here.
    store->close();
    fu->setWritablePath("");
}

// One way to harm a closed store file; the name becomes the end of the test's name.
struct Damage {
    const char* name;
    void (*apply)(const std::string& file);
};

// Replaces the whole file, header included, with 8192 bytes that the fixed seed makes the same on
// every run.
void writeGarbage(const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::mt19937 rng(7);
    for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(rng()));
}
// Leaves 15 bytes, where a full SQLite header takes 100.
void truncateHeader(const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "SQLite format 3";  // the magic without the rest of the header
}
// Opening for both reading and writing keeps the rest of the file. With 4096-byte pages the first
// page and its header stay valid, so the damage lies beyond what a look at the header shows.
void smashSecondPage(const std::string& file) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096);
    for (int i = 0; i < 4096; ++i) f.put(static_cast<char>(0xA5));
}

class DamagedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideAndAFreshStoreWorks) {
    for (int i = 0; i < 400; ++i) store->setIntegerForKey("key" + std::to_string(i), i);
    // The file must be closed before it is altered, so that no open connection writes over the
    // damage and the keys are in the main file.
    store->close();
    const std::string file = dir.path() + "settings.db";
    ASSERT_GT(fs::file_size(file), 8192u);  // more than one page, so page two holds keys
    GetParam().apply(file);
    // Measured after the damage, because two of the three kinds change the size: garbage leaves
    // 8192 bytes, the cut header 15.
    const auto damagedSize = fs::file_size(file);

    // Clears earlier messages, so "set aside" can only come from the open below.
    engine::clearLog();
    EXPECT_TRUE(store->open(dir.path()));
    EXPECT_TRUE(engine::logContains("set aside")) << "the damage was not reported";
    auto broken = brokenFiles();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(fs::file_size(broken[0]), damagedSize) << "the damaged file must be kept as it was";

    EXPECT_FALSE(store->hasKey("key1"));
    store->setIntegerForKey("star0", 3);
    store->close();
    ASSERT_TRUE(store->open(dir.path()));
    EXPECT_EQ(store->getIntegerForKey("star0", 0), 3);
    // The second open must accept the fresh store; one that was set aside again would make this 2.
    EXPECT_EQ(brokenFiles().size(), 1u) << "a healthy store must not be set aside";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest,
                         ::testing::Values(Damage{"garbage", writeGarbage}, Damage{"truncated", truncateHeader},
                                           Damage{"smashedPage", smashSecondPage}),
                         [](const auto& info) { return std::string(info.param.name); });

// Byte changes that leave a store this SQLite opens but will not write: a write version it does
// not know makes the file read-only, a schema format beyond its own is "unsupported file format".
struct Unwritable {
    const char* name;
    // Counted from 0 at the start of the file, within SQLite's header.
    int offset;
    char byte;
    bool valuesReadable;  // whether the old values can still be read and carried over
};

class UnwritableStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableStoreTest, IsSetAsideAndSavingResumes) {
    store->setIntegerForKey("_maxLevel", 42);
    store->setBoolForKey("rateflag", true);
    store->close();
    const std::string file = dir.path() + "settings.db";
    {
        // The inner block closes the stream, so the changed byte is in the file before the store
        // opens it.
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(GetParam().offset);
        f.put(GetParam().byte);
    }
    engine::clearLog();
    ASSERT_TRUE(store->open(dir.path())) << "a fresh store on disk, not one in memory";
    EXPECT_TRUE(engine::logContains("set aside"));
    EXPECT_EQ(brokenFiles().size(), 1u);
    // Carried over means copied into the fresh store: 42 where the old rows could be read,
    // otherwise the default 0.
    EXPECT_EQ(store->getIntegerForKey("_maxLevel", 0), GetParam().valuesReadable ? 42 : 0);
    store->setIntegerForKey("star0", 3);
    store->close();
    ASSERT_TRUE(store->open(dir.path()));
    EXPECT_EQ(store->getIntegerForKey("star0", 0), 3) << "saving resumed";
    EXPECT_EQ(store->getBoolForKey("rateflag", false), GetParam().valuesReadable);
    EXPECT_EQ(brokenFiles().size(), 1u);
}

// Offset 18 holds the write version, where SQLite knows 1 and 2: with 3 the file can still be
// read, so 42 comes along. Offset 47 is the low byte of the big-endian schema format, known up to
// 4: with 5 no row can be read and the old values are gone.
INSTANTIATE_TEST_SUITE_P(Unwritable, UnwritableStoreTest,
                         ::testing::Values(Unwritable{"writeVersion", 18, 3, true},
                                           Unwritable{"schemaFormat", 47, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Damaged files found by the store's fuzz target: one whose quick check passes but whose index
// breaks on a write, one whose index names other keys than its rows (every read and write seems to
// work, but a key reads another row's value). Each is set aside, the write lands in a fresh store,
// and the values of the old rows come along.
struct FuzzFound {
    // Both the name of the .db file under fixtures and the name of the test.
    const char* fixture;
    const char* key;  // a key whose row the old file holds
    int value;
};

class FuzzFoundStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<FuzzFound> {};

TEST_P(FuzzFoundStoreTest, IsSetAsideAndTheWriteLands) {
    const FuzzFound& c = GetParam();
    // SetUp has already opened a store in this folder, so it is closed before the fixture is
    // copied over its file.
    store->close();
    fs::copy_file(std::string(PAWPOP_SOURCE_DIR) + "/tests/engine/fixtures/" + c.fixture + ".db",
                  dir.path() + "settings.db", fs::copy_options::overwrite_existing);
    engine::clearLog();
    ASSERT_TRUE(store->open(dir.path()));
    store->setIntegerForKey("star1", 2);
    EXPECT_EQ(store->getIntegerForKey("star1", 0), 2) << "the write was lost";
    EXPECT_EQ(store->getIntegerForKey(c.key, 0), c.value) << "the old values came along";
    // Checked after the write and not right after open, because one of the fixtures shows its
    // damage only when something is written.
    EXPECT_TRUE(engine::logContains("set aside"));
    store->close();
    ASSERT_TRUE(store->open(dir.path()));
    EXPECT_EQ(store->getIntegerForKey("star1", 0), 2);
    EXPECT_EQ(store->getIntegerForKey(c.key, 0), c.value);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FuzzFoundStoreTest,
                         ::testing::Values(FuzzFound{"store_fails_a_write", "_maxLevel", 12},
                                           FuzzFound{"store_index_out_of_step", "star0", 3}),
                         [](const auto& info) { return std::string(info.param.fixture); });

TEST_F(SettingsStoreTest, WideValuesAndBatchesRoundTrip) {
    const int64_t in2040 = 2218233600;  // 2040-04-16, past the 32-bit end of 2038
    store->setInteger64ForKey("lastTiliRewardTime", in2040);
    // Gives the batch below an existing row to erase.
    store->setIntegerForKey("old", 123);
    // One call mixes an int, a value wider than 32 bits and an erasure; the last flag of the third
    // entry turns it into the erasure, so its 0 is not stored.
    EXPECT_TRUE(store->writeBatch({{"prop0Number", 7}, {"pending", in2040}, {"old", 0, false, true}}));
    store->close();
    ASSERT_TRUE(store->open(dir.path()));
    EXPECT_EQ(store->getInteger64ForKey("lastTiliRewardTime", 0), in2040);
    EXPECT_EQ(store->getIntegerForKey("lastTiliRewardTime", 0), 2147483647) << "an int read clamps";
    EXPECT_EQ(store->getInteger64ForKey("prop0Number", 0), 7) << "an int reads as a wide value";
    EXPECT_FALSE(store->hasKey("old")) << "erased in the batch";
    EXPECT_EQ(store->allEntries()["pending"].wide, in2040);
    EXPECT_TRUE(store->removeKey("pending"));
    EXPECT_FALSE(store->hasKey("pending"));
}

// A child process writes keys as fast as it can and reports each write after the setter
// returned; the parent kills it at a random moment. Every reported write must be there.
TEST_F(SettingsStoreTest, AcknowledgedWritesSurviveSigkill) {
    // An SQLite connection must not be carried across fork(), so the parent closes its own here
    // and each child opens another.
    store->close();
    std::mt19937 rng(12345);
    long totalChecked = 0;
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SettingsStore* s = SettingsStore::getInstance();
            s->open(dir.path());
            for (int i = 0; i < 1000000; ++i) {
                s->setIntegerForKey("r" + std::to_string(round) + "_" + std::to_string(i), i * 7 + round);
                // The index is sent only after the setter has returned, so a number in the pipe
                // stands for a finished write. What was sent stays readable after the child dies,
                // and a full pipe merely makes the child wait.
                if (::write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
            }
            _exit(0);
        }
        ::close(fds[1]);
        // Waits 3 to about 43 milliseconds, so kills fall at different stages of opening and
        // writing.
        usleep(3000 + rng() % 40000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that failed or finished by itself would prove nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
        // The indexes arrive in rising order, so the last one read covers all before it; -1 means
        // none came. Reading ends only because the parent closed its own copy of the write end.
        int acked = -1, v;
        while (::read(fds[0], &v, sizeof v) == sizeof v) acked = v;
        ::close(fds[0]);

        ASSERT_TRUE(store->open(dir.path()));
        EXPECT_FALSE(engine::logContains("set aside")) << "round " << round << " left a damaged store";
        // Stops at the last reported index. The write after it may or may not have landed, and
        // either is allowed.
        for (int i = 0; i <= acked; ++i) {
            std::string key = "r" + std::to_string(round) + "_" + std::to_string(i);
            // Round and index are in both key and value: round 3, index 10 must give r3_10 = 73,
            // so another round's row cannot pass for it.
            ASSERT_EQ(store->getIntegerForKey(key, -1), i * 7 + round) << key << " was acknowledged but lost";
        }
        // Adds 0 for a round in which nothing was reported, since acked is then -1.
        totalChecked += acked + 1;
        store->close();
    }
    // Without this, rounds that all ended before a first write would pass with nothing checked.
    EXPECT_GT(totalChecked, 100) << "the writers were killed before they wrote anything worth checking";
}

} // namespace
