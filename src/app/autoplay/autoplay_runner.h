#pragma once
// Plays story levels with the autoplay bot through a game session, the way a player plays them:
// waits for play, lets the bot choose, presses the swap button when the bot wants the other bubble,
// drags and releases above the launcher, waits for the shot to settle, declines the continue offer
// and reads the result from the finish panel.
#include <json/json.h>

#include <string>
#include <vector>

class GameSession;
class GameLayer;
class AutoplayBot;
struct CommandLine;

// The end of one level played by the bot.
struct LevelRun {
    int level = 0;          // 1-based story level
    bool played = false;    // the level reached its finish panel
    bool won = false;
    int stars = 0;
    int score = 0;
    int shots = 0;          // shots fired
    int frames = 0;         // frames from entering the level to its finish panel
    float seconds = 0;      // seconds of play the level counted (its clock)
    float timeLimit = 0;    // seconds a timed level allows (0 for others)
    int levelKind = 0;      // LevelKind of the level
    int shotAllowance = 0;  // shots the level gave when play began (shot levels)
    int bubblesLeft = 0;    // bubbles still on the board at the end
};

// Frames the bot's finger takes from touching down to letting go: the time a careful player spends
// aiming, so timed and advancing levels are checked at a player's pace.
constexpr int kAimFrames = 40;

// The level layer of the running scene, or null.
GameLayer* runningGameLayer();
// Enters story level `levelNumber` and plays it to its result with `bot` (at most `frameLimit` frames).
LevelRun playLevel(GameSession& session, int levelNumber, AutoplayBot& bot, int frameLimit = 60 * 60 * 20);
// The printed line of a run: level, "won" or "lost", stars, score, shots used, frames.
std::string describeRun(const LevelRun& run);
// Reads "A-B" or "N" (1-based story levels); false for anything else or out of range.
bool parseLevelRange(const std::string& text, int& first, int& last);
// The run as JSON (every field of LevelRun), for tools that read the runs back.
Json::Value runToJson(const LevelRun& run);
// `pawpop --autoplay RANGE`: plays the levels in turn headless, one line each; pictures of each result
// go to `pictureDir` when it is not empty; with --dump the runs are written there as JSON
// ({"runs": [...]}). Returns the process status.
int runAutoplay(const CommandLine& cli, const std::string& pictureDir = "");
