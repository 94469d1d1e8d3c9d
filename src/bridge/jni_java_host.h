#pragma once
// The JNI side of the Java host: static-method lookup and calls on the helper class of a running
// JVM, Java strings, the registration of the game's native callbacks, and the desktop JVM.
#include "bridge/java_host.h"

#include <jni.h>

#include <string>

// A Java host on a JVM: the helper class is looked up once and kept as a global reference (on a
// phone FindClass fails from native threads, so it must be found while the library loads).
class JniJavaHost : public JavaHost {
public:
    // Binds to `className` of `vm`; a missing class is logged and every call then reports a missing method.
    explicit JniJavaHost(JavaVM* vm, const char* className = kJavaHelperClass);
    // Drops the global class reference.
    ~JniJavaHost() override;
    // Looks the method up and calls it with a Java string made from `text` (released after the call).
    bool callIntStringInt(const char* method, int event, const char* text, int value) override;
    // Looks the method up and calls it.
    bool callInt(const char* method, int event) override;
    // Looks the method up and calls it with two Java strings (released after the call).
    bool callIntStringString(const char* method, int event, const char* a, const char* b) override;
    // True when the helper class was found.
    bool hasClass() const { return cls_ != nullptr; }

private:
    JNIEnv* env();  // the calling thread's environment, attaching the thread when needed
    jmethodID lookup(JNIEnv* e, const char* method, const char* signature);  // null (and no exception) when missing
    void reportThrown(JNIEnv* e, const char* method);  // logs and clears an exception the host threw
    JavaVM* vm_;           // the JVM the host lives in
    jclass cls_ = nullptr; // global reference to the helper class
};

// A Java string as UTF-8 (its characters are copied and released); a null string gives "".
std::string jstringTostring(JNIEnv* env, jstring s);

// Registers the game's native callbacks on the host's callback classes ("org/GamePlayHelper",
// "org/GameIAPCNHelper", "org/GamePlayerHelper"); a missing class is logged and skipped.
// Returns how many classes took their callbacks.
int registerGameNatives(JNIEnv* env);

// The process's JVM: the one already running, or a new one with `classPath` as its class path
// (-Xrs keeps it away from the game's signals; `quiet` silences the desktop host's console lines).
// The natives are registered on a new JVM. Null when no JVM can be made.
JavaVM* startDesktopJavaVM(const std::string& classPath, bool quiet);

// The desktop host on the process's JVM (started by startDesktopJavaVM when needed); kept for the
// whole process. Null when the JVM or the helper class is missing. Does not install it.
JavaHost* startDesktopJavaHost(const std::string& classPath, bool quiet);
