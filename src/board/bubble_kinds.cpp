#include "board/bubble_kinds.h"

#include <algorithm>

bool isRainbowKind(int kind) { return kind == KIND_RAINBOW || (kind >= KIND_RAINBOW_1 && kind <= KIND_RAINBOW_3); }

bool isBombKind(int kind)
{
    return kind == KIND_BOMB || kind == KIND_BIG_BOMB || (kind >= KIND_BIG_BOMB_1 && kind <= KIND_BIG_BOMB_3);
}

static bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool bubbleFilterTest(int a, int b, int filter)
{
    switch (filter) {
    case FILTER_SAME_COLOR: return a == b || isRainbowKind(a);
    case FILTER_SHOOTABLE:
        return inRange(a, 1, 7) || inRange(a, 12, 14) || inRange(a, 201, 203) || inRange(a, 301, 303) ||
               inRange(a, 401, 403) || inRange(a, 501, 503);
    case FILTER_PASS_THROUGH: return a == KIND_GOLD || b == KIND_PIERCER;
    case FILTER_OCCUPIED: return a > 0;
    case FILTER_SOLID: return a > 0 && !bubbleFilterTest(a, b, FILTER_PASS_THROUGH);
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

int filterTypeForKind(int kind)
{
    if (kind <= KIND_COLOR_7) return FILTER_SAME_COLOR;
    if (kind == KIND_GOLD || kind == KIND_PIERCER) return FILTER_PASS_THROUGH;
    if (isBombKind(kind)) return FILTER_BOMB;
    if (isRainbowKind(kind)) return FILTER_RAINBOW;
    if (kind == KIND_CHAMELEON) return FILTER_CHAMELEON;
    if (inRange(kind, 401, 403)) return FILTER_LIGHTNING;
    if (inRange(kind, 501, 503)) return FILTER_MAGIC;
    if (kind == KIND_ROW_CLEARER) return FILTER_ROW_CLEAR;
    if (kind == KIND_ROTATOR) return FILTER_ROTATOR;
    return FILTER_SAME_COLOR;
}

bool listHasKey(const std::vector<int>& list, int key) { return std::find(list.begin(), list.end(), key) != list.end(); }
