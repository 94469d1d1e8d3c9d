#pragma once
// The game's door to the community service (leaderboards, login, friend requests, score reports).
// No community SDK is attached behind it: scores and leaderboards go to the desktop's own service
// (the local player's bests, kept in the data directory), and the other operations do nothing.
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
    // Always true: the desktop player is the service's one player, signed in.
    bool isLogin();
    // Keeps the score as the player's best on that leaderboard when it beats it.
    void reportScore(const char* leaderboard, int score);
    // True while the last request's players wait to be read (until clearLeaderboardData).
    bool hasLeaderboardData();
    // The player at a list position, or an empty record with rank -1 (logged).
    playerData getPlayerDataByIndex(int index);
    // The player of a rank, or an empty record with rank -1 (logged).
    playerData getPlayerDataByRank(int rank);
    // Remembers the leaderboard asked for and fills the player list with the desktop service's answer.
    void requestLeaderBoard(int kind, const char* name, int from = 0, int count = 50);
    // Forgets the leaderboard name and empties the player list.
    void clearLeaderboardData();

    std::vector<playerData> players;  // players of the last answer
    std::string leaderboardName;      // leaderboard of the last request
};
