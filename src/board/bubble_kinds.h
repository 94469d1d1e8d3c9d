#pragma once
// Bubble kind codes, bubble states and the filter table that every board query goes through.
#include <vector>

// Kind codes of the level grids and of every bubble on the board.
enum BubbleKind {
    KIND_EMPTY = 0,
    KIND_COLOR_1 = 1,
    KIND_COLOR_7 = 7,
    KIND_GOLD = 8,
    KIND_KEY = 9,
    KIND_STONE = 10,
    KIND_CHAMELEON = 11,
    KIND_PIERCER = 12,
    KIND_BOMB = 13,
    KIND_RAINBOW = 14,
    KIND_FILLER = 15,
    KIND_ROW_PAINTER = 16,
    KIND_ROW_PAINTER_1 = 17,
    KIND_ROW_PAINTER_7 = 23,
    KIND_ROW_CLEARER = 24,
    KIND_BIG_BOMB = 27,
    KIND_ROTATOR = 28,
    KIND_FLICKER = 29,
    KIND_ABSORBER = 30,
    KIND_RAINBOW_1 = 201,
    KIND_RAINBOW_3 = 203,
    KIND_BIG_BOMB_1 = 301,
    KIND_BIG_BOMB_3 = 303,
    KIND_LIGHTNING_1 = 401,
    KIND_LIGHTNING_3 = 403,
    KIND_MAGIC_1 = 501,
    KIND_MAGIC_3 = 503,
};

// Life states of a bubble.
enum BubbleState {
    STATE_NEW = 0,
    STATE_FLYING = 2,
    STATE_FIXED = 3,
    STATE_BONUS = 5,
};

// The board's query filters: test(a, b, filter) with a the kind under test, b a reference kind.
enum BUBBLE_FILTER_TYPE {
    FILTER_SAME_COLOR = 1000,
    FILTER_SHOOTABLE = 1001,
    FILTER_PASS_THROUGH = 1002,
    FILTER_OCCUPIED = 1003,
    FILTER_SOLID = 1004,
    FILTER_RAINBOW = 1005,
    FILTER_BOMB = 1006,
    FILTER_CHAMELEON = 1007,
    FILTER_LIGHTNING = 1008,
    FILTER_ROW_CLEAR = 1009,
    FILTER_MAGIC = 1010,
    FILTER_ANY = 1011,
    FILTER_AIMED_PROP = 1012,
    FILTER_AIM_LINE_PROP = 1013,
    FILTER_PLAIN_COLOR = 1014,
    FILTER_ROTATOR = 1015,
};

// True for the rainbow kinds (14 and 201-203), which match every colour.
bool isRainbowKind(int kind);
// True for the bomb kinds (13, 27 and 301-303).
bool isBombKind(int kind);
// The filter table: whether kind `a` passes `filter` against reference kind `b`.
bool bubbleFilterTest(int a, int b, int filter);
// The filter type that stands for a kind in the burst rule (flicker bubbles are handled by the bubble).
int filterTypeForKind(int kind);
// True when `key` is in `list`.
bool listHasKey(const std::vector<int>& list, int key);
