// The endless board's supply of rows: the refill with a block of 30 rows from the next endless level
// once the board has scrolled far enough, and the single new top row from the arcade feed after the
// board has been emptied.
#include "config/game_config.h"
#include "config/game_modes.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "level/board_art.h"
#include "level/game_layer.h"
#include "level/physics_world.h"

#include <algorithm>
#include <cstdlib>

using engine::Vec2;

namespace {
constexpr int kRefillRows = 30;  // rows of one endless block

// The code of a level grid's cell; 0 for a cell the grid does not have (a short grid, or an
// arcade line count larger than its grid), so broken level data leaves gaps instead of reading
// beyond the grid.
int gridKind(const LevelData* data, int row, int col)
{
    if (!data || row < 0 || row >= int(data->targetGrids.size())) return KIND_EMPTY;
    const std::vector<int>& line = data->targetGrids[size_t(row)];
    return col >= 0 && col < int(line.size()) ? line[size_t(col)] : KIND_EMPTY;
}

// Moves the board's content `cells` keys down: the last `cells` cells go, every other bubble takes
// the key `cells` further on (keeping its place on the screen), and the first `cells` keys are left
// empty for the caller's new rows.
void moveKeysDown(std::vector<bubble*>& board, int cells)
{
    const int n = int(board.size());
    for (int k = n - cells; k < n; ++k) {
        destroyBubble(board[size_t(k)]);
        board[size_t(k)] = nullptr;
    }
    for (int k = n - 1; k >= cells; --k) {
        board[size_t(k)] = board[size_t(k - cells)];
        board[size_t(k)]->key = k;
        board[size_t(k - cells)] = nullptr;
    }
}
} // namespace

void GameLayer::addBubbleMapUpdate(float)
{
    if (!mapAnchor || mapAnchor->getPositionY() >= boardRect.getMaxY()) return;
    const int block = kRefillRows * boardCols;
    const int last = int(board.size()) - 1;
    if (block <= 0 || last < block) return;  // a board of 30 rows or fewer has nothing to move

    // The content moves 30 rows down in the key order; the last 30 rows (long cleared: they hang
    // below the dead line by now) go.
    moveKeysDown(board, block);
    boardModel.moveKeysDown(block);
    if (mapAnchor) mapAnchor->setPositionY(mapAnchor->getPositionY() + kRefillRows * rowPitch);
    // From now on the board's top is open: shots can leave through the gaps at the top.
    if (ceilingFixture && ceilingBody) {
        ceilingBody->DestroyFixture(ceilingFixture);
        ceilingFixture = nullptr;
    }

    levelIndex = (levelIndex + 1) % 5;
    GameConfig* config = GameConfig::getInst();
    if (config && config->gameMode == MODE_ENDLESS) {
        if (levelIndex == 0) advanceSpeed = std::max(0.3f, advanceSpeed - 0.25f);
        advanceSpeed += 0.15f;
    }
    if (config) levelData = config->getWujinLevelData(levelIndex);
    if (!levelData) engine::log("board: no endless level %d for the refill; the new rows stay empty", levelIndex);

    // The 30 new rows stack upwards from the moved top row (now row 30), out of sight; their bodies
    // come from the board's movement once they scroll below the screen's top.
    const float topY = board[size_t(block)]->home.y;
    for (int i = 0; i < block; ++i) {
        int r = i / boardCols, c = i % boardCols;
        boardModel.setCentre(i, cellCentre(r, c).x, topY + float(kRefillRows - r) * rowPitch);
        boardModel.setKind(i, gridKind(levelData, r, c), gameRandom);
        auto* b = new bubble();
        b->state = STATE_FIXED;
        b->home = Vec2(boardModel.centreX(i), boardModel.centreY(i));
        b->pos = b->home;
        b->changeBubbleOutScreen(boardModel.kindAt(i), 0, this);
        showCellFields(b, i, false);
        board[size_t(i)] = b;
    }
    rowsFed += kRefillRows;
}

