// The world-time request and the picture downloads against a real server on 127.0.0.1.
#include "bridge/curl_tool_manager.h"
#include "bridge/world_time.h"
#include "engine/clock.h"
#include "meta/bw_dayreward_ui.h"
#include "config/game_config.h"
#include "engine/http_client.h"
#include "engine/sprite_frame_cache.h"
#include "engine/support/test_http_server.h"
#include "support/spine_fixture.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <thread>

using spine_test::SpineTest;

class WorldTimeTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        // The server exists before SetUp runs, so its port is known here. setenv copies the text,
        // so the temporary string may end with this statement, and the final 1 replaces a value
        // that is already set.
        setenv("PAWPOP_WORLD_TIME_HOST", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
        // Without the loading picture the game starts at once (and asks for no world time yet).
        engine::FileUtils::getInstance()->addFilenameAlias("res/loading_bg.png", "/nonexistent/loading_bg.png");
        GameInit();
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the address must not stay behind for
        // later tests.
        unsetenv("PAWPOP_WORLD_TIME_HOST");
        SpineTest::TearDown();
    }
    // Runs frames until `done` holds (completions arrive on the game thread inside the frame loop).
    bool runUntil(const std::function<bool()>& done) {
        // The limit keeps a missing answer from hanging the test: 400 turns with 5 ms of sleep
        // make at least two seconds, plus the frames themselves. The condition is tested once more
        // at the end, so the last frame counts too.
        for (int i = 0; i < 400 && !done(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // The text is read as local time, so the expected number follows the time zone of the machine.
    // Setting tm_isdst to 0 makes mktime count it as standard time even for a June date.
    static long localSeconds(const char* text) {
        struct tm tm = {};
        strptime(text, "%Y-%m-%d %H:%M:%S", &tm);
        tm.tm_isdst = 0;
        return static_cast<long>(mktime(&tm));
    }
    http_test::TestHttpServer server;
};

TEST_F(WorldTimeTest, TheFirstAnswerStoresTheRewardTimeAndLaterOnesOnlyTheWorldTime) {
    GameConfig* c = GameConfig::getInst();
    // Zero means that no reward time is known yet, which is the condition for the first answer to
    // set it.
    ASSERT_EQ(c->lastRewardTime, 0);
    curlToolManager::getInst()->requestWorldTime();
    ASSERT_TRUE(runUntil([&] { return c->worldTime != 0; }));
    long first = localSeconds("2026-06-15 12:00:00");
    EXPECT_EQ(c->worldTime, first);
    EXPECT_EQ(c->lastRewardTime, first);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("lastRewardTime", 0), first);
    EXPECT_EQ(c->rewardTimeFresh, 1);
    EXPECT_TRUE(engine::logContains("request world time = 2026-06-15 12:00:00"));

    // The flag is cleared by hand, so a second answer that raised it again would be noticed.
    c->rewardTimeFresh = 0;
    server.setSysdate("2026-06-16 08:30:00");
    curlToolManager::getInst()->requestWorldTime();
    // The world time is no longer 0, so the wait has to look for a change from the first answer.
    ASSERT_TRUE(runUntil([&] { return c->worldTime != first; }));
    EXPECT_EQ(c->worldTime, localSeconds("2026-06-16 08:30:00"));
    EXPECT_EQ(c->lastRewardTime, first);
    EXPECT_EQ(c->rewardTimeFresh, 0);
}

TEST_F(WorldTimeTest, AnAnswerOfTheWrongLengthIsOnlyLogged) {
    GameConfig* c = GameConfig::getInst();
    // The bodies have 18 and 20 characters, one on each side of the required 19.
    for (const char* body : {"2026-06-15 12:00:0", "2026-06-15 12:00:000"}) {
        SCOPED_TRACE(body);
        server.setSysdate(body);
        // Both rounds wait for the same message, so the first one's must be gone before the second
        // request.
        engine::clearLog();
        curlToolManager::getInst()->requestWorldTime();
        ASSERT_TRUE(runUntil([] { return engine::logContains("request world time response data != 19"); }));
        EXPECT_EQ(c->worldTime, 0);
        EXPECT_EQ(c->lastRewardTime, 0);
    }
}

TEST(WorldTimeAnswer, OnlyTheExactNineteenCharacterFormIsATime) {
    struct Case {
        std::string body;
        bool ok;
    };
    // All the refused bodies but the last have exactly 19 characters, so a check of the length
    // alone would let them through. The row with the zero byte passes its length because the byte
    // would otherwise end the string.
    const Case cases[] = {
        {"2026-06-15 12:00:00", true},
        {"2026-6-15 12:00:00x", false},   // a short field and trailing junk in the 19 characters
        {"2026-06-15 1:00:00x", false},
        {" 2026-06-15 12:00:0", false},
        {"2026-06-15T12:00:00", false},
        {"2026-06-15 12:00:0\n", false},
        {std::string("2026-06-15 12:00:0\0", 19), false},
        {"2026-13-15 12:00:00", false},
        {"1969-12-31 00:00:00", false},   // before 1970 in every time zone
        {"2026-06-15 12:00:00 ", false},  // 20 characters
    };
    for (const Case& c : cases) {
        // Starts at -1 so that a success which left the number unset would fail the check for a
        // positive time.
        int64_t seconds = -1;
        EXPECT_EQ(world_time::parseAnswer(c.body, &seconds), c.ok) << "[" << c.body << "]";
        if (c.ok) {
            EXPECT_GT(seconds, 0);
        }
    }
}

TEST_F(WorldTimeTest, AnErrorPageOfNineteenCharactersIsNoTime) {
    GameConfig* c = GameConfig::getInst();
    for (int status : {500, 404, 204}) {
        SCOPED_TRACE(status);
        // The body is a valid time for each status, so the status is the only reason to refuse it.
        // Even 204, a success code, is not accepted.
        server.setSysdate("2026-06-15 12:00:00", status);
        engine::clearLog();
        curlToolManager::getInst()->requestWorldTime();
        ASSERT_TRUE(runUntil([] { return engine::logContains("request world time answered with status"); }));
        EXPECT_EQ(c->worldTime, 0);
        EXPECT_EQ(c->lastRewardTime, 0);
        // With the world time still 0 there is nothing to measure a day against, so no reward is
        // due.
        EXPECT_EQ(bwDayrewardUI::getDayReward(), 0);
    }
}

TEST_F(WorldTimeTest, AConfiguredHostThatNeverAnswersMakesNothingDueEvenWithAClockAtHand) {
    // Replaces the address set in SetUp with a port on which no server listens, so the request
    // fails instead of being answered.
    setenv("PAWPOP_WORLD_TIME_HOST", ("127.0.0.1:" + std::to_string(http_test::TestHttpServer::unusedPort())).c_str(), 1);
    GameConfig* c = GameConfig::getInst();
    c->lastRewardTime = localSeconds("2026-06-10 12:00:00");  // claimed days ago: a reward would be due
    engine::clearLog();
    curlToolManager::getInst()->requestWorldTime();
    // This test has no log message to wait for, so it waits until the HTTP client has no request
    // left. The checks below would prove nothing while one was still running.
    ASSERT_TRUE(runUntil([] { return engine::HttpClient::getInstance()->pendingCount() == 0; }));
    EXPECT_EQ(c->worldTime, 0);
    EXPECT_EQ(bwDayrewardUI::getDayReward(), 0);
    EXPECT_FALSE(engine::logContains("the device clock gives")) << "a configured host is the only source";
    // The key for the latest clock time is missing, which shows that the device clock was not used
    // in place of the host.
    EXPECT_FALSE(engine::SettingsStore::getInstance()->hasKey(world_time::kLatestClockKey));
}

// The desktop as shipped: no world-time host in "res/config" and none in the environment.
class DeviceClockTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        // The variable may be set in the environment the tests were started from, and a configured
        // host would keep the device clock from being used.
        unsetenv("PAWPOP_WORLD_TIME_HOST");
        engine::FileUtils::getInstance()->addFilenameAlias("res/loading_bg.png", "/nonexistent/loading_bg.png");
        GameInit();
    }
    void TearDown() override {
        SpineTest::TearDown();
        // The virtual clock is shared by the whole program, so it is switched back for the tests
        // that follow.
        engine::clock::useReal();
    }
};

