#pragma once
// Plays levels of every mode with the autoplay bot through a game session, the way a player plays
// them: waits for play, lets the bot choose, presses the swap button when the bot wants the other
// bubble, drags and releases above the launcher, waits for the shot to settle, declines the continue
// offer and reads the result from the finish panel. An endless session has no end of its own: it is
// played until the bubbles reach the dead line or a frame limit (then it counts as survived).
#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

class GameSession;
class GameLayer;
class AutoplayBot;
struct CommandLine;

// The end of one level played by the bot.
struct LevelRun {
    std::string mode = "level"; // command-line mode name: level, reward, contest or endless
    int level = 0;          // 1-based level within its mode's table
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
    int shotsLeft = 0;      // shots still allowed when play ended (counting the loaded bubble)
    int bubblesLeft = 0;    // bubbles still on the board at the end
    bool survived = false;  // endless: still playing when the frame limit came
    int rowsFed = 0;        // rows the board brought in after set-up (endless refills and new rows)
    int blocks = 0;         // endless refills of 30 rows
    int singleRows = 0;     // single new rows after an emptied endless board
    int rowsCleared = 0;    // rows placed (set-up and fed) minus the rows still holding bubbles
};

// Frames the bot's finger takes from touching down to letting go: the time a careful player spends
// aiming, so timed and advancing levels are checked at a player's pace.
constexpr int kAimFrames = 40;

// Pictures of a level while the bot plays it: `take` is called with "aim" while the finger holds the
// first aim (the dotted path showing), "burst" just after the first shot that bursts a group and "drop"
// while the bubbles of the first shot that cuts some loose are falling; once each.
struct LevelMoments {
    std::function<void(const std::string& moment)> take;
    bool aim = false, burst = false, drop = false;  // taken already
};

// The level layer of the running scene, or null.
GameLayer* runningGameLayer();
// Frames a level may take by default; an endless session is played this long at most.
constexpr int kDefaultFrameLimit = 60 * 60 * 20;
constexpr int kDefaultEndlessFrames = 60 * 60 * 5;
// Levels of a mode's table for the command line: 210 story, 5 reward, one contest and one endless
// session; 0 for an unknown mode name.
int modeLevelCount(const std::string& mode);
// Enters level `levelNumber` of a mode as playModeLevel does and waits for its play to begin (the
// tutorial's paw followed); the level layer, or null when it did not come into play.
GameLayer* enterLevelForPlay(GameSession& session, const std::string& mode, int levelNumber);
// Enters story level `levelNumber` and plays it to its result with `bot` (at most `frameLimit` frames).
LevelRun playLevel(GameSession& session, int levelNumber, AutoplayBot& bot, int frameLimit = kDefaultFrameLimit);
// The same for any mode: reward level N is entered as the level map offers it to a player who has
// reached story level 8 x (N - 1) + 1; contest and endless have level 1 only.
LevelRun playModeLevel(GameSession& session, const std::string& mode, int levelNumber, AutoplayBot& bot,
                       int frameLimit = kDefaultFrameLimit, LevelMoments* moments = nullptr);
// The printed line of a run. Story and reward: level, "won" or "lost", stars, score, shots used,
// frames; contest and endless: the end ("finished", "lost" or "survived"), score, shots, rows
// cleared, blocks, frames.
std::string describeRun(const LevelRun& run);
// Reads "A-B" or "N" (1-based story levels); false for anything else or out of range.
bool parseLevelRange(const std::string& text, int& first, int& last);
// The same within a mode's table (modeLevelCount).
bool parseLevelRange(const std::string& text, const std::string& mode, int& first, int& last);
// The run as JSON (every field of LevelRun), for tools that read the runs back.
Json::Value runToJson(const LevelRun& run);
// `pawpop --autoplay RANGE [--mode NAME] [--frames N]`: plays the levels of the mode in turn headless,
// one line each, each within N frames (an endless session within N frames, default 5 minutes);
// pictures of each level's first aim, burst and drop and of its result go to `pictureDir` when it is
// not empty (level001-aim.png, level001-burst.png, level001-drop.png, level001.png); with --dump the runs are written
// there as JSON ({"runs": [...]}). Returns the process status.
int runAutoplay(const CommandLine& cli, const std::string& pictureDir = "");
