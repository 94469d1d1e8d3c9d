// The Java bridge both ways on the real JVM: the game's three calls reach the host's static methods
// with their numbers and strings (or report a missing method), and the host's calls of the exported
// functions reach the game on the game thread.
#include "app/game_main_control.h"
#include "app/qd_game_sound.h"
#include "bridge/java_bridge.h"
#include "bridge_host_fixture.h"

#include <thread>

// The JVM keeps its own start-up allocations until the process ends; they are not the game's leaks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\n"; }

using bridge_test::BridgeTest;
using bridge_test::Record;

namespace {

// A listener that notes every generic host call and the thread it came on.
struct NotingListener : bwGameJaveCallbackInterface {
    // The listener keeps a reference to the caller's vector, not a copy. Two listeners given the
    // same vector therefore write into one list, whose order is the order they were called in. The
    // vector has to outlive the listener.
    NotingListener(std::vector<std::string>& log, const char* name) : log(log), name(name) {}
    int onJavaCall(int type, int value, int extra) override {
        log.push_back(std::string(name) + " " + std::to_string(type) + "," + std::to_string(value) + "," +
                      std::to_string(extra));
        thread = std::this_thread::get_id();
        return 0;
    }
    int onJavaCallLeaderBoard(const char*, const char*, const char*, const char*, int) override { return 0; }
    std::vector<std::string>& log;
    const char* name;
    // Until a call arrives this is the default id, which belongs to no running thread, so
    // comparing it with the test's own thread also fails for a listener that was not called.
    std::thread::id thread;
};

TEST_F(BridgeTest, GameCallsReachTheHostMethodsWithTheirNumbersAndStrings) {
    struct Case {
        // A lambda without captures converts to a plain function pointer, so a row can hold a
        // complete call with its own function, enumerators and argument types.
        int (*send)();
        const char* seen;
    };
    // Expected texts are the host method, the event number, then the string and the number where
    // the call has them. A null key is recorded as the word "null", and the statistics rows also
    // carry a three-byte UTF-8 character and a negative number.
    const Case cases[] = {
        {[] { return myPlayJNI(PLUGIN_SUBMIT_SCORE, "CgkI_board", 123456); }, "play 13 CgkI_board 123456"},
        {[] { return myPlayJNI(PLUGIN_SHOW_ACHIEVEMENTS, nullptr, 0); }, "play 14 null 0"},
        {[] { return myStatistics(STAT_PROP_USED, "prop_bomb", 7); }, "stat 2 prop_bomb 7"},
        {[] { return myStatistics(STAT_LEVEL_FAILED, "faildlevel", 210); }, "stat 4 faildlevel 210"},
        {[] { return myStatistics(STAT_COUNTER, "\xE7\x8C\xAB", -3); }, "stat 5 \xE7\x8C\xAB -3"},
        {[] { return myAdJNI(AD_CUSTOMER_SERVICE_CALL); }, "ad 16"},
        {[] { return myAdJNI(AD_APP_START); }, "ad 0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.send(), 0) << c.seen;
        // The record is compared with a single entry on every turn, which holds because reading it
        // also empties it. Without this read the next row would see the previous call too.
        EXPECT_EQ(hostRecord(), Record{c.seen});
    }
    // The log is not cleared inside the loop, so lines from the first, third and sixth rows can
    // all be looked for here.
    EXPECT_TRUE(engine::logContains("qdGameJava: myPlayJNI eid=13,key=CgkI_board"));
    EXPECT_TRUE(engine::logContains("qdGameJava: myStatistics 2 succsss!"));
    EXPECT_TRUE(engine::logContains("qdGameJava: myAdJNI 16"));
}

TEST_F(BridgeTest, AMissingHostMethodOrNoHostIsReportedWithMinusOne) {
    // Two ways of failing are kept apart: here the class is found but the method lookup fails,
    // while the next host has no class at all. Both must end in the same -1 for the game.
    JniJavaHost noMethods(vm_, "org/GamePlayHelper");  // a class without the helper's methods
    ASSERT_TRUE(noMethods.hasClass());
    JniJavaHost noClass(vm_, "org/NoSuchHelper");
    EXPECT_FALSE(noClass.hasClass());
    // The casts give the three entries one type, which the braced list needs for its element type
    // to be deduced. The last entry stands for a game started with no host.
    for (JavaHost* h : {static_cast<JavaHost*>(&noMethods), static_cast<JavaHost*>(&noClass), (JavaHost*)nullptr}) {
        setJavaHost(h);
        // Cleared for each host, since otherwise the message logged for the first one would
        // satisfy the check for the other two.
        engine::clearLog();
        EXPECT_EQ(myAdJNI(AD_EXIT), -1);
        EXPECT_EQ(myPlayJNI(PLUGIN_SIGN_OUT, nullptr, 0), -1);
        EXPECT_EQ(myStatistics(STAT_LEVEL_PASSED, "unlocklevel", 1), -1);
        EXPECT_TRUE(engine::logContains("qdGameJava: can not get static function"));
        EXPECT_FALSE(engine::logContains("succsss"));
        // A failed JNI lookup raises a Java exception, and most JNI functions must not be called
        // while one is pending. The bridge has to clear it before it returns to the game.
        EXPECT_FALSE(env_->ExceptionCheck()) << "the failed lookup leaves no Java exception behind";
    }
    // The two replacement hosts are locals of this test, so the bridge must point at the fixture's
    // host again before they are destroyed. The calls below then show that the earlier failures
    // did not disable the bridge.
    setJavaHost(host_);
    EXPECT_EQ(hostRecord(), Record{}) << "nothing reached the real host";
    EXPECT_EQ(myAdJNI(AD_EXIT), 0);
}

TEST_F(BridgeTest, TheHostsSignInCallReachesEveryListenerInOrderOnTheGameThread) {
    std::vector<std::string> log;
    NotingListener first(log, "first"), second(log, "second");
    auto* calls = qdGameJavaCallControl::getInst();
    // Listeners are registered by address and called in the order they were added. Both live on
    // this test's stack, so they must be unregistered before it returns.
    calls->addListener(&first);
    calls->addListener(&second);

    // The three numbers are type, value and extra. Type 0 reports the sign-in state, and value 0
    // means signed in, so signState becomes 0.
    hostGameCall(0, 0, 0);
    EXPECT_EQ(calls->signState, 0) << "signed in";
    EXPECT_EQ(log, (std::vector<std::string>{"first 0,0,0", "second 0,0,0"}));
    // The test's own thread plays the game thread, and the host's call has to arrive on it.
    EXPECT_EQ(first.thread, std::this_thread::get_id());

    // Type 3 carries value 1, which would have meant signed out under type 0. The state staying 0
    // shows that the type is looked at first.
    hostGameCall(3, 1, 0);
    EXPECT_EQ(calls->signState, 0) << "type 3 changes no state";
    hostGameCall(0, 1, 9);
    EXPECT_EQ(calls->signState, 1) << "signed out";
    // Back to signed in first, so that the 1 expected after the next call must come from the value
    // -5.
    hostGameCall(0, 0, 0);
    hostGameCall(0, -5, 0);
    EXPECT_EQ(calls->signState, 1) << "any other value from the host is signed out";
    // The host sent -5 but the listener sees 1, so the value is reduced to 0 or 1 before the
    // listeners are told.
    EXPECT_EQ(log.back(), "second 0,1,0");

    log.clear();
    calls->addListener(&first);  // registering again removes it
    hostGameCall(0, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"second 0,0,0"}));
    // The control is a singleton that outlives this test, so neither stack address may stay
    // registered with it.
    calls->removeListener(&second);
    calls->removeListener(&first);
}

