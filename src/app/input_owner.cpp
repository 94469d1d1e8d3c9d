#include "app/input_owner.h"

#include "app/bw_dialog.h"
#include "app/bw_screen_layer.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "level/bw_game_layer.h"

using namespace engine;

namespace inputOwner {

namespace {
bool takesInput(const Node* n) {
    return dynamic_cast<const bwDialog*>(n) || dynamic_cast<const bwScreenLayer*>(n) ||
           dynamic_cast<const bwGameLayer*>(n);
}
} // namespace

Node* topLayer(Scene* scene) {
    if (!scene) return nullptr;
    const auto& kids = scene->getChildren();  // kept in drawing order
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if ((*it)->isVisible() && takesInput(*it)) return *it;
    return nullptr;
}

bool isLive(const Node* layer) {
    if (auto* d = dynamic_cast<const bwDialog*>(layer)) return d->isLive();
    return layer != nullptr;
}

bool mayTakeInput(Node* node) {
    Director* director = Director::getInstance();
    // A scene on its way out (its replacement starts next frame) takes nothing more.
    if (director->hasPendingScene()) return false;
    Scene* scene = director->getRunningScene();
    Node* top = topLayer(scene);
    if (!top) return true;  // a scene without dialogs or screens (the loading screen) keeps its own order
    Node* n = node;
    while (n && n->getParent() != scene) n = n->getParent();
    return n == top && isLive(top);
}

void install() { Director::getInstance()->getEventDispatcher()->setNodeGate(&mayTakeInput); }

} // namespace inputOwner
