// Play services, advertisements and statistics through the real Java host: waiting score
// submissions and achievement unlocks sent at sign-in, refused event numbers, counted advertisement
// events, share events, and the statistics counters with the daily tasks they advance.
#include "bridge/qd_game_google_play_control.h"
#include "config/store_key.h"
#include "bridge_host_fixture.h"

using bridge_test::BridgeTest;
using bridge_test::Record;

namespace {

class PlayServiceTest : public BridgeTest {
protected:
    // The service hands out its control as a base type. The cast is valid only while a service
    // exists and holds a qdGameGooglePlayControl, so playService() has to run first.
    qdGameGooglePlayControl* control() {
        return static_cast<qdGameGooglePlayControl*>(qdGamePluginService::getInst()->getControl());
    }
    // The host's sign-in, as the desktop host answers a sign-in request.
    void signIn() {
        // The request goes to the host, and the host's answer comes back before onGameEvent
        // returns. Waiting scores and unlocks are therefore already sent when signIn() ends.
        ASSERT_EQ(qdGamePluginService::getInst()->onGameEvent(PLUGIN_SIGN_IN, 0, 1), 0);
    }
};

TEST_F(PlayServiceTest, AScoreSubmittedWhileSignedOutWaitsAcrossARestartAndIsSentAtSignIn) {
    playService(R"(["lb_levels", "lb_stars"])", "[]");
    configSubmitLeaderboardScore(0, 1500);  // the progress store's path for a new best score
    EXPECT_EQ(hostRecord(), Record{}) << "signed out: nothing reaches the host";
    // Entry 0 of the leaderboard list is kept under "scoreSync0". The default -9 is a number the
    // game does not store here, so reading it back means that the key does not exist.
    EXPECT_EQ(store()->getIntegerForKey("scoreSync0", -9), 1500);
    EXPECT_EQ(store()->getIntegerForKey("scoreSync1", -9), -9) << "the other board is untouched";

    delete qdGamePluginService::getInst();  // a restart
    playService(R"(["lb_levels", "lb_stars"])", "[]");
    // The new service has read the waiting score from the store. Entry 1 had no key and becomes
    // -1, which means nothing is waiting.
    EXPECT_EQ(control()->scoreSync, (std::vector<int>{1500, -1}));

    signIn();
    // The order matters: first the sign-in request, event 10, and then the waiting score, which
    // depends on the host's answer. Entry 1 holds -1 and sends nothing.
    EXPECT_EQ(hostRecord(), (Record{"play 10 null 1", "play 13 lb_levels 1500"}));
    EXPECT_TRUE(control()->signedIn);
    EXPECT_EQ(store()->getIntegerForKey("scoreSync0", -9), -1) << "cleared once sent";
    EXPECT_EQ(qdGameJavaCallControl::getInst()->signState, 0);

    EXPECT_EQ(qdGamePluginService::getInst()->onGameEvent(PLUGIN_SUBMIT_SCORE, 1, 42), 0);
    EXPECT_EQ(hostRecord(), Record{"play 13 lb_stars 42"}) << "signed in: sent at once";
    // A score sent while signed in does not pass through the store, so the key is still absent.
    EXPECT_EQ(store()->getIntegerForKey("scoreSync1", -9), -9);
}

TEST_F(PlayServiceTest, ALeaderboardOrAchievementBeyondTheConfiguredIdsIsRefused) {
    auto* s = playService(R"(["lb"])", R"(["ach"])");
    for (bool signedIn : {false, true}) {
        if (signedIn) {
            signIn();
            // The result is discarded on purpose: reading removes the sign-in request from the
            // record, so the checks below see just the refused events.
            hostRecord();
        }
        // One id is configured for each list, so 0 is the only valid index. The numbers 1 and -1
        // lie directly outside its two ends.
        EXPECT_EQ(s->onGameEvent(PLUGIN_SUBMIT_SCORE, 1, 10), -1) << signedIn;
        EXPECT_EQ(s->onGameEvent(PLUGIN_SUBMIT_SCORE, -1, 10), -1) << signedIn;
        EXPECT_EQ(s->onGameEvent(PLUGIN_UNLOCK_ACHIEVEMENT, 1, 0), -1) << signedIn;
        EXPECT_EQ(hostRecord(), Record{}) << signedIn;
    }
    // The refusal has to come before the store is written, otherwise a score or unlock without an
    // id would wait there for the next sign-in.
    EXPECT_FALSE(store()->hasKey("scoreSync1"));
    EXPECT_FALSE(store()->hasKey("achSync1"));
}

TEST_F(PlayServiceTest, SevenWaitingUnlocksGoFiveAtOneSignInAndTwoAtTheNext) {
    // A stored 0 marks an unlock that still waits and 1 one that was sent. Entries 0 to 6 wait
    // here.
    for (int j = 0; j < 7; ++j) store()->setIntegerForKey(config_store::key("achSync%d", j), 0);
    store()->setIntegerForKey("achSync7", 1);  // already sent
    auto* s = playService("[]", R"(["a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7"])");
    signIn();
    // Unlocks go in list order and stop after five, so a0 to a4 are sent with their index as the
    // value. The entries a5 and a6 stay waiting.
    EXPECT_EQ(hostRecord(), (Record{"play 10 null 1", "play 15 a0 0", "play 15 a1 1", "play 15 a2 2",
                                    "play 15 a3 3", "play 15 a4 4"}));
    // The five sent entries change from 0 to 1 in memory and in the store, so a later sign-in or
    // restart does not send them again. Entries 5 and 6 keep 0, and entry 7 was 1 from the start.
    EXPECT_EQ(control()->achievementSync, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 1}));
    EXPECT_EQ(store()->getIntegerForKey("achSync4", -9), 1);
    EXPECT_EQ(store()->getIntegerForKey("achSync5", -9), 0);

    EXPECT_EQ(s->onGameEvent(PLUGIN_SIGN_OUT, 0, 0), 0);
    EXPECT_FALSE(control()->signedIn);
    signIn();
    // The record was not read after signing out, so it begins with that event, 11. The second
    // sign-in continues with the two entries still at 0 and skips the ones marked 1.
    EXPECT_EQ(hostRecord(), (Record{"play 11 null 0", "play 10 null 1", "play 15 a5 5", "play 15 a6 6"}));
}

