// A landed shot resolved on a copy of the board's kinds, the way the board resolves it, with the same
// area rules for the special bubbles. Where the board draws a random number (the lightning's path,
// what a magic bubble acts as) the copy draws from a small generator of its own, seeded by the
// landing, so the game's generator is never touched and one landing always rates the same.
#include "app/autoplay/shot_outcome.h"

#include "board/special_areas.h"
#include "level/game_layer.h"

namespace {

// The kind copy as the area rules read it.
struct KindsBoard {
    std::vector<int>& kinds;
    const NeighbourTable& table;
    int columns;
    int cellCount() const { return int(kinds.size()); }
    int cols() const { return columns; }
    int kindAt(int key) const { return kinds[size_t(key)]; }
    int neighbours(int key, int out[6]) const {
        int n = 0;
        for (int k : table.cells[size_t(key)])
            if (k >= 0) out[n++] = k;
        return n;
    }
};

// The copy's own random numbers.
struct Guess {
    unsigned state;
    int operator()(int n) {
        state = state * 1103515245u + 12345u;
        return n > 0 ? int((state >> 16) % unsigned(n)) : 0;
    }
};

class Resolver {
public:
    Resolver(const GameLayer& layer, const NeighbourTable& table, ShotOutcome& out)
        : out_(out), board_{out.after, table, layer.boardCols}, burstOnce_(out.after.size(), 0) {}

    // Bursts a list the way the board does: in order, each entry scoring by its place in the list;
    // the bombs and row clearers it catches then go off in a next list, and so on.
    void burst(std::vector<int> wave) {
        std::vector<int>& after = out_.after;
        while (!wave.empty()) {
            std::vector<int> bombs, clearers;
            for (size_t i = 0; i < wave.size(); ++i) {
                int k = wave[i];
                if (k < 0 || k >= board_.cellCount()) continue;
                out_.points += GameLayer::pointsForBubble(int(i));
                int kind = after[size_t(k)];
                if (kind <= 0) continue;
                if (kind >= KIND_COLOR_1 && kind <= KIND_COLOR_7) {
                    int n[6];
                    for (int j = 0, c = board_.neighbours(k, n); j < c; ++j)
                        if (after[size_t(n[j])] == KIND_CHAMELEON) after[size_t(n[j])] = kind;
                }
                if (isBombKind(kind)) bombs.push_back(k);
                if (kind == KIND_ROW_CLEARER) clearers.push_back(k);
                after[size_t(k)] = KIND_EMPTY;
                if (!burstOnce_[size_t(k)]) {
                    burstOnce_[size_t(k)] = 1;
                    out_.burst.push_back(k);
                }
            }
            wave.clear();
            std::vector<int> area;
            for (int k : clearers) {
                area.clear();
                special::rowArea(board_, k, area, 0, FILTER_OCCUPIED);
                wave.insert(wave.end(), area.begin(), area.end());
            }
            for (int k : bombs) {
                special::bombArea(board_, k, KIND_BOMB, FILTER_BOMB, area);
                wave.insert(wave.end(), area.begin(), area.end());
            }
        }
    }

    // Every bubble no longer joined to the top row falls, from the bottom up.
    void drop() {
        std::vector<int>& after = out_.after;
        const int cells = board_.cellCount(), cols = board_.columns;
        std::vector<int> reach;
        reach.reserve(size_t(cells));
        for (int k = 0; k < cols && k < cells; ++k)
            if (after[size_t(k)] > 0) reach.push_back(k);
        std::vector<char> held;
        special::floodFill(board_, reach, 0, FILTER_OCCUPIED, held);
        int i = 0;
        for (int k = cells - 1; k >= cols; --k)
            if (after[size_t(k)] > 0 && !held[size_t(k)]) {
                out_.dropped.push_back(k);
                out_.points += GameLayer::pointsForBubble(i++);
                after[size_t(k)] = KIND_EMPTY;
            }
    }

    // A key beside the landing cell: the whole board drops. Whether it did.
    bool openByKey(int key) {
        std::vector<int>& after = out_.after;
        int n[6];
        bool found = false;
        for (int j = 0, c = board_.neighbours(key, n); j < c && !found; ++j) found = after[size_t(n[j])] == KIND_KEY;
        if (!found) return false;
        out_.opened = true;
        int i = 0;
        for (int k = 0; k < board_.cellCount(); ++k)
            if (after[size_t(k)] > 0) {
                out_.dropped.push_back(k);
                out_.points += GameLayer::pointsForBubble(i++);
                after[size_t(k)] = KIND_EMPTY;
            }
        return true;
    }