void GameLayer::startNewLine()
{
    if (linePending) return;
    lineOffset = Vec2(0, -rowPitch);
    lineShift = Vec2(0, 0);
    lineState = 0;
    boardDelay = 0;
    linePending = true;
    if (shotsPerNewLine > 3) shotsPerNewLine -= 1;
    shotsSinceLine += 4 * shotsPerNewLine;
}

// The row insertion follows an emptied board, whose bonus threw the launcher and next bubbles away
// and turned gravity on: play goes on from here with the board's gravity off and a loaded launcher.
static void resumePlayAfterNewLine(GameLayer* layer)
{
    if (layer->phase == PHASE_CLEARING || layer->phase == PHASE_BONUS) layer->phase = PHASE_PLAYING;
    if (layer->world) layer->world->SetGravity(b2Vec2(0, 0));
    if (!layer->gunBubble) layer->reloadGun();
    layer->loadNewBubble();
}

bool GameLayer::addOneLineBubble(float dt)
{
    if (finished) return true;
    if (lineState == 0) {
        lineState = 1;
        lineShift = Vec2(0, 0);
        rowParity += 1;
        GameConfig* config = GameConfig::getInst();
        if (!levelData || levelData->targetKind < rowParity) {
            // The feed moves on to a random arcade level, fed from its bottom line up.
            levelData = config ? config->getLevelData(int(lrand48() % 5), 1) : nullptr;
            rowParity = 1;
        }
        const int lineCount = levelData ? levelData->targetKind : 0;
        if (!levelData || lineCount < 1)
            engine::log("board: the arcade feed has no lines; the new row stays empty");

        // An emptied board may have scrolled anywhere: it goes back to its rest height first (nothing
        // on it shows), so the new row comes in at the top of the screen. The new row takes the top
        // row's height, so it joins the board's grid where it is drawn even on a board that has
        // bubbles and has scrolled.
        if (mapAnchor && getBubblesNumber(FILTER_OCCUPIED) == 0)
            shiftBoard(boardRect.getMaxY() - mapAnchor->getPositionY(), true);
        const float topY = board.empty() ? cellCentre(0, 0).y : board[0]->home.y;

        // Every row moves one row down in the key order; the last row is dropped.
        const int cols = boardCols;
        const int n = int(board.size());
        if (cols > 0 && n >= cols) {
            moveKeysDown(board, cols);
            boardModel.moveKeysDown(cols);
            for (int c = 0; c < cols; ++c) {
                boardModel.setCentre(c, cellCentre(0, c).x, topY);  // shifted when rowParity is odd
                boardModel.setKind(c, gridKind(levelData, lineCount - rowParity, c), gameRandom);
                auto* b = new bubble();
                b->state = STATE_FIXED;
                showCellFields(b, c, false);
                b->pos = b->home;
                if (b->kind > 0) {
                    engine::Sprite* s = bubbleSprite(b->kind);
                    s->setVisible(true);
                    addChild(s, -5);
                    b->addSprite(s);
                    b->playFadeinAction(0.5f + 0.05f * float(c) - boardDelay);
                    ++placedBubbles;
                }
                board[size_t(c)] = b;
            }
            rowsFed += 1;
        }
        // The rows shifted to the right turn with the new top row.
        boardModel.setParity(rowParity);
        return false;
    }
    if (lineState == 1) {
        boardDelay += dt;
        float f = boardDelay < 0 ? 0.0f : boardDelay <= 1.0f ? dt : 1.0f;
        Vec2 step = lineOffset * f;
        if ((lineShift + step).length() > lineOffset.length()) {
            step = lineOffset - lineShift;
            lineState = 2;
        } else {
            lineShift += step;
        }
        for (size_t k = size_t(boardCols); k < board.size(); ++k) board[k]->pos += step;
        moveCellCentres(step, boardCols);
        return false;
    }
    if (lineState == 2) {
        lineState = 0;
        resumePlayAfterNewLine(this);
        return true;
    }
    return false;
}
