// The tool of an aimed prop (hammer, row paint, colour sweep) on the board: the finger puts it down,
// drags it over the bubbles it would hit and lifts it to use the prop there. The board's touch
// handlers and the tutorial both drive it.
#include "app/qd_game_sound.h"
#include "board/bubble_kinds.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
#include "level/game_layer.h"

using namespace engine;
using engine::ui::TouchEventType;

namespace {

// Where the tool's picture has its middle, for a tool held with its lower-right corner at `p`.
Vec2 toolMiddle(Sprite* tool, Vec2 p)
{
    Size s = tool->getContentSize();
    return p + Vec2(-s.width / 2, s.height / 2);
}

} // namespace

void GameLayer::propTouchByTutorial(ui::Widget* item, int touchEvent, Vec2 itemPoint, Vec2 touchPoint)
{
    GameConfig* config = GameConfig::getInst();
    int index = item ? item->getTag() : -1;
    PropData* prop = config ? config->getPropByIndex(index) : nullptr;
    if (!prop) return;

    if (touchEvent == int(TouchEventType::BEGAN)) {
        qdGameSound::getInst()->playEffect("res/music/click.mp3");
        if (!bubbleFilterTest(prop->type, 0, FILTER_AIMED_PROP)) return;
        if (propTool) {
            propTool->removeFromParentAndCleanup(true);
            propTool = nullptr;
        }
        if (prop->count >= 1) {
            propTool = boardSprite(prop->icon, 64);
            propTool->setAnchorPoint(Vec2(1, 0));
            // A touch given without a point puts the tool on the item.
            bool noPoint = touchPoint.x <= 1 && touchPoint.y <= 1;
            propTool->setPosition(noPoint ? propItemCentre(item) : touchPoint);
            addChild(propTool, 50);
        }
        propToolMoved = false;
    } else if (touchEvent == int(TouchEventType::MOVED)) {
        if (!propTool) return;
        propTool->setPosition(touchPoint);
        setPropBubbleHighLight(prop->type, toolMiddle(propTool, touchPoint));
        propToolMoved = true;
    } else if (touchEvent == int(TouchEventType::ENDED)) {
        setAllBubbleHighLight(false);
        if (prop->count <= 0) {
            config->updatePropData(index, 0);
            return;
        }
        int used = 0;
        if (propTool) {
            propTool->setPosition(touchPoint);
            if (propToolMoved) {
                used = useProp(prop->type, toolMiddle(propTool, touchPoint));
            } else {
                // A tap without a drag: the tool's middle goes where the finger is.
                propTool->setPosition(touchPoint - (toolMiddle(propTool, touchPoint) - touchPoint));
                used = useProp(prop->type, touchPoint);
            }
        }
        if (propTool) {
            // Nothing was hit: the tool flies back to its item.
            Vec2 home = convertToNodeSpace(itemPoint);
            float time = propTool->getPosition().distance(home) / 600.0f;
            propTool->runAction(Sequence::create({MoveTo::create(time, home), RemoveSelf::create()}));
            propTool = nullptr;
        }
        if (used) {
            config->updatePropData(index, prop->count - 1);
            refreshPropNumber(index);
            countPropUse(index);
        }
    } else if (touchEvent == int(TouchEventType::CANCELED)) {
        if (propTool) {
            propTool->removeFromParentAndCleanup(true);
            propTool = nullptr;
        }
    }
}