TEST_F(BridgeTest, StartUpReachesTheHostAndItsSignInReachesTheMainControlAndThePlayService) {
    // The position in this list links an id with its stored score: "lb_levels" is entry 0, so it
    // belongs to the key "scoreSync0" set below. Both must be in place before the main control
    // starts up.
    writeRes("res/config", R"({"leaderboards": ["lb_levels"]})");
    GameConfig& cfg = load();
    store()->setIntegerForKey("scoreSync0", 700);  // left waiting by the last run
    auto* main = new GameMainControl();
    bwMainControl::setInst(main);
    main->config = &cfg;
    main->initResourse();
    // Start-up has sent two advertisement events, the first being AD_APP_START with number 0.
    // Reading them here also empties the record, so the next check sees just what the sign-in
    // caused.
    EXPECT_EQ(hostRecord(), (Record{"ad 0", "ad 1"}));

    // One host call has two effects through the listeners: the configuration's state becomes 0,
    // and the 700 stored for entry 0 goes out as event 13 with the id "lb_levels".
    hostGameCall(0, 0, 0);
    EXPECT_EQ(cfg.signState, 0) << "the main control took the sign-in";
    EXPECT_EQ(hostRecord(), Record{"play 13 lb_levels 700"}) << "the play service sent the waiting score";
    main->config = nullptr;  // the configuration is the test's
    delete main;
    EXPECT_EQ(qdGamePluginService::getInst(), nullptr);
    // Value 1 means signed out and would turn the configuration's state to 1 if the deleted main
    // control were still registered. It stays at the 0 of the earlier sign-in.
    hostGameCall(0, 1, 0);  // no listener is left behind
    EXPECT_EQ(cfg.signState, 0);
}

