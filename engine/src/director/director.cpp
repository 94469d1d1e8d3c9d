/*
 * Drives the game frame by frame: mainLoop steps actions and timers, reports finished requests,
 * switches to a waiting scene and drains the pool, while drawScene draws the backdrop and the
 * running scene. View converts between design coordinates, with y up, and window pixels, with y
 * down, using a scale and an offset that recompute derives anew after each change of its inputs.
 * Director keeps a reference on the scenes and the backdrop it holds. A new scene waits in next_
 * until the end of mainLoop, unless no scene is running.
 */
#include "engine/director.h"

#include "engine/action.h"
#include "engine/event.h"
#include "engine/http_client.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/platform.h"
#include "engine/scheduler.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// --- View ---

View::View(std::string name) : name_(std::move(name)) {
    if (Platform* p = currentPlatform()) {
        Size f = p->frameSize();
        if (f.width > 0 && f.height > 0) frame_ = f;
    }
    recompute();
}

void View::setFrameSize(float w, float h) {
    frame_ = Size(w, h);
    recompute();
}

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    if (w <= 0 || h <= 0) return;
    design_ = Size(w, h);
    policy_ = policy;
    recompute();
}

void View::setShownArea(const Rect& r) {
    shown_ = r;
    recompute();
}

void View::recompute() {
    if (shown_.size.width > 0 && shown_.size.height > 0) {
        float s = std::min(frame_.width / shown_.size.width, frame_.height / shown_.size.height);
        scaleX_ = scaleY_ = s;
        // Puts the middle of the shown area in the middle of the window. An area of 480 x 800 at
        // the origin in a 1000 x 800 frame gets s = 1 and an offset of 500 - 240 = 260 across and
        // 0 up.
        viewport_ = Vec2(frame_.width / 2 - shown_.getMidX() * s, frame_.height / 2 - shown_.getMidY() * s);
        return;
    }
    float sx = frame_.width / design_.width, sy = frame_.height / design_.height;
    switch (policy_) {
    // For a 480 x 800 design in a 960 x 1200 frame, sx is 2 and sy is 1.5. NO_BORDER takes 2 and a
    // vertical offset of (1200 - 1600) / 2 = -200, which crops; SHOW_ALL takes 1.5 and leaves bars
    // of 120 at the sides.
    case ResolutionPolicy::NO_BORDER: scaleX_ = scaleY_ = std::max(sx, sy); break;
    case ResolutionPolicy::SHOW_ALL: scaleX_ = scaleY_ = std::min(sx, sy); break;
    case ResolutionPolicy::EXACT_FIT: scaleX_ = sx; scaleY_ = sy; break;
    }
    // The design area is centred in the window; with no border it overhangs and is cropped.
    viewport_ = Vec2((frame_.width - design_.width * scaleX_) / 2, (frame_.height - design_.height * scaleY_) / 2);
}

Size View::getVisibleSize() const {
    if (shown_.size.width > 0) return Size(frame_.width / scaleX_, frame_.height / scaleY_);
    if (policy_ != ResolutionPolicy::NO_BORDER) return design_;
    return Size(frame_.width / scaleX_, frame_.height / scaleY_);
}

Vec2 View::getVisibleOrigin() const {
    if (shown_.size.width > 0) return Vec2(-viewport_.x / scaleX_, -viewport_.y / scaleY_);
    if (policy_ != ResolutionPolicy::NO_BORDER) return {};
    Size v = getVisibleSize();
    // The cropped part is split evenly. In a 960 x 1200 frame at scale 2, 600 of 800 design units
    // are visible and the origin is at y = 100.
    return Vec2((design_.width - v.width) / 2, (design_.height - v.height) / 2);
}

Vec2 View::windowToDesign(Vec2 px) const {
    // The pixel's y counts down from the top but the offset counts up from the bottom, so y is
    // flipped before the offset comes off. This must stay the inverse of designToWindow.
    return Vec2((px.x - viewport_.x) / scaleX_, (frame_.height - px.y - viewport_.y) / scaleY_);
}

