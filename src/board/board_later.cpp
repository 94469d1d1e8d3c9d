// Hooks of the features that come later (special bubbles, cats, energy, prop bar, tutorial): the
// board calls them at the right moments; until those features land they change nothing.
#include "level/game_layer.h"

void GameLayer::initPropList() {}
void GameLayer::hidePropList() {}
void GameLayer::catAddPropNumber(int) {}
int GameLayer::unlockPropOrCat() { return 0; }
bool GameLayer::initTutorial() { return false; }
