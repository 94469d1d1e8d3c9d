// The level shows what the board does after every shot (flicker bubbles stepping, rotators turning
// their ring) and paints the cells of fillers and row painters.
#include "engine/actions.h"
#include "engine/sprite.h"
#include "level/game_layer.h"
#include "level/little_cat.h"

void GameLayer::paintCells(const std::vector<int>& keys, int kind)
{
    for (int k : keys)
        if (k >= 0 && k < int(board.size())) boardModel.setCell(k, kind);
    showPaint(keys, kind);
}

void GameLayer::showPaint(const std::vector<int>& keys, int kind)
{
    // A landing shows its painted cells as they were at the painting, which a later blast of the
    // same landing may burst again.
    for (size_t i = 0; i < keys.size(); ++i) {
        int k = keys[i];
        if (k >= 0 && k < int(board.size())) board[size_t(k)]->changeBubble(kind, 0.05f * float(i), this, ceilingBody, false, true);
    }
}

void GameLayer::updateShootEndBubble()
{
    std::vector<int> shown;
    for (int k = 0; k < int(board.size()); ++k)
        if (isBubbleInRect(board[size_t(k)]->home)) shown.push_back(k);
    AfterShot after;
    boardModel.afterShot(shown, after);
    for (const Recolour& f : after.flickered) board[size_t(f.key)]->updateBubbleBuff(this, f.kind);
    for (const RingTurn& turn : after.turns) rotateRing(after, turn);
    // A turn can carry away the bubble that held others up: what no longer hangs from the top drops now.
    if (!after.turns.empty()) {
        getSeparateBubble(dropList);
        SeparateBubble();
    }
}

// A cell of a turning ring shows the contents it took over, drawn first at the other cell's place so
// that it visibly travels into its own.
static void takeOver(GameLayer* layer, bubble* cell, const CellMove& move, engine::Vec2 from)
{
    cell->changeBubble(move.kind, 0, layer, layer->ceilingBody, false, true);
    const int buff = move.flicker ? 1 : 0;
    if (cell->buff != buff) {
        cell->buff = buff;
        if (cell->kind > 0) cell->addSprite(cell->sprite);  // the flicker mark comes or goes with the contents
    }
    cell->pos = from;
    cell->removeB2Joint();
    cell->removeB2Body();
    if (cell->kind > 0) {
        cell->addB2Body(false, true);
        cell->addB2Joint(layer->ceilingBody, true);
    }
    cell->update(0);
}

void GameLayer::rotateRing(const AfterShot& after, const RingTurn& turn)
{
    bubble* rotator = board[size_t(turn.rotator)];
    if (rotator->sprite) rotator->sprite->runAction(engine::RotateBy::create(0.3f, -60.0f));
    // Each cell's "from" place is that cell's home, which no move changes.
    for (int i = turn.firstMove; i < turn.firstMove + turn.moveCount; ++i) {
        const CellMove& move = after.moves[size_t(i)];
        takeOver(this, board[size_t(move.key)], move, board[size_t(move.from)]->home);
    }
    // The board has moved its cats already; their pictures follow.
    for (int i = turn.firstCat; i < turn.firstCat + turn.catCount; ++i)
        if (LittleCat* cat = getNeedMoveCat(after.cats[size_t(i)].from)) cat->key = after.cats[size_t(i)].to;
}
