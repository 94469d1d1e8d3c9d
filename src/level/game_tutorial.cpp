// The level layer's side of the tutorial: which step a level start shows, where its paw points and
// what the step's touch on the board does.
#include "config/game_config.h"
#include "config/game_modes.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"
#include "level/game_layer.h"
#include "level/tutorial.h"
#include "board/bubble_kinds.h"
#include "board/shot_path.h"

#include <algorithm>

using namespace engine;

namespace {

// Board cells that the prop steps aim at with their second touch, by step type.
int tutorialCell(int type)
{
    switch (type) {
    case 6: return 174;
    case 7: return 184;
    case 8: return 245;
    case 10: return 294;
    case 11: return 277;
    default: return -1;
    }
}

} // namespace

bool GameLayer::initTutorial()
{
    GameConfig* config = GameConfig::getInst();
    if (!config || config->gameMode != MODE_LEVEL) return false;
    TutoData* step = config->getTutorialTypeByLevel(levelIndex);
    if (!step || step->index < 0) return false;
    if (step->index == 2) energy = 100;  // the power step starts with a full bar
    Tutorial* tutorial = Tutorial::creatWithType(this, step);
    if (!tutorial) return false;
    addChild(tutorial, 40);
    return true;
}

void GameLayer::removeTutorial()
{
    if (auto* tutorial = dynamic_cast<Tutorial*>(getChildByName("Tutorial"))) tutorial->dismiss();
}

bool GameLayer::tutorialPawPoint(Vec2& at)
{
    auto* tutorial = dynamic_cast<Tutorial*>(getChildByName("Tutorial"));
    if (!tutorial || !tutorial->paw || !tutorial->paw->isVisible() || tutorial->stepsDone >= tutorial->stepsNeeded)
        return false;
    at = tutorial->paw->getWorldPosition();
    return true;
}

Vec2 GameLayer::getTutorialPoint(int type)
{
    Vec2 centre(240, screenHeight / 2);
    switch (type) {
    case 1:
        return getSeatPosition();
    case 2:
        return powerBtn ? convertToNodeSpace(powerBtn->getWorldPosition()) : centre;
    case 3:
        // Beside the lowest bubble, at the right edge.
        for (size_t k = board.size(); k-- > 0;)
            if (cellKind(int(k)) != KIND_EMPTY) return Vec2(450, board[k]->pos.y);
        return centre;
    default:
        break;
    }
    int key = tutorialCell(type);
    if (key >= 0 && size_t(key) < board.size()) return board[size_t(key)]->pos;
    return centre;
}

ui::Widget* GameLayer::getTutorialTouchRef(int, int index)
{
    if (index < 0 || size_t(index) >= tutorialPropItems.size()) return nullptr;
    return tutorialPropItems[size_t(index)];
}

void GameLayer::onTouchTutorial(Vec2 point)
{
    shotTarget = point;
    aimPoint = point;
    if (selectedProp < 0) {
        takeGun(point, true);
        adjustGunEnd();
        return;
    }
    if (ui::Widget* item = propItem(selectedProp)) {
        propTouchByTutorial(item, int(ui::TouchEventType::BEGAN), point, point);
        propTouchByTutorial(item, int(ui::TouchEventType::ENDED), item->getWorldPosition(), point);
    }
    selectProp(-1);
}

int GameLayer::tutorialShotColour(Vec2 target)
{
    constexpr int kDefault = 2;
    const ShotPath path = followShotNow(target - getGunPosition(), KIND_COLOR_1);
    const Board& cells = model();
    if (path.end != ShotEnd::Lands || path.key < 0) return kDefault;
    int best = kDefault, bestSize = 1;
    for (int start : cells.ring(path.key)) {
        const int colour = cells.kindAt(start);
        if (colour < KIND_COLOR_1 || colour > KIND_COLOR_7) continue;
        // The group of that colour the joined cell would touch, flooded from this neighbour.
        std::vector<int> group{start};
        for (size_t i = 0; i < group.size(); ++i)
            for (int n : cells.ring(group[i]))
                if (cells.kindAt(n) == colour && std::find(group.begin(), group.end(), n) == group.end())
                    group.push_back(n);
        if (int(group.size()) > bestSize) {
            best = colour;
            bestSize = int(group.size());
        }
    }
    return best;
}
