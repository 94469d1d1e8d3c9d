#pragma once
// The backend behind the engine: a window (SDL) or a headless screen, input, and drawing.
#include "engine/math.h"

#include <memory>
#include <string>

namespace engine {

class Renderer;

// What the application loop hears from the platform.
struct PlatformEvents {
    bool quit = false;
    bool wentBackground = false;
    bool cameForeground = false;
    bool resized = false;
};

class Platform {
public:
    virtual ~Platform() = default;
    // Opens the window (or the simulated screen) with a title and size in pixels.
    virtual bool open(const std::string& title, int width, int height) = 0;
    virtual bool isOpen() const = 0;
    // Current window size in pixels.
    virtual Size frameSize() const = 0;
    // Reads pending input and hands touches and keys to the director's event dispatcher.
    virtual PlatformEvents pumpEvents() = 0;
    // Clears the frame and returns the renderer to draw into.
    virtual Renderer* beginDraw() = 0;
    // Shows the frame.
    virtual void endDraw() = 0;
    // Saves the last drawn frame as PNG.
    virtual bool saveScreenshot(const std::string& path) = 0;
    virtual bool isHeadless() const = 0;
    // Turns typed-text input on or off (text fields).
    virtual void setTextInput(bool on) {}
};

// A resizable SDL2 window with the accelerated renderer where there is one; mouse as touch. The window's
// size, place, maximised and full-screen state are written to `placeFile` when it closes (none when
// empty) and, with `restorePlace`, taken from it when it opens instead of the size asked for.
std::unique_ptr<Platform> makeSdlWindowPlatform(const std::string& placeFile = "", bool restorePlace = false);
// No window: frames drawn on request by the software renderer.
std::unique_ptr<Platform> makeHeadlessPlatform();
// True when a display is there for a window.
bool displayAvailable();

} // namespace engine

namespace engine {
// Gives the audio engine a real SDL_mixer device (the dummy driver when there is no sound card).
bool installSdlAudioDevice();
// Takes the audio device away again (before the process ends).
void removeAudioDevice();
} // namespace engine
