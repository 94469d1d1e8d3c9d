#pragma once
// Which layer of the running scene takes touches and keys: the topmost dialog or screen, and only
// while it is live. A dialog that is opening, leaving or busy, and everything under the top layer,
// takes no touch and no key, so each touch and each back key reaches one live screen.
namespace engine { class Node; class Scene; }

namespace inputOwner {
// The topmost dialog, screen or level layer of the scene (drawn last), or null when it has none.
engine::Node* topLayer(engine::Scene* scene);
// Whether that layer takes input now (a screen always; a dialog while it is live).
bool isLive(const engine::Node* layer);
// Whether a listener on this node may be asked now: the node sits in the live top layer.
bool mayTakeInput(engine::Node* node);
// Puts the rule on the engine's input dispatch.
void install();
} // namespace inputOwner