TEST_F(BridgeTest, AHostCallFromAnotherThreadIsDroppedNotRun) {
    std::vector<std::string> log;
    NotingListener l(log, "l");
    qdGameJavaCallControl::getInst()->addListener(&l);
    std::thread other([this] {
        JNIEnv* e = nullptr;
        // A JNIEnv is valid only on the thread it belongs to, so env_ cannot be used here. A
        // native thread attaches to the JVM to get its own and must detach before it ends. A
        // failing ASSERT leaves just this lambda, not the test.
        ASSERT_EQ(vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr), JNI_OK);
        jclass c = e->FindClass("org/GamePlayHelper");
        e->CallStaticVoidMethod(c, e->GetStaticMethodID(c, "onGameCall", "(III)V"), 0, 0, 0);
        e->DeleteLocalRef(c);
        vm_->DetachCurrentThread();
    });
    // Joining first means the other thread is finished when the log and the state are read, so the
    // checks need no lock.
    other.join();
    EXPECT_TRUE(log.empty());
    // The dropped call carried type 0 and value 0, which on the game thread would have set the
    // state to 0.
    EXPECT_EQ(qdGameJavaCallControl::getInst()->signState, 1);
    EXPECT_TRUE(engine::logContains("onGameCall arrived off the game thread and was dropped"));
    qdGameJavaCallControl::getInst()->removeListener(&l);
}

TEST_F(BridgeTest, TheHostsSoundSwitchSetsEffectsAndMusicTogether) {
    struct Case {
        int type, value;
        int startOff;   // both switches before the call
        int off;        // both switches after it
        int stored;     // "effectSound" after it (-1 not written)
    };
    // For type 6 a value above zero switches the sound on and zero or less switches it off, so 7
    // acts like 1 and -1 like 0. The switches and the stored number count the other way round: 1
    // means off. Row {6, -1, 0, 1, 1} starts with sound on, ends with both switches off and stores
    // 1.
    const Case cases[] = {
        {6, 1, 1, 0, 0},   {6, 0, 0, 1, 1},  {6, -1, 0, 1, 1}, {6, 7, 1, 0, 0},
        {6, 0, 1, 1, -1},  // already off: nothing to store
        {5, 0, 0, 0, -1},  // not the sound switch
    };
    qdGameSound* sound = qdGameSound::getInst();
    for (const Case& c : cases) {
        sound->effectsOff = sound->musicOff = c.startOff;
        // The -1 is planted before each call, so reading -1 afterwards means that nothing was
        // written. The default -2 in the check below would instead show that the key had gone
        // missing.
        store()->setIntegerForKey("effectSound", -1);
        callJava("org/GameIAPCNHelper", "onIAPProdectsCall", "(ILjava/lang/String;I)V", c.type, (jstring) nullptr,
                 c.value);
        EXPECT_EQ(sound->effectsOff, c.off) << c.type << "/" << c.value;
        EXPECT_EQ(sound->musicOff, c.off) << c.type << "/" << c.value;
        EXPECT_EQ(store()->getIntegerForKey("effectSound", -2), c.stored) << c.type << "/" << c.value;
    }
    // The sound object is a singleton shared with later tests, so it is left with effects and
    // music on.
    sound->effectsOff = sound->musicOff = 0;
}

