#pragma once
// Screen fitting: chooses the design resolution for a fit mode and tells layers where the 480×800
// design area lies (the screen-centre offset) and what room was added around it (the extension type).
#include "engine/math.h"

namespace engine { class Sprite; }

class qdAutoFitControl {
public:
    qdAutoFitControl(float offsetX = 0, float offsetY = 0, float scale = 1, float centerX = 0, float centerY = 0);
    // Computes the fields for mode 1 (whole design area), 2 (keep the width) or 3 (fixed width) and sets the
    // engine's design resolution with the no-border policy.
    void setMode(int mode);
    // The mode last set (re-applied when the window changes size).
    int getMode() const { return mode; }
    // (centerX, centerY): where every scene layer and dialog is placed.
    engine::Vec2 getScreenCenterOffset() const { return {centerX, centerY}; }
    // Bit 0: no horizontal room; bit 1: no vertical room.
    int getExtensionType() const;
    // Converts a touch point in place into the design area's coordinates.
    void getScreenXYByOffset(engine::Vec2& p) const;
    // Stores the room and scale and derives the centre offset.
    void setScreenOffsetXY(float x, float y, float s);

    float offsetX;
    float offsetY;
    float scale;
    float centerX;
    float centerY;

private:
    int mode = 0;
};

// Full-screen background pictures stretched to the window.
class bwAutoFitBgLayer {
public:
    // Centres the sprite and scales it uniformly to the window; null stays null.
    static engine::Sprite* adjustScreenBgSpriteEx(engine::Sprite* sprite);
    // Centres the sprite and stretches one axis to the window's aspect.
    static engine::Sprite* adjustScreenBgSprite(engine::Sprite* sprite);
    // A sprite of a cached frame passed through adjustScreenBgSprite (null when the frame is missing).
    static engine::Sprite* getScreenBgSprite(const char* frameName);
};
