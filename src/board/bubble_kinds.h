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
inline bool isRainbowKind(int kind) { return kind == KIND_RAINBOW || (kind >= KIND_RAINBOW_1 && kind <= KIND_RAINBOW_3); }
// True for the bomb kinds (13, 27 and 301-303).
inline bool isBombKind(int kind)
{
    return kind == KIND_BOMB || kind == KIND_BIG_BOMB || (kind >= KIND_BIG_BOMB_1 && kind <= KIND_BIG_BOMB_3);
}
// The filter table: whether kind `a` passes `filter` against reference kind `b`. Inline, so that a
// search over the board with a fixed filter keeps only its own test.
inline bool bubbleFilterTest(int a, int b, int filter)
{
    auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    switch (filter) {
    case FILTER_SAME_COLOR: return a == b || isRainbowKind(a);
    case FILTER_SHOOTABLE:
        return inRange(a, 1, 7) || inRange(a, 12, 14) || inRange(a, 201, 203) || inRange(a, 301, 303) ||
               inRange(a, 401, 403) || inRange(a, 501, 503);
    case FILTER_PASS_THROUGH: return a == KIND_GOLD || b == KIND_PIERCER;
    case FILTER_OCCUPIED: return a > 0;
    case FILTER_SOLID: return a > 0 && !(a == KIND_GOLD || b == KIND_PIERCER);
    case FILTER_RAINBOW: return b == KIND_RAINBOW && inRange(a, 1, 7);
    case FILTER_BOMB: return isBombKind(b) && a > 0;
    case FILTER_CHAMELEON: return a == KIND_CHAMELEON;
    case FILTER_LIGHTNING: return inRange(b, 401, 403) && a > 0;
    case FILTER_ANY: return true;
    case FILTER_AIMED_PROP: return inRange(a, 1001, 1003);
    case FILTER_AIM_LINE_PROP: return a == 2001;
    case FILTER_PLAIN_COLOR: return inRange(a, 1, 7);
    case FILTER_ROTATOR: return a == KIND_ROTATOR;
    default: return false;  // row clear, magic and unknown filters match nothing
    }
}
// The filter type that stands for a kind in the burst rule (flicker bubbles are handled by the bubble).
int filterTypeForKind(int kind);
// True when `key` is in `list`.
bool listHasKey(const std::vector<int>& list, int key);
