#pragma once
// The game's command line (the contract tools and checks depend on).
#include <string>

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool version = false;
    bool verbose = false;       // --verbose: the log on the terminal too
    std::string dataDir;        // --data-dir
    bool hasSeed = false;
    long seed = 0;              // --seed
    bool hasClock = false;
    double clock = 0;           // --clock, seconds since 1970
    int screenWidth = 480;      // --screen WxH
    int screenHeight = 800;
    int frames = -1;            // --frames (-1: not given)
    int level = 0;              // --level, 1-based (0: none)
    std::string mode = "level"; // --mode
    std::string script;         // --script
    std::string screenshot;     // --screenshot
    std::string dump;           // --dump
    std::string autoplay;       // --autoplay RANGE
    std::string aimcheck;       // --aimcheck RANGE
    int aims = 0;               // --aims N (0: not given)
    std::string record;         // --record FILE
    std::string monkey;         // --monkey SEED[-SEED]
    bool screenGiven = false;   // --screen was given
    bool frameStats = false;    // --frame-stats
    std::string error;          // why parsing failed (empty when it did not)
};

// Largest frame count a run or a script step may ask for (about 19 days of play).
inline constexpr long kMaxFrames = 100000000;
// Largest level number of any mode (the story has 210 levels).
inline constexpr long kMaxLevelNumber = 210;
// Latest device clock the game takes: the last second of year 9999.
inline constexpr double kMaxClockSeconds = 253402300799.0;

// Reads argv; on a bad option `error` says what is wrong.
CommandLine parseCommandLine(int argc, char** argv);
// The --help text.
const char* commandLineHelp();
