// The wallet: first launch, amounts that never go below zero, the scrambled 64-byte file,
// damaged records, and a file that survives the process being killed while it is written.
#include "config_test_env.h"

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using config_test::ConfigTest;
namespace fs = std::filesystem;

namespace {

class WalletTest : public ConfigTest {
protected:
    std::string walletFile() const { return dataDir() + "ecruoseremag"; }
    std::string fileBytes() const {
        std::ifstream in(walletFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void writeFileBytes(const std::string& bytes) { std::ofstream(walletFile(), std::ios::binary) << bytes; }
    // A record as the wallet writes it: the text, a zero byte, zero filler, scrambled.
    static std::string record(const std::string& text) {
        std::string plain(Resource::kRecordSize, '\0');
        std::copy(text.begin(), text.begin() + std::min(text.size(), plain.size()), plain.begin());
        auto zero = Resource::encodeRecord(0);  // the scramble is recovered from an encoded "0"
        auto plainZero = std::string("0") + std::string(Resource::kRecordSize - 1, '\0');
        std::string out(Resource::kRecordSize, '\0');
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<char>(plain[i] ^ (zero[i] ^ static_cast<uint8_t>(plainZero[i])));
        return out;
    }
};

TEST_F(WalletTest, FirstLaunchCreatesTwoZeroRecordsAndSetsTheFlag) {
    ASSERT_FALSE(store()->hasKey("ecruoseremag"));
    Resource* wallet = Resource::getInstance();
    EXPECT_EQ(wallet->getGold(), 0);
    EXPECT_EQ(wallet->getGem(), 0);
    EXPECT_TRUE(store()->getBoolForKey("ecruoseremag", false));
    ASSERT_EQ(fs::file_size(walletFile()), 64u);
    std::string bytes = fileBytes();
    EXPECT_EQ(Resource::decodeRecord(reinterpret_cast<const uint8_t*>(bytes.data())), 0);
    EXPECT_EQ(Resource::decodeRecord(reinterpret_cast<const uint8_t*>(bytes.data() + 32)), 0);
    EXPECT_EQ(Resource::getInstance(), wallet) << "one wallet";
}

TEST_F(WalletTest, AmountsNeverGoBelowZeroAndSurviveARestart) {
    Resource* wallet = Resource::getInstance();
    EXPECT_EQ(wallet->addGold(300), 300);
    EXPECT_EQ(wallet->addGold(-500), 0);
    EXPECT_EQ(fs::file_size(walletFile()), 64u);
    EXPECT_EQ(wallet->addGold(1234), 1234);
    EXPECT_EQ(wallet->addgem(-1), 0);
    EXPECT_EQ(wallet->addgem(56), 56);
    EXPECT_EQ(wallet->addGold(2147483647), 2147483647) << "no overflow";
    EXPECT_EQ(wallet->addGold(-2147483647), 0);
    wallet->addGold(987654);
    EXPECT_EQ(fs::file_size(walletFile()), 64u);

    std::string bytes = fileBytes();
    EXPECT_EQ(bytes.find("987654"), std::string::npos) << "the amounts are not stored as plain text";

    Resource::destroyInstance();
    Resource* again = Resource::getInstance();
    EXPECT_EQ(again->getGold(), 987654);
    EXPECT_EQ(again->getGem(), 56);
}

TEST_F(WalletTest, RecordsReadAsAtoiWould) {
    struct Case { const char* text; int value; } cases[] = {
        {"250", 250}, {"abc", 0}, {"", 0}, {"12ab", 12}, {" 42", 42}, {"+7", 7},
        {"99999999999999", 2147483647}, {"00031", 31}};
    for (const auto& c : cases)
        EXPECT_EQ(Resource::decodeRecord(reinterpret_cast<const uint8_t*>(record(c.text).data())), c.value) << c.text;
    // A record filled with digits has no terminating zero: reading stops at its end.
    std::string digits(32, '1');
    EXPECT_EQ(Resource::decodeRecord(reinterpret_cast<const uint8_t*>(record(digits).data())), 2147483647);
}

TEST_F(WalletTest, DamagedFilesGiveZeroOrWhatTheirRecordsHold) {
    Resource::getInstance();  // creates the file and the flag
    Resource::destroyInstance();
    struct Case { std::string bytes; int gold, gem; } cases[] = {
        {record("120") + record("7"), 120, 7},
        {record("not a number") + record("x"), 0, 0},
        {record("-5") + record("3"), 0, 3},                 // amounts never below 0
        {record("77"), 77, 0},                              // half a file
        {std::string(64, '\xff'), 0, 0},                   // garbage
        {record("10") + record("20") + "tail", 10, 20},     // longer than the format
    };
    for (const auto& c : cases) {
        writeFileBytes(c.bytes);
        Resource* wallet = Resource::getInstance();
        EXPECT_EQ(wallet->getGold(), c.gold);
        EXPECT_EQ(wallet->getGem(), c.gem);
        Resource::destroyInstance();
    }
}

TEST_F(WalletTest, FlagWithoutAFileLeavesZero) {
    store()->setBoolForKey("ecruoseremag", true);
    Resource* wallet = Resource::getInstance();
    EXPECT_EQ(wallet->getGold(), 0);
    EXPECT_FALSE(fs::exists(walletFile())) << "reading does not create the file";
    wallet->addGold(5);
    EXPECT_EQ(fs::file_size(walletFile()), 64u);
}

TEST_F(WalletTest, AReadableFileIsTrustedWhenTheStoreLostItsFlag) {
    Resource::getInstance()->addGold(777);
    Resource::destroyInstance();
    // The store was deleted or set aside: its flag is gone, the wallet file is not.
    store()->close();
    fs::remove(dataDir() + "settings.db");
    ASSERT_TRUE(store()->open(dataDir()));
    EXPECT_EQ(Resource::getInstance()->getGold(), 777) << "a damaged store must cost no gold";
    EXPECT_TRUE(store()->getBoolForKey("ecruoseremag", false));
    Resource::destroyInstance();
    EXPECT_EQ(Resource::getInstance()->getGold(), 777);
}

TEST_F(WalletTest, StaleTemporaryFilesAreClearedAtStart) {
    writeFileBytes(record("5") + record("0"));
    std::ofstream(walletFile() + ".tmp-999999999") << "left by a killed writer";
    EXPECT_EQ(Resource::getInstance()->getGold(), 5);
    EXPECT_FALSE(fs::exists(walletFile() + ".tmp-999999999"));
}

// A purchase is stored as the goods plus a note of the gold left, then the wallet is written.
// Whatever moment a kill stops it at, start-up leaves the purchase whole.
TEST_F(WalletTest, APurchaseStoppedHalfWayIsFinishedAtStart) {
    Resource::getInstance()->addGold(500);
    ASSERT_TRUE(Resource::getInstance()->buyWithGold(200, {{"prop0Number", 9}}));
    EXPECT_EQ(Resource::getInstance()->getGold(), 300);
    EXPECT_FALSE(store()->hasKey(Resource::kPendingGoldKey)) << "a finished purchase leaves no note";
    EXPECT_FALSE(Resource::getInstance()->buyWithGold(301, {{"prop0Number", 99}}));
    EXPECT_EQ(store()->getIntegerForKey("prop0Number", 0), 9) << "a refused purchase stores nothing";
    Resource::destroyInstance();

    // Killed after the goods and the note were stored, before the gold was written.
    store()->writeBatch({{"prop0Number", 12}, {Resource::kPendingGoldKey, 100}});
    EXPECT_EQ(Resource::getInstance()->getGold(), 100);
    EXPECT_FALSE(store()->hasKey(Resource::kPendingGoldKey));
    Resource::destroyInstance();
    EXPECT_EQ(Resource::getInstance()->getGold(), 100) << "the settled gold was written";
    Resource::destroyInstance();

    // Killed after the gold was written, before the note was removed: nothing is paid twice.
    store()->setIntegerForKey(Resource::kPendingGoldKey, 100);
    EXPECT_EQ(Resource::getInstance()->getGold(), 100);
}

// An exchange of gold and several stored values: a process that ends in the middle of the goods
// stores none of them and pays nothing; a whole one (a reward: gold in, a claim note stored)
// keeps both after a restart.
TEST_F(WalletTest, AnExchangeIsWholeOrNothing) {
    Resource::getInstance()->addGold(500);
    store()->close();
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Resource::getInstance()->exchangeGold(-200, [] {
            engine::SettingsStore::getInstance()->setIntegerForKey("unlockHuayuanNumber", 4);
            engine::SettingsStore::getInstance()->setIntegerForKey("prop1Number", 7);
            ::_exit(0);  // the game stops before the exchange is stored
        });
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Resource::destroyInstance();
    EXPECT_EQ(Resource::getInstance()->getGold(), 500);
    EXPECT_FALSE(store()->hasKey("unlockHuayuanNumber"));
    EXPECT_FALSE(store()->hasKey("prop1Number"));

    EXPECT_TRUE(Resource::getInstance()->exchangeGold(29, [this] { store()->setIntegerForKey("huayuanStateList0", 0); }));
    EXPECT_FALSE(Resource::getInstance()->exchangeGold(-530, [] { ADD_FAILURE() << "a refused payment runs no goods"; }));
    Resource::destroyInstance();
    EXPECT_EQ(Resource::getInstance()->getGold(), 529);
    EXPECT_EQ(store()->getIntegerForKey("huayuanStateList0", 100), 0);
    EXPECT_FALSE(store()->hasKey(Resource::kPendingGoldKey));
}

TEST_F(WalletTest, HeldGoldStaysInTheFileUntilItIsSpent) {
    Resource* wallet = Resource::getInstance();
    wallet->addGold(300);
    ASSERT_TRUE(wallet->holdGold(200));
    EXPECT_FALSE(wallet->holdGold(101)) << "only spendable gold can be held";
    EXPECT_EQ(wallet->getGold(), 100);
    EXPECT_EQ(wallet->addGold(-500), 0) << "a spend stops at the held gold";
    Resource::destroyInstance();
    EXPECT_EQ(Resource::getInstance()->getGold(), 200) << "a game ended while holding loses nothing";
    wallet = Resource::getInstance();
    ASSERT_TRUE(wallet->holdGold(150));
    wallet->releaseGold(50);
    EXPECT_EQ(wallet->getGold(), 100);
    wallet->spendHeldGold();
    EXPECT_EQ(wallet->getGold(), 100);
    Resource::destroyInstance();
    EXPECT_EQ(Resource::getInstance()->getGold(), 100);
}

TEST_F(WalletTest, UnwritableDirectoryKeepsTheAmountsInMemory) {
    Resource* wallet = Resource::getInstance();
    engine::FileUtils::getInstance()->setWritablePath("/proc/pawpop-no-such-dir");
    EXPECT_EQ(wallet->addGold(40), 40);
    EXPECT_FALSE(wallet->setInFile());
    EXPECT_EQ(wallet->getGold(), 40);
    engine::FileUtils::getInstance()->setWritablePath(dataDir());
}

// A child spends and earns gold in a loop and reports every amount after addGold returned; the
// parent kills it at a random moment. The file must always be whole, holding the last reported
// amount or the one being written.
TEST_F(WalletTest, SurvivesAProcessKilledWhileWriting) {
    Resource::getInstance()->addGold(1000);
    Resource::destroyInstance();
    store()->close();
    std::mt19937 rng(4242);
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            store()->open(dataDir());
            Resource* w = Resource::getInstance();
            for (int i = 0; i < 10000000; ++i) {
                int gold = w->addGold((i & 1) ? -3 : 5);
                if (::write(fds[1], &gold, sizeof gold) != sizeof gold) _exit(2);
            }
            _exit(0);
        }
        ::close(fds[1]);
        usleep(2000 + rng() % 30000);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        int last = -1, v;
        while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
        ::close(fds[0]);

        ASSERT_EQ(fs::file_size(walletFile()), 64u) << "round " << round;
        ASSERT_TRUE(store()->open(dataDir()));
        Resource* w = Resource::getInstance();
        int gold = w->getGold();
        if (last >= 0) {
            // The write after the last report may have landed: +5 or -3 from it.
            EXPECT_TRUE(gold == last || gold == last + 5 || gold == last - 3)
                << "round " << round << ": reported " << last << ", file holds " << gold;
        }
        EXPECT_GE(gold, 1000) << "the gold was lost";
        Resource::destroyInstance();
        store()->close();
    }
    store()->open(dataDir());
}

} // namespace
