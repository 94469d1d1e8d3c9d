/*
 * Moves sprites between a parent and a last-in, first-out list, holding one reference to each
 * while it waits.
 */
#include "level/sprite_pool.h"

#include "level/board_art.h"

SpritePool::~SpritePool()
{
    for (engine::Sprite* s : free_) s->release();
}

engine::Sprite* SpritePool::take(engine::Node* parent, int z)
{
    engine::Sprite* s = nullptr;
    if (free_.empty()) {
        s = boardSprite(frame_);
        parent->addChild(s, z);
        return s;
    }
    s = free_.back();
    free_.pop_back();
    s->setOpacity(255);
    s->setScale(1.0f);
    s->setRotation(0);
    s->setVisible(true);
    parent->addChild(s, z);
    s->release();  // the parent holds it now
    return s;
}

void SpritePool::give(engine::Sprite* sprite)
{
    // Retained before leaving the parent, whose reference may be the last one.
    sprite->retain();
    free_.push_back(sprite);
    sprite->removeFromParentAndCleanup(true);
}
