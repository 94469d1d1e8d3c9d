// The level's board model kept in step with its bubbles: the rules read the cells from it.
#include "level/game_layer.h"
#include "level/little_cat.h"

#include <algorithm>

Board& GameLayer::syncBoard() const
{
    boardModel.reshape(boardCols, boardRows, rowParity);
    // The homes move with the board: the top edge follows the first cell's home.
    float top = board.empty() ? boardRect.getMaxY() : board[0]->home.y + cellSize / 2;
    boardModel.place(boardRect.getMinX(), top, cellSize);
    const int cells = boardModel.cellCount();
    const int shown = std::min(cells, int(board.size()));
    for (int k = 0; k < shown; ++k) {
        const bubble* b = board[size_t(k)];
        boardModel.setCell(k, b->kind, b->filterType, b->buff > 0);
        boardModel.setCentre(k, b->home.x, b->home.y);
    }
    for (int k = shown; k < cells; ++k) boardModel.setCell(k, KIND_EMPTY);
    boardModel.clearCats();
    for (const LittleCat* cat : cats) boardModel.addCat(cat->key);
    return syncCloud();
}

Board& GameLayer::syncCloud() const
{
    if (cloud) {
        engine::Vec2 c = cloud->getPosition();
        engine::Size size = cloud->getContentSize();
        boardModel.setCloud(cloudColor, c.x, c.y, size.width / 2, size.height / 2);
    } else {
        boardModel.setCloud(0, 0, 0, 0, 0);
    }
    return boardModel;
}
