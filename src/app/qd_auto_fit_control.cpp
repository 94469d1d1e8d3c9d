#include "app/qd_auto_fit_control.h"

#include "config/game_config.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"

#include <algorithm>
#include <cmath>

namespace {
engine::Size designSize() {
    if (GameConfig* c = GameConfig::getInst()) return {c->defaultWidth, c->defaultHeight};
    return {480, 800};
}
engine::Size frameSize() {
    auto* view = engine::Director::getInstance()->getView();
    return view ? view->getFrameSize() : engine::Size(480, 800);
}
} // namespace

qdAutoFitControl::qdAutoFitControl(float ox, float oy, float s, float cx, float cy)
    : offsetX(ox), offsetY(oy), scale(s), centerX(cx), centerY(cy) {}

void qdAutoFitControl::setScreenOffsetXY(float x, float y, float s) {
    engine::Size d = designSize();
    offsetX = x;
    offsetY = y;
    scale = s;
    if (y != 0) {
        centerX = d.width * (s - 1) / 2;
        centerY = y;
    } else {
        centerY = d.height * (s - 1) / 2;
        centerX = x;
    }
    if (centerX < 0) centerX = 0;
    if (centerY < 0) centerY = 0;
}

namespace {
// Screen shapes the layouts are made for, as width / height: from the tallest phone (9:20) to a 3:4
// tablet. The fixed-width fit (mode 3) lays out at least the design height, so it stops at the design
// aspect. A window of any other shape is fitted as the nearest of these shapes and shows that area
// whole and centred, with the backdrop around it.
constexpr float kTallestAspect = 9.0f / 20.0f;
constexpr float kWidestAspect = 3.0f / 4.0f;

engine::Size shapeWithin(engine::Size f, float tallest, float widest) {
    if (f.width <= 0 || f.height <= 0) return f;
    float aspect = f.width / f.height;
    if (aspect < tallest) return {f.height * tallest, f.height};
    if (aspect > widest) return {f.height * widest, f.height};
    return f;
}
} // namespace

void qdAutoFitControl::setMode(int m) {
    mode = m;
    engine::Size d = designSize();
    engine::Size f = shapeWithin(frameSize(), kTallestAspect, m == 1 || m == 2 ? kWidestAspect : d.width / d.height);
    float sx = f.width / d.width, sy = f.height / d.height;
    float designHeight = d.height;
    if (m == 1) {
        if (sx > sy) {
            float s = sx / sy;
            setScreenOffsetXY(0, (d.height * s - d.height) / 2, s);
        } else {
            float s = sy / sx;
            setScreenOffsetXY((d.width * s - d.width) / 2, 0, s);
        }
    } else if (m == 2) {
        if (sx > sy) {
            setScreenOffsetXY(0, 0, 1);
        } else {
            float s = sy / sx;
            setScreenOffsetXY((d.width * s - d.width) / 2, 0, s);
        }
    } else {
        offsetX = offsetY = centerX = centerY = 0;
        scale = 1;
        designHeight = f.height * d.width / f.width;
    }
    layoutHeight = m == 1 || m == 2 ? d.height : designHeight;
    engine::log("x: %f; y: %f; scale: %f,ox:%f,oy:%f,,lx:%f,ly:%f,wwidth:%f,wheight:%f", sx, sy, scale, offsetX, offsetY,
                centerX, centerY, scale * d.width, scale * designHeight);
    auto* view = engine::Director::getInstance()->getView();
    if (!view) return;
    engine::Size space(scale * d.width, scale * designHeight);
    view->setDesignResolutionSize(space.width, space.height, engine::ResolutionPolicy::NO_BORDER);
    // What a screen of the fitted shape shows with no border: the whole space in one direction and a
    // centred band of it in the other. The window keeps that band whole whatever its own shape.
    float k = std::max(f.width / space.width, f.height / space.height);
    engine::Size band(f.width / k, f.height / k);
    view->setShownArea(engine::Rect((space.width - band.width) / 2, (space.height - band.height) / 2, band.width,
                                    band.height));
}

engine::Rect qdAutoFitControl::getDesignArea() const {
    return engine::Rect(centerX, centerY, designSize().width, layoutHeight);
}

int qdAutoFitControl::getExtensionType() const {
    int t = 0;
    if (offsetX < 0.00001f) t |= 1;
    if (offsetY < 0.00001f) t |= 2;
    return t;
}

void qdAutoFitControl::getScreenXYByOffset(engine::Vec2& p) const {
    if (offsetX == 0) p.x = p.x - centerX;
    else p.x = std::fabs(std::trunc(p.x - offsetX));
    if (offsetY < 0) p.y = p.y - centerY;
    else p.y = std::fabs(std::trunc(p.y - offsetY));
}

