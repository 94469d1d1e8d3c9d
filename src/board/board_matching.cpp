// Matching, erasing and separation: the neighbour rule, the group search, bursts and drops.
#include "engine/log.h"
#include "level/game_layer.h"

#include <cstdlib>

// Works out which bubbles burst or fall on the level's board and carries it out with animations,
// scores and gold. getEraseBubbles fills eraseList from one cell, then doEraseBubble empties those
// cells and follows the chain they set off. getSeparateBubble collects what no longer hangs from
// the top row, and SeparateBubble drops the keys waiting in dropList. The group and hold searches
// share searchMarks, so a result read from the marks holds only until the next search. The queries
// at the end count, pick or filter cells and leave the board's cells as they are.
bool GameLayer::checkState(int a, int b, BUBBLE_FILTER_TYPE filter) const { return bubbleFilterTest(a, b, filter); }

NeighbourRing GameLayer::neighbourRing(int key) const
{
    NeighbourRing out;
    if (boardCols <= 0 || key < 0 || key >= boardCols * boardRows) return out;
    int r = key / boardCols, c = key % boardCols;
    // Clockwise from the left: left, upper left, upper right, right, lower right, lower left.
    static const int plain[6][2] = {{0, -1}, {-1, -1}, {-1, 0}, {0, 1}, {1, 0}, {1, -1}};
    static const int shifted[6][2] = {{0, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}};
    // The diagonal neighbours depend on the row's half-cell shift. With 10 columns, key 13 (row 1,
    // column 3) touches 2 and 3 above when its row is not shifted, but 3 and 4 when it is.
    const int(*offsets)[2] = isRowShifted(r) ? shifted : plain;
    for (int i = 0; i < 6; ++i) {
        int nr = r + offsets[i][0], nc = c + offsets[i][1];
        if (nr < 0 || nr >= boardRows || nc < 0 || nc >= boardCols) continue;
        out.keys[out.count++] = nr * boardCols + nc;
    }
    return out;
}

std::vector<int> GameLayer::neighbourKeys(int key) const
{
    NeighbourRing ring = neighbourRing(key);
    return std::vector<int>(ring.begin(), ring.end());
}

unsigned GameLayer::newSearchMark()
{
    // Raising the mark makes every old mark stale without clearing the vector. It is refilled only
    // when the board's size changes or the counter would wrap, and since the result is at least 1,
    // a cell holding 0 counts as unvisited.
    if (searchMarks.size() != board.size() || searchMark == ~0u) {
        searchMarks.assign(board.size(), 0);
        searchMark = 0;
    }
    return ++searchMark;
}

bool GameLayer::getSixRoundBubble(int key, std::vector<int>& list, int b, BUBBLE_FILTER_TYPE filter)
{
    if (key < 0 || key >= int(board.size())) return false;
    size_t before = list.size();
    for (int n : neighbourRing(key))
        if (!listHasKey(list, n) && checkState(board[n]->kind, b, filter)) list.push_back(n);
    return list.size() > before;
}

bool GameLayer::getSixRoundBubble(std::vector<int>& list, int b, BUBBLE_FILTER_TYPE filter)
{
    // Breadth first from the seeds, in the same order as growing the list neighbour by neighbour;
    // the cells' search marks keep it linear on a full board.
    const unsigned mark = newSearchMark();
    const int cells = int(board.size());
    // Seeds are marked up front so that a neighbour cannot append them again. They are not tested
    // themselves and stay in the list whatever their kind.
    for (int k : list)
        if (k >= 0 && k < cells) searchMarks[size_t(k)] = mark;
    for (size_t i = 0; i < list.size(); ++i) {
        int key = list[i];
        if (key < 0 || key >= cells) continue;
        for (int n : neighbourRing(key)) {
            if (searchMarks[size_t(n)] == mark || !checkState(board[size_t(n)]->kind, b, filter)) continue;
            searchMarks[size_t(n)] = mark;
            list.push_back(n);
        }
    }
    return true;
}

