#include "engine/application.h"

#include "engine/clock.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/frame_stats.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "platform/canvas.h"

#include <chrono>
#include <thread>

namespace engine {

Application::Application(std::unique_ptr<Platform> platform, AppHooks& hooks)
    : platform_(std::move(platform)), hooks_(hooks) {
    setCurrentPlatform(platform_.get());
}

Application::~Application() {
    if (currentPlatform() == platform_.get()) setCurrentPlatform(nullptr);
}

bool Application::launch(const std::string& title, int width, int height) {
    if (!platform_->open(title, width, height)) return false;
    Size frame = platform_->frameSize();
    Director* d = Director::getInstance();
    if (d->getView()) d->getView()->setFrameSize(frame.width, frame.height);
    if (!hooks_.onLaunch()) return false;
    // The first screen's pictures are made ready while the launch is still loading, so that its first
    // frame draws as cheaply as the ones after it (only where frames are drawn at all).
    Scene* first = d->getRunningScene();
    if (first && (!platform_->isHeadless() || FrameStats::getInstance()->isEnabled()))
        if (Renderer* r = platform_->beginDraw()) d->prepareDrawing(*r, first);
    return true;
}

bool Application::frame(float dt, bool draw) {
    FrameStats* stats = FrameStats::getInstance();
    double start = stats->isEnabled() ? FrameStats::nowMs() : 0;
    PlatformEvents ev = platform_->pumpEvents();
    Director* d = Director::getInstance();
    if (ev.quit) quit_ = true;
    if (ev.wentBackground) hooks_.onBackground();
    if (ev.cameForeground) hooks_.onForeground();
    if (ev.resized) {
        Size s = platform_->frameSize();
        if (d->getView()) d->getView()->setFrameSize(s.width, s.height);
        hooks_.onResize(static_cast<int>(s.width), static_cast<int>(s.height));
    }
    platform_->setTextInput(d->getEventDispatcher()->isTextInputWanted());
    // An input that ended the director (the game quit from its title) is the last thing this run does.
    if (d->hasEnded()) quit_ = true;
    if (d->isAnimating() && !quit_) {
        clock::advance(dt);
        d->mainLoop(dt);
        ++frames_;
        double logicEnd = stats->isEnabled() ? FrameStats::nowMs() : 0;
        double drawEnd = logicEnd;
        // With the frame-time report on, every frame is drawn (headless too), so drawing is measured.
        if (draw || stats->isEnabled()) {
            if (Renderer* r = platform_->beginDraw()) {
                d->drawScene(*r);
                // Showing the frame waits for the screen's refresh: that is not drawing time.
                if (stats->isEnabled()) drawEnd = FrameStats::nowMs();
                platform_->endDraw();
            }
        }
        if (stats->isEnabled()) stats->endFrame(logicEnd - start, drawEnd - logicEnd);
    }
    // The game ended the director (it quit from its title screen): the loop stops.
    if (d->hasEnded()) quit_ = true;
    return !quit_;
}

void Application::runRealtime() {
    using clk = std::chrono::steady_clock;
    auto last = clk::now();
    while (!quit_) {
        auto now = clk::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (!frame(dt, true)) break;
        double interval = Director::getInstance()->getAnimationInterval();
        auto spent = clk::now() - now;
        auto wanted = std::chrono::duration<double>(interval);
        if (!Director::getInstance()->isAnimating()) wanted = std::chrono::milliseconds(50);
        if (spent < wanted) std::this_thread::sleep_for(wanted - spent);
    }
}

bool Application::screenshot(const std::string& path) {
    Director* d = Director::getInstance();
    if (Renderer* r = platform_->beginDraw()) {
        d->drawScene(*r);
        platform_->endDraw();
    }
    return platform_->saveScreenshot(path);
}

} // namespace engine
