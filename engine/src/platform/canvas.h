#pragma once
// Engine-internal: a renderer that owns a drawing surface (a window's or an off-screen one).
#include "engine/renderer.h"
#include "engine/texture.h"

#include <memory>

namespace engine {

class Canvas : public Renderer {
public:
    // Starts a frame: clears to a colour.
    virtual void clear(Color4B color) = 0;
    // Shows the frame (a window presents it; off-screen does nothing).
    virtual void present() = 0;
    // Copies the current pixels out (RGBA, top row first).
    virtual bool readPixels(Image& out) = 0;
    // Size of the surface in pixels.
    virtual Size size() const = 0;
    // Drawings of the frame so far left out because an opaque picture drawn later hid them.
    virtual int hiddenCalls() const { return 0; }
    // Plain drawing hands every drawing to the renderer as it comes: nothing left out as hidden and
    // nothing kept pre-stretched. The pixels must be the same either way (for comparisons).
    virtual void setPlainDrawing(bool) {}
};

// A screen has no transparency: makes every pixel of a captured frame opaque before it is saved.
inline void makeOpaque(Image& img) {
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
}

// An off-screen canvas drawn by SDL's software renderer (no window, no display needed).
std::unique_ptr<Canvas> makeSoftwareCanvas(int width, int height);

// The platform the application runs on (set by the application; null in bare unit tests).
class Platform;
Platform* currentPlatform();
void setCurrentPlatform(Platform* p);

} // namespace engine
