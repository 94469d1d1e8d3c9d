// Board geometry: cell keys and centres, sizing and filling from the level grid, snapping.
#include "board/shot_path.h"
#include "config/game_config.h"
#include "engine/sprite.h"
#include "level/board_art.h"
#include "level/game_layer.h"
#include "level/physics_world.h"

#include <algorithm>

using engine::Vec2;

bool GameLayer::isRowShifted(int row) const { return rowShifted(row, rowParity); }

Vec2 GameLayer::cellCentre(int row, int col) const
{
    Vec2 at;
    cellCentreOf(boardRect.getMinX(), boardRect.getMaxY(), cellSize, rowPitch, isRowShifted(row), row, col, at.x, at.y);
    return at;
}

// Must run before initBubbleStateMap, which sizes the cells from the columns and rows set here.
// Without level data the row count is 0 and the result is false.
bool GameLayer::initializeBubbleMap(engine::Rect rect, float size)
{
    boardRect = rect;
    cellSize = size;
    GameConfig* config = GameConfig::getInst();
    boardCols = config ? config->cols : 7;
    int rows = levelData ? levelData->targetBubble + levelData->totalLineNum : 0;
    // An odd row total is rounded up to even: 9 + 4 = 13 gives 14 rows.
    if (rows & 1) rows += 1;
    boardRows = rows;
    rowPitch = rowPitchFor(cellSize);
    return boardCols > 0 && boardRows > 0;
}

bool GameLayer::initBubbleStateMap(int rows)
{
    board.assign(size_t(std::max(0, boardCols * boardRows)), nullptr);
    boardModel.reshape(boardCols, boardRows, rowParity);
    boardModel.setParity(rowParity);
    boardModel.place(boardRect.getMinX(), boardRect.getMaxY(), cellSize);
    boardModel.clear();
    const std::vector<std::vector<int>> empty;
    const auto& grid = levelData ? levelData->targetGrids : empty;
    int g = int(grid.size());
    // A grid taller than the requested rows loses its top: with 12 grid rows and 10 requested, s
    // is 2 and board row 0 takes grid row 2. Cells beyond the grid's rows or a short row's end
    // become KIND_EMPTY.
    int s = g > rows ? g - rows : 0;
    for (int k = 0; k < int(board.size()); ++k) {
        int r = k / boardCols, c = k % boardCols;
        boardModel.setKind(k, s + r < g && c < int(grid[s + r].size()) ? grid[s + r][c] : KIND_EMPTY, gameRandom);
        // Empty cells get a bubble too, so other code can read board[k] without a null test.
        auto* b = new bubble();
        b->state = STATE_FIXED;
        showCellFields(b, k, false);
        if (b->kind > 0) {
            engine::Sprite* sp = bubbleSprite(b->kind);
            sp->setVisible(true);
            addChild(sp, -5);
            b->pos = b->home;
            b->addSprite(sp);
            ++placedBubbles;
        }
        board[k] = b;
    }
    return true;
}

bool GameLayer::clearMap()
{
    for (bubble* b : board) destroyBubble(b);
    board.clear();
    boardModel.reshape(boardCols, boardRows, rowParity);
    boardModel.setParity(rowParity);
    boardModel.place(boardRect.getMinX(), boardRect.getMaxY(), cellSize);
    boardModel.clear();
    // A bubble held both by the board and by one of these lists would reach destroyBubble twice,
    // so a shot that joins a cell has to leave its list.
    for (auto* list : {&flyingBubbles, &landedBubbles, &absorbedBubbles, &bonusBubbles}) {
        for (bubble* b : *list) destroyBubble(b);
        list->clear();
    }
    clearLittleCats();
    return true;
}

// Before the layer has its bubbles (or after it lets them go) no cell of the model is one.
int GameLayer::getBubbleToMapKey(Vec2 point)
{
    if (board.empty()) return -1;
    return boardModel.bubbleNear(point.x, point.y, boardBubbleRadius());
}

int GameLayer::nearestEmptyCell(Vec2 point) const
{
    if (board.empty()) return -1;
    return boardModel.nearestEmpty(point.x, point.y);
}

// On success the board takes over b and the cell's former bubble is destroyed; on -1 b is left
// untouched with the caller. Only home moves to the cell's centre here, while pos stays where the
// shot stopped.
int GameLayer::setBubbleToMap(bubble* b)
{
    if (board.empty()) return -1;
    // The board picks the cell and holds the shot's kind there; the shot's bubble becomes the cell's.
    const int found = boardModel.joinShot(b->pos.x, b->pos.y, b->kind);
    if (found < 0) return -1;
    destroyBubble(board[size_t(found)]);
    board[size_t(found)] = b;
    b->state = STATE_FIXED;
    showCellFields(b, found, false);
    // The body has to exist before the joint can tie it to the ceiling.
    b->addB2Body(false, true);
    b->addB2Joint(ceilingBody, true);
    return found;
}

// Tests a bubble's centre, inset by half a cell so that the whole cell fits, edges included: with
// a cell size of 40 and x from 0 to 280, centres from 20 to 260 pass.
bool GameLayer::isBubbleInRect(Vec2 p) const
{
    float h = cellSize / 2;
    return p.x >= boardRect.getMinX() + h && p.x <= boardRect.getMaxX() - h && p.y >= boardRect.getMinY() + h &&
           p.y <= boardRect.getMaxY() - h;
}

bool GameLayer::isBubbleInScreen(Vec2 p) const
{
    float w = 0, h = 0;
    fieldSize(w, h);
    return onScreen(w, h, p);
}

bool GameLayer::isShotOffBoard(Vec2 p, float dy) const
{
    float w = 0, h = 0;
    fieldSize(w, h);
    // A point still on the screen is never off the board; the board and the direction dy matter
    // only beyond it.
    if (onScreen(w, h, p)) return false;
    return shotOffBoard(model(), w, h, p, dy);
}
