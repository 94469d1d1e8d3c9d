/*
 * Connects the game to a JVM in both directions: JniJavaHost calls static methods of the helper
 * class, and registerGameNatives lets Java call back into the game. On a phone JNI_OnLoad does the
 * setup; on a desktop startDesktopJavaHost finds or starts the JVM first, then builds the host on
 * it. Each outgoing call gets the thread's environment, looks the method up, calls it and clears
 * whatever the host threw, so no exception is left pending for the next JNI call.
 */
#include "bridge/jni_java_host.h"

#include "bridge/jni_game_natives.h"
#include "bridge/jvm_library.h"
#include "engine/log.h"

#include <vector>

namespace {

constexpr const char* kIntStringInt = "(ILjava/lang/String;I)V";
constexpr const char* kInt = "(I)V";
constexpr const char* kIntStringString = "(ILjava/lang/String;Ljava/lang/String;)V";

// Clears a pending Java exception; true when there was one.
bool clearPending(JNIEnv* e) {
    // Most JNI functions must not be called while an exception is pending, so the failure paths
    // below come through here before they go on.
    if (!e->ExceptionCheck()) return false;
    e->ExceptionClear();
    return true;
}

} // namespace

JniJavaHost::JniJavaHost(JavaVM* vm, const char* className) : vm_(vm) {
    JNIEnv* e = env();
    // Without an environment the object still exists but cls_ stays null, so callers check
    // hasClass before using the host.
    if (!e) return;
    jclass local = e->FindClass(className);
    if (!local) {
        clearPending(e);
        engine::log("qdGameJava: class %s not found", className);
        return;
    }
    // The local reference is valid only on this thread and only until the native call returns; the
    // global one works on other threads and lasts until the destructor deletes it.
    cls_ = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
}

JniJavaHost::~JniJavaHost() {
    if (!cls_) return;
    if (JNIEnv* e = env()) e->DeleteGlobalRef(cls_);
}

JNIEnv* JniJavaHost::env() {
    if (!vm_) return nullptr;
    JNIEnv* e = nullptr;
    jint rc = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    // A thread the JVM does not know yet gives JNI_EDETACHED and is attached here. It stays
    // attached, so its later calls are answered by GetEnv alone.
    if (rc == JNI_EDETACHED) rc = vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
    return rc == JNI_OK ? e : nullptr;
}

jmethodID JniJavaHost::lookup(JNIEnv* e, const char* method, const char* signature) {
    // Accepting a null environment or class here lets the call methods pass env() on unchecked and
    // test just the returned id.
    if (!e || !cls_) return nullptr;
    jmethodID id = e->GetStaticMethodID(cls_, method, signature);
    if (!id) clearPending(e);  // NoSuchMethodError
    return id;
}

void JniJavaHost::reportThrown(JNIEnv* e, const char* method) {
    if (clearPending(e)) engine::log("qdGameJava: %s threw in the host", method);
}

bool JniJavaHost::callIntStringInt(const char* method, int event, const char* text, int value) {
    JNIEnv* e = env();
    jmethodID id = lookup(e, method, kIntStringInt);
    if (!id) return false;
    // A null text stays a Java null, while "" becomes an empty Java string, so the host can tell
    // the two apart.
    jstring s = text ? e->NewStringUTF(text) : nullptr;
    e->CallStaticVoidMethod(cls_, id, static_cast<jint>(event), s, static_cast<jint>(value));
    // An exception in the host is logged but does not change the result: true means the method was
    // found and called, not that it succeeded.
    reportThrown(e, method);
    // An attached native thread has no Java frame whose return would free local references, so
    // each call deletes its own; otherwise they would pile up over the frames.
    if (s) e->DeleteLocalRef(s);
    return true;
}

bool JniJavaHost::callInt(const char* method, int event) {
    JNIEnv* e = env();
    jmethodID id = lookup(e, method, kInt);
    if (!id) return false;
    e->CallStaticVoidMethod(cls_, id, static_cast<jint>(event));
    reportThrown(e, method);
    return true;
}

