// Packs rectangles into one page row by row (shelf packing), tallest first.
#pragma once

#include <vector>

namespace fontgen {

// A rectangle to place: its size in, its position out.
struct PackItem {
    int w = 0, h = 0;
    int x = 0, y = 0;
};

// Places every item in a page pageWidth wide with `spacing` pixels between items and page edges.
// Returns the page height needed (rounded up to a power of two), or -1 when an item is wider than the page.
int shelfPack(std::vector<PackItem>& items, int pageWidth, int spacing);

}  // namespace fontgen
