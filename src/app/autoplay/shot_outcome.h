#pragma once
// What a landed shot would do to the board: the burst group by the board's filter rule, the bubbles
// that then lose their hold on the top row, and the board that remains.
#include <array>
#include <vector>

class GameLayer;

// The result of one landed shot on a copy of the board's kinds.
struct ShotOutcome {
    std::vector<int> burst;    // keys that burst (the landed shot first when it bursts), pierced coins included
    std::vector<int> dropped;  // keys that fall
    std::vector<int> after;    // the kinds once the burst and the fall are done
    int points = 0;            // points of the burst and the fall (the game's per-bubble rule)
};

// The six neighbours of every cell (-1 off the board), read once from the board's neighbour rule.
struct NeighbourTable {
    // The layer's neighbour rule for each of its cells.
    explicit NeighbourTable(const GameLayer& layer);
    std::vector<std::array<int, 6>> cells;
};

// Lands `shotKind` in `key` on `kinds` and resolves it, with the neighbours from `table`.
ShotOutcome resolveShot(const GameLayer& layer, const NeighbourTable& table, const std::vector<int>& kinds,
                        int key, int shotKind, const std::vector<int>& pierced);

// Lands `shotKind` in `key` on `kinds` and resolves it as the board does; `pierced` are coin cells
// the flight burst on its way. The layer gives the neighbour rule and the filter table.
ShotOutcome resolveShot(const GameLayer& layer, const std::vector<int>& kinds, int key, int shotKind,
                        const std::vector<int>& pierced);

// The kinds of the layer's cells, one per key.
std::vector<int> boardKinds(const GameLayer& layer);
