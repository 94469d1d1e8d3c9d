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

// Statistics counters: each is sent as STAT_COUNTER under its id, and some advance a daily task.
// 10 and 12 to 15 have no id (12 to 15 are sent when some public boards close) and reach no host.
enum GAME_TONGJI : int {
    TONGJI_BUY_CAT = 0,
    TONGJI_UPGRADE_CAT = 1,
    TONGJI_SHOP_BUY_PROP = 2,
    TONGJI_LEVEL_BUY_PROP = 3,
    TONGJI_BUY_START_PROP = 4,
    TONGJI_CONTINUE = 5,
    TONGJI_LEVEL_START = 6,
    TONGJI_MAP_BACK = 7,
    TONGJI_LEVEL_STARS = 8,
    TONGJI_LEVEL_WIN = 9,
    TONGJI_GIFT = 11,
    TONGJI_LEVEL_END = 16,
    TONGJI_TUTORIAL_PROP = 17,
    TONGJI_SPECIAL_MODE_START = 18,
};

// The highest event number the host is asked with; play events above it are refused and the ad
// control keeps one counter per advertisement event 0 to kMaxHostEvent.
inline constexpr int kMaxHostEvent = 18;