Vec2 View::designToWindow(Vec2 p) const {
    return Vec2(viewport_.x + p.x * scaleX_, frame_.height - (viewport_.y + p.y * scaleY_));
}

Rect View::designRectInWindow(const Rect& r) const {
    // The rect's top edge has the largest design y but the smallest window y, so this corner
    // becomes the origin in the window.
    Vec2 topLeft = designToWindow(Vec2(r.getMinX(), r.getMaxY()));
    return Rect(topLeft.x, topLeft.y, r.size.width * scaleX_, r.size.height * scaleY_);
}

// --- Director ---

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* d = new Director();
    return d;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()) {}

void Director::setView(std::unique_ptr<View> view) { view_ = std::move(view); }

void Director::runWithScene(Scene* scene) {
    if (!running_ && !next_) replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    ended_ = false;
    // Retained before the waiting scene is released, so asking twice for the same scene cannot
    // delete it in between.
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
    // The very first scene starts at once, so that the launch frame already shows it.
    if (!running_) applyNextScene();
}

void Director::applyNextScene() {
    if (!next_) return;
    Scene* old = running_;
    // The reference taken in replaceScene passes from next_ to running_. The old scene leaves
    // before the new one enters, but during its onExit running_ is already the new scene.
    running_ = next_;
    next_ = nullptr;
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    running_->onEnter();
}

void Director::end() {
    ended_ = true;
    setBackdrop(nullptr);
    prepareScene(nullptr);
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        Scene* s = running_;
        // Cleared before the callbacks, so that a nested call of end cannot exit and release the
        // scene a second time.
        running_ = nullptr;
        s->onExit();
        s->cleanup();
        s->release();
    }
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(480, 800); }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }
Vec2 Director::convertToGL(Vec2 px) const { return view_ ? view_->windowToDesign(px) : px; }
Vec2 Director::convertToUI(Vec2 p) const { return view_ ? view_->designToWindow(p) : p; }

void Director::mainLoop(float dt) {
    ++frames_;
    prepareScene(nullptr);  // asked for in the last frame, which was not drawn
    // A pause holds only actions and timers; finished requests, frame callbacks and scene changes
    // still go on.
    if (!paused_) {
        actions_->update(dt);
        scheduler_->update(dt);
    }
    // Finished HTTP requests report on the game thread, once a frame.
    HttpClient::getInstance()->dispatchCompleted();
    for (auto& fn : frameCallbacks_) fn();
    applyNextScene();
    // The pool's reference on objects autoreleased during the frame lasts up to here; whatever
    // must live longer has to be retained by then.
    AutoreleasePool::instance().drain();
}

void Director::setBackdrop(Node* backdrop) {
    if (backdrop == backdrop_) return;
    if (backdrop) backdrop->retain();
    if (backdrop_) backdrop_->release();
    backdrop_ = backdrop;
}

