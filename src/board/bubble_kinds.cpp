/*
 * Maps a kind to its filter type by first match; the key lookup is a linear scan.
 */
#include "board/bubble_kinds.h"

#include <algorithm>

static bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

int filterTypeForKind(int kind)
{
    // Empty (0) and negative codes pass here too, beside colours 1 to 7.
    if (kind <= KIND_COLOR_7) return FILTER_SAME_COLOR;
    if (kind == KIND_GOLD || kind == KIND_PIERCER) return FILTER_PASS_THROUGH;
    if (isBombKind(kind)) return FILTER_BOMB;
    if (isRainbowKind(kind)) return FILTER_RAINBOW;
    if (kind == KIND_CHAMELEON) return FILTER_CHAMELEON;
    if (inRange(kind, 401, 403)) return FILTER_LIGHTNING;
    if (inRange(kind, 501, 503)) return FILTER_MAGIC;
    if (kind == KIND_ROW_CLEARER) return FILTER_ROW_CLEAR;
    if (kind == KIND_ROTATOR) return FILTER_ROTATOR;
    // Stone (10), filler (15) and flicker (29) fall through to here.
    return FILTER_SAME_COLOR;
}

bool listHasKey(const std::vector<int>& list, int key) { return std::find(list.begin(), list.end(), key) != list.end(); }
