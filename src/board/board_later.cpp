// Hooks of the features that come later (special bubbles, cats, energy, prop bar, tutorial): the
// board calls them at the right moments; until those features land they change nothing.
#include "level/game_layer.h"

void GameLayer::updateBeginRoundBublle(int, int) {}
void GameLayer::updateEndRoundBublle(int, int) {}
void GameLayer::updateShootEndBubble() {}
void GameLayer::colorClouldSet() {}
bool GameLayer::checkClould(bubble*) { return false; }
void GameLayer::doChangeColorBubble(int, float) {}
// Special burst areas: until the special kinds arrive, a special bubble bursts alone (its own key).
void GameLayer::getBombList(int key, int, BUBBLE_FILTER_TYPE, std::vector<int>& list)
{
    list.clear();
    list.push_back(key);
}
void GameLayer::getLightningList(int, int, BUBBLE_FILTER_TYPE, std::vector<int>&) {}
void GameLayer::getSevenColorList(int, int, BUBBLE_FILTER_TYPE, std::vector<int>&) {}
void GameLayer::getMagicList(int, int, BUBBLE_FILTER_TYPE, std::vector<int>&) { eraseInterval = 0.08f; }
void GameLayer::getOneLineBubble(int, std::vector<int>&, int, BUBBLE_FILTER_TYPE) {}
void GameLayer::doLightningFlash(float, std::vector<int>&) {}
void GameLayer::initPropList() {}
void GameLayer::hidePropList() {}
void GameLayer::catAddPropNumber(int) {}
int GameLayer::unlockPropOrCat() { return 0; }
bool GameLayer::initTutorial() { return false; }
