#pragma once
// The play-service control: knows the leaderboard and achievement ids, follows the host's sign-in
// state, and keeps score submissions and achievement unlocks waiting (stored) while signed out;
// they are sent at the next sign-in.
#include "app/bw_game_jave_callback_interface.h"
#include "bridge/qd_game_plugin_interface.h"

#include <string>
#include <vector>

class qdGameGooglePlayControl : public qdGamePluginIterface, public bwGameJaveCallbackInterface {
public:
    // Leaves the host's listener list.
    ~qdGameGooglePlayControl() override;
    // Copies the ids from the configuration, reads "scoreSync%d" and "achSync%d" (default -1) and
    // registers as a Java-call listener.
    void init() override;
    // Submit score (13) and unlock achievement (15) wait while signed out; types above 18 are refused
    // (-1); every other type goes to the host with no key.
    int onGameEvent(int type, int index, int value) override;
    // Type 0 only: value 0 signs in, any other value signs out. Returns 0.
    int onJavaCall(int type, int value, int extra) override;
    // Nothing: leaderboard neighbours are the main control's.
    int onJavaCallLeaderBoard(const char* name, const char* url, const char* score, const char* key,
                              int index) override;
    // Signed in: sends the waiting scores and up to kUnlocksPerSignIn waiting unlocks.
    virtual void onSignIn();
    // Signed out.
    virtual void onSignout();
    // Sets the waiting score of leaderboard i (-1 none) and stores it; false for a bad index.
    bool setBestScoreSync(int i, int v);
    // Sets achievement i's state (0 waiting, 1 sent, -1 nothing), stored when it changes; false for a bad index.
    bool setAchievementSync(int i, int v);

    // Waiting unlocks sent per sign-in; the rest wait for the next one.
    static constexpr int kUnlocksPerSignIn = 5;

    bool signedIn = false;                   // follows the host's type-0 callbacks
    int leaderboardCount = 0;                // size of leaderboardIds
    int achievementCount = 0;                // size of achievementIds
    std::vector<int> scoreSync;              // per leaderboard: waiting score, -1 none ("scoreSync%d")
    std::vector<int> achievementSync;        // per achievement: 0 waiting, 1 sent, -1 nothing ("achSync%d")
    std::vector<std::string> leaderboardIds; // the configuration's leaderboards
    std::vector<std::string> achievementIds; // the configuration's achievements
};