TEST_F(PlayServiceTest, AnUnlockWhileSignedOutWaitsAndWhileSignedInGoesWithTheCallersValue) {
    auto* s = playService("[]", R"(["a0", "a1"])");
    // The result 0 means the unlock was accepted, not that it was sent: it is stored as waiting
    // and the host sees nothing yet.
    EXPECT_EQ(s->onGameEvent(PLUGIN_UNLOCK_ACHIEVEMENT, 1, 0), 0);
    EXPECT_EQ(store()->getIntegerForKey("achSync1", -9), 0);
    EXPECT_EQ(hostRecord(), Record{});
    callJava("org/GameJavaHelper", "setAnswerSignIn", "(Z)V", JNI_FALSE);
    // The game made no sign-in request here, so there is no event 10 in the record. The host's
    // report alone is enough to send what waits.
    hostGameCall(0, 0, 0);  // the host reports a sign-in of its own
    EXPECT_EQ(hostRecord(), Record{"play 15 a1 1"}) << "a waiting unlock is sent with its index";
    // Signed in, the unlock of a0 carries the caller's 100. A waiting one has no such number left,
    // since the store keeps just its state, and so a1 went out with its index 1.
    EXPECT_EQ(s->onGameEvent(PLUGIN_UNLOCK_ACHIEVEMENT, 0, 100), 0);
    EXPECT_EQ(hostRecord(), Record{"play 15 a0 100"});
}

TEST_F(PlayServiceTest, EventNumbersAbove18AreRefusedOthersGoWithoutAKey) {
    auto* s = playService("[]", "[]");
    struct Case {
        int type, value, result;
        Record seen;
    };
    // 18 is the last number accepted and 19 the first refused. Both id lists are empty, yet the
    // first three rows succeed because these events name no board or achievement.
    const std::vector<Case> cases = {
        {PLUGIN_SHOW_LEADERBOARDS, 0, 0, {"play 12 null 0"}},
        {PLUGIN_SHOW_ACHIEVEMENTS, 0, 0, {"play 14 null 0"}},
        {18, 5, 0, {"play 18 null 5"}},
        {19, 5, -1, {}},
        {1000, 0, -1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s->onGameEvent(c.type, 0, c.value), c.result) << c.type;
        EXPECT_EQ(hostRecord(), c.seen) << c.type;
    }
    qdGamePluginService bare;  // no control yet
    // PLUGIN_SHOW_LEADERBOARDS succeeded above, so this -1 comes from the missing control and not
    // from the event number.
    EXPECT_EQ(bare.onGameEvent(PLUGIN_SHOW_LEADERBOARDS, 0, 0), -1);
    EXPECT_EQ(hostRecord(), Record{});
}

