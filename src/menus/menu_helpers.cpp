/*
 * Gives the menu screens stateless helpers for input wiring, sound and placement. The placement
 * helpers work through world coordinates, so a node must already have its place in the scene when
 * they are called.
 */
#include "menus/menu_helpers.h"

#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "app/qd_game_sound.h"
#include "config/game_config.h"
#include "engine/director.h"
#include "engine/ui/widget.h"

#include <cstdio>

using namespace engine;

namespace menus {

void onTouchEnd(ui::Widget* widget, std::function<void(ui::Widget*)> fn) {
    if (!widget) return;
    widget->setTouchCallback([fn = std::move(fn)](ui::Widget* sender, ui::TouchEventType type) {
        if (type == ui::TouchEventType::ENDED) fn(sender);
    });
}

void onKeyReleased(Node* node, std::function<void(KeyCode)> fn) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [fn = std::move(fn)](KeyCode k, Event*) { fn(k); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
}

std::string numbered(const char* format, int i) {
    char buf[64];
    // The format must hold exactly one int conversion; a result longer than 63 characters is cut
    // off.
    std::snprintf(buf, sizeof buf, format, i);
    return buf;
}

void playClick() { qdGameSound::getInst()->playEffect(kClickSound); }

void keepToScreenEdge(Node* layer, const std::vector<ui::Widget*>& widgets, bool top) {
    View* view = Director::getInstance()->getView();
    if (!layer || !view || view->getShownArea().size.height <= 0) return;
    const Rect shown = view->getShownArea();
    const float base = layer->convertToWorldSpace(Vec2(0, 0)).y;
    const float layout = GameConfig::getInst() ? GameConfig::getInst()->defaultHeight : 800;
    // With the layer's origin at 0, an 800-unit layout and a shown area reaching 900, room is 100
    // and top widgets move up by 100. Negative room or half a unit or less moves nothing.
    const float room = top ? shown.getMaxY() - (base + layout) : base - shown.getMinY();
    if (room <= 0.5f) return;
    for (ui::Widget* w : widgets)
        if (w) w->setPositionY(w->getPositionY() + (top ? room : -room));
}

float screenViewHeight(Node* layer) {
    bwMainControl* control = bwMainControl::getInst();
    qdAutoFitControl* fit = control ? control->getAutoFit() : nullptr;
    // Without a fit control the window height is used, as for type 3.
    int ext = fit ? fit->getExtensionType() : 3;
    if (ext == 2 && fit) {
        float defaultHeight = GameConfig::getInst() ? GameConfig::getInst()->defaultHeight : 800;
        if (layer) layer->setPosition(fit->getScreenCenterOffset());
        // A centre offset y of 50 gives 800 + 100 = 900.
        return defaultHeight + 2 * fit->centerY;
    }
    if (ext == 3) return Director::getInstance()->getWinSize().height;
    return 800;
}

Node* reparentKeepingPlace(Node* child, Node* newParent, int zOrder) {
    if (!child || !newParent) return child;
    Vec2 world = child->getParent() ? child->getParent()->convertToWorldSpace(child->getPosition())
                                    : child->getPosition();
    // Removal drops the old parent's reference, so this one keeps the child alive until the new
    // parent holds it.
    child->retain();
    child->removeFromParentAndCleanup(false);
    child->setPosition(newParent->convertToNodeSpace(world));
    newParent->addChild(child, zOrder);
    child->release();
    return child;
}

} // namespace menus
