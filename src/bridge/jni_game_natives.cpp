/*
 * Takes the Java host's callbacks and passes them to the game's host callbacks as plain C++
 * values. Each entry point first asks acceptCall, which drops a call from any thread but the game
 * thread, and only then converts its Java strings and forwards them. The tables pair Java method
 * names and signatures with these entry points, and registerGameNatives reads them through
 * gameNativeClasses to bind the functions to their classes.
 */
#include "bridge/jni_game_natives.h"

#include "bridge/host_callbacks.h"
#include "bridge/java_host.h"
#include "bridge/jni_java_host.h"
#include "engine/log.h"

namespace {

// The game is single-threaded: a callback from another thread would race the frame loop, so it is
// refused (logged) instead of run.
bool acceptCall(const char* name) {
    if (onGameThread()) return true;
    engine::log("qdGameJava: %s arrived off the game thread and was dropped", name);
    return false;
}

// Desktop jni.h declares the name and signature fields as plain char*, so string literals need
// their const cast away; registration only reads them.
char* c(const char* s) { return const_cast<char*>(s); }

// A name or signature that the Java class does not declare as native makes RegisterNatives fail
// for the class. A mismatch with the C++ parameters is not detected, so keep both in step: (III)V
// means three jint values after the environment and class.
const JNINativeMethod kPlayMethods[] = {
    {c("onGameCall"), c("(III)V"), reinterpret_cast<void*>(Java_org_GamePlayHelper_onGameCall)},
    {c("onGameCallLeaderBoard"), c("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"),
     reinterpret_cast<void*>(Java_org_GamePlayHelper_onGameCallLeaderBoard)},
};
const JNINativeMethod kProductMethods[] = {
    {c("onIAPProdectsCall"), c("(ILjava/lang/String;I)V"), reinterpret_cast<void*>(Java_org_GameIAPCNHelper_onIAPProdectsCall)},
};
const JNINativeMethod kPlayerMethods[] = {
    {c("onvvnPlayerDataCall"), c("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
     reinterpret_cast<void*>(Java_org_GamePlayerHelper_onvvnPlayerDataCall)},
    {c("onvvnPlayerRequestCall"), c("(ILjava/lang/String;I)V"),
     reinterpret_cast<void*>(Java_org_GamePlayerHelper_onvvnPlayerRequestCall)},
};
// The counts are written by hand: a new method raises its class's number here, and a new class
// raises the 3 in gameNativeClasses.
const NativeClass kClasses[] = {
    {"org/GamePlayHelper", kPlayMethods, 2},
    {"org/GameIAPCNHelper", kProductMethods, 1},
    {"org/GamePlayerHelper", kPlayerMethods, 2},
};

} // namespace

NativeClassTable gameNativeClasses() { return {kClasses, 3}; }

extern "C" {

JNIEXPORT void JNICALL Java_org_GamePlayHelper_onGameCall(JNIEnv*, jclass, jint type, jint value, jint extra) {
    if (acceptCall("onGameCall")) onHostGameCall(type, value, extra);
}

JNIEXPORT void JNICALL Java_org_GamePlayHelper_onGameCallLeaderBoard(JNIEnv* env, jclass, jstring name, jstring url,
                                                                     jstring score, jstring key, jint index) {
    if (!acceptCall("onGameCallLeaderBoard")) return;
    // Strings are converted only after the thread check, so a dropped call copies nothing. A Java
    // null arrives as an empty string, which the callback cannot tell from a real empty one.
    onHostLeaderBoard(jstringTostring(env, name), jstringTostring(env, url), jstringTostring(env, score),
                      jstringTostring(env, key), index);
}

JNIEXPORT void JNICALL Java_org_GameIAPCNHelper_onIAPProdectsCall(JNIEnv* env, jclass, jint type, jstring text,
                                                                  jint value) {
    if (acceptCall("onIAPProdectsCall")) onHostProductCall(type, jstringTostring(env, text), value);
}

JNIEXPORT void JNICALL Java_org_GamePlayerHelper_onvvnPlayerDataCall(JNIEnv* env, jclass, jstring a, jstring b,
                                                                     jstring c) {
    if (!acceptCall("onvvnPlayerDataCall")) return;
    onHostPlayerData(jstringTostring(env, a), jstringTostring(env, b), jstringTostring(env, c));
}

JNIEXPORT void JNICALL Java_org_GamePlayerHelper_onvvnPlayerRequestCall(JNIEnv* env, jclass, jint type, jstring text,
                                                                        jint value) {
    if (acceptCall("onvvnPlayerRequestCall")) onHostPlayerRequest(type, jstringTostring(env, text), value);
}

} // extern "C"
