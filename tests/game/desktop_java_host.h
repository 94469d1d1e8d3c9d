#pragma once
// The real JVM with the desktop host classes of host/java (started once per test program and kept
// for the rest of it), installed as the game's Java host. Events the game sends are read back from
// the Java host's own record; the host's callbacks are made by calling the Java classes' native
// methods through JNI, as the host does.
#include "bridge/java_host.h"
#include "bridge/jni_java_host.h"
#include "bridge/jvm_library.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace bridge_test {

class DesktopJavaHost {
public:
    // Starts (or finds) the JVM and installs its host; fails the test when either is missing.
    void install() {
        host_ = startDesktopJavaHost(PAWPOP_JAVA_HOST_CLASSES, true);
        ASSERT_NE(host_, nullptr) << "the JVM or the host classes in " << PAWPOP_JAVA_HOST_CLASSES;
        vm_ = runningJavaVM();
        ASSERT_NE(vm_, nullptr);
        ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
        setJavaHost(host_);
        record();
    }
    // Detaches the host from the game (the JVM stays for the next test).
    void uninstall() { setJavaHost(nullptr); }

    // The events the Java host received since the last call, oldest first ("ad 5", "play 13 lb 7" ...).
    std::vector<std::string> record() {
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
    void call(const char* cls, const char* method, const char* sig, Args... args) {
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

    JavaHost* host_ = nullptr;
    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

} // namespace bridge_test
