// What special bubbles do after every shot: flicker bubbles step their colour and rotators turn the
// ring of their neighbours one cell on.
#include "board/board_model.h"

void Board::afterShot(const std::vector<int>& shown, AfterShot& out)
{
    out.flickered.clear();
    out.turns.clear();
    out.moves.clear();
    out.cats.clear();
    std::vector<int> rotators;
    for (int k : shown) {
        if (k < 0 || k >= cellCount()) continue;
        int& kind = kinds_[size_t(k)];
        if (bubbleFilterTest(kind, 0, FILTER_ROTATOR)) rotators.push_back(k);
        if (flicker_[size_t(k)] && kind >= KIND_COLOR_1 && kind <= KIND_COLOR_7) {
            kind = kind == KIND_COLOR_7 ? KIND_COLOR_1 : kind + 1;
            out.flickered.push_back({k, kind});
        }
    }
    // A turn can carry another rotator away from its cell; only those still standing turn.
    for (int k : rotators)
        if (kinds_[size_t(k)] == KIND_ROTATOR) turnRing(k, out);
}

void Board::turnRing(int rotator, AfterShot& out)
{
    RingTurn turn{rotator, int(out.moves.size()), 0, int(out.cats.size()), 0};
    const NeighbourRing r = ring(rotator);
    if (r.count > 0) {
        const int m = r.count;
        const int firstKind = kinds_[size_t(r.keys[0])];
        const bool firstFlicker = flicker_[size_t(r.keys[0])] != 0;
        // The cat on the first cell waits on the rotator's own cell (plain bubbles carry cats, never
        // a rotator) while the others move one cell on.
        const bool parked = moveCat(r.keys[0], rotator, out);
        for (int s = 0; s + 1 < m; ++s) {
            const int next = r.keys[s + 1];
            takeOver(r.keys[s], next, kinds_[size_t(next)], flicker_[size_t(next)] != 0, out);
            moveCat(next, r.keys[s], out);
        }
        takeOver(r.keys[m - 1], r.keys[0], firstKind, firstFlicker, out);
        if (parked) moveCat(rotator, r.keys[m - 1], out);
    }
    turn.moveCount = int(out.moves.size()) - turn.firstMove;
    turn.catCount = int(out.cats.size()) - turn.firstCat;
    out.turns.push_back(turn);
}

void Board::takeOver(int key, int from, int kind, bool flicker, AfterShot& out)
{
    // The filter goes with a new kind; an empty cell holds no flicker mark.
    if (kinds_[size_t(key)] != kind) filters_[size_t(key)] = filterTypeForKind(kind);
    kinds_[size_t(key)] = kind;
    flicker = flicker && kind > 0;
    flicker_[size_t(key)] = flicker ? 1 : 0;
    out.moves.push_back({key, from, kind, flicker});
}

bool Board::moveCat(int from, int to, AfterShot& out)
{
    if (cats_[size_t(from)] == 0) return false;
    cats_[size_t(from)] -= 1;
    cats_[size_t(to)] += 1;
    out.cats.push_back({from, to});
    return true;
}
