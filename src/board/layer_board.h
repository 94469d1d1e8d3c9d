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
        std::vector<int> n = layer.neighbourKeys(key);
        for (size_t i = 0; i < n.size(); ++i) out[i] = n[i];
        return int(n.size());
    }
};