void Director::drawBackdrop(Renderer& renderer) {
    // Drawn in window pixels at the size that covers the shown area, centred on it, and repeated
    // mirrored around it (each copy meets its neighbour edge to edge) until the window is covered.
    Size f = view_->getFrameSize();
    Size c = backdrop_->getContentSize();
    if (c.width <= 0 || c.height <= 0 || f.width <= 0 || f.height <= 0) return;
    Rect area = view_->getShownArea();
    if (area.size.width <= 0) area = Rect(Vec2(), view_->getDesignResolutionSize());
    Rect px = view_->designRectInWindow(area);
    float s = std::max(px.size.width / c.width, px.size.height / c.height);
    float tw = c.width * s, th = c.height * s;
    // Centre of the middle copy, y up from the window's bottom.
    Vec2 mid(px.getMidX(), f.height - px.getMidY());
    // The copies needed on each side: the distance from the middle to the farther window edge,
    // less the half tile the middle copy covers, counted in tiles and rounded up. With a window
    // 1000 wide, mid.x 500 and tw 480, (500 - 240) / 480 = 0.54 gives nx = 1, so three copies
    // across.
    int nx = static_cast<int>(std::ceil((std::max(mid.x, f.width - mid.x) - tw / 2) / tw));
    int ny = static_cast<int>(std::ceil((std::max(mid.y, f.height - mid.y) - th / 2) / th));
    DrawState window;
    window.transform = {1, 0, 0, -1, 0, f.height};
    backdrop_->setAnchorPoint(Vec2(0.5f, 0.5f));
    for (int j = -ny; j <= ny; ++j)
        for (int i = -nx; i <= nx; ++i) {
            backdrop_->setPosition(mid.x + i * tw, mid.y + j * th);
            // For an odd negative i the remainder is -1, which still counts as true, so both sides
            // are mirrored alike.
            backdrop_->setScaleX(i % 2 ? -s : s);
            backdrop_->setScaleY(j % 2 ? -s : s);
            backdrop_->visit(renderer, window);
        }
}

void Director::prepareScene(Scene* scene) {
    // There is one slot: a later request replaces the earlier one, and null drops it.
    if (scene == toPrepare_) return;
    if (scene) scene->retain();
    if (toPrepare_) toPrepare_->release();
    toPrepare_ = scene;
}

void Director::prepareDrawing(Renderer& renderer, Scene* scene) {
    // The ordinary drawing code runs with the renderer in its preparing mode, so preparation
    // follows the same path through the scene as a real frame.
    renderer.setPreparing(true);
    if (backdrop_ && view_) drawBackdrop(renderer);
    if (scene) drawSceneTree(renderer, scene);
    renderer.setPreparing(false);
}

void Director::drawScene(Renderer& renderer) {
    if (!running_) return;
    if (backdrop_ && view_) drawBackdrop(renderer);
    drawSceneTree(renderer, running_);
    renderer.flush();
    if (Scene* next = toPrepare_) {
        // The slot is emptied first, so a request is served once. The reference taken in
        // prepareScene keeps the scene alive through the drawing and is given back afterwards.
        toPrepare_ = nullptr;
        prepareDrawing(renderer, next);
        next->release();
    }
}

void Director::drawSceneTree(Renderer& renderer, Scene* scene) {
    DrawState root;
    if (view_) {
        Vec2 vp = view_->getViewportOrigin();
        float h = view_->getFrameSize().height;
        // The same mapping as designToWindow: design y = 0 lands at h - vp.y, and the negative
        // scale makes larger y go up the window.
        root.transform = {view_->getScaleX(), 0, 0, -view_->getScaleY(), vp.x, h - vp.y};
    } else {
        root.transform = {1, 0, 0, -1, 0, 800};
    }
    // Beyond the shown area the window belongs to the backdrop: what a scene keeps off its screen (slid-out
    // bars, particles that start outside) stays hidden there, as it would be on a phone.
    const bool clip = backdrop_ && view_ && view_->getShownArea().size.width > 0;
    if (clip) {
        Rect px = view_->designRectInWindow(view_->getShownArea());
        renderer.pushClip(px);
    }
    scene->visit(renderer, root);
    if (clip) renderer.popClip();
}

void Director::reset() {
    // The scene is ended and the pool drained while the old scheduler and action manager still
    // exist, so that exit and cleanup code can use them. The view is kept.
    end();
    AutoreleasePool::instance().drain();
    events_->removeAllEventListeners();
    scheduler_ = std::make_unique<Scheduler>();
    actions_ = std::make_unique<ActionManager>();
    frameCallbacks_.clear();
    paused_ = false;
    ended_ = false;
    animating_ = true;
    frames_ = 0;
    // Catches what was autoreleased while the old managers were being destroyed.
    AutoreleasePool::instance().drain();
}

} // namespace engine
