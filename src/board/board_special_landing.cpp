// What special bubbles do around a landing shot and after every shot: keys open the board, bombs and
// row clearers next to the shot go off, fillers and row painters recolour, chameleons take the colour
// of a bursting neighbour, flicker bubbles step their colour and rotators turn their ring.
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

void GameLayer::updateBeginRoundBublle(int key, int)
{
    if (key < 0 || key >= int(board.size())) return;
    for (int n : neighbourRing(key)) {
        if (board[size_t(n)]->kind != KIND_KEY) continue;
        // The key opens the board: every bubble on it drops.
        playGetKeyAnim(board[size_t(n)]->home);
        getAllBublle(dropList);
        SeparateBubble();
    }
}

void GameLayer::updateEndRoundBublle(int key, int kind)
{
    if (key < 0 || key >= int(board.size())) return;
    const bool plainShot = kind >= KIND_COLOR_1 && kind <= KIND_COLOR_7;
    // The landing has already dropped what the shot cut off; only a bomb or row clearer going off
    // here can cut more. Painting keeps every cell as full as it was or fills one beside a held bubble.
    bool burst = false;
    for (int p : neighbourRing(key)) {
        int pk = board[size_t(p)]->kind;  // as it is now: an earlier neighbour's effect may have changed it
        if (pk <= 0) continue;
        if (pk == KIND_BOMB || pk == KIND_ROW_CLEARER) {
            getEraseBubbles(p);
            burst = burst || !eraseList.empty();
            doEraseBubble(0, 3);
        } else if (pk == KIND_FILLER) {
            if (!plainShot) continue;
            std::vector<int> cells{p};
            getSixRoundBubble(p, cells, 0, FILTER_SAME_COLOR);  // the empty cells and rainbows around it
            paintCells(cells, kind);
            onBoardEvent(BoardEvent::FillerFilled, p);
        } else if (pk == KIND_ROW_PAINTER) {
            // Paints its row with the shot's kind, whatever it is: a special shot makes a row of specials.
            std::vector<int> row;
            getOneLineBubble(p, row, 0, FILTER_OCCUPIED);
            paintCells(row, kind);
            onBoardEvent(BoardEvent::RowPainted, p);
        } else if (pk >= KIND_ROW_PAINTER_1 && pk <= KIND_ROW_PAINTER_7) {
            std::vector<int> row;
            getOneLineBubble(p, row, 0, FILTER_OCCUPIED);
            paintCells(row, pk - (KIND_ROW_PAINTER_1 - 1));
            onBoardEvent(BoardEvent::RowPainted, p);
        }
    }
    if (!burst) return;
    getSeparateBubble(dropList);
    SeparateBubble();
}

void GameLayer::getChangeColorBubble(int key, std::vector<int>& list)
{
    getSixRoundBubble(key, list, 0, FILTER_CHAMELEON);
}

void GameLayer::doChangeColorBubble(int key, float delay)
{
    if (key < 0 || key >= int(board.size())) return;
    int colour = board[size_t(key)]->kind;
    if (colour < KIND_COLOR_1 || colour > KIND_COLOR_7) return;
    std::vector<int> chameleons;
    getChangeColorBubble(key, chameleons);
    for (int k : chameleons) board[size_t(k)]->changeBubble(colour, delay, this, nullptr, false, true);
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
