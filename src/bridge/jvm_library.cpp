/*
 * Opens libjvm at run time and hands out its two entry points, so the program needs no link
 * against it. jvmLibrary loads it once and keeps the result, and runningJavaVM uses that result to
 * ask for a JVM already in the process.
 */
#include "bridge/jvm_library.h"

#include "engine/log.h"

#include <dlfcn.h>

#ifndef PAWPOP_LIBJVM
#define PAWPOP_LIBJVM "libjvm.so"
#endif

namespace {

JvmLibrary load() {
    JvmLibrary lib;
    void* handle = nullptr;
    for (const char* path : {PAWPOP_LIBJVM, "libjvm.so"}) {
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (handle) break;
    }
    if (!handle) {
        // dlerror clears its message when read and may return null, so it is read once and checked
        // before logging.
        const char* why = dlerror();
        engine::log("qdGameJava: the JVM library could not be opened (%s)", why ? why : "not found");
        return lib;
    }
    lib.getCreatedJavaVMs =
        reinterpret_cast<jint (*)(JavaVM**, jsize, jsize*)>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
    lib.createJavaVM = reinterpret_cast<jint (*)(JavaVM**, void**, void*)>(dlsym(handle, "JNI_CreateJavaVM"));
    if (!lib.getCreatedJavaVMs || !lib.createJavaVM) {
        engine::log("qdGameJava: the JVM library lacks its entry points");
        return JvmLibrary();
    }
    return lib;
}

} // namespace

const JvmLibrary* jvmLibrary() {
    // The static runs load() once, even with several threads calling. A failed load is kept too,
    // so it is not retried.
    static const JvmLibrary lib = load();
    return lib.createJavaVM ? &lib : nullptr;
}

JavaVM* runningJavaVM() {
    const JvmLibrary* lib = jvmLibrary();
    JavaVM* vm = nullptr;
    jsize count = 0;
    // A successful query can still report zero JVMs, hence the separate check of count.
    if (!lib || lib->getCreatedJavaVMs(&vm, 1, &count) != JNI_OK || count < 1) return nullptr;
    return vm;
}
