#include "app/qd_auto_fit_control.h"

#include "config/game_config.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"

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

void qdAutoFitControl::setMode(int m) {
    mode = m;
    engine::Size d = designSize();
    engine::Size f = frameSize();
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
    engine::log("x: %f; y: %f; scale: %f,ox:%f,oy:%f,,lx:%f,ly:%f,wwidth:%f,wheight:%f", sx, sy, scale, offsetX, offsetY,
                centerX, centerY, scale * d.width, scale * designHeight);
    if (auto* view = engine::Director::getInstance()->getView())
        view->setDesignResolutionSize(scale * d.width, scale * designHeight, engine::ResolutionPolicy::NO_BORDER);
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
// Centres a background and scales it to the window: both axes alike, or only the one that falls short.
engine::Sprite* fitBackground(engine::Sprite* sprite, bool uniform) {
    if (!sprite) return nullptr;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    sprite->setPosition(win.width / 2, win.height / 2);
    engine::Size c = sprite->getContentSize();
    engine::Size f = frameSize();
    float b = c.width, h = c.height;
    if (b <= 0 || h <= 0) return sprite;
    if (b / f.width > h / f.height) {
        float s = (f.height * b / f.width) / h;
        if (uniform) sprite->setScale(s);
        else sprite->setScaleY(s);
    } else {
        float s = (f.width * h / f.height) / b;
        if (uniform) sprite->setScale(s);
        else sprite->setScaleX(s);
    }
    return sprite;
}
} // namespace

engine::Sprite* bwAutoFitBgLayer::adjustScreenBgSpriteEx(engine::Sprite* sprite) { return fitBackground(sprite, true); }

engine::Sprite* bwAutoFitBgLayer::adjustScreenBgSprite(engine::Sprite* sprite) { return fitBackground(sprite, false); }

engine::Sprite* bwAutoFitBgLayer::getScreenBgSprite(const char* frameName) {
    return adjustScreenBgSprite(engine::Sprite::createWithSpriteFrameName(frameName));
}
