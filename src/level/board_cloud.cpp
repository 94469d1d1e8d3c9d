// The colour cloud: in the cloud levels a cloud drifts to and fro across the board, and the first shot
// that flies through it takes its colour; a new cloud comes at the start of play and every 8 shots.
#include "engine/actions.h"
#include "engine/sprite.h"
#include "level/board_art.h"
#include "level/game_layer.h"

#include <cstdlib>

using engine::Vec2;

bool GameLayer::isCloudLevel(int index) { return (index >= 47 && index <= 52) || (index > 52 && (index - 52) % 3 == 0); }

// An old cloud fades away and leaves the layer.
static void fadeAway(engine::Node* node)
{
    node->runAction(engine::Sequence::create({engine::FadeOut::create(1.0f), engine::RemoveSelf::create()}));
}

void GameLayer::colorClouldSet()
{
    if (!isCloudLevel(levelIndex)) {
        // A cloud left over from the session played before on this layer does not belong here.
        if (cloud) fadeAway(cloud);
        cloud = nullptr;
        return;
    }
    if (shotsFired % 8 == 0) loadChangeColorClould();
}

void GameLayer::loadChangeColorClould()
{
    std::vector<int> colours;
    getBubbleTypeList(colours, FILTER_PLAIN_COLOR);
    if (colours.empty()) return;
    cloudColor = colours[size_t(lrand48() % long(colours.size()))];
    engine::Sprite* shape = boardSprite("bianseyun.png", 120);
    shape->setPosition(Vec2(-200, 300));
    addChild(shape, 21);
    engine::Sprite* tint = boardSprite("bianseyun1.png", 120);
    tint->setColor(colourTint(cloudColor));
    engine::Size size = shape->getContentSize();
    tint->setPosition(Vec2(size.width / 2, size.height / 2));
    shape->addChild(tint);
    float w = size.width;
    shape->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(8.0f, Vec2(480 - w / 2, 300)), engine::MoveTo::create(8.0f, Vec2(w / 2, 300))})));
    shape->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(1.5f, 0.97f, 1.04f), engine::ScaleTo::create(1.5f, 1.03f, 0.96f)})));
    if (cloud) fadeAway(cloud);
    cloud = shape;
}

bool GameLayer::checkClould(bubble* shot)
{
    if (!cloud || !shot) return false;
    const int colour = model().cloudColourAt(shot->pos.x, shot->pos.y);
    if (colour == 0) return false;
    shot->changeBubble(colour, 0, this, ceilingBody, false, true);
    shot->state = STATE_FLYING;
    cloud->stopAllActions();
    cloud->runAction(engine::Sequence::create(
        {engine::Spawn::create(
             {engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f)}),
              engine::Sequence::create({engine::MoveBy::create(0.1f, Vec2(0, 15)), engine::MoveBy::create(0.1f, Vec2(0, -15))})}),
         engine::FadeOut::create(1.0f), engine::RemoveSelf::create()}));
    cloud = nullptr;
    return true;
}
