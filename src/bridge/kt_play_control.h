#pragma once
// The game's door to the community service (leaderboards, login, friend requests, score reports).
// No community SDK is attached behind it, so every operation gives a fixed neutral answer and the
// screens that use it show an empty leaderboard.
#include <string>
#include <vector>

// One player of a community leaderboard.
struct playerData {
    std::string name;     // nickname
    std::string score;    // score as text
    std::string iconUrl;  // where the player's picture is
    std::string userId;   // the player's id (also the picture's file name)
    int rank = -1;        // -1 when there is no such entry
};

class KTPlayControl {
public:
    // The one façade, created on first use.
    static KTPlayControl* getInstance();
    // Nothing to pump without an SDK.
    void update();
    // The community screen: nothing to show without an SDK.
    void showKTPlay();
    // The login view: nothing to show without an SDK.
    void showLoginView();
    // Nothing to log out of.
    void logout();
    // The friend requests: nothing to show without an SDK.
    void showFriendRequestView();
    // Always true: the game treats the service as present.
    bool isKTPlayEnabled();
    // Always true: the game treats the player as logged in.
    bool isLogin();
    // Nothing is reported without an SDK.
    void reportScore(const char* leaderboard, int score);
    // Always false: no leaderboard data ever arrives.
    bool hasLeaderboardData();
    // The player at a list position: an empty record with rank -1 (logged).
    playerData getPlayerDataByIndex(int index);
    // The player of a rank: an empty record with rank -1 (logged).
    playerData getPlayerDataByRank(int rank);
    // Remembers the leaderboard asked for and empties the player list.
    void requestLeaderBoard(int kind, const char* name, int from = 0, int count = 50);
    // Forgets the leaderboard name and empties the player list.
    void clearLeaderboardData();

    std::vector<playerData> players;  // players of the last answer (always empty)
    std::string leaderboardName;      // leaderboard of the last request
};
