// The changes the level makes to the board's cells outside a landing: set-up from a level grid, new
// rows coming in on top, the board moving, a shot joining a cell and the trapped cats.
#include "board/board_model.h"

#include <algorithm>

void Board::clear()
{
    std::fill(kinds_.begin(), kinds_.end(), KIND_EMPTY);
    std::fill(filters_.begin(), filters_.end(), filterTypeForKind(KIND_EMPTY));
    std::fill(flicker_.begin(), flicker_.end(), 0);
    clearCats();
}

// KIND_FLICKER is not stored as such: the cell gets a drawn colour and the flicker mark, which
// afterShot later uses to step the colour.
Board::Placed Board::placed(int kind, const BoardRandom& random)
{
    if (kind == KIND_FLICKER) return {random(7) + 1, FILTER_SAME_COLOR, true};
    return {kind, filterTypeForKind(kind), false};
}

void Board::setKind(int key, int kind, const BoardRandom& random)
{
    const Placed p = placed(kind, random);
    setCell(key, p.kind, p.filter, p.flicker);
}

// Only the lowest bit shapes the neighbour rings: going from 2 to 4 keeps them, going from 4 to 5
// rebuilds them.
void Board::setParity(int parity)
{
    if ((parity & 1) == (parity_ & 1)) {
        parity_ = parity;
        return;
    }
    parity_ = parity;
    buildRings();
}

// Shifts cell contents and centres to higher keys: with 10 cells, key 0 moves to key 10, the last
// 10 keys drop out and the first 10 become empty.
void Board::moveKeysDown(int cells)
{
    const int n = cellCount();
    if (cells <= 0 || cells > n) return;
    auto down = [&](auto& v) {
        // The ranges overlap, so copying starts at the back; from the front it would overwrite
        // cells not yet moved.
        std::move_backward(v.begin(), v.end() - cells, v.end());
    };
    down(kinds_);
    down(filters_);
    down(flicker_);
    down(cx_);
    down(cy_);
    for (int k = 0; k < cells; ++k) setCell(k, KIND_EMPTY);
}

void Board::moveCentres(float dx, float dy, int fromKey)
{
    for (int k = std::max(0, fromKey); k < cellCount(); ++k) {
        cx_[size_t(k)] += dx;
        cy_[size_t(k)] += dy;
    }
}

int Board::joinShot(float x, float y, int kind)
{
    const int key = nearestEmpty(x, y);
    // A negative key means no cell was found; the board stays unchanged and the caller gets that
    // key.
    if (key >= 0) setCell(key, kind);
    return key;
}

void Board::freeCats(int key)
{
    if (key >= 0 && key < cellCount()) cats_[size_t(key)] = 0;
}

// Moves one cat per call, so the total stays the same.
bool Board::moveCat(int from, int to)
{
    if (from < 0 || to < 0 || from >= cellCount() || to >= cellCount() || cats_[size_t(from)] == 0) return false;
    cats_[size_t(from)] -= 1;
    cats_[size_t(to)] += 1;
    return true;
}