TEST_F(DeviceClockTest, TheDailyRewardRunsOnTheDeviceClockAndAClockSetBackNeverPaysTwice) {
    GameConfig* c = GameConfig::getInst();
    const int64_t day1 = 1781524800;  // a noon in June 2026, UTC
    engine::clock::useVirtual(day1);
    engine::clearLog();
    // No server is asked, so the world time is set before the call returns and no frames need to
    // run.
    EXPECT_EQ(curlToolManager::getInst()->requestWorldTime(), 1);
    EXPECT_TRUE(engine::logContains("world time: no world-time host configured, the device clock gives"));
    EXPECT_EQ(c->worldTime, day1);
    ASSERT_EQ(bwDayrewardUI::getDayReward(), 1) << "a new player's day 1 at once";
    c->rewardTimeFresh = 0;
    // These lines imitate a claimed reward: time and index are stored, so the next reward is index
    // 2 and is counted from day1.
    c->setLastRewardTime(c->worldTime);  // claimed
    c->setLastRewardIndex(1);

    // The next day pays day 2; setting the clock back a day afterwards pays nothing.
    engine::clock::useVirtual(day1 + 86400);
    curlToolManager::getInst()->requestWorldTime();
    // The clock is 86400 seconds past the last claim, one full day, so the index moves from 1 to
    // 2.
    ASSERT_EQ(bwDayrewardUI::getDayReward(), 2);
    c->setLastRewardTime(c->worldTime);
    c->setLastRewardIndex(2);
    // The latest time seen is day1 + 86400, so the clock now stands four days behind it.
    engine::clock::useVirtual(day1 - 3 * 86400);
    engine::clearLog();
    curlToolManager::getInst()->requestWorldTime();
    EXPECT_TRUE(engine::logContains("is earlier than the latest time seen"));
    EXPECT_EQ(c->worldTime, day1 + 86400) << "the time set back is refused";
    EXPECT_EQ(bwDayrewardUI::getDayReward(), 0);

    // A new start of the game with the clock still set back: nothing due either.
    c->worldTime = 0;
    // The world time in memory is gone, as after a restart, but the latest time seen is in the
    // settings store. The earlier clock is refused against it, and the world time stays 0.
    curlToolManager::getInst()->requestWorldTime();
    EXPECT_EQ(c->worldTime, 0);
    EXPECT_EQ(bwDayrewardUI::getDayReward(), 0);
    // The refused times have not lowered the stored limit. If they had, moving the clock forward
    // again could make the same day pay twice.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey(world_time::kLatestClockKey, 0), day1 + 86400);
}

