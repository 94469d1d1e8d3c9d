#pragma once
// The game modes of one play, the value of the configuration's gameMode.
enum GameMode {
    MODE_LEVEL = 0,            // a story level (or the pending reward level)
    MODE_CONTEST = 1,          // contest on the endless table
    MODE_REWARD_LEVEL = 2,     // reward level maxLevel / 8
    MODE_ENDLESS_LIMITED = 3,  // endless table, opened by no screen
    MODE_ENDLESS = 4,          // endless table
};
