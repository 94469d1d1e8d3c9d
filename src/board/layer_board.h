#pragma once
// The level layer's board as the special-bubble area rules read it (see board/special_areas.h).
#include "level/game_layer.h"

#include <vector>

struct LayerBoard {
    const GameLayer& layer;
    int cellCount() const { return int(layer.board.size()); }
    int cols() const { return layer.boardCols; }
    int kindAt(int key) const { return layer.board[size_t(key)]->kind; }
    int neighbours(int key, int out[6]) const {
        NeighbourRing ring = layer.neighbourRing(key);
        for (int i = 0; i < ring.size(); ++i) out[i] = ring[i];
        return ring.size();
    }
};
