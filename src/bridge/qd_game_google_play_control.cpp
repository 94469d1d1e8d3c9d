/*
 * Passes the game's play-service events to the Java host and holds scores and unlocks back while
 * the player is signed out. init loads the ids and the stored waiting entries and subscribes to
 * Java calls, so it must run before events are of use. The host's type 0 call then switches
 * signedIn, and signing in sends what is waiting. Waiting entries are written to the settings, so
 * they survive a restart.
 */
#include "bridge/qd_game_google_play_control.h"

#include "bridge/host_events.h"
#include "bridge/java_bridge.h"
#include "bridge/qd_game_java_call_control.h"
#include "config/game_config.h"
#include "config/store_key.h"

using config_store::key;
using config_store::settings;

// Leaving the list keeps the call control from holding a pointer to a destroyed object.
qdGameGooglePlayControl::~qdGameGooglePlayControl() { qdGameJavaCallControl::getInst()->removeListener(this); }

void qdGameGooglePlayControl::init() {
    leaderboardIds.clear();
    achievementIds.clear();
    // Without a configuration both lists stay empty, so every score or achievement index is
    // refused.
    if (GameConfig* c = GameConfig::getInst()) {
        leaderboardIds = c->leaderboards;
        achievementIds = c->achievements;
    }
    leaderboardCount = static_cast<int>(leaderboardIds.size());
    achievementCount = static_cast<int>(achievementIds.size());
    scoreSync.assign(leaderboardCount, -1);
    achievementSync.assign(achievementCount, -1);
    for (int i = 0; i < leaderboardCount; ++i) scoreSync[i] = settings()->getIntegerForKey(key("scoreSync%d", i), -1);
    for (int i = 0; i < achievementCount; ++i) achievementSync[i] = settings()->getIntegerForKey(key("achSync%d", i), -1);
    qdGameJavaCallControl* calls = qdGameJavaCallControl::getInst();
    // The check keeps a second init from registering this object twice.
    if (!calls->hasListener(this)) calls->addListener(this);
}

int qdGameGooglePlayControl::onGameEvent(int type, int index, int value) {
    if (type > kMaxHostEvent) return -1;
    if (type == PLUGIN_SUBMIT_SCORE) {
        if (index < 0 || index >= leaderboardCount) return -1;
        // While signed out, 0 means the score was stored for later, not sent. The new value
        // replaces the one already waiting.
        if (!signedIn) return setBestScoreSync(index, value) ? 0 : -1;
        return myPlayJNI(PLUGIN_SUBMIT_SCORE, leaderboardIds[index].c_str(), value);
    }
    if (type == PLUGIN_UNLOCK_ACHIEVEMENT) {
        if (index < 0 || index >= achievementCount) return -1;
        // Here value is stored as the state itself, so only a value of 0 leaves the achievement
        // waiting for the next sign-in.
        if (!signedIn) return setAchievementSync(index, value) ? 0 : -1;
        return myPlayJNI(PLUGIN_UNLOCK_ACHIEVEMENT, achievementIds[index].c_str(), value);
    }
    return myPlayJNI(static_cast<EGAME_PLUGIN_EVENT_TYPE>(type), nullptr, value);
}

int qdGameGooglePlayControl::onJavaCall(int type, int value, int) {
    if (type != 0) return 0;
    if (value == 0) onSignIn();
    else onSignout();
    return 0;
}

int qdGameGooglePlayControl::onJavaCallLeaderBoard(const char*, const char*, const char*, const char*, int) {
    return 0;
}

void qdGameGooglePlayControl::onSignIn() {
    signedIn = true;
    for (int i = 0; i < leaderboardCount; ++i) {
        // Only negative values mean nothing is waiting; a stored score of 0 is still sent.
        if (scoreSync[i] < 0) continue;
        myPlayJNI(PLUGIN_SUBMIT_SCORE, leaderboardIds[i].c_str(), scoreSync[i]);
        // Resetting the entry to -1, in the settings too, keeps the next sign-in from sending the
        // same score again.
        setBestScoreSync(i, -1);
    }
    int sent = 0;
    // With seven unlocks waiting, the first five are sent and marked 1; the other two stay 0 and
    // go at the next sign-in. Skipped entries do not use up the limit.
    for (int j = 0; j < achievementCount && sent < kUnlocksPerSignIn; ++j) {
        if (achievementSync[j] != 0) continue;
        myPlayJNI(PLUGIN_UNLOCK_ACHIEVEMENT, achievementIds[j].c_str(), j);
        setAchievementSync(j, 1);
        ++sent;
    }
}

void qdGameGooglePlayControl::onSignout() { signedIn = false; }

bool qdGameGooglePlayControl::setBestScoreSync(int i, int v) {
    if (i < 0 || i >= leaderboardCount) return false;
    scoreSync[i] = v;
    settings()->setIntegerForKey(key("scoreSync%d", i), v);
    return true;
}

bool qdGameGooglePlayControl::setAchievementSync(int i, int v) {
    if (i < 0 || i >= achievementCount) return false;
    // An unchanged state is not written again, whereas setBestScoreSync stores on every call.
    if (achievementSync[i] != v) {
        achievementSync[i] = v;
        settings()->setIntegerForKey(key("achSync%d", i), v);
    }
    return true;
}
