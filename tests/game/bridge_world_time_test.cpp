// The world-time request and the picture downloads against a real server on 127.0.0.1.
#include "bridge/curl_tool_manager.h"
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
        setenv("PAWPOP_WORLD_TIME_HOST", ("127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
        // Without the loading picture the game starts at once (and asks for no world time yet).
        engine::FileUtils::getInstance()->addFilenameAlias("res/loading_bg.png", "/nonexistent/loading_bg.png");
        GameInit();
    }
    void TearDown() override {
        unsetenv("PAWPOP_WORLD_TIME_HOST");
        SpineTest::TearDown();
    }
    // Runs frames until `done` holds (completions arrive on the game thread inside the frame loop).
    bool runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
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
    ASSERT_EQ(c->lastRewardTime, 0);
    curlToolManager::getInst()->requestWorldTime();
    ASSERT_TRUE(runUntil([&] { return c->worldTime != 0; }));
    long first = localSeconds("2026-06-15 12:00:00");
    EXPECT_EQ(c->worldTime, first);
    EXPECT_EQ(c->lastRewardTime, first);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("lastRewardTime", 0), first);
    EXPECT_EQ(c->rewardTimeFresh, 1);
    EXPECT_TRUE(engine::logContains("request world time = 2026-06-15 12:00:00"));

    c->rewardTimeFresh = 0;
    server.setSysdate("2026-06-16 08:30:00");
    curlToolManager::getInst()->requestWorldTime();
    ASSERT_TRUE(runUntil([&] { return c->worldTime != first; }));
    EXPECT_EQ(c->worldTime, localSeconds("2026-06-16 08:30:00"));
    EXPECT_EQ(c->lastRewardTime, first);
    EXPECT_EQ(c->rewardTimeFresh, 0);
}

TEST_F(WorldTimeTest, AnAnswerOfTheWrongLengthIsOnlyLogged) {
    GameConfig* c = GameConfig::getInst();
    for (const char* body : {"2026-06-15 12:00:0", "2026-06-15 12:00:000"}) {
        SCOPED_TRACE(body);
        server.setSysdate(body);
        engine::clearLog();
        curlToolManager::getInst()->requestWorldTime();
        ASSERT_TRUE(runUntil([] { return engine::logContains("request world time response data != 19"); }));
        EXPECT_EQ(c->worldTime, 0);
        EXPECT_EQ(c->lastRewardTime, 0);
    }
}

TEST_F(WorldTimeTest, APictureIsFetchedOnceThenServedFromItsFile) {
    curlToolManager* m = curlToolManager::getInst();
    EXPECT_EQ(m->downLoadIconByHttpClient("", "p1", 7, nullptr), 0);
    EXPECT_TRUE(m->finishQueue.empty());
    // Delivery off: the picture is written but not queued.
    ASSERT_EQ(m->downLoadIconByHttpClient(server.url("/bytes/300").c_str(), "../p1", 7, nullptr), 1);
    std::string file = engine::FileUtils::getInstance()->getWritablePath() + "___p1.jpg";  // no way out of the folder
    ASSERT_TRUE(runUntil([&] { return engine::FileUtils::getInstance()->isFileExist(file); }));
    EXPECT_TRUE(m->finishQueue.empty());
    EXPECT_EQ(engine::FileUtils::getInstance()->getDataFromFile(file).size(), 300u);
    // The same name again: no request, queued at once as finished.
    size_t asked = server.paths().size();
    m->downLoadIconByHttpClient(server.url("/bytes/300").c_str(), "../p1", 8, nullptr);
    ASSERT_EQ(m->finishQueue.size(), 1u);
    EXPECT_EQ(m->finishQueue.front()->finished, 1);
    EXPECT_EQ(server.paths().size(), asked);
    // Switching delivery off drops finished entries.
    m->setEnableCallBack(0);
    EXPECT_TRUE(m->finishQueue.empty());
    // A failed download writes nothing.
    m->downLoadIconByHttpClient(server.url("/status/404").c_str(), "p404", 9, nullptr);
    ASSERT_TRUE(runUntil([] { return engine::logContains("response failed"); }));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(
        engine::FileUtils::getInstance()->getWritablePath() + "p404.jpg"));
}
