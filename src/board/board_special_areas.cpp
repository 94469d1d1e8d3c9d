// The burst areas of the special bubbles on the level's board: bombs, lightning, rainbows, magic
// bubbles and whole rows.
#include "board/layer_board.h"
#include "board/special_areas.h"
#include "level/game_layer.h"

#include <cstdlib>

namespace {

// The game's one random generator.
int gameRandom(int n) { return n > 0 ? int(lrand48() % n) : 0; }

} // namespace

void GameLayer::getOneLineBubble(int key, std::vector<int>& list, int b, BUBBLE_FILTER_TYPE filter)
{
    special::rowArea(LayerBoard{*this}, key, list, b, filter);
}

void GameLayer::getBombList(int key, int kind, BUBBLE_FILTER_TYPE filter, std::vector<int>& list)
{
    special::bombArea(LayerBoard{*this}, key, kind, filter, list);
}

void GameLayer::getLightningList(int key, int kind, BUBBLE_FILTER_TYPE filter, std::vector<int>& list)
{
    special::lightningArea(LayerBoard{*this}, key, kind, filter, list, gameRandom);
}

void GameLayer::getSevenColorList(int key, int, BUBBLE_FILTER_TYPE, std::vector<int>& list)
{
    special::rainbowArea(LayerBoard{*this}, key, list);
}

void GameLayer::getMagicList(int key, int kind, BUBBLE_FILTER_TYPE, std::vector<int>& list)
{
    special::MagicAct act = special::magicArea(LayerBoard{*this}, key, kind, list, gameRandom);
    eraseInterval = act == special::MagicAct::Bomb ? 0.015f : 0.08f;
}
