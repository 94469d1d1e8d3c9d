// A landed shot resolved on a copy of the board's kinds, the way the board resolves it: the group of
// the landed bubble through its filter (three or more burst; the kinds whose own burst rule stands
// alone burst by themselves), then every bubble no longer joined to the top row falls.
#include "app/autoplay/shot_outcome.h"

#include "level/game_layer.h"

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
    std::vector<int>& after = out.after;
    const int cells = int(after.size());
    for (int k : pierced)
        if (k >= 0 && k < cells && after[size_t(k)] > 0) {
            out.burst.push_back(k);
            after[size_t(k)] = KIND_EMPTY;
        }
    if (key >= 0 && key < cells) {
        after[size_t(key)] = shotKind;
        int filter = filterTypeForKind(shotKind);
        std::vector<int> group{key};
        bool standsAlone = filter == FILTER_BOMB || filter == FILTER_LIGHTNING || filter == FILTER_RAINBOW ||
                           filter == FILTER_MAGIC || filter == FILTER_ROW_CLEAR;
        if (!standsAlone) {
            std::vector<char> listed(size_t(cells), 0);
            listed[size_t(key)] = 1;
            for (size_t i = 0; i < group.size(); ++i)
                for (int n : table.cells[size_t(group[i])]) {
                    if (n < 0 || listed[size_t(n)] ||
                        !layer.checkState(after[size_t(n)], shotKind, BUBBLE_FILTER_TYPE(filter)))
                        continue;
                    listed[size_t(n)] = 1;
                    group.push_back(n);
                }
        }
        if (standsAlone || group.size() >= 3) {
            std::vector<int> burst = std::move(group);
            for (int k : burst) after[size_t(k)] = KIND_EMPTY;
            burst.insert(burst.end(), out.burst.begin(), out.burst.end());
            out.burst.swap(burst);
        }
    }
    // What still hangs from the top row stays; the rest falls.
    std::vector<char> held(size_t(cells), 0);
    std::vector<int> reach;
    for (int k = 0; k < layer.boardCols && k < cells; ++k)
        if (after[size_t(k)] > 0) {
            held[size_t(k)] = 1;
            reach.push_back(k);
        }
    for (size_t i = 0; i < reach.size(); ++i)
        for (int n : table.cells[size_t(reach[i])])
            if (n >= 0 && !held[size_t(n)] && after[size_t(n)] > 0) {
                held[size_t(n)] = 1;
                reach.push_back(n);
            }
    for (int k = cells - 1; k >= layer.boardCols; --k)
        if (after[size_t(k)] > 0 && !held[size_t(k)]) {
            out.dropped.push_back(k);
            after[size_t(k)] = KIND_EMPTY;
        }
    for (size_t i = 0; i < out.burst.size(); ++i) out.points += GameLayer::pointsForBubble(int(i));
    for (size_t i = 0; i < out.dropped.size(); ++i) out.points += GameLayer::pointsForBubble(int(i));
    return out;
}
