#pragma once
// The application loop: opens the platform, calls the game's launch hook, runs frames.
#include "engine/platform.h"

#include <functional>
#include <memory>

namespace engine {

// The game's hooks into the engine's life cycle.
class AppHooks {
public:
    virtual ~AppHooks() = default;
    // After the platform is up; false aborts the start.
    virtual bool onLaunch() = 0;
    // The application goes to the background (window minimised).
    virtual void onBackground() = 0;
    // The application comes back.
    virtual void onForeground() = 0;
    // The window changed size (pixels).
    virtual void onResize(int width, int height) {}
};

class Application {
public:
    Application(std::unique_ptr<Platform> platform, AppHooks& hooks);
    ~Application();
    // Opens the screen and calls onLaunch; false when either fails.
    bool launch(const std::string& title, int width, int height);
    // Runs one frame of dt seconds; draws when `draw` is set (headless draws only on request).
    // Returns false once the platform asked to quit.
    bool frame(float dt, bool draw);
    // Runs in real time until quit (the window), at the director's frame interval.
    void runRealtime();
    // Saves the last drawn frame (draws one first when needed).
    bool screenshot(const std::string& path);
    Platform& platform() { return *platform_; }
    uint64_t frames() const { return frames_; }

private:
    std::unique_ptr<Platform> platform_;
    AppHooks& hooks_;
    uint64_t frames_ = 0;
    bool quit_ = false;
};

} // namespace engine
