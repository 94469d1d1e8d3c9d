#pragma once
// The burst areas of the special bubbles, read from a board that can tell a cell's kind and its
// neighbours (board/board_model.h). A board type `B` provides
//   int cellCount() const;                       number of cells (keys 0 .. cellCount-1)
//   int cols() const;                            cells per row
//   int kindAt(int key) const;                   kind code of a cell
//   int neighbours(int key, int out[6]) const;   the neighbour keys in the board's fixed order; their count
//   void floodFill(std::vector<int>& list, int b, int filter);   the group search from the listed keys
// and a random source `R` is called as r(n) for an integer in [0, n).
#include "board/bubble_kinds.h"

#include <algorithm>
#include <vector>

namespace special {

// Appends the neighbours of key passing test(kind, b, filter) that are not yet listed.
template <class B>
void appendNeighbours(const B& board, int key, std::vector<int>& list, int b, int filter)
{
    int n[6];
    int count = board.neighbours(key, n);
    for (int i = 0; i < count; ++i)
        if (!listHasKey(list, n[i]) && bubbleFilterTest(board.kindAt(n[i]), b, filter)) list.push_back(n[i]);
}

// The cells of key's row passing the filter, collected outwards from key: c, c+1, c-1, c+2, c-2, ...
template <class B>
void rowArea(const B& board, int key, std::vector<int>& list, int b, int filter)
{
    int cols = board.cols();
    if (cols <= 0 || key < 0 || key >= board.cellCount()) return;
    int r = key / cols, c = key % cols;
    auto take = [&](int col) {
        if (col < 0 || col >= cols) return;
        int k = r * cols + col;
        if (bubbleFilterTest(board.kindAt(k), b, filter) && !listHasKey(list, k)) list.push_back(k);
    };
    for (int i = 0; i < cols; ++i) {
        take(c + i);
        if (i > 0) take(c - i);
    }
}

// Reach of a bomb kind: three steps for the big bombs, one for the others.
inline int bombReach(int kind) { return kind == KIND_BIG_BOMB || (kind >= KIND_BIG_BOMB_1 && kind <= KIND_BIG_BOMB_3) ? 3 : 1; }

// The bomb and the cells passing the filter around it (one or three steps); `list` is reset first.
template <class B>
void bombArea(const B& board, int key, int kind, int filter, std::vector<int>& list)
{
    list.clear();
    list.push_back(key);
    if (key < 0 || key >= board.cellCount()) return;
    if (bombReach(kind) == 1) {
        appendNeighbours(board, key, list, kind, filter);
        return;
    }
    appendNeighbours(board, key, list, kind, FILTER_ANY);  // one step, any cell
    std::vector<int> twoSteps;
    for (int k : list) appendNeighbours(board, k, twoSteps, kind, FILTER_ANY);
    list.assign(1, key);
    for (int k : twoSteps) appendNeighbours(board, k, list, kind, filter);
}

// Length of a lightning chain, the lightning bubble included.
inline int lightningLength(int kind) { return kind == 402 ? 13 : kind == 403 ? 18 : 8; }

// A chain from the lightning bubble through random adjacent cells passing the filter; it can branch
// back to the untouched neighbours of any earlier cell, and stops when none is left.
template <class B, class R>
void lightningArea(const B& board, int key, int kind, int filter, std::vector<int>& list, R&& random)
{
    list.assign(1, key);
    if (key < 0 || key >= board.cellCount()) return;
    size_t n = size_t(lightningLength(kind));
    std::vector<int> frontier{key};
    int c = key;
    while (list.size() < n) {
        appendNeighbours(board, c, frontier, kind, filter);
        frontier.erase(std::remove_if(frontier.begin(), frontier.end(), [&](int k) { return listHasKey(list, k); }),
                       frontier.end());
        if (frontier.empty()) break;
        c = frontier[size_t(random(int(frontier.size())))];
        list.push_back(c);
    }
}

// A rainbow bursts with every group of one colour (and the rainbows in it) that reaches three with
// it; a rainbow in several groups is listed in each. Fewer than three in all: nothing bursts.
template <class B>
void rainbowArea(B& board, int key, std::vector<int>& list)
{
    list.assign(1, key);
    if (key < 0 || key >= board.cellCount()) return;
    for (int colour = KIND_COLOR_1; colour <= KIND_COLOR_7; ++colour) {
        std::vector<int> group{key};
        board.floodFill(group, colour, FILTER_SAME_COLOR);
        if (group.size() < 3) continue;
        list.insert(list.end(), group.begin() + 1, group.end());
    }
    if (list.size() < 3) list.clear();
}

// What a magic bubble acts as this time.
enum class MagicAct { Lightning = 0, Bomb = 1, Rainbow = 2 };

// A magic bubble's area: one random draw picks lightning (kind - 100), big bomb (kind - 200) or
// rainbow; returns what it acted as.
template <class B, class R>
MagicAct magicArea(B& board, int key, int kind, std::vector<int>& list, R&& random)
{
    auto act = MagicAct(random(3));
    switch (act) {
    case MagicAct::Bomb: bombArea(board, key, kind - 200, FILTER_BOMB, list); break;
    case MagicAct::Rainbow: rainbowArea(board, key, list); break;
    case MagicAct::Lightning: lightningArea(board, key, kind - 100, FILTER_LIGHTNING, list, random); break;
    }
    return act;
}

} // namespace special
