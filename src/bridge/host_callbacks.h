#pragma once
// What the Java host's callbacks do in the game. The exported native functions convert their Java
// arguments and call these on the game thread; values from the host are checked here.
#include <string>

// Generic callback: passed to the Java-call dispatcher (type 0 is the sign-in state: 0 stays 0, any
// other value becomes 1, signed out).
void onHostGameCall(int type, int value, int extra);
// One leaderboard neighbour: logged, then handed to the main control; a negative index is dropped.
void onHostLeaderBoard(const std::string& name, const std::string& url, const std::string& score,
                       const std::string& key, int index);
// Product and switch callback: type 6 is the host's sound switch (effects and music off when value <= 0).
void onHostProductCall(int type, const std::string& text, int value);
// One player of the list the player-account service delivers.
void onHostPlayerData(const std::string& a, const std::string& b, const std::string& c);
// An answer of the player-account service (types 1, 3, 4, 12, 15, 16; others change nothing).
void onHostPlayerRequest(int type, const std::string& text, int value);

// The host's sound-switch callback type.
inline constexpr int kHostSoundSwitch = 6;