// Appends to eraseList without emptying it first, so keys left there by an earlier call would
// count towards the group of three.
bool GameLayer::getEraseBubbles(int key)
{
    if (key < 0 || key >= int(board.size()) || board[key]->kind <= 0) {
        eraseList.clear();
        return false;
    }
    bubble* cell = board[key];
    eraseList.push_back(key);
    switch (cell->filterType) {
    case FILTER_BOMB:
        getBombList(key, cell->kind, FILTER_BOMB, eraseList);
        eraseInterval = 0.015f;
        break;
    case FILTER_LIGHTNING:
        getLightningList(key, cell->kind, FILTER_LIGHTNING, eraseList);
        eraseInterval = 0.15f;
        doLightningFlash(0, eraseList);
        break;
    case FILTER_RAINBOW:
        getSevenColorList(key, cell->kind, FILTER_RAINBOW, eraseList);
        eraseInterval = 0.08f;
        break;
    // No step is set in this case: eraseInterval stays as getMagicList leaves it.
    case FILTER_MAGIC:
        getMagicList(key, cell->kind, FILTER_MAGIC, eraseList);
        break;
    case FILTER_ROW_CLEAR:
        getOneLineBubble(key, eraseList, 0, FILTER_OCCUPIED);
        eraseInterval = 0.08f;
        break;
    default:
        getSixRoundBubble(eraseList, cell->kind, BUBBLE_FILTER_TYPE(cell->filterType));
        // The count includes the starting bubble, so it needs two more joined to it. A pair is
        // cleared away and reported as no burst.
        if (eraseList.size() >= 3) {
            eraseInterval = 0.08f;
            return true;
        }
        eraseList.clear();
        return false;
    }
    if (!eraseList.empty()) return true;
    eraseList.clear();
    return false;
}

int GameLayer::pointsForBubble(int i) { return i <= 2 ? 10 : 10 * i - 10; }

// Above three bubbles the step shrinks so that the last one starts within 0.4 s: 8 bubbles fall
// 0.05 s apart, the last at 0.35 s. The first branch also keeps n = 0 away from the division.
float GameLayer::dropStep(int n) { return n <= 3 ? 0.1f : 0.4f / float(n); }

// The cell gets a fresh bubble at the same home, so board[key] is never left without an object.
// The old bubble passes to the caller, which has to hand it to destroyBubble once its animation
// and score are started.
bubble* GameLayer::takeCell(int key)
{
    bubble* old = board[key];
    auto* empty = new bubble();
    empty->home = old->home;
    empty->key = key;
    empty->state = STATE_FIXED;
    board[key] = empty;
    return old;
}

void GameLayer::doEraseBubble(float delay, int silent)
{
    float t = delay;
    std::vector<int> bombs, rowClearers;
    std::vector<int> list;
    // The keys move to a local list because eraseList is filled again below with the next wave.
    list.swap(eraseList);
    for (size_t i = 0; i < list.size(); ++i) {
        int key = list[i];
        if (key < 0 || key >= int(board.size())) continue;
        removeCatByMapKey(key, t);
        doChangeColorBubble(key, t);  // reads the bursting colour, so before the cell empties
        bubble* old = takeCell(key);
        old->playEraseAnim(t, silent);
        addScore(pointsForBubble(int(i)), old->pos, t);
        if (old->kind == KIND_GOLD) flyGold(old->pos, goldPerGoldBubble, t);
        if (isBombKind(old->kind)) bombs.push_back(key);
        if (old->kind == KIND_ROW_CLEARER) rowClearers.push_back(key);
        destroyBubble(old);
        t += eraseInterval;
    }
    // Holds the end of this wave as a negative time: three bubbles from delay 0 at 0.08 s give
    // -0.24. A chained wave overwrites it with its own later end.
    boardDelay = -t;
    eraseList.clear();
    for (int key : rowClearers) {
        std::vector<int> row;
        getOneLineBubble(key, row, 0, FILTER_OCCUPIED);
        eraseList.insert(eraseList.end(), row.begin(), row.end());
        eraseInterval = 0.08f;
    }
    // Areas are gathered only after the whole wave has left the board, so they are worked out on
    // the cells as they stand after it.
    for (int key : bombs) {
        std::vector<int> area;
        getBombList(key, KIND_BOMB, FILTER_BOMB, area);
        eraseList.insert(eraseList.end(), area.begin(), area.end());
    }
    eraseInterval = 0.015f;
    // The next wave starts at t, where this one ended, and runs at the quick step set just above.
    // The recursion stops at a wave that catches no bomb or row clearer.
    if (!eraseList.empty()) doEraseBubble(t, 3);
}

