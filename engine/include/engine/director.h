#pragma once
// The director: which scene runs, the frame loop, the design resolution and the engine's managers.
#include "engine/math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;

// How the design area maps onto the window.
enum class ResolutionPolicy {
    NO_BORDER,  // scale to cover the whole window, crop what does not fit
    SHOW_ALL,   // scale to fit inside the window, bars around
    EXACT_FIT,  // stretch both axes
};

// The window (or simulated screen) the game draws into.
class View {
public:
    // A view named `name`, as big as the platform's screen (480×800 without a platform).
    explicit View(std::string name);
    const std::string& getName() const { return name_; }
    // Size of the window in pixels.
    Size getFrameSize() const { return frame_; }
    void setFrameSize(float w, float h);
    // The design resolution and how it fills the window.
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Window pixels per design unit (x and y).
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design area's lower-left corner lies in the window, in pixels from the lower-left.
    Vec2 getViewportOrigin() const { return viewport_; }
    // The part of the design space that is on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Keeps a rectangle of the design space whole on screen, centred, whatever the window's shape:
    // the scale is the largest at which it fits and the window shows what lies beyond it around it.
    // Until it is cleared (an empty rectangle) the resolution policy no longer decides the mapping.
    void setShownArea(const Rect& designRect);
    const Rect& getShownArea() const { return shown_; }
    // Where a design rectangle lies in the window: pixels from the window's top-left corner.
    Rect designRectInWindow(const Rect& designRect) const;
    // Window pixel (y down) → design point, and back.
    Vec2 windowToDesign(Vec2 windowPixel) const;
    Vec2 designToWindow(Vec2 designPoint) const;

private:
    void recompute();
    std::string name_;
    Size frame_{480, 800};
    Size design_{480, 800};
    ResolutionPolicy policy_ = ResolutionPolicy::NO_BORDER;
    Rect shown_;
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 viewport_;
};

class Director {
public:
    static Director* getInstance();

    // The window; null until the launch makes one.
    View* getView() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);

    // Starts the first scene (takes effect at the next frame).
    void runWithScene(Scene* scene);
    // Swaps the running scene for another at the next frame: the old one exits and is cleaned up first.
    void replaceScene(Scene* scene);
    // The scene on screen (the old one until a replacement takes effect).
    Scene* getRunningScene() const { return running_; }
    // Ends the running scene at once (the game quitting, tests and shutdown); the application loop
    // stops after it.
    void end();
    // True once end() ran, until a scene runs again.
    bool hasEnded() const { return ended_; }
    // True while a replacement scene waits for the next frame (the running scene is on its way out).
    bool hasPendingScene() const { return next_ != nullptr; }

    // Pause stops actions and schedules; drawing goes on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stops and restarts the frame loop (the game going to the background and back).
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // Statistics display (frames per second); kept as a flag.
    void setDisplayStats(bool on) { displayStats_ = on; }

    // The design resolution size (what layouts are made for).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Window pixel (y down) → design point.
    Vec2 convertToGL(Vec2 windowPixel) const;
    // Design point → window pixel (y down).
    Vec2 convertToUI(Vec2 designPoint) const;

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    EventDispatcher* getEventDispatcher() const { return events_.get(); }

    // Runs one frame of logic with dt seconds: actions, updates, timers, frame callbacks, scene switch,
    // then drains the auto-release pool. Drawing is separate (drawScene).
    void mainLoop(float dt);
    // Draws the backdrop, then the running scene; then prepares the drawing of a scene that is to be
    // shown next (prepareScene).
    void drawScene(Renderer& renderer);
    // Asks the next drawScene to make ready what `scene`'s first drawing needs (Renderer::setPreparing),
    // as it stands then, without showing it: a screen built ahead is then cheap to show. Retained until
    // then, or until the next frame when that one is not drawn.
    void prepareScene(Scene* scene);
    // Makes ready, without showing anything, what drawing the backdrop and `scene` now would need.
    void prepareDrawing(Renderer& renderer, Scene* scene);
    // A picture drawn behind every scene: scaled to cover the view's shown area and repeated mirrored
    // around it, so that the room a window has beyond that area shows art rather than black (null:
    // none). Retained.
    void setBackdrop(Node* backdrop);
    Node* getBackdrop() const { return backdrop_; }
    // Frames run since start.
    uint64_t getTotalFrames() const { return frames_; }
    // Called once per frame after the timers (engine services such as HTTP completions).
    void addFrameCallback(std::function<void()> fn) { frameCallbacks_.push_back(std::move(fn)); }

    // Ends everything and starts afresh (tests).
    void reset();

private:
    Director();
    void applyNextScene();
    void drawBackdrop(Renderer& renderer);
    void drawSceneTree(Renderer& renderer, Scene* scene);

    std::unique_ptr<View> view_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    Scene* running_ = nullptr;  // retained
    Scene* next_ = nullptr;     // retained
    Node* backdrop_ = nullptr;  // retained
    Scene* toPrepare_ = nullptr;  // retained
    bool paused_ = false;
    bool ended_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    double interval_ = 1.0 / 60;
    uint64_t frames_ = 0;
    std::vector<std::function<void()>> frameCallbacks_;
};

} // namespace engine