namespace {
// The part of the design space the window keeps whole (the design resolution before any fit).
engine::Rect shownArea() {
    auto* view = engine::Director::getInstance()->getView();
    if (view && view->getShownArea().size.width > 0) return view->getShownArea();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Rect(0, 0, win.width, win.height);
}

// Centres a background on the shown area and scales it by its own size: to cover the area with both axes
// alike, or (`whole`) to show all of the picture inside it. Not uniform: the picture keeps one axis and
// the other is stretched to the area's shape.
engine::Sprite* fitBackground(engine::Sprite* sprite, bool uniform, bool whole = false) {
    if (!sprite) return nullptr;
    engine::Rect area = shownArea();
    sprite->setPosition(area.getMidX(), area.getMidY());
    engine::Size c = sprite->getContentSize();
    if (c.width <= 0 || c.height <= 0) return sprite;
    float sx = area.size.width / c.width, sy = area.size.height / c.height;
    if (whole) sprite->setScale(std::min(sx, sy));
    else if (uniform) sprite->setScale(std::max(sx, sy));
    else if (c.width / area.size.width > c.height / area.size.height)
        sprite->setScaleY(area.size.height * c.width / area.size.width / c.height);
    else sprite->setScaleX(area.size.width * c.height / area.size.height / c.width);
    return sprite;
}
} // namespace

engine::Sprite* bwAutoFitBgLayer::adjustScreenBgSpriteEx(engine::Sprite* sprite) { return fitBackground(sprite, true); }

engine::Sprite* bwAutoFitBgLayer::adjustScreenBgSprite(engine::Sprite* sprite) { return fitBackground(sprite, false); }

engine::Sprite* bwAutoFitBgLayer::showWholePicture(engine::Sprite* sprite) { return fitBackground(sprite, true, true); }

engine::Sprite* bwAutoFitBgLayer::getScreenBgSprite(const char* frameName) {
    return adjustScreenBgSprite(engine::Sprite::createWithSpriteFrameName(frameName));
}

void bwAutoFitBgLayer::setWindowBackdrop(engine::Sprite* sprite) {
    if (sprite) sprite->setColor(engine::Color3B{215, 215, 215});
    engine::Director::getInstance()->setBackdrop(sprite);
}

void bwAutoFitBgLayer::setWindowBackdrop() {
    setWindowBackdrop(engine::Sprite::create("res/art/backgrounds/backdrop.svg"));
}

namespace {
// A strip two texture pixels high just inside the top or bottom edge of a frame, `width` design units
// wide and `height` high, its anchor on the picture's edge.
engine::Sprite* edgeStrip(engine::SpriteFrame* frame, bool top, float width, float height) {
    engine::Texture* texture = frame ? frame->getTexture() : nullptr;
    if (!texture || height <= 0) return nullptr;
    engine::Rect px = frame->getPixelRect();
    if (px.size.width < 1 || px.size.height < 4) return nullptr;
    // Texture rows run down from the picture's top.
    engine::Rect row(px.origin.x, top ? px.origin.y + 1 : px.origin.y + px.size.height - 3, px.size.width, 2);
    engine::Sprite* strip = engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(texture, row));
    if (!strip) return nullptr;
    engine::Size c = strip->getContentSize();
    if (c.width <= 0 || c.height <= 0) return nullptr;
    strip->setAnchorPoint(engine::Vec2(0.5f, top ? 0.0f : 1.0f));
    strip->setScaleX(width / c.width);
    strip->setScaleY(height / c.height);
    return strip;
}
} // namespace

namespace {
engine::Node* fittedBg(engine::SpriteFrame* frame, bool onBottom);
} // namespace

engine::Node* bwAutoFitBgLayer::getFittedBg(const char* frameName, bool onBottom) {
    return fittedBg(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName), onBottom);
}

engine::Node* bwAutoFitBgLayer::getFittedBgFile(const char* fileName, bool onBottom) {
    engine::Sprite* probe = engine::Sprite::create(fileName);
    return probe ? fittedBg(probe->getSpriteFrame(), onBottom) : nullptr;
}

namespace {
engine::Node* fittedBg(engine::SpriteFrame* frame, bool onBottom) {
    engine::Sprite* picture = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!picture) return nullptr;
    engine::Rect area = shownArea();
    engine::Size c = picture->getContentSize();
    if (c.width <= 0 || c.height <= 0) return picture;
    const float s = std::min(area.size.width / c.width, area.size.height / c.height);
    const float h = c.height * s;
    const float low = onBottom ? area.getMinY() : area.getMidY() - h / 2;
    engine::Node* holder = engine::Node::create();
    picture->setAnchorPoint(engine::Vec2(0.5f, 0));
    picture->setScale(s);
    picture->setPosition(area.getMidX(), low);
    holder->addChild(picture);
    // The strips reach a little under the picture, so that no window pixel between them stays uncovered.
    const float overlap = 2;
    const float above = area.getMaxY() - (low + h), below = low - area.getMinY();
    if (above > 0.5f)
        if (engine::Sprite* up = edgeStrip(frame, true, area.size.width, above + overlap)) {
            up->setPosition(area.getMidX(), low + h - overlap);
            holder->addChild(up, -1);
        }
    if (below > 0.5f)
        if (engine::Sprite* down = edgeStrip(frame, false, area.size.width, below + overlap)) {
            down->setPosition(area.getMidX(), low + overlap);
            holder->addChild(down, -1);
        }
    return holder;
}
} // namespace
