#pragma once
// The native functions the Java host calls, under their JNI names, and the table that registers
// them on the host's callback classes.
#include <jni.h>

// One callback class and its native methods.
struct NativeClass {
    const char* className;          // e.g. "org/GamePlayHelper"
    const JNINativeMethod* methods; // its native methods
    jint count;                     // how many
};

// The three callback classes with their methods.
struct NativeClassTable {
    const NativeClass* begin() const { return items; }
    const NativeClass* end() const { return items + count; }
    const NativeClass* items;  // the classes
    int count;                 // how many
};
// Every callback class the game registers.
NativeClassTable gameNativeClasses();

extern "C" {
// Generic callback (type, value, extra) to the Java-call dispatcher.
JNIEXPORT void JNICALL Java_org_GamePlayHelper_onGameCall(JNIEnv*, jclass, jint type, jint value, jint extra);
// One leaderboard neighbour for the main control.
JNIEXPORT void JNICALL Java_org_GamePlayHelper_onGameCallLeaderBoard(JNIEnv*, jclass, jstring name, jstring url,
                                                                     jstring score, jstring key, jint index);
// Product and switch callback (type 6 the sound switch).
JNIEXPORT void JNICALL Java_org_GameIAPCNHelper_onIAPProdectsCall(JNIEnv*, jclass, jint type, jstring text,
                                                                  jint value);
// One player delivered by the player-account service.
JNIEXPORT void JNICALL Java_org_GamePlayerHelper_onvvnPlayerDataCall(JNIEnv*, jclass, jstring a, jstring b,
                                                                     jstring c);
// An answer of the player-account service.
JNIEXPORT void JNICALL Java_org_GamePlayerHelper_onvvnPlayerRequestCall(JNIEnv*, jclass, jint type, jstring text,
                                                                        jint value);
}
