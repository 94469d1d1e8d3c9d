// Board scrolling and the dead line: the distance of the lowest bubble to the dead line, the
// dead-line code, moving the board (sprites, cells, physics ceiling and spring anchors together)
// and the warning strip.
#include "engine/actions.h"
#include "engine/sprite.h"
#include "level/board_art.h"
#include "level/game_layer.h"
#include "level/physics_world.h"

#include <cmath>

// Moves the ceiling (with every spring anchor on it), the top line and every cell's home and drawn
// place by dy design units: the parts of the board that always move together.
static void moveCeilingAndHomes(GameLayer* layer, float dy)
{
    if (layer->ceilingBody) {
        b2Vec2 p = layer->ceilingBody->GetPosition();
        layer->ceilingBody->SetTransform(b2Vec2(p.x, p.y + dy * PIXEL_METER_RADIO), 0);
    }
    if (layer->mapAnchor) layer->mapAnchor->setPositionY(layer->mapAnchor->getPositionY() + dy);
    layer->moveCellCentres(engine::Vec2(0, dy));
    for (bubble* b : layer->board) b->pos = b->home;
}

float GameLayer::getBottomToDeadLineDestans()
{
    for (int k = int(board.size()) - 1; k >= 0; --k)
        if (cellKind(k) > 0) return cellHome(k).y - 210.0f;
    return board.empty() ? 0.0f : cellHome(0).y - 210.0f;
}

float GameLayer::lowestBubbleAboveDeadLine() const
{
    for (int k = int(board.size()) - 1; k >= 0; --k) {
        if (cellKind(k) <= 0) continue;
        float d = cellHome(k).y - 210.0f;
        if (d < 8000.0f) return d;
    }
    return 8000.0f;
}

int GameLayer::checkDeadLine()
{
    return deadLineCodeAt(lowestBubbleAboveDeadLine(), mapAnchor ? mapAnchor->getPositionY() : boardRect.getMaxY(),
                          elapsed);
}

int GameLayer::deadLineCodeAt(float g, float anchorY, float elapsedNow) const
{
    if (phase == PHASE_BOARD_ENTERING) return 3;
    if (levelKind == KIND_SHOTS && shotsLeft < 1) return 0;
    if (timeLimit < elapsedNow) return -1;
    float r = boardBubbleRadius();
    if (g < r && advancing) return -1;
    if (g < r || g < 4 * r) return 1;
    if (mapAnchor && anchorY < boardRect.getMaxY() - 79) return 4;
    if (g < 6 * r) return 2;
    if (g < 9 * r) return 3;
    return 5;
}

float GameLayer::boardMoveFor(int code, float dt, float anchorY, float* speed) const
{
    float metresPerSecond = 0;
    if (code == 5) {
        metresPerSecond = 3.0f;
    } else if (code <= 1) {
        metresPerSecond = advancing ? advanceSpeed * 0.35f : -3.0f;
    } else if (code == 4 && !advancing) {
        // Pulled back so that the top line sits 80 units below the board's rest height, at once.
        float e = mapAnchor ? anchorY - (boardRect.getMaxY() - 80) : 0;
        return std::fabs(e) > 0.01f ? -e : 0.0f;
    } else {
        metresPerSecond = advancing ? advanceSpeed : 0.0f;
    }
    if (speed) *speed = metresPerSecond;
    return -(dt * metresPerSecond) / PIXEL_METER_RADIO;
}

void GameLayer::shiftBoard(float dy, bool addBodies)
{
    if (dy == 0) return;
    moveCeilingAndHomes(this, dy);
    if (!addBodies) return;
    for (bubble* b : board) {
        if (b->home.y < screenHeight) {
            if (b->kind > 0 && !b->body) {
                b->addB2Body(false, false);
                b->addB2Joint(ceilingBody, false);
            }
            if (b->body) b->setB2BodyAwakeActive(true, true);
        } else {
            b->removeB2Joint();
            b->removeB2Body();
        }
    }
}

bool GameLayer::moveDownBubbleMap(float dt, int code)
{
    if (finished) return true;
    boardDelay += dt;
    if (boardDelay < 0) return true;
    boardDelay = 0.1f;
    float speed = boardSpeed;
    float dy = boardMoveFor(code, dt, mapAnchor ? mapAnchor->getPositionY() : boardRect.getMaxY(), &speed);
    boardSpeed = speed;  // the pull-back of code 4 keeps the last speed
    if (dy != 0) shiftBoard(dy, true);
    return true;
}

bool GameLayer::moveUpBubbleMap(float dt)
{
    if (finished) return false;
    float dy = dt * 10.0f / PIXEL_METER_RADIO;
    moveCeilingAndHomes(this, dy);
    for (bubble* b : board) {
        if (b->sprite) b->sprite->setLocalZOrder(20);
        if (b->body) b->body->SetTransform(b2Vec2(b->home.x * PIXEL_METER_RADIO, b->home.y * PIXEL_METER_RADIO), 0);
    }
    // Done once the lowest bubbles are 400 units above the dead line (levels of 7 lines or fewer too).
    if (getBottomToDeadLineDestans() > 400) {
        for (bubble* b : board) {
            if (b->kind <= 0) continue;
            if (b->sprite) b->sprite->setLocalZOrder(-5);
            if (b->home.y < screenHeight + cellSize / 2) {
                b->addB2Body(false, false);
                b->addB2Joint(ceilingBody, false);
            }
        }
        boardSpeed = 0;
        return true;
    }
    return false;
}

void GameLayer::updateAllBubble(float dt)
{
    for (bubble* b : flyingBubbles) b->update(dt);
    for (bubble* b : board) b->update(dt);
}

void GameLayer::setWarningLine(int code)
{
    if (code == warningLevel) return;
    if (warningSprite) {
        warningSprite->removeFromParentAndCleanup(true);
        warningSprite->release();
        warningSprite = nullptr;
    }
    warningLevel = code;
    const char* name = code == 1 ? "warn_1.png" : code == 2 ? "warn.png" : nullptr;
    if (!name) return;
    warningSprite = boardSprite(name, 480);
    warningSprite->retain();
    warningSprite->setAnchorPoint(engine::Vec2(0, 0));
    warningSprite->setPosition(engine::Vec2(0, deadLineY));
    warningSprite->setVisible(true);
    addChild(warningSprite, -5);
    warningSprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f)})));
}