TEST_F(BridgeTest, LeaderboardNeighboursReachTheMainControlWithNullStringsEmpty) {
    auto* main = new GameMainControl();
    bwMainControl::setInst(main);
    // The JNI signature is part of the method lookup: four strings and an int, returning nothing.
    // It must match the Java declaration exactly or the method is not found.
    const char* sig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
    callJava("org/GamePlayHelper", "onGameCallLeaderBoard", sig, jstr("Mimi"), jstr("http://pic/1.jpg"),
             jstr("9800"), (jstring) nullptr, 2);
    callJava("org/GamePlayHelper", "onGameCallLeaderBoard", sig, jstr("Bad"), jstr(""), jstr("1"), jstr("k"), -1);
    ASSERT_EQ(main->aroundPlayers.size(), 1u) << "a negative index from the host is dropped";
    const ldPlayer* p = main->aroundPlayers[0];
    EXPECT_EQ(p->name, "Mimi");
    EXPECT_EQ(p->iconUrl, "http://pic/1.jpg");
    EXPECT_EQ(p->score, "9800");
    // The key was passed as a Java null, which has to become an empty string before it is stored
    // in the C++ structure.
    EXPECT_EQ(p->key, "");
    EXPECT_EQ(p->index, 2);
    EXPECT_TRUE(engine::logContains("qdGameJava: leaderboard url = http://pic/1.jpg"));
    delete main;
}

TEST_F(BridgeTest, PlayerServiceAnswersFinishRequestsAndCarryNameAndPhone) {
    vvnPlayerHelper* p = vvnPlayerHelper::getInst();
    struct Case {
        int type;
        const char* text;
        int value;
        // Both flags are expected values after the call. They start as true, so false in a row
        // means that the answer cleared the flag.
        bool requesting, loggedIn;
        const char *name, *phone;
    };
    const Case cases[] = {
        {1, nullptr, 1, false, true, "", ""},      // login succeeded
        {1, nullptr, 0, false, false, "", ""},     // login failed: logged out, request finished
        {3, "", 0, false, true, "", ""},           // leaderboard answer
        {4, "", 0, false, true, "", ""},           // phone change answer
        {12, "Mimi", 0, true, true, "Mimi", ""},   // name
        {15, "Tom", 0, true, true, "Tom", ""},     // name
        {16, "555-0101", 0, true, true, "", "555-0101"},
        {7, "x", 1, true, true, "", ""},           // unknown type: nothing
    };
    const char* sig = "(ILjava/lang/String;I)V";
    for (const Case& c : cases) {
        *p = vvnPlayerHelper();
        // The helper was just replaced by a fresh one, so names and phone numbers from earlier
        // rows are gone. Setting both flags imitates a logged-in player with a request still open.
        p->requesting = true;
        p->loggedIn = true;
        callJava("org/GamePlayerHelper", "onvvnPlayerRequestCall", sig, c.type, c.text ? jstr(c.text) : nullptr,
                 c.value);
        EXPECT_EQ(p->getIsRequest(), c.requesting) << c.type << "/" << c.value;
        EXPECT_EQ(p->isLogin(), c.loggedIn) << c.type << "/" << c.value;
        EXPECT_EQ(p->getMyName(), c.name) << c.type;
        EXPECT_EQ(p->getMyPhone(), c.phone) << c.type;
    }
    *p = vvnPlayerHelper();
    const char* dataSig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    // The answers are appended in the order they arrive: u1 becomes index 0 and u2 index 1. The
    // null middle string of the first one is stored as empty.
    callJava("org/GamePlayerHelper", "onvvnPlayerDataCall", dataSig, jstr("u1"), (jstring) nullptr, jstr("300"));
    callJava("org/GamePlayerHelper", "onvvnPlayerDataCall", dataSig, jstr("u2"), jstr("Ann"), jstr("200"));
    ASSERT_NE(p->getPlayerDateByIndex(1), nullptr);
    EXPECT_EQ(p->getPlayerDateByIndex(0)->b, "");
    EXPECT_EQ(p->getPlayerDateByIndex(1)->a, "u2");
    EXPECT_EQ(p->getPlayerDateByIndex(1)->b, "Ann");
    EXPECT_EQ(p->getPlayerDateByIndex(1)->c, "200");
    // Two entries make 0 and 1 the valid indexes. One past the end and a negative index both give
    // null, so a caller can walk the list until null.
    EXPECT_EQ(p->getPlayerDateByIndex(2), nullptr);
    EXPECT_EQ(p->getPlayerDateByIndex(-1), nullptr);
}

TEST_F(BridgeTest, JavaStringsConvertAsUtf8AndNullIsEmpty) {
    EXPECT_EQ(jstringTostring(env_, nullptr), "");
    EXPECT_EQ(jstringTostring(env_, jstr("")), "");
    // Two three-byte characters followed by plain ASCII must survive the way into a Java string
    // and back byte for byte.
    EXPECT_EQ(jstringTostring(env_, jstr("\xE5\xB0\x8F\xE7\x8C\xAB cat")), "\xE5\xB0\x8F\xE7\x8C\xAB cat");
}

} // namespace
