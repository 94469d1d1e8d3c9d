/*
 * Base behaviour of the UI widgets: touch handling, visual state, sizing, cloning and lookup by
 * name. One touch listener per widget feeds the four handleTouch methods; each updates pressed_,
 * runs the user callback and passes the phase up through interceptTouch(), so that scrolling
 * ancestors can follow the touch. An ancestor takes a touch over by calling cancelTouch() on the
 * sender, after which touchCancelled_ silences that widget's callbacks until the touch ends. The
 * size is either natural (autoSize_) or set by the caller, and clone() rebuilds a widget in fixed
 * steps.
 */
#include "engine/ui/widget.h"

#include "engine/director.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/ui/layout.h"

namespace engine::ui {

SpriteFrame* resolveImage(const ImageRef& image) {
    // An empty reference means no picture and is not logged, unlike a name that cannot be found.
    if (image.empty()) return nullptr;
    if (image.source == ImageSource::FRAME) {
        SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(image.name);
        if (!f) log("ui: sprite frame not found: %s", image.name.c_str());
        return f;
    }
    Texture* t = TextureCache::getInstance()->addImage(image.name);
    if (!t) {
        log("ui: picture file not found: %s", image.name.c_str());
        return nullptr;
    }
    return SpriteFrame::createWithTexture(t);
}

bool Picture::load(const ImageRef& image) {
    SpriteFrame* f = nullptr;
    // Resolved before anything is assigned, so a failure keeps the old picture and reference; an
    // empty reference succeeds and clears both.
    if (!image.empty() && !(f = resolveImage(image))) return false;
    frame = f;
    ref = image;
    return true;
}

const char* touchEventName(TouchEventType type) {
    switch (type) {
    case TouchEventType::BEGAN: return "began";
    case TouchEventType::MOVED: return "moved";
    case TouchEventType::ENDED: return "ended";
    case TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

Widget* Widget::create() { return createAutoreleased<Widget>(); }

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's lambdas hold a bare this, so it has to leave the dispatcher before the widget
    // is gone.
    unregisterListener();
    if (listener_) listener_->release();
}

bool Widget::init() {
    anchor_ = Vec2(0.5f, 0.5f);
    // Widgets cascade colour and opacity to their children, as the layouts expect.
    cascadeColor_ = true;
    cascadeOpacity_ = true;
    return true;
}

// --- states ---

VisualState Widget::getVisualState() const {
    // Looks only at the widget's own flags: a disabled ancestor blocks touches through
    // isEnabledInTree() but does not change this look.
    if (!enabled_ || !bright_) return VisualState::DISABLED;
    return pressed_ ? VisualState::PRESSED : VisualState::NORMAL;
}

void Widget::refreshVisualState() {
    VisualState s = getVisualState();
    // Tells subclasses only about real changes, so callers may call this after every touch step.
    if (s == lastState_) return;
    lastState_ = s;
    onVisualStateChanged();
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) pressed_ = false;
    refreshVisualState();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    refreshVisualState();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        // Outside a running scene only the flag is kept; onEnter() registers the listener later.
        if (running_) registerListener();
    } else {
        unregisterListener();
        pressed_ = false;
        refreshVisualState();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::registerListener() {
    // Made once and kept by unregisterListener(), so turning touches off and on reuses the same
    // listener.
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->onTouchBegan = [this](Touch* t, Event*) { return handleTouchBegan(t); };
        listener_->onTouchMoved = [this](Touch* t, Event*) { handleTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t, Event*) { handleTouchEnded(t); };
        listener_->onTouchCancelled = [this](Touch* t, Event*) { handleTouchCancelled(t); };
    }
    listener_->setSwallowTouches(swallow_);
    if (!listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::unregisterListener() {
    if (listener_ && listener_->isRegistered())
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
}

void Widget::onEnter() {
    Node::onEnter();
    // Clean-up (a widget taken out of its layout) drops listeners; entering again brings it back.
    if (touchEnabled_) registerListener();
}

void Widget::onExit() {
    Node::onExit();
    // A widget that leaves in the middle of a press would otherwise still look pressed when it
    // comes back.
    pressed_ = false;
    refreshVisualState();
}

bool Widget::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Widget::isEnabledInTree() const {
    for (const Node* n = this; n; n = n->getParent())
        if (auto* w = dynamic_cast<const Widget*>(n); w && !w->isEnabled()) return false;
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    if (!Rect(0, 0, size_.width, size_.height).containsPoint(p)) return false;
    // A part of the widget scrolled or cut out of a clipping panel cannot be touched.
    for (Node* n = parent_; n; n = n->getParent()) {
        auto* l = dynamic_cast<Layout*>(n);
        if (!l || !l->isClippingEnabled()) continue;
        // The point is tested in each panel's own space, so panels that are moved, scaled or
        // rotated differently from the widget still cut correctly.
        Vec2 q = l->convertToNodeSpace(worldPoint);
        const Size& s = l->getContentSize();
        if (!Rect(0, 0, s.width, s.height).containsPoint(q)) return false;
    }
    return true;
}

// --- touch phases ---

void Widget::fireTouch(TouchEventType type) {
    if (!touchCallback_) return;
    // The callback may remove the widget and drop its last other reference; this one keeps it
    // alive until the call returns.
    retain();
    TouchCallback cb = touchCallback_;  // the callback may replace itself
    cb(this, type);
    release();
}

void Widget::passToParents(TouchEventType type, Touch* touch, Widget* sender) {
    // The first hop names this widget as the sender and later hops keep that name, so a distant
    // scroller can still cancel the widget that was touched.
    if (Widget* p = getParentWidget()) p->interceptTouch(type, sender ? sender : this, touch);
}

void Widget::interceptTouch(TouchEventType type, Widget* sender, Touch* touch) { passToParents(type, touch, sender); }

bool Widget::handleTouchBegan(Touch* touch) {
    // All ancestors must be visible and enabled as well, so hiding or disabling a panel stops
    // touches on everything inside it.
    if (!touchEnabled_ || !running_ || !isVisibleInTree() || !isEnabledInTree()) return false;
    Vec2 p = touch->getLocation();
    if (!hitTest(p)) return false;
    touchBegan_ = touchMoved_ = p;
    touchCancelled_ = false;
    pressed_ = true;
    refreshVisualState();
    // Held across both calls, because the parents are still told after the callback has run.
    retain();
    fireTouch(TouchEventType::BEGAN);
    passToParents(TouchEventType::BEGAN, touch);
    release();
    return true;
}

void Widget::handleTouchMoved(Touch* touch) {
    touchMoved_ = touch->getLocation();
    retain();
    // Scrolling parents first: a move that turns into a drag cancels this widget's touch instead.
    passToParents(TouchEventType::MOVED, touch);
    if (!touchCancelled_) {
        // The press follows the finger: sliding off releases the look, sliding back restores it,
        // and only a release inside counts as a tap.
        pressed_ = hitTest(touchMoved_);
        refreshVisualState();
        fireTouch(TouchEventType::MOVED);
    }
    release();
}

void Widget::handleTouchEnded(Touch* touch) {
    touchEnded_ = touch->getLocation();
    retain();
    // Scrolling parents learn how the touch ended for this widget: a tap (ENDED) or not (CANCELED);
    // a touch they took over ends as ENDED for them.
    TouchEventType phase = TouchEventType::ENDED;
    // After a takeover cancelTouch() has already reported CANCELED, so nothing more is fired for
    // this widget.
    if (!touchCancelled_) {
        bool inside = pressed_ && hitTest(touchEnded_);
        pressed_ = false;
        refreshVisualState();
        phase = inside ? TouchEventType::ENDED : TouchEventType::CANCELED;
        fireTouch(phase);
    }
    touchCancelled_ = false;
    passToParents(phase, touch);
    release();
}

void Widget::handleTouchCancelled(Touch* touch) {
    touchEnded_ = touch->getLocation();
    retain();
    if (!touchCancelled_) {
        pressed_ = false;
        refreshVisualState();
        fireTouch(TouchEventType::CANCELED);
    }
    touchCancelled_ = false;
    passToParents(TouchEventType::CANCELED, touch);
    release();
}

void Widget::cancelTouch() {
    // A second call does nothing, so the widget reports one CANCELED per takeover. The listener
    // stays registered, and later moves still reach the scroller through handleTouchMoved().
    if (touchCancelled_) return;
    touchCancelled_ = true;
    pressed_ = false;
    refreshVisualState();
    fireTouch(TouchEventType::CANCELED);
}

// --- geometry ---

Vec2 Widget::getWorldPosition() const {
    return parent_ ? parent_->convertToWorldSpace(position_) : position_;
}

Widget* Widget::getParentWidget() const {
    for (Node* n = parent_; n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) return w;
    return nullptr;
}

void Widget::setContentSize(const Size& size) {
    // A size given by the caller ends automatic sizing; updateAutoSize() goes through Node to
    // avoid this.
    autoSize_ = false;
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::setAutoSize(bool on) {
    // Turning it off keeps the present size, which from then on counts as a custom one.
    autoSize_ = on;
    updateAutoSize();
    onSizeChanged();
}

void Widget::updateAutoSize() {
    if (autoSize_) Node::setContentSize(naturalSize());
}

// --- cloning ---

Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copySpecialProperties(const Widget*) {}

void Widget::copyProperties(const Widget* from) {
    setName(from->getName());
    setTag(from->getTag());
    localZ_ = from->getLocalZOrder();
    position_ = from->position_;
    anchor_ = from->anchor_;
    ignoreAnchor_ = from->ignoreAnchor_;
    scaleX_ = from->scaleX_;
    scaleY_ = from->scaleY_;
    rotation_ = from->rotation_;
    visible_ = from->visible_;
    opacity_ = from->opacity_;
    color_ = from->color_;
    cascadeColor_ = from->cascadeColor_;
    cascadeOpacity_ = from->cascadeOpacity_;
    userData_ = from->userData_;
    actionTag_ = from->actionTag_;
    swallow_ = from->swallow_;
    // The clone runs the same callback, with itself as the first argument.
    touchCallback_ = from->touchCallback_;
    enabled_ = from->enabled_;
    bright_ = from->bright_;
    // Goes through the setter, so the listener matches the flag; swallow_ is already copied by
    // then.
    setTouchEnabled(from->touchEnabled_);
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    // Common properties come before the kind's own, so copySpecialProperties() can build on them.
    copy->copyProperties(this);
    copy->copySpecialProperties(this);
    // The size last: the kind's pictures may have set a natural size first.
    copy->autoSize_ = autoSize_;
    // The custom size is written through Node, since Widget::setContentSize() would switch
    // autoSize_ off again.
    if (autoSize_) copy->updateAutoSize();
    else copy->Node::setContentSize(size_);
    copy->onSizeChanged();
    // A fresh copy may already be in the same state, and refreshVisualState() would then skip the
    // update; the state is stored and the hook called directly.
    copy->lastState_ = copy->getVisualState();
    copy->onVisualStateChanged();
    // Children that are not widgets are left out together with whatever is below them.
    for (Node* child : getChildren())
        if (auto* w = dynamic_cast<Widget*>(child))
            if (Widget* c = w->clone()) copy->addChild(c, w->getLocalZOrder(), w->getTag());
    return copy;
}

// --- lookup ---

Widget* findWidget(Node* root, const std::string& name) {
    if (!root) return nullptr;
    // Depth first, the node itself before its children. A plain node with the right name is passed
    // over, but the search still goes on below it.
    if (root->getName() == name)
        if (auto* w = dynamic_cast<Widget*>(root)) return w;
    for (Node* c : root->getChildren())
        if (Widget* f = findWidget(c, name)) return f;
    return nullptr;
}

Widget* findWidgetByPath(Node* root, const std::string& path) {
    Node* at = root;
    Widget* found = nullptr;
    size_t start = 0;
    while (at && start <= path.size()) {
        // For "panel/ok" the first step is "panel" and start becomes 6 for "ok". An empty path, a
        // double slash or a slash at either end gives an empty step and returns null.
        size_t slash = path.find('/', start);
        std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (step.empty()) return nullptr;
        // A later step is searched below the widget found, not the widget itself.
        found = nullptr;
        // Only the first step may match the root itself. Each step keeps its first match without
        // going back, so a second "panel" is not tried when the first has no "ok".
        for (Node* c : (at == root && start == 0) ? std::vector<Node*>{at} : at->getChildren())
            if ((found = findWidget(c, step))) break;
        at = found;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return found;
}

} // namespace engine::ui
