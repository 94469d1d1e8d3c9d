/*
 * Holds the current Java host and the thread that counts as the game thread. With no host set, the
 * first javaHost() call tries once to start one from the environment.
 */
#include "bridge/java_host.h"

#include "bridge/jni_java_host.h"
#include "engine/log.h"

#include <cstdlib>
#include <thread>

namespace {
JavaHost* g_host = nullptr;
bool g_desktopChecked = false;
bool g_threadKnown = false;
std::thread::id g_gameThread;

void bindGameThread() {
    g_gameThread = std::this_thread::get_id();
    g_threadKnown = true;
}
} // namespace

JavaHost* javaHost() {
    if (!g_threadKnown) bindGameThread();
    if (!g_host && !g_desktopChecked) {
        // Set before the attempt, so a failed start is not repeated on every call.
        g_desktopChecked = true;
        const char* classPath = std::getenv("PAWPOP_JAVA_HOST");
        if (classPath && *classPath) {
            if (JavaHost* h = startDesktopJavaHost(classPath, false)) setJavaHost(h);
            else engine::log("qdGameJava: the desktop host could not be started from %s", classPath);
        }
    }
    return g_host;
}

void setJavaHost(JavaHost* host) {
    g_host = host;
    g_desktopChecked = true;  // an explicit choice replaces the desktop host of the environment
    if (host) bindGameThread();
}

void attachJavaHostFromPlatform(JavaHost* host) {
    g_host = host;
    g_desktopChecked = true;
    // The next javaHost() call binds its own thread, so it must come from the game thread. Until
    // then onGameThread() is true everywhere.
    g_threadKnown = false;
}

bool onGameThread() { return !g_threadKnown || std::this_thread::get_id() == g_gameThread; }
