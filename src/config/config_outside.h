#pragma once
// The configuration's calls into other subsystems (the Java bridge, the play service, the
// community service, the sprite-frame cache). Each is one named function, so the link to the
// subsystem sits in one place; a test may replace the handlers to see what was called.
#include <functional>
#include <string>

// The sign-in state the Java-call dispatcher holds (1 signed out until the host reports).
int configHostSignState();
// Sends a score to the play service for leaderboard `index` (event PLUGIN_SUBMIT_SCORE).
void configSubmitLeaderboardScore(int index, int score);
// Reports a score to the community service under a leaderboard name.
void configReportCommunityScore(const char* leaderboard, int score);
// Adds the frames of one sprite sheet to the engine's sprite-frame cache.
void configLoadSpriteSheet(const std::string& path);

// Replaceable handlers behind the four calls; empty members keep the built-in behaviour.
struct ConfigOutsideHandlers {
    std::function<int()> hostSignState;                          // replaces configHostSignState
    std::function<void(int, int)> submitLeaderboardScore;        // replaces configSubmitLeaderboardScore
    std::function<void(const char*, int)> reportCommunityScore;  // replaces configReportCommunityScore
    std::function<void(const std::string&)> loadSpriteSheet;     // replaces configLoadSpriteSheet
};
// The handlers in use (all empty at start).
ConfigOutsideHandlers& configOutsideHandlers();