void GameLayer::getSeparateBubble(std::vector<int>& list)
{
    // Everything reached from the occupied top-row cells (those about to burst aside) holds; the
    // occupied cells below that the search did not reach drop.
    holdQueue.clear();
    for (int k = 0; k < boardCols && k < int(board.size()); ++k)
        if (board[k]->kind > 0 && !listHasKey(eraseList, k)) holdQueue.push_back(k);
    getSixRoundBubble(holdQueue, 0, FILTER_OCCUPIED);
    // Read straight after the search, whose mark is still the current one. Another search in
    // between would raise searchMark and make held cells look loose.
    const unsigned held = searchMark;
    // Runs from the last key up to the second row, and this order later sets the falling times and
    // points. Top-row cells are never listed; with no holder in the top row, every bubble below it
    // is.
    for (int k = int(board.size()) - 1; k >= boardCols; --k)
        if (board[k]->kind > 0 && searchMarks[size_t(k)] != held) list.push_back(k);
}

void GameLayer::SeparateBubble(float)
{
    int n = int(dropList.size());
    float step = dropStep(n);
    float t = 0;
    std::vector<int> list;
    list.swap(dropList);
    for (int i = 0; i < n; ++i) {
        int key = list[i];
        // A skipped key does not advance the time, but it still uses up its index for the points
        // and its share of the step.
        if (key < 0 || key >= int(board.size()) || board[key]->kind <= 0) continue;
        removeCatByMapKey(key, t);
        bubble* old = takeCell(key);
        old->playSeparateAction(t);
        addScore(pointsForBubble(i), old->pos + engine::Vec2(0, -80), t + 0.5f);
        if (old->kind == KIND_GOLD) flyGold(old->pos, goldPerGoldBubble, t);
        destroyBubble(old);
        t += step;
    }
    dropList.clear();
}

int GameLayer::getBubblesNumber(BUBBLE_FILTER_TYPE filter)
{
    int n = 0;
    for (bubble* b : board)
        if (checkState(b->kind, 0, filter)) ++n;
    return n;
}

bool GameLayer::hasBubbles() const
{
    for (const bubble* b : board)
        if (checkState(b->kind, 0, FILTER_OCCUPIED)) return true;
    return false;
}

int GameLayer::getRandomBubbleKey(BUBBLE_FILTER_TYPE filter)
{
    int n = getBubblesNumber(filter);
    if (n <= 0) return -1;
    int pick = int(lrand48() % n);
    // pick goes down only on cells that pass the filter, because the test on its left is evaluated
    // first. With pick = 1 the first match lowers it to 0 and the second is returned.
    for (int k = 0; k < int(board.size()); ++k)
        if (checkState(board[k]->kind, 0, filter) && pick-- == 0) return k;
    return -1;
}

// Empties eraseList as a side effect, while the list passed in is only appended to.
void GameLayer::getAllBublle(std::vector<int>& list)
{
    eraseList.clear();
    for (int k = 0; k < int(board.size()); ++k)
        if (board[k]->kind > 0) list.push_back(k);
}

// Each kind is listed once, in the order its first bubble inside the rect appears by key.
void GameLayer::getBubbleTypeList(std::vector<int>& list, BUBBLE_FILTER_TYPE filter)
{
    list.clear();
    for (bubble* b : board)
        if (isBubbleInRect(b->home) && checkState(b->kind, 0, filter) && !listHasKey(list, b->kind))
            list.push_back(b->kind);
}

bool GameLayer::getSameBubbleInRect(int kind, std::vector<int>& list, BUBBLE_FILTER_TYPE filter)
{
    for (int k = int(board.size()) - 1; k >= 0; --k) {
        bubble* b = board[k];
        if (checkState(b->kind, 0, filter) && b->kind == kind && isBubbleInRect(b->home)) list.push_back(k);
    }
    return true;
}

// Keeps the keys whose cells pass the filter and removes the others, along with keys off the
// board. The order of those kept does not change.
void GameLayer::removeSpecialKey(std::vector<int>& list, BUBBLE_FILTER_TYPE filter)
{
    std::vector<int> kept;
    for (int k : list)
        if (k >= 0 && k < int(board.size()) && checkState(board[k]->kind, 0, filter)) kept.push_back(k);
    list.swap(kept);
}