bool JniJavaHost::callIntStringString(const char* method, int event, const char* a, const char* b) {
    JNIEnv* e = env();
    jmethodID id = lookup(e, method, kIntStringString);
    if (!id) return false;
    jstring sa = a ? e->NewStringUTF(a) : nullptr;
    jstring sb = b ? e->NewStringUTF(b) : nullptr;
    e->CallStaticVoidMethod(cls_, id, static_cast<jint>(event), sa, sb);
    reportThrown(e, method);
    if (sa) e->DeleteLocalRef(sa);
    if (sb) e->DeleteLocalRef(sb);
    return true;
}

std::string jstringTostring(JNIEnv* env, jstring s) {
    if (!env || !s) return std::string();
    const char* chars = env->GetStringUTFChars(s, nullptr);
    // Null here means the JVM ran out of memory and left an exception pending, which is cleared
    // before the empty string is returned.
    if (!chars) {
        clearPending(env);
        return std::string();
    }
    // The copy has to come before the release, which ends the life of the buffer. JNI encodes a
    // zero character as two non-zero bytes, so the copy does not stop early at one.
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

int registerGameNatives(JNIEnv* env) {
    int registered = 0;
    for (const NativeClass& nc : gameNativeClasses()) {
        jclass c = env->FindClass(nc.className);
        if (!c) {
            clearPending(env);
            engine::log("qdGameJava: callback class %s not found", nc.className);
            // Classes are bound independently: with one of the three missing, the other two are
            // still registered and the result is 2.
            continue;
        }
        if (env->RegisterNatives(c, nc.methods, nc.count) == JNI_OK) ++registered;
        else {
            clearPending(env);
            engine::log("qdGameJava: callbacks of %s could not be registered", nc.className);
        }
        env->DeleteLocalRef(c);
    }
    return registered;
}

JavaVM* startDesktopJavaVM(const std::string& classPath, bool quiet) {
    const JvmLibrary* lib = jvmLibrary();
    if (!lib) return nullptr;
    // A running JVM is reused with the options it was started with, so classPath and quiet have no
    // effect on this path. The natives are registered on it as well; doing so again just binds the
    // same functions.
    if (JavaVM* vm = runningJavaVM()) {
        JNIEnv* env = nullptr;
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
        registerGameNatives(env);
        return vm;
    }

    // The option holds a bare pointer into this string, so cp must stay alive and unchanged until
    // createJavaVM returns.
    std::string cp = "-Djava.class.path=" + classPath;
    std::vector<JavaVMOption> options;
    options.push_back({const_cast<char*>(cp.c_str()), nullptr});
    // The desktop host only records and answers events: the interpreter and a small serial heap start
    // fastest, and without perf data no per-process file is left in the temp directory.
    for (const char* o : {"-Xrs", "-Xint", "-XX:+UseSerialGC", "-Xmx64m", "-XX:-UsePerfData"})
        options.push_back({const_cast<char*>(o), nullptr});
    if (quiet) options.push_back({const_cast<char*>("-Dpawpop.host.quiet=true"), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_10;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // With JNI_FALSE an option the JVM does not know makes the start fail instead of being
    // skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (lib->createJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        engine::log("qdGameJava: the JVM could not be started");
        return nullptr;
    }
    // A successful start leaves the calling thread attached, so env can be used at once.
    registerGameNatives(env);
    return vm;
}

JavaHost* startDesktopJavaHost(const std::string& classPath, bool quiet) {
    // Only a complete host is remembered: after a failure this stays null and the next call tries
    // again. Once it is set, later arguments are ignored.
    static JniJavaHost* host = nullptr;
    if (host) return host;
    JavaVM* vm = startDesktopJavaVM(classPath, quiet);
    if (!vm) return nullptr;
    auto* made = new JniJavaHost(vm);
    if (!made->hasClass()) {
        delete made;
        return nullptr;
    }
    host = made;
    return host;
}

// The library loaded by the host activity's JVM: the callbacks are registered and the helper class is
// found now, on the loading thread; the game thread is the first that calls out.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    // Returning JNI_ERR makes the library load fail on the Java side.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    registerGameNatives(env);
    static JniJavaHost host(vm);
    // Being static, the host outlives this function, as the installed pointer requires. When the
    // helper class is missing nothing is installed, yet the library still loads.
    if (host.hasClass()) attachJavaHostFromPlatform(&host);
    return JNI_VERSION_1_6;
}
