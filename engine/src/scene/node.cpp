#include "engine/node.h"

#include "engine/action.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "engine/scheduler.h"

#include <algorithm>

namespace engine {
namespace {
unsigned g_arrival = 0;

ActionManager* actions() { return Director::getInstance()->getActionManager(); }
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }

uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }
Color3B mulColor(Color3B a, Color3B b) { return {mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b)}; }
} // namespace

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

Node::~Node() {
    // A node released without clean-up must not leave callbacks pointing at it.
    Director* d = Director::getInstance();
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this, false);
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
}

// --- children ---

void Node::insertChild(Node* child, int z) {
    child->localZ_ = z;
    child->orderOfArrival_ = ++g_arrival;
    // Children stay sorted in drawing order: by z, then by arrival.
    auto it = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const Node* n) { return zz < n->localZ_; });
    children_.insert(it, child);
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0, child ? child->tag_ : -1); }
void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int z, int tag) {
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, z);
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child || child->parent_ || child == this) return;
    child->name_ = name;
    addChild(child, z, child->tag_);
}

std::vector<Node*>::iterator Node::findChild(const Node* child) {
    // Children are sorted by z, then by arrival, and every arrival number is new: a child is found by
    // halving, so taking one of many away (the falling bubbles of a big drop) does not walk the list.
    if (!child || child->parent_ != this) return children_.end();
    auto it = std::lower_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    return it != children_.end() && *it == child ? it : children_.end();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = findChild(child);
    if (it == children_.end()) return;
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(it);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    old.swap(children_);
    for (Node* c : old) {
        if (running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    for (Node* c : children_)
        if (Node* f = c->findDescendantByName(name)) return f;
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    auto it = findChild(child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, z);
}

void Node::setLocalZOrder(int z) {
    if (parent_) parent_->reorderChild(this, z);
    else localZ_ = z;
}

std::vector<Node*> Node::sortedChildren() const { return children_; }

// --- transforms ---

AffineTransform Node::getNodeToParentTransform() const {
    Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = ignoreAnchor_ ? position_ + ap : position_;
    AffineTransform t = AffineTransform::translation(pos.x, pos.y);
    if (rotation_ != 0) t = t * AffineTransform::rotationClockwise(rotation_);
    if (scaleX_ != 1 || scaleY_ != 1) t = t * AffineTransform::scaling(scaleX_, scaleY_);
    if (ap.x != 0 || ap.y != 0) t = t * AffineTransform::translation(-ap.x, -ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& w) const { return getWorldToNodeTransform().apply(w); }
Vec2 Node::convertToWorldSpace(const Vec2& n) const { return getNodeToWorldTransform().apply(n); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& w) const { return convertToNodeSpace(w) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(const Vec2& n) const { return convertToWorldSpace(n + getAnchorPointInPoints()); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

// --- colour ---

uint8_t Node::getDisplayedOpacity() const {
    uint8_t inherited = (parent_ && parent_->cascadeOpacity_) ? parent_->getDisplayedOpacity() : 255;
    return mul8(opacity_, inherited);
}

Color3B Node::getDisplayedColor() const {
    Color3B inherited = (parent_ && parent_->cascadeColor_) ? parent_->getDisplayedColor() : Color3B::WHITE;
    return mulColor(color_, inherited);
}

// --- life cycle ---

void Node::onEnter() {
    running_ = true;
    resume();
    // Entering children may add or remove siblings: walk a retained copy.
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
}

void Node::onExit() {
    pause();
    running_ = false;
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->running_) c->onExit();
        c->release();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this, false);
    for (Node* c : children_) c->cleanup();
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { actions()->removeAction(a); }
void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

// --- schedules ---

void Node::scheduleUpdate() { scheduler()->scheduleUpdate(this); }
void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    scheduler()->schedule(std::move(fn), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    scheduler()->schedule(std::move(fn), this, key, 0, 0, delay, !running_);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// --- drawing ---

DrawState Node::childState(const DrawState& parent) const {
    DrawState s;
    s.transform = parent.transform * getNodeToParentTransform();
    s.opacity = mul8(opacity_, parent.opacity);
    s.color = mulColor(color_, parent.color);
    return s;
}

void Node::visit(Renderer& renderer, const DrawState& parent) {
    if (!visible_) return;
    DrawState mine = childState(parent);
    DrawState kids = mine;
    if (!cascadeOpacity_) kids.opacity = 255;
    if (!cascadeColor_) kids.color = Color3B::WHITE;
    // Keep the node alive while its subtree draws (drawing never changes the tree, but be safe).
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(renderer, kids);
    draw(renderer, mine);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, kids);
}

void Node::visitInDrawOrder(const std::function<void(Node*)>& fn) {
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visitInDrawOrder(fn);
    fn(this);
    for (; i < children_.size(); ++i) children_[i]->visitInDrawOrder(fn);
}

} // namespace engine
