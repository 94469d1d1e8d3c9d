#pragma once
// What a landed shot would do to the board, resolved the way the board resolves it: a key beside
// the landing cell drops everything; else the burst group by the board's filter rule or the area of
// a special shot (bomb, lightning, rainbow, magic, row clearer), the bombs and row clearers caught in
// a burst going off in turn, chameleons taking the colour that bursts beside them; the bubbles that
// then lose their hold on the top row; then the bombs and row clearers beside the landing cell go
// off and fillers and row painters beside it recolour; and the board that remains.
#include <array>
#include <vector>

class GameLayer;

// The result of one landed shot on a copy of the board's kinds.
struct ShotOutcome {
    std::vector<int> burst;    // keys that burst, each once, in burst order (pierced coins included)
    std::vector<int> dropped;  // keys that fall
    std::vector<int> after;    // the kinds once the burst and the fall are done
    int points = 0;            // points of the bursts and the falls (the game's per-bubble rule)
    bool opened = false;       // a key beside the landing cell dropped the whole board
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
