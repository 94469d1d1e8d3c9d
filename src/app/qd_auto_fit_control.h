#pragma once
// Screen fitting: chooses the design resolution for a fit mode and tells layers where the 480×800
// design area lies (the screen-centre offset) and what room was added around it (the extension type).
#include "engine/math.h"

namespace engine { class Node; class Sprite; }

class qdAutoFitControl {
public:
    qdAutoFitControl(float offsetX = 0, float offsetY = 0, float scale = 1, float centerX = 0, float centerY = 0);
    // Computes the fields for mode 1 (whole design area), 2 (keep the width) or 3 (fixed width) and sets the
    // engine's design resolution with the no-border policy. A screen taller than 9:20 or wider than the
    // layouts allow (3:4, and the design aspect for mode 3) is fitted as the nearest allowed shape, and the
    // view keeps that area whole and centred in the window, now and when the window changes shape.
    void setMode(int mode);
    // The mode last set.
    int getMode() const { return mode; }
    // (centerX, centerY): where every scene layer and dialog is placed.
    engine::Vec2 getScreenCenterOffset() const { return {centerX, centerY}; }
    // Bit 0: no horizontal room; bit 1: no vertical room.
    int getExtensionType() const;
    // Converts a touch point in place into the design area's coordinates.
    void getScreenXYByOffset(engine::Vec2& p) const;
    // The rectangle, in the engine's design space, that the layers of the last mode are laid out in: the
    // design area at the centre offset (modes 1 and 2), or the whole fixed-width space (mode 3).
    engine::Rect getDesignArea() const;
    // Stores the room and scale and derives the centre offset.
    void setScreenOffsetXY(float x, float y, float s);

    float offsetX;
    float offsetY;
    float scale;
    float centerX;
    float centerY;

private:
    int mode = 0;
    float layoutHeight = 800;
};

// Full-screen background pictures fitted to the area the window shows.
class bwAutoFitBgLayer {
public:
    // Centres the sprite and scales it uniformly to the window; null stays null.
    static engine::Sprite* adjustScreenBgSpriteEx(engine::Sprite* sprite);
    // Centres the sprite and stretches one axis to the window's aspect.
    static engine::Sprite* adjustScreenBgSprite(engine::Sprite* sprite);
    // Centres the sprite and scales it uniformly so that all of it shows (the loading picture).
    static engine::Sprite* showWholePicture(engine::Sprite* sprite);
    // Makes the picture the window's backdrop, a little darker, drawn around the shown area when the window
    // has another shape (null: no backdrop).
    static void setWindowBackdrop(engine::Sprite* sprite);
    // The game's backdrop: a sky with bubbles and paw prints that reads the same mirrored, so its
    // copies around the shown area meet edge to edge.
    static void setWindowBackdrop();
    // A sprite of a cached frame passed through adjustScreenBgSprite (null when the frame is missing).
    static engine::Sprite* getScreenBgSprite(const char* frameName);
    // A scene picture shown whole and as large as the shown area allows, centred on it (or standing on
    // its bottom edge). Where the area is taller than the picture, the picture's top and bottom rows go
    // on stretched to the area's edges, so a sky goes on up and a meadow down without a second copy of
    // what is drawn in it; beside a picture narrower than the area the backdrop shows (null when the
    // frame is missing).
    static engine::Node* getFittedBg(const char* frameName, bool onBottom = false);
    // The same for a picture of its own texture file (the loading picture); null when it cannot be read.
    static engine::Node* getFittedBgFile(const char* fileName, bool onBottom = false);
};
