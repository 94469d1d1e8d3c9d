#pragma once
// The bridge tests' world: the configuration sandbox, and the real JVM with the desktop host classes
// of host/java (started once per test program, kept for the rest of it) installed as the game's Java
// host. Events the game sends are read back from the Java host's record; the host's callbacks are
// made by calling the Java classes' native methods through JNI, as the host does.
#include "bridge/java_host.h"
#include "bridge/jni_java_host.h"
#include "bridge/jvm_library.h"
#include "bridge/qd_game_ad_control.h"
#include "bridge/qd_game_java_call_control.h"
#include "bridge/qd_game_plugin_service.h"
#include "bridge/vvn_player_helper.h"
#include "config_test_env.h"

#include <jni.h>

#include <string>
#include <vector>

namespace bridge_test {

class BridgeTest : public config_test::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        configOutsideHandlers() = ConfigOutsideHandlers();  // the configuration reaches the real bridge
        host_ = startDesktopJavaHost(PAWPOP_JAVA_HOST_CLASSES, true);
        ASSERT_NE(host_, nullptr) << "the JVM or the host classes in " << PAWPOP_JAVA_HOST_CLASSES;
        vm_ = runningJavaVM();
        ASSERT_NE(vm_, nullptr);
        ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
        setJavaHost(host_);
        callJava("org/GameJavaHelper", "setAnswerSignIn", "(Z)V", JNI_TRUE);
        hostRecord();
        qdGameJavaCallControl::getInst()->signState = 1;
        *vvnPlayerHelper::getInst() = vvnPlayerHelper();
    }
    void TearDown() override {
        delete qdGamePluginService::getInst();
        delete qdGameAdControl::getInst();
        setJavaHost(nullptr);
        qdGameJavaCallControl::getInst()->signState = 1;
        ConfigTest::TearDown();
    }

    // The events the Java host received since the last call, oldest first ("ad 5", "play 13 lb 7" ...).
    std::vector<std::string> hostRecord() {
        jclass c = env_->FindClass("org/GameJavaHelper");
        jmethodID m = env_->GetStaticMethodID(c, "takeRecorded", "()[Ljava/lang/String;");
        auto arr = static_cast<jobjectArray>(env_->CallStaticObjectMethod(c, m));
        std::vector<std::string> out;
        for (jsize i = 0; arr && i < env_->GetArrayLength(arr); ++i) {
            auto s = static_cast<jstring>(env_->GetObjectArrayElement(arr, i));
            out.push_back(jstringTostring(env_, s));
            env_->DeleteLocalRef(s);
        }
        env_->DeleteLocalRef(arr);
        env_->DeleteLocalRef(c);
        return out;
    }

    // Calls a static void Java method, the way the host calls the game's callbacks; fails the test
    // when the method is missing or throws.
    template <typename... Args>
    void callJava(const char* cls, const char* method, const char* sig, Args... args) {
        jclass c = env_->FindClass(cls);
        ASSERT_NE(c, nullptr) << cls;
        jmethodID m = env_->GetStaticMethodID(c, method, sig);
        ASSERT_NE(m, nullptr) << method;
        env_->CallStaticVoidMethod(c, m, args...);
        bool threw = env_->ExceptionCheck();
        if (threw) env_->ExceptionDescribe();
        env_->DeleteLocalRef(c);
        ASSERT_FALSE(threw) << method;
    }
    // A Java string for a callback argument (freed with the test's local frame).
    jstring jstr(const char* s) { return env_->NewStringUTF(s); }

    // The host's generic callback GamePlayHelper.onGameCall.
    void hostGameCall(int type, int value, int extra) {
        callJava("org/GamePlayHelper", "onGameCall", "(III)V", type, value, extra);
    }

    // Makes the play-service control from a configuration with these ids.
    qdGamePluginService* playService(const std::string& leaderboards, const std::string& achievements) {
        writeRes("res/config", R"({"leaderboards": )" + leaderboards + R"(, "achievements": )" + achievements + "}");
        load();
        auto* s = new qdGamePluginService();
        qdGamePluginService::setInst(s);
        s->init(0);
        return s;
    }

    JavaHost* host_ = nullptr;
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

using Record = std::vector<std::string>;

} // namespace bridge_test
