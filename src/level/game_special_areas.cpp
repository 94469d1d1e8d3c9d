// The burst areas of the special bubbles on the level's board (bombs, lightning, rainbows, magic
// bubbles and whole rows), read from the board model with the game's random generator.
#include "board/special_areas.h"
#include "level/game_layer.h"

bool GameLayer::getEraseBubbles(int key)
{
    BurstArea area = model().burstArea(key, eraseList, gameRandom);
    if (area.interval >= 0) eraseInterval = area.interval;
    if (area.lightning) doLightningFlash(0, eraseList);
    return area.bursts;
}

void GameLayer::getOneLineBubble(int key, std::vector<int>& list, int b, BUBBLE_FILTER_TYPE filter)
{
    special::rowArea(model(), key, list, b, filter);
}

void GameLayer::getBombList(int key, int kind, BUBBLE_FILTER_TYPE filter, std::vector<int>& list)
{
    special::bombArea(model(), key, kind, filter, list);
}

void GameLayer::getLightningList(int key, int kind, BUBBLE_FILTER_TYPE filter, std::vector<int>& list)
{
    special::lightningArea(model(), key, kind, filter, list, gameRandom);
}

void GameLayer::getSevenColorList(int key, int, BUBBLE_FILTER_TYPE, std::vector<int>& list)
{
    special::rainbowArea(model(), key, list);
}

void GameLayer::getMagicList(int key, int kind, BUBBLE_FILTER_TYPE, std::vector<int>& list)
{
    special::MagicAct act = special::magicArea(model(), key, kind, list, gameRandom);
    eraseInterval = act == special::MagicAct::Bomb ? 0.015f : 0.08f;
}
