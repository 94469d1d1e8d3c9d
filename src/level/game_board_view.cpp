// The level's board model and the bubbles that show it: every change of a cell goes into the model
// first, and the cell's bubble then takes the model's kind, filter, flicker mark and centre.
#include "level/game_layer.h"
#include "level/little_cat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using engine::Vec2;

Board& GameLayer::model() const
{
    // The cloud is a scene node drifting over the board: its place is brought into the model here.
    if (cloud) {
        Vec2 c = cloud->getPosition();
        engine::Size size = cloud->getContentSize();
        boardModel.setCloud(cloudColor, c.x, c.y, size.width / 2, size.height / 2);
    } else {
        boardModel.setCloud(0, 0, 0, 0, 0);
    }
    return boardModel;
}

void GameLayer::showCellFields(bubble* b, int key, bool redrawMark) const
{
    b->key = key;
    b->kind = boardModel.kindAt(key);
    b->filterType = boardModel.filterAt(key);
    b->home = Vec2(boardModel.centreX(key), boardModel.centreY(key));
    const int buff = boardModel.flickerAt(key) ? 1 : 0;
    if (b->buff == buff) return;
    b->buff = buff;
    if (redrawMark && b->kind > 0 && b->sprite) b->addSprite(b->sprite);  // the flicker mark comes or goes
}

void GameLayer::showCell(int key, float delay, bool withSound)
{
    bubble* b = board[size_t(key)];
    b->changeBubble(boardModel.kindAt(key), delay, this, ceilingBody, false, withSound);
    showCellFields(b, key, true);
}

void GameLayer::setCellKind(int key, int kind, float delay, bool withSound)
{
    if (key < 0 || key >= int(board.size())) return;
    boardModel.setKind(key, kind, gameRandom);
    showCell(key, delay, withSound);
}

void GameLayer::placeCell(int key, Vec2 centre)
{
    if (key < 0 || key >= int(board.size())) return;
    boardModel.setCentre(key, centre.x, centre.y);
    showCellFields(board[size_t(key)], key, false);
}

void GameLayer::moveCellCentres(Vec2 by, int fromKey)
{
    boardModel.moveCentres(by.x, by.y, fromKey);
    for (int k = std::max(0, fromKey); k < int(board.size()); ++k)
        board[size_t(k)]->home = Vec2(boardModel.centreX(k), boardModel.centreY(k));
}

bubble* GameLayer::swapInEmpty(int key)
{
    // An empty bubble, whatever the model holds there by now: a landing shows its steps after it has
    // resolved them, and a cell that bursts may be painted again by a later step.
    bubble* old = board[size_t(key)];
    auto* empty = new bubble();
    empty->state = STATE_FIXED;
    empty->key = key;
    empty->home = Vec2(boardModel.centreX(key), boardModel.centreY(key));
    board[size_t(key)] = empty;
    return old;
}

bubble* GameLayer::takeCell(int key)
{
    boardModel.setCell(key, KIND_EMPTY);
    return swapInEmpty(key);
}

std::string GameLayer::boardViewMismatch() const
{
    char line[400];
    const int cells = boardModel.cellCount();
    if (board.empty()) {
        if (boardModel.hasBubbles()) return "the board has no bubbles but its model holds some";
        return {};
    }
    if (int(board.size()) != cells) {
        std::snprintf(line, sizeof line, "%d bubbles show a board of %d cells", int(board.size()), cells);
        return line;
    }
    std::vector<int> catsShown(size_t(cells), 0);
    for (const LittleCat* cat : cats)
        if (cat->key >= 0 && cat->key < cells) catsShown[size_t(cat->key)] += 1;
    for (int k = 0; k < cells; ++k) {
        const bubble* b = board[size_t(k)];
        if (!b) {
            std::snprintf(line, sizeof line, "cell %d has no bubble", k);
            return line;
        }
        const bool same = b->key == k && b->kind == boardModel.kindAt(k) && b->filterType == boardModel.filterAt(k) &&
                          (b->buff == 1) == boardModel.flickerAt(k) && b->home.x == boardModel.centreX(k) &&
                          b->home.y == boardModel.centreY(k) && catsShown[size_t(k)] == boardModel.catsAt(k);
        if (same && b->kind > 0 && !b->sprite) {
            std::snprintf(line, sizeof line, "cell %d shows kind %d without its picture", k, b->kind);
            return line;
        }
        if (!same) {
            std::snprintf(line, sizeof line,
                          "cell %d shows key %d kind %d filter %d flicker %d at (%g, %g) with %d cats; the board holds "
                          "kind %d filter %d flicker %d at (%g, %g) with %d cats",
                          k, b->key, b->kind, b->filterType, b->buff, double(b->home.x), double(b->home.y),
                          catsShown[size_t(k)], boardModel.kindAt(k), boardModel.filterAt(k),
                          int(boardModel.flickerAt(k)), double(boardModel.centreX(k)), double(boardModel.centreY(k)),
                          boardModel.catsAt(k));
            return line;
        }
    }
    return {};
}

bool GameLayer::boardViewChecked()
{
#ifdef PAWPOP_BOARD_CHECK
    return true;
#else
    return false;
#endif
}

void GameLayer::checkBoardView() const
{
#ifdef PAWPOP_BOARD_CHECK
    const std::string wrong = boardViewMismatch();
    if (wrong.empty()) return;
    std::fprintf(stderr, "board: the bubbles no longer show the board: %s\n", wrong.c_str());
    std::abort();
#endif
}
