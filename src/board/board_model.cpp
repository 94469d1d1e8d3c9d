// The board's shape, neighbours, cells and searches.
#include "board/board_model.h"

#include <algorithm>
#include <cmath>

// Holds the board's geometry and cell contents in flat arrays indexed by key = row * cols +
// column, and searches them. reshape sizes the arrays, builds the neighbour table through
// neighbourRingOf and lets place compute the centres, so it has to come before any access by key.
// Group and hold searches run over that table and share one set of marks, each search taking a new
// number from newMark. keyAt goes the other way, from a point to a key, using the centres as they
// currently stand.
NeighbourRing neighbourRingOf(int cols, int rows, int parity, int key)
{
    NeighbourRing out;
    if (cols <= 0 || key < 0 || key >= cols * rows) return out;
    int r = key / cols, c = key % cols;
    // Clockwise from the left: left, upper left, upper right, right, lower right, lower left.
    static const int plain[6][2] = {{0, -1}, {-1, -1}, {-1, 0}, {0, 1}, {1, 0}, {1, -1}};
    static const int shifted[6][2] = {{0, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}};
    const int(*offsets)[2] = rowShifted(r, parity) ? shifted : plain;
    for (int i = 0; i < 6; ++i) {
        int nr = r + offsets[i][0], nc = c + offsets[i][1];
        if (nr < 0 || nr >= rows || nc < 0 || nc >= cols) continue;
        out.keys[out.count++] = nr * cols + nc;
    }
    return out;
}

void Board::reshape(int cols, int rows, int parity)
{
    if (cols < 0) cols = 0;
    if (rows < 0) rows = 0;
    // With the same shape the call returns early and the cells keep their contents. Only the
    // lowest bit of the parity counts, as in rowShifted.
    if (cols == cols_ && rows == rows_ && (parity & 1) == (parity_ & 1) && int(kinds_.size()) == cols * rows) return;
    cols_ = cols;
    rows_ = rows;
    parity_ = parity;
    const size_t cells = size_t(cols) * size_t(rows);
    cx_.assign(cells, 0);
    cy_.assign(cells, 0);
    kinds_.assign(cells, KIND_EMPTY);
    buildRings();  // sized by the cells just made
    filters_.assign(cells, FILTER_SAME_COLOR);
    flicker_.assign(cells, 0);
    cats_.assign(cells, 0);
    marks_.assign(cells, 0);
    mark_ = 0;
    burstMarks_.assign(cells, 0);
    landing_ = 0;
    queue_.clear();
    queue_.reserve(cells);
    // Centres are computed again from the last placement, so any moved by setCentre go back to the
    // grid.
    place(left_, top_, cellSize_);
}

void Board::buildRings()
{
    // One table for the board's shape, shared by its copies (the bot's look-ahead copies the board).
    auto rings = std::make_shared<std::vector<NeighbourRing>>(size_t(cellCount()));
    for (int k = 0; k < cellCount(); ++k) (*rings)[size_t(k)] = neighbourRingOf(cols_, rows_, parity_, k);
    // A new table replaces the old one instead of being edited in place, so copies of the board
    // still sharing the old table keep their own neighbours.
    rings_ = rings;
}

void Board::place(float left, float top, float cellSize)
{
    left_ = left;
    top_ = top;
    cellSize_ = cellSize;
    rowPitch_ = rowPitchFor(cellSize);
    for (int k = 0; k < cellCount(); ++k) {
        int r = k / cols_, c = k % cols_;
        // With left and top at 0 and cells of 48, row 1, column 2 of a shifted row lands at x = 96
        // + 24 + 24 = 144 and y = -41.57 - 24 = -65.57.
        cellCentreOf(left_, top_, cellSize_, rowPitch_, isRowShifted(r), r, c, cx_[size_t(k)], cy_[size_t(k)]);
    }
}

void Board::setCentre(int key, float x, float y)
{
    cx_[size_t(key)] = x;
    cy_[size_t(key)] = y;
}

int Board::keyAt(float x, float y) const
{
    if (cols_ <= 0 || rows_ <= 0) return -1;
    // The row by height, then the column by the row's shift; the nearest of that cell and its
    // neighbours settles the corners between rows.
    // The top edge follows the first cell wherever the board has moved it.
    const float top = cy_.empty() ? top_ : cy_[0] + cellSize_ / 2;
    // Solves the row from the centre formula, with y falling as rows go down. For top 0 and cells
    // of 48, y = -60 gives 36 / 41.57 = 0.87, which rounds to row 1.
    int r = int(std::lround((top - cellSize_ / 2 - y) / rowPitch_));
    // One row beyond either edge is tolerated and clamped back, and the distance check at the end
    // decides whether the point is close enough.
    if (r < -1 || r > rows_) return -1;
    r = r < 0 ? 0 : r >= rows_ ? rows_ - 1 : r;
    float cx = x - left_ - cellSize_ / 2 - (isRowShifted(r) ? cellSize_ / 2 : 0);
    int c = int(std::lround(cx / cellSize_));
    c = c < 0 ? 0 : c >= cols_ ? cols_ - 1 : c;
    int best = r * cols_ + c;
    auto dist = [&](int k) {
        float dx = centreX(k) - x, dy = centreY(k) - y;
        return dx * dx + dy * dy;
    };
    float bestD = dist(best);
    for (int n : ring(r * cols_ + c))
        if (float d = dist(n); d < bestD) {
            bestD = d;
            best = n;
        }
    // Squared distances are compared, so no root is needed. A point more than one cell size from
    // the best centre counts as off the board.
    if (bestD > cellSize_ * cellSize_) return -1;
    return best;
}

