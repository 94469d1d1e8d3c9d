// What special bubbles do after every shot: flicker bubbles step their colour and rotators turn their
// ring; and the painting of cells that fillers and row painters beside a landing shot do.
#include "engine/actions.h"
#include "engine/sprite.h"
#include "level/game_layer.h"

void GameLayer::paintCells(const std::vector<int>& keys, int kind)
{
    for (size_t i = 0; i < keys.size(); ++i) {
        int k = keys[i];
        if (k < 0 || k >= int(board.size())) continue;
        board[size_t(k)]->changeBubble(kind, 0.05f * float(i), this, ceilingBody, false, true);
    }
}

void GameLayer::updateShootEndBubble()
{
    std::vector<int> rotators;
    for (int k = 0; k < int(board.size()); ++k) {
        bubble* b = board[size_t(k)];
        if (!isBubbleInRect(b->home)) continue;
        if (checkState(b->kind, 0, FILTER_ROTATOR)) rotators.push_back(k);
        if (b->buff > 0) b->updateBubbleBuff(this);
    }
    bool turned = false;
    for (int k : rotators)
        if (board[size_t(k)]->kind == KIND_ROTATOR) {
            rotateRing(k);
            turned = true;
        }
    // A turn can carry away the bubble that held others up: what no longer hangs from the top drops now.
    if (turned) {
        getSeparateBubble(dropList);
        SeparateBubble();
    }
}

// One cell of a turning ring takes over the contents of the cell beside it: its kind (and flicker),
// drawn first at the other cell's place so that it visibly travels into its own.
static void takeOver(GameLayer* layer, bubble* cell, int kind, int buff, engine::Vec2 from)
{
    cell->changeBubble(kind, 0, layer, layer->ceilingBody, false, true);
    if (cell->kind > 0 && cell->buff != buff) {
        cell->buff = buff;
        cell->addSprite(cell->sprite);  // the flicker mark comes or goes with the contents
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

void GameLayer::rotateRing(int key)
{
    bubble* rotator = board[size_t(key)];
    if (rotator->sprite) rotator->sprite->runAction(engine::RotateBy::create(0.3f, -60.0f));
    const NeighbourRing ring = neighbourRing(key);
    if (ring.empty()) return;
    const int m = ring.size();
    bubble* first = board[size_t(ring[0])];
    const int firstKind = first->kind, firstBuff = first->buff;
    const engine::Vec2 firstHome = first->home;
    // The cat on the first cell waits on the rotator's own cell (plain bubbles carry cats, never a
    // rotator) while the others move one cell on.
    bool parked = ChangCatMapKey(ring[0], key);
    for (int s = 0; s + 1 < m; ++s) {
        bubble* next = board[size_t(ring[s + 1])];
        takeOver(this, board[size_t(ring[s])], next->kind, next->buff, next->home);
        ChangCatMapKey(ring[s + 1], ring[s]);
    }
    takeOver(this, board[size_t(ring[m - 1])], firstKind, firstBuff, firstHome);
    if (parked) ChangCatMapKey(key, ring[m - 1]);
}
