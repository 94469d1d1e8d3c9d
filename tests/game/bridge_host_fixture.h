#pragma once
// The bridge tests' world: the configuration sandbox and the real desktop Java host.
#include "bridge/qd_game_ad_control.h"
#include "bridge/qd_game_java_call_control.h"
#include "bridge/qd_game_plugin_service.h"
#include "bridge/vvn_player_helper.h"
#include "config_test_env.h"
#include "desktop_java_host.h"

#include <jni.h>

#include <string>
#include <vector>

namespace bridge_test {

class BridgeTest : public config_test::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        configOutsideHandlers() = ConfigOutsideHandlers();  // the configuration reaches the real bridge
        desktop_.install();
        if (HasFatalFailure()) return;
        host_ = desktop_.host_;
        vm_ = desktop_.vm_;
        env_ = desktop_.env_;
        callJava("org/GameJavaHelper", "setAnswerSignIn", "(Z)V", JNI_TRUE);
        callJava("org/GameJavaHelper", "setAnswerPlayerRequests", "(Z)V", JNI_TRUE);
        hostRecord();
        qdGameJavaCallControl::getInst()->signState = 1;
        *vvnPlayerHelper::getInst() = vvnPlayerHelper();
    }
    void TearDown() override {
        delete qdGamePluginService::getInst();
        delete qdGameAdControl::getInst();
        desktop_.uninstall();
        qdGameJavaCallControl::getInst()->signState = 1;
        ConfigTest::TearDown();
    }

    // The events the Java host received since the last call, oldest first ("ad 5", "play 13 lb 7" ...).
    std::vector<std::string> hostRecord() { return desktop_.record(); }

    // Calls a static void Java method, the way the host calls the game's callbacks.
    template <typename... Args>
    void callJava(const char* cls, const char* method, const char* sig, Args... args) {
        desktop_.call(cls, method, sig, args...);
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

    DesktopJavaHost desktop_;
    JavaHost* host_ = nullptr;
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

using Record = std::vector<std::string>;

} // namespace bridge_test