TEST_F(PlayServiceTest, TheConfigurationTakesTheSignInStateTheHostReported) {
    EXPECT_EQ(load().signState, 1) << "signed out until the host reports";
    // The report arrives before the second load, which has to take the state from what the host
    // last said and not fall back to 1.
    hostGameCall(0, 0, 0);
    EXPECT_EQ(load().signState, 0);
}

TEST_F(BridgeTest, AdvertisementEventsAreCountedAndEveryNthIsForwarded) {
    auto* ad = qdGameAdControl::getInst();
    // The position in the list is the event type, and AD_FINISH_WIN is 3. Of the seven events
    // below, the third and sixth return 0 and reach the host. The others return -1, and the
    // seventh begins a new round of three.
    std::vector<int> spans = {1, 1, 1, 3, 0};  // AD_FINISH_WIN every third; a span of 0 counts as 1
    ad->init(spans);
    std::vector<int> results;
    for (int i = 0; i < 7; ++i) results.push_back(ad->onAdEvent(AD_FINISH_WIN));
    EXPECT_EQ(results, (std::vector<int>{-1, -1, 0, -1, -1, 0, -1}));
    EXPECT_EQ(hostRecord(), (Record{"ad 3", "ad 3"}));
    // AD_FINISH_LOSE is type 4, whose span is 0. Counting that as 1 forwards the very first event.
    EXPECT_EQ(ad->onAdEvent(AD_FINISH_LOSE), 0);
    EXPECT_EQ(ad->onAdEvent(AD_CUSTOMER_SERVICE_CALL), 0) << "types beyond the spans list forward every event";
    EXPECT_EQ(hostRecord(), (Record{"ad 4", "ad 16"}));
    // The number 19 is one past the last type, 18. It is refused, although types merely missing
    // from the spans list are forwarded.
    for (int bad : {19, -1, 100}) EXPECT_EQ(ad->onAdEvent(static_cast<EADTYPE>(bad)), -1) << bad;
    EXPECT_EQ(hostRecord(), Record{});
}

TEST_F(BridgeTest, TheExitEventIsZeroWhenTheHostTakesItAndMinusOneWhenItCannot) {
    auto* ad = qdGameAdControl::getInst();
    EXPECT_EQ(ad->onAdEvent(AD_EXIT), 0) << "the game keeps running";
    // This class exists but lacks the advertisement method, so the call cannot be delivered and
    // the result is -1 as with no host at all.
    JniJavaHost withoutMethod(vm_, "org/GameIAPCNHelper");
    setJavaHost(&withoutMethod);
    EXPECT_EQ(ad->onAdEvent(AD_EXIT), -1) << "the start scene then ends the program";
    setJavaHost(nullptr);
    EXPECT_EQ(ad->onAdEvent(AD_EXIT), -1);
    setJavaHost(host_);
    // Of the three exit events only the first left an entry. The host is put back before this
    // check because withoutMethod ends with the test.
    EXPECT_EQ(hostRecord(), Record{"ad 5"});
}

TEST_F(BridgeTest, ShareEventsGoAtOnceWhateverTheSpan) {
    auto* ad = qdGameAdControl::getInst();
    // The list covers types 0 to 18 with a span of 4. An event counted by span would return -1
    // three times before going out, while each share event below returns 0 at once.
    std::vector<int> spans(19, 4);
    ad->init(spans);
    EXPECT_EQ(ad->onShareEvent(AD_FACEBOOK), 0);
    EXPECT_EQ(ad->onShareEvent(AD_FACEBOOK), 0);
    EXPECT_EQ(ad->onShareEvent(AD_GOOGLE), 0);
    EXPECT_EQ(hostRecord(), (Record{"ad 12", "ad 12", "ad 14"}));
    EXPECT_EQ(ad->adCounts[AD_FACEBOOK], 0) << "share events are not counted";
}

