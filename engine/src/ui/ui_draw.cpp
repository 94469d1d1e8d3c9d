/*
 * Turns node-space rectangles into textured or plain quads for the renderer. Both functions skip
 * what would be invisible, pass the four corners through the state's transform and multiply the
 * colours channel by channel.
 */
#include "ui_draw.h"

#include "engine/sprite_frame.h"
#include "engine/texture.h"

namespace engine::ui {
namespace {
// Multiplies two channels as fractions of 255, with rounding: 255 leaves the other value
// unchanged, and 140 with 200 gives 110. The product is computed as int, so it does not overflow.
uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
} // namespace

void drawFrame(Renderer& renderer, const DrawState& state, SpriteFrame* frame, const Rect& rect, Color3B tint,
               float from, float to) {
    if (!frame || state.opacity == 0 || rect.size.width <= 0 || rect.size.height <= 0 || to <= from) return;
    Texture* tex = frame->getTexture();
    if (!tex) return;
    Rect px = frame->getPixelRect();
    float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    // The same from and to cut both the texture range and the rectangle, which keeps the scale: a
    // frame 100 pixels wide at x 64 in a 256 pixel texture, shown from 0 to 0.5, uses u 0.25 to
    // about 0.445.
    float u0 = (px.getMinX() + px.size.width * from) / tw;
    float u1 = (px.getMinX() + px.size.width * to) / tw;
    float v0 = px.getMinY() / th, v1 = px.getMaxY() / th;
    float x0 = rect.getMinX() + rect.size.width * from, x1 = rect.getMinX() + rect.size.width * to;
    float y0 = rect.getMinY(), y1 = rect.getMaxY();
    const AffineTransform& t = state.transform;
    Vec2 corners[4] = {t.apply({x0, y0}), t.apply({x1, y0}), t.apply({x1, y1}), t.apply({x0, y1})};
    Color4B c{mul8(state.color.r, tint.r), mul8(state.color.g, tint.g), mul8(state.color.b, tint.b), state.opacity};
    renderer.drawQuad(tex, corners, u0, v0, u1, v1, c, BlendMode::Normal);
}

void drawFill(Renderer& renderer, const DrawState& state, const Rect& rect, Color4B color) {
    uint8_t a = mul8(color.a, state.opacity);
    // Tests the combined alpha, as two small non-zero values can round to 0.
    if (a == 0 || rect.size.width <= 0 || rect.size.height <= 0) return;
    const AffineTransform& t = state.transform;
    Vec2 corners[4] = {t.apply({rect.getMinX(), rect.getMinY()}), t.apply({rect.getMaxX(), rect.getMinY()}),
                       t.apply({rect.getMaxX(), rect.getMaxY()}), t.apply({rect.getMinX(), rect.getMaxY()})};
    Color4B c{mul8(state.color.r, color.r), mul8(state.color.g, color.g), mul8(state.color.b, color.b), a};
    renderer.drawQuad(nullptr, corners, 0, 0, 1, 1, c, BlendMode::Normal);
}

} // namespace engine::ui
