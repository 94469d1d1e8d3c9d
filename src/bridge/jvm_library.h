#pragma once
// The JVM library, opened the first time a desktop JVM is looked for or started: a game that never
// uses the desktop Java host neither loads libjvm nor resolves its symbols when it starts.
#include <jni.h>

// The two entry points of libjvm the bridge calls.
struct JvmLibrary {
    jint (*getCreatedJavaVMs)(JavaVM** vms, jsize size, jsize* count) = nullptr;
    jint (*createJavaVM)(JavaVM** vm, void** env, void* args) = nullptr;
};

// The opened library (the build's JDK first, then "libjvm.so" on the library path), or null when it
// cannot be opened or lacks an entry point; the failure is logged on the first call only.
const JvmLibrary* jvmLibrary();

// The JVM already running in this process, or null (opens the library when it is not open yet).
JavaVM* runningJavaVM();