TEST_F(BridgeTest, StatisticsCountersSendTheirIdsAndAdvanceTheirDailyTasks) {
    writeRes("res/config", R"({"col": 9})");
    // Four tasks with a maximum of 9 leave room for the steps below. The table advances none of
    // them more than twice, so no limit interferes with the counts.
    writeRes("res/gameconfig", R"({"catCount": 1, "renWuText": ["t0", "t1", "t2", "t3"], "renwuMaxPros": [9, 9, 9, 9],
                                   "maxTiliNum": 500, "tiliRewardTime": 18})");
    GameConfig& cfg = load();
    // Index 3 is the last of the four tasks. The loops below use the returned pointers without a
    // test, so the test stops here if the tasks did not load.
    ASSERT_NE(cfg.getRenwuByIndex(3), nullptr);
    struct Case {
        int counter, value;
        const char* seen;  // null: nothing sent, -1 returned
        int task;          // daily task advanced, -1 none
    };
    // The value goes to the host unchanged, but a task advances by one step whatever the value:
    // buying with value 3 sends "746 3" and adds 1 to task 3. The last five counters have no id,
    // so they send nothing and return -1.
    const Case cases[] = {
        {TONGJI_BUY_CAT, 3, "stat 5 746 3", 3},        {TONGJI_UPGRADE_CAT, 2, "stat 5 748 2", 3},
        {TONGJI_SHOP_BUY_PROP, 1, "stat 5 747 1", 1},  {TONGJI_LEVEL_BUY_PROP, 1, "stat 5 749 1", 1},
        {TONGJI_BUY_START_PROP, 1, "stat 5 756 1", 2}, {TONGJI_CONTINUE, 12, "stat 5 757 12", -1},
        {TONGJI_LEVEL_START, 12, "stat 5 759 12", -1}, {TONGJI_MAP_BACK, 4, "stat 5 760 4", -1},
        {TONGJI_LEVEL_STARS, 133, "stat 5 761 133", -1}, {TONGJI_LEVEL_WIN, 1215, "stat 5 762 1215", -1},
        {TONGJI_GIFT, 1, "stat 5 754 1", -1},          {TONGJI_LEVEL_END, 123, "stat 5 997 123", -1},
        {TONGJI_TUTORIAL_PROP, 2, "stat 5 750 2", -1}, {TONGJI_SPECIAL_MODE_START, 1, "stat 5 751 1", -1},
        {10, 1, nullptr, -1}, {12, 1, nullptr, -1},    {15, 1, nullptr, -1},
        {19, 1, nullptr, -1}, {-1, 1, nullptr, -1},
    };
    auto* ad = qdGameAdControl::getInst();
    for (const Case& c : cases) {
        // Tasks keep their progress from row to row, so the numbers are noted before each call and
        // compared as differences. All four are checked, which also catches a step given to the
        // wrong task.
        std::vector<int> before;
        for (int t = 0; t < 4; ++t) before.push_back(cfg.getRenwuByIndex(t)->progress);
        EXPECT_EQ(ad->onGameTongji(c.counter, c.value), c.seen ? 0 : -1) << c.counter;
        EXPECT_EQ(hostRecord(), c.seen ? Record{c.seen} : Record{}) << c.counter;
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(cfg.getRenwuByIndex(t)->progress, before[t] + (t == c.task ? 1 : 0)) << c.counter << " task " << t;
    }
    // Two rows name task 3, buying and upgrading a cat, which makes two steps.
    EXPECT_EQ(store()->getIntegerForKey("meirirenwu3", 0), 2) << "the task steps are stored";
    EXPECT_EQ(ad->onStatisticsEvent(STAT_TASK_REWARD, "finish_nission", 2), 0);
    EXPECT_EQ(hostRecord(), Record{"stat 7 finish_nission 2"});
}

TEST_F(BridgeTest, TheAdControlSingletonIsReplacedOnlyWhenNoneExists) {
    qdGameAdControl* first = qdGameAdControl::getInst();
    qdGameAdControl other;
    qdGameAdControl::setInst(&other);
    // An instance already exists, so this call is ignored and the first one stays.
    EXPECT_EQ(qdGameAdControl::getInst(), first);
    // Deleting the current instance also empties the singleton's slot. Only then can the next
    // setInst take effect.
    delete first;
    qdGameAdControl::setInst(&other);
    EXPECT_EQ(qdGameAdControl::getInst(), &other);
    qdGameAdControl::setInst(nullptr);
    EXPECT_EQ(qdGameAdControl::getInst(), &other) << "the main control's reset after delete changes nothing";
}

} // namespace
