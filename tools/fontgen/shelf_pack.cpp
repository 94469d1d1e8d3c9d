/*
 * Takes the items from tallest to shortest, filling shelves left to right and starting a new one
 * below when the next item does not fit.
 */
#include "shelf_pack.h"

#include <algorithm>
#include <numeric>

namespace fontgen {

int shelfPack(std::vector<PackItem>& items, int pageWidth, int spacing) {
    // Indices are sorted rather than items, so the caller can still match items by position.
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return items[a].h > items[b].h; });
    int x = spacing, y = spacing, shelfHeight = 0;
    for (std::size_t i : order) {
        PackItem& it = items[i];
        if (it.w + 2 * spacing > pageWidth) return -1;
        if (x + it.w + spacing > pageWidth) {
            y += shelfHeight + spacing;
            x = spacing;
            shelfHeight = 0;
        }
        it.x = x;
        it.y = y;
        x += it.w + spacing;
        shelfHeight = std::max(shelfHeight, it.h);
    }
    const int used = y + shelfHeight + spacing;
    // A used height of 130 gives 256.
    int height = 1;
    while (height < used) height *= 2;
    return height;
}

}  // namespace fontgen