int Board::neighbours(int key, int out[6]) const
{
    const NeighbourRing& r = ring(key);
    for (int i = 0; i < r.count; ++i) out[i] = r.keys[i];
    return r.count;
}

void Board::setCell(int key, int kind) { setCell(key, kind, filterTypeForKind(kind), false); }

// The key is not checked, so callers must pass one inside the board. Trapped cats stay in the cell
// and have to be cleared separately.
void Board::setCell(int key, int kind, int filter, bool flicker)
{
    kinds_[size_t(key)] = kind;
    filters_[size_t(key)] = filter;
    flicker_[size_t(key)] = flicker ? 1 : 0;
}

void Board::clearCats() { std::fill(cats_.begin(), cats_.end(), 0); }

void Board::addCat(int key)
{
    if (key >= 0 && key < cellCount()) cats_[size_t(key)] += 1;
}

bool Board::hasBubbles() const
{
    for (int k : kinds_)
        if (k > 0) return true;
    return false;
}

unsigned Board::newMark()
{
    // Before the counter wraps, the marks are wiped; otherwise an old mark could equal a reused
    // number and hide a cell from the search.
    if (mark_ == ~0u) {
        std::fill(marks_.begin(), marks_.end(), 0);
        mark_ = 0;
    }
    return ++mark_;
}

// Expects the listed cells to carry `mark` already, or a neighbour would append them a second
// time.
template <int Filter>
void Board::fill(std::vector<int>& list, size_t from, int b, unsigned mark)
{
    const int cells = cellCount();
    const NeighbourRing* rings = rings_->data();
    const int* kinds = kinds_.data();
    unsigned* marks = marks_.data();
    // The list is both queue and result. It grows while being walked, so it is read by index,
    // which stays valid when push_back moves the storage.
    for (size_t i = from; i < list.size(); ++i) {
        const int key = list[i];
        if (key < 0 || key >= cells) continue;
        const NeighbourRing& r = rings[key];
        for (int j = 0; j < r.count; ++j) {
            const int n = r.keys[j];
            if (marks[n] == mark || !bubbleFilterTest(kinds[n], b, Filter)) continue;
            marks[n] = mark;
            list.push_back(n);
        }
    }
}

void Board::floodFill(std::vector<int>& list, int b, int filter)
{
    const unsigned mark = newMark();
    const int cells = cellCount();
    for (int k : list)
        if (k >= 0 && k < cells) marks_[size_t(k)] = mark;
    switch (filter) {
    case FILTER_SAME_COLOR: fill<FILTER_SAME_COLOR>(list, 0, b, mark); break;
    case FILTER_OCCUPIED: fill<FILTER_OCCUPIED>(list, 0, b, mark); break;
    // The same walk for the remaining filters, with the filter passed at run time instead of as a
    // template argument.
    default:
        for (size_t i = 0; i < list.size(); ++i) {
            const int key = list[i];
            if (key < 0 || key >= cells) continue;
            for (int n : ring(key)) {
                if (marks_[size_t(n)] == mark || !bubbleFilterTest(kinds_[size_t(n)], b, filter)) continue;
                marks_[size_t(n)] = mark;
                list.push_back(n);
            }
        }
    }
}

// Looks for duplicates in the list itself and leaves the marks alone, so it can stay const.
void Board::appendNeighbours(int key, std::vector<int>& list, int b, int filter) const
{
    if (key < 0 || key >= cellCount()) return;
    for (int n : ring(key))
        if (!listHasKey(list, n) && bubbleFilterTest(kinds_[size_t(n)], b, filter)) list.push_back(n);
}

void Board::holdSearch(std::vector<int>& dropped, const std::vector<int>& leaving)
{
    // Everything reached from the occupied top-row cells holds; the occupied cells below that the
    // search did not reach drop.
    const unsigned mark = newMark();
    const int cells = cellCount();
    queue_.clear();
    for (int k = 0; k < cols_ && k < cells; ++k)
        if (kinds_[size_t(k)] > 0 && !listHasKey(leaving, k)) {
            // Marked as it is queued, which fill relies on to avoid adding neighbouring top-row
            // cells twice.
            marks_[size_t(k)] = mark;
            queue_.push_back(k);
        }
    fill<FILTER_OCCUPIED>(queue_, 0, 0, mark);
    // Goes from the last key back to the second row: on 10 columns by 3 rows, keys 29 down to 10.
    // dropLoose scores and empties the cells in this order.
    for (int k = cells - 1; k >= cols_; --k)
        if (kinds_[size_t(k)] > 0 && marks_[size_t(k)] != mark) dropped.push_back(k);
}
