#pragma once
// Engine-internal: how widgets put their pictures and colour fills on the renderer.
#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {
class SpriteFrame;
}

namespace engine::ui {

// Draws `frame` stretched over the node-space rectangle `rect`, showing the horizontal part [from, to]
// of the picture (0..1), tinted by the state's colour times `tint` and by its opacity.
void drawFrame(Renderer& renderer, const DrawState& state, SpriteFrame* frame, const Rect& rect,
               Color3B tint = Color3B::WHITE, float from = 0, float to = 1);

// Fills a node-space rectangle with a colour (alpha times the state's opacity).
void drawFill(Renderer& renderer, const DrawState& state, const Rect& rect, Color4B color);

// The colour a greyed (not bright or disabled) picture is drawn with.
inline constexpr Color3B kGreyTint{140, 140, 140};

} // namespace engine::ui
