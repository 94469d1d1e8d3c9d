#pragma once
// The Java host as the game sees it: the static void methods of the host's helper class. The game
// reaches it only through javaHost(), which stays empty until a JVM is made available (the activity
// that loads the game's library on a phone, a desktop host asked for through $PAWPOP_JAVA_HOST, or
// a test), so the game builds and runs without one.

// The helper class whose static methods take the game's events.
inline constexpr const char* kJavaHelperClass = "org/GameJavaHelper";

// One Java host: calls static void methods of its helper class.
class JavaHost {
public:
    virtual ~JavaHost() = default;
    // Calls `method` with signature "(ILjava/lang/String;I)V"; a null `text` passes a Java null.
    // False when the method is not found.
    virtual bool callIntStringInt(const char* method, int event, const char* text, int value) = 0;
    // Calls `method` with signature "(I)V"; false when the method is not found.
    virtual bool callInt(const char* method, int event) = 0;
    // Calls `method` with signature "(ILjava/lang/String;Ljava/lang/String;)V" (null texts pass Java
    // nulls); false when the method is not found. A host without the method keeps this answer.
    virtual bool callIntStringString(const char* method, int event, const char* a, const char* b) {
        (void)method, (void)event, (void)a, (void)b;
        return false;
    }
};

// The host in use, or null. The first call starts the desktop host when $PAWPOP_JAVA_HOST names the
// class path of the host classes, and makes the calling thread the game thread if none is known.
JavaHost* javaHost();
// Installs `host` (not owned; null detaches) and makes the calling thread the game thread.
void setJavaHost(JavaHost* host);
// Installs `host` without naming the game thread: the library was loaded on a platform thread and
// the game thread becomes the first one that calls javaHost().
void attachJavaHostFromPlatform(JavaHost* host);
// True on the game thread, where the host's callbacks may touch the game (also while none is known).
bool onGameThread();
