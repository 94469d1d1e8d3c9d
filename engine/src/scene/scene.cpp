/*
 * Sets up window-sized scenes and layers, and layers filled with one colour. A colour layer is
 * handed back autoreleased, or deleted and replaced by null when its initialisation fails. It is
 * drawn as a single quad without a texture, coloured from the DrawState and not from its own
 * fields.
 */
#include "engine/scene.h"

#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    // A layer is placed by its lower-left corner but scales and turns around its centre.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    auto* l = new ColorLayer();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    Layer::init();
    // Layer::init has just set the window size, so the requested size must be set after it.
    setContentSize(Size(width, height));
    color_ = {color.r, color.g, color.b};
    opacity_ = color.a;
    return true;
}

void ColorLayer::draw(Renderer& renderer, const DrawState& state) {
    if (state.opacity == 0) return;
    const AffineTransform& t = state.transform;
    float w = size_.width, h = size_.height;
    // This corner order must match drawQuad, which pairs each corner with fixed texture
    // coordinates.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({w, h}), t.apply({0, h})};
    renderer.drawQuad(nullptr, corners, 0, 0, 1, 1, {state.color.r, state.color.g, state.color.b, state.opacity},
                      BlendMode::Normal);
}

} // namespace engine