TEST_F(WorldTimeTest, APictureIsFetchedOnceThenServedFromItsFile) {
    curlToolManager* m = curlToolManager::getInst();
    // An empty address is turned down with 0, and no entry is queued for it.
    EXPECT_EQ(m->downLoadIconByHttpClient("", "p1", 7, nullptr), 0);
    EXPECT_TRUE(m->finishQueue.empty());
    // Delivery off: the picture is written but not queued.
    ASSERT_EQ(m->downLoadIconByHttpClient(server.url("/bytes/300").c_str(), "../p1", 7, nullptr), 1);
    // No way out of the folder: "../p1" is written as "_2E_2E_2Fp1.jpg".
    std::string file = engine::FileUtils::getInstance()->getWritablePath() + "_2E_2E_2Fp1.jpg";
    // The file is the sign that the download finished, because with delivery off the queue stays
    // empty.
    ASSERT_TRUE(runUntil([&] { return engine::FileUtils::getInstance()->isFileExist(file); }));
    EXPECT_TRUE(m->finishQueue.empty());
    EXPECT_EQ(engine::FileUtils::getInstance()->getDataFromFile(file).size(), 300u);
    // The same name again: no request, queued at once as finished.
    size_t asked = server.paths().size();
    m->downLoadIconByHttpClient(server.url("/bytes/300").c_str(), "../p1", 8, nullptr);
    // The entry appears without running a frame, because the file is already there. The server's
    // list of requested paths keeps its length, which shows that nothing was fetched again.
    ASSERT_EQ(m->finishQueue.size(), 1u);
    EXPECT_EQ(m->finishQueue.front()->finished, 1);
    EXPECT_EQ(server.paths().size(), asked);
    // Switching delivery off drops finished entries.
    m->setEnableCallBack(0);
    EXPECT_TRUE(m->finishQueue.empty());
    // A failed download writes nothing.
    m->downLoadIconByHttpClient(server.url("/status/404").c_str(), "p404", 9, nullptr);
    // The wait ends on the logged failure, so the missing file below is the result of the 404 and
    // not of a download still running.
    ASSERT_TRUE(runUntil([] { return engine::logContains("response failed"); }));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(
        engine::FileUtils::getInstance()->getWritablePath() + "p404.jpg"));
}
