/*
 * Draws a picture, or a rectangle cut from one, as a single quad. Whether a sprite starts from a
 * file, a texture or a named frame, the source ends up as a SpriteFrame, which the sprite retains
 * and asks for size, pixel rectangle and texture. A lazy frame with a known design size stays
 * unloaded until its texture is needed.
 */
#include "engine/sprite.h"

#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    auto* s = new Sprite();
    if (s->initWithFile(filename)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        log("sprite frame not found: %s", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(f);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (s->initWithSpriteFrame(frame)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    if (s->initWithTexture(texture)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite::~Sprite() {
    if (frame_) frame_->release();
}

bool Sprite::init() {
    anchor_ = Vec2(0.5f, 0.5f);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture* t = TextureCache::getInstance()->addImage(filename);
    return t && initWithTexture(t);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    init();
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!texture) return false;
    // The wrapping frame is autoreleased; the retain in setSpriteFrame is what keeps it for the
    // sprite.
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null and the current frame change nothing, so a content size set by hand survives. Another
    // frame resets it to the design size, which loads the picture if that size is unknown.
    if (!frame || frame == frame_) return;
    frame->retain();
    if (frame_) frame_->release();
    frame_ = frame;
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!f) {
        log("sprite frame not found: %s", frameName.c_str());
        return;
    }
    setSpriteFrame(f);
}

void Sprite::setTexture(Texture* texture) {
    if (texture) setSpriteFrame(SpriteFrame::createWithTexture(texture));
}

Texture* Sprite::getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

void Sprite::draw(Renderer& renderer, const DrawState& state) {
    if (!frame_ || state.opacity == 0) return;
    Texture* tex = frame_->getTexture();
    if (!tex) return;
    // getTexture has already loaded the frame, so a whole picture has its real rectangle here
    // instead of an empty one.
    Rect r = frame_->getPixelRect();
    float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    // Pixels become fractions of the texture: x 64 and width 32 in a texture 256 wide give u0 0.25
    // and u1 0.375, and a horizontal flip swaps the two.
    float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw;
    float v0 = r.getMinY() / th, v1 = r.getMaxY() / th;  // v0: top row of the piece
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(v0, v1);
    float w = size_.width, h = size_.height;
    const AffineTransform& t = state.transform;
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({w, h}), t.apply({0, h})};
    renderer.drawQuad(tex, corners, u0, v0, u1, v1, {state.color.r, state.color.g, state.color.b, state.opacity},
                      blend_);
}

} // namespace engine
