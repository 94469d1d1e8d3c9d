#pragma once
// The event numbers the game and the Java host share.

// Play-service events.
enum EGAME_PLUGIN_EVENT_TYPE : int {
    PLUGIN_SIGN_IN = 10,
    PLUGIN_SIGN_OUT = 11,
    PLUGIN_SHOW_LEADERBOARDS = 12,
    PLUGIN_SUBMIT_SCORE = 13,
    PLUGIN_SHOW_ACHIEVEMENTS = 14,
    PLUGIN_UNLOCK_ACHIEVEMENT = 15,
};

// Advertisement and share events.
enum EADTYPE : int {
    AD_APP_START = 0,
    AD_APP_READY = 1,
    AD_LEVEL_BACK = 2,
    AD_FINISH_WIN = 3,
    AD_FINISH_LOSE = 4,
    AD_EXIT = 5,
    AD_SHARE = 10,
    AD_RATE = 11,
    AD_FACEBOOK = 12,
    AD_TWITTER = 13,
    AD_GOOGLE = 14,
    AD_MORE_GAMES = 15,
    AD_CUSTOMER_SERVICE_CALL = 16,
};

// Statistics events.
enum GAME_STATISTICS : int {
    STAT_LEVEL_PASSED = 0,
    STAT_PROP_USED = 2,
    STAT_LEVEL_FAILED = 4,
    STAT_COUNTER = 5,
    STAT_TASK_REWARD = 7,
};
