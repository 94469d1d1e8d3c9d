// The level layer's board searches and queries, on the cells of the board model.
#include "engine/log.h"
#include "level/game_layer.h"

#include <cstdlib>

bool GameLayer::checkState(int a, int b, BUBBLE_FILTER_TYPE filter) const { return bubbleFilterTest(a, b, filter); }

NeighbourRing GameLayer::neighbourRing(int key) const { return neighbourRingOf(boardCols, boardRows, rowParity, key); }

std::vector<int> GameLayer::neighbourKeys(int key) const
{
    NeighbourRing ring = neighbourRing(key);
    return std::vector<int>(ring.begin(), ring.end());
}

// Appends to the list without clearing it, and the result tells whether this call added anything,
// not whether the list holds keys.
bool GameLayer::getSixRoundBubble(int key, std::vector<int>& list, int b, BUBBLE_FILTER_TYPE filter)
{
    if (key < 0 || key >= int(board.size())) return false;
    size_t before = list.size();
    boardModel.appendNeighbours(key, list, b, filter);
    return list.size() > before;
}

// Returns true even when the fill adds nothing, so unlike the single-key overload its result says
// nothing about the list.
bool GameLayer::getSixRoundBubble(std::vector<int>& list, int b, BUBBLE_FILTER_TYPE filter)
{
    model().floodFill(list, b, filter);
    return true;
}

int GameLayer::pointsForBubble(int i) { return pointsForBurst(i); }

void GameLayer::getSeparateBubble(std::vector<int>& list)
{
    // The cells about to burst do not hold what hangs from them.
    model().holdSearch(list, eraseList);
}

int GameLayer::getBubblesNumber(BUBBLE_FILTER_TYPE filter)
{
    int n = 0;
    for (int k = 0; k < int(board.size()); ++k)
        if (checkState(cellKind(k), 0, filter)) ++n;
    return n;
}

bool GameLayer::hasBubbles() const
{
    for (int k = 0; k < int(board.size()); ++k)
        if (checkState(cellKind(k), 0, FILTER_OCCUPIED)) return true;
    return false;
}

int GameLayer::getRandomBubbleKey(BUBBLE_FILTER_TYPE filter)
{
    int n = getBubblesNumber(filter);
    if (n <= 0) return -1;
    int pick = int(lrand48() % n);
    // The pick counts down on matching cells only, since && skips the decrement for the others.
    // With matches at keys 3, 8 and 11 and a pick of 1, key 3 lowers it to 0 and key 8 is
    // returned.
    for (int k = 0; k < int(board.size()); ++k)
        if (checkState(cellKind(k), 0, filter) && pick-- == 0) return k;
    return -1;
}

// Also empties eraseList as a side effect, while keys already in another list passed here stay in
// front of the new ones.
void GameLayer::getAllBublle(std::vector<int>& list)
{
    eraseList.clear();
    for (int k = 0; k < int(board.size()); ++k)
        if (cellKind(k) > 0) list.push_back(k);
}

// Collects kinds, not keys: each kind is listed once, in the order its first matching cell inside
// the board's rectangle appears.
void GameLayer::getBubbleTypeList(std::vector<int>& list, BUBBLE_FILTER_TYPE filter)
{
    list.clear();
    for (int k = 0; k < int(board.size()); ++k) {
        const int kind = cellKind(k);
        if (isBubbleInRect(cellHome(k)) && checkState(kind, 0, filter) && !listHasKey(list, kind)) list.push_back(kind);
    }
}

// Appends keys from the highest down, without clearing the list, and returns true even if nothing
// matched.
bool GameLayer::getSameBubbleInRect(int kind, std::vector<int>& list, BUBBLE_FILTER_TYPE filter)
{
    for (int k = int(board.size()) - 1; k >= 0; --k) {
        if (checkState(cellKind(k), 0, filter) && cellKind(k) == kind && isBubbleInRect(cellHome(k))) list.push_back(k);
    }
    return true;
}

// Keeps the keys that pass the filter and drops the rest, preserving order and duplicates. The
// range test comes first so that cellKind is never asked about a key outside the board.
void GameLayer::removeSpecialKey(std::vector<int>& list, BUBBLE_FILTER_TYPE filter)
{
    std::vector<int> kept;
    for (int k : list)
        if (k >= 0 && k < int(board.size()) && checkState(cellKind(k), 0, filter)) kept.push_back(k);
    list.swap(kept);
}