    // The landed shot's own burst: its special area, or its group of three or more.
    std::vector<int> shotArea(int key, int shotKind) {
        std::vector<int> area{key};
        Guess guess{unsigned(key) * 2654435761u + unsigned(shotKind)};
        int filter = filterTypeForKind(shotKind);
        switch (filter) {
        case FILTER_BOMB: special::bombArea(board_, key, shotKind, FILTER_BOMB, area); break;
        case FILTER_LIGHTNING: special::lightningArea(board_, key, shotKind, FILTER_LIGHTNING, area, guess); break;
        case FILTER_RAINBOW: special::rainbowArea(board_, key, area); break;
        case FILTER_MAGIC: special::magicArea(board_, key, shotKind, area, guess); break;
        case FILTER_ROW_CLEAR: special::rowArea(board_, key, area, 0, FILTER_OCCUPIED); break;
        default:
            special::floodFill(board_, area, shotKind, filter);
            if (area.size() < 3) area.clear();
        }
        return area;
    }

    // What the neighbours of the landing cell do once the shot's burst and fall are over; whether
    // something burst.
    bool landingNeighbours(int key, int shotKind) {
        bool burstAny = false;
        std::vector<int>& after = out_.after;
        const bool plainShot = shotKind >= KIND_COLOR_1 && shotKind <= KIND_COLOR_7;
        int n[6];
        int count = board_.neighbours(key, n);
        for (int j = 0; j < count; ++j) {
            int p = n[j], pk = after[size_t(p)];
            std::vector<int> cells;
            if (pk == KIND_BOMB) {
                special::bombArea(board_, p, KIND_BOMB, FILTER_BOMB, cells);
                burst(cells);
                burstAny = true;
            } else if (pk == KIND_ROW_CLEARER) {
                cells.push_back(p);
                special::rowArea(board_, p, cells, 0, FILTER_OCCUPIED);
                burst(cells);
                burstAny = true;
            } else if (pk == KIND_FILLER && plainShot) {
                cells.push_back(p);
                special::appendNeighbours(board_, p, cells, 0, FILTER_SAME_COLOR);
                for (int k : cells) after[size_t(k)] = shotKind;
            } else if (pk == KIND_ROW_PAINTER || (pk >= KIND_ROW_PAINTER_1 && pk <= KIND_ROW_PAINTER_7)) {
                int colour = pk == KIND_ROW_PAINTER ? shotKind : pk - (KIND_ROW_PAINTER_1 - 1);
                special::rowArea(board_, p, cells, 0, FILTER_OCCUPIED);
                for (int k : cells) after[size_t(k)] = colour;
            }
        }
        return burstAny;
    }

private:
    ShotOutcome& out_;
    KindsBoard board_;
    std::vector<char> burstOnce_;
};

} // namespace

std::vector<int> boardKinds(const GameLayer& layer)
{
    std::vector<int> kinds(layer.board.size(), 0);
    for (size_t k = 0; k < layer.board.size(); ++k) kinds[k] = layer.board[k]->kind;
    return kinds;
}

NeighbourTable::NeighbourTable(const GameLayer& layer)
{
    cells.resize(layer.board.size());
    for (size_t k = 0; k < cells.size(); ++k) {
        cells[k].fill(-1);
        std::vector<int> n = layer.neighbourKeys(int(k));
        for (size_t i = 0; i < n.size() && i < 6; ++i) cells[k][i] = n[i];
    }
}

ShotOutcome resolveShot(const GameLayer& layer, const std::vector<int>& kinds, int key, int shotKind,
                        const std::vector<int>& pierced)
{
    return resolveShot(layer, NeighbourTable(layer), kinds, key, shotKind, pierced);
}

ShotOutcome resolveShot(const GameLayer& layer, const NeighbourTable& table, const std::vector<int>& kinds,
                        int key, int shotKind, const std::vector<int>& pierced)
{
    ShotOutcome out;
    out.after = kinds;
    Resolver resolver(layer, table, out);
    const int cells = int(out.after.size());
    // Coins pierced on the way burst (and what hung from them falls) before the shot lands.
    std::vector<int> coins;
    for (int k : pierced)
        if (k >= 0 && k < cells && out.after[size_t(k)] > 0) coins.push_back(k);
    if (!coins.empty()) {
        resolver.burst(coins);
        resolver.drop();
    }
    if (key < 0 || key >= cells) return out;
    out.after[size_t(key)] = shotKind;
    if (resolver.openByKey(key)) return out;
    std::vector<int> area = resolver.shotArea(key, shotKind);
    if (!area.empty()) resolver.burst(area);
    resolver.drop();
    // Recolouring holds everything it held; only a burst beside the landing can cut more loose.
    if (resolver.landingNeighbours(key, shotKind)) resolver.drop();
    return out;
}
