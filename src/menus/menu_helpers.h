#pragma once
// Small helpers the menu screens share: touch-end and back-key wiring, the click sound, numbered
// widget names, the logical screen height, moving a widget to another parent.
#include "engine/event.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
namespace ui { class Widget; }
} // namespace engine

namespace menus {

// The button sound every menu button plays first.
inline constexpr const char* kClickSound = "res/music/click.mp3";

// Runs fn(widget) when a touch on the widget ends on it; a null widget is skipped.
void onTouchEnd(engine::ui::Widget* widget, std::function<void(engine::ui::Widget*)> fn);
// Calls fn(key) for every key released while the node runs.
void onKeyReleased(engine::Node* node, std::function<void(engine::KeyCode)> fn);
// A name with one number in it: numbered("levelBtn%d", 3) is "levelBtn3".
std::string numbered(const char* format, int i);
// Plays the click sound.
void playClick();
// The logical screen height of a screen layer: default height + 2 × centre offset y on a tall screen
// (extension type 2, and the layer moves to the centre offset), the window height when no room was
// added (type 3), else 800.
float screenViewHeight(engine::Node* layer);
// On a screen taller than the 800-unit layout of `layer`, moves widgets laid out along the layout's
// top (or bottom) edge by the room the screen shows beyond that edge, so they keep to the screen's
// edge instead of floating inside it. Call once the layer has its place on the scene.
void keepToScreenEdge(engine::Node* layer, const std::vector<engine::ui::Widget*>& widgets, bool top);
// Moves a child to another parent, keeping its world position; returns it (null stays null).
engine::Node* reparentKeepingPlace(engine::Node* child, engine::Node* newParent, int zOrder);

} // namespace menus
