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
        if (!c) continue;
        c->parent_ = nullptr;
        c->release();
    }
}

// --- children ---

uint64_t Node::orderKey(int z, unsigned arrival) {
    // z with its sign bit flipped sorts as an unsigned number in the same order as the int.
    return (uint64_t(uint32_t(z) ^ 0x80000000u) << 32) | arrival;
}

// Walks a node's children in drawing order while the walk itself may add, remove or reorder them:
// a child taken away before its turn is not met, one added behind the current place is. When the
// children moved to other slots (empty slots dropped, a child put in between), the walk finds its
// place again by the order key of the child it met last.
class ChildWalk {
public:
    explicit ChildWalk(const Node& parent) : parent_(parent), layout_(parent.childLayout_) {}
    // The next child, or null at the end; with `belowZero`, null at the first child of z >= 0.
    Node* next(bool belowZero) {
        const auto& kids = parent_.children_;
        const auto& keys = parent_.childKeys_;
        if (layout_ != parent_.childLayout_) {
            layout_ = parent_.childLayout_;
            slot_ = size_t(std::upper_bound(keys.begin(), keys.end(), lastKey_) - keys.begin());
        }
        while (slot_ < kids.size() && !kids[slot_]) ++slot_;
        if (slot_ >= kids.size()) return nullptr;
        if (belowZero && keys[slot_] >= Node::orderKey(0, 0)) return nullptr;
        lastKey_ = keys[slot_];
        return kids[slot_++];
    }

private:
    const Node& parent_;
    unsigned layout_;
    size_t slot_ = 0;
    uint64_t lastKey_ = 0;  // below every real key: arrivals start at 1
};

void Node::insertChild(Node* child, int z) {
    child->localZ_ = z;
    child->orderOfArrival_ = ++g_arrival;
    // Children stay sorted in drawing order: by z, then by arrival. A newcomer arrives after every
    // child there is, so it goes behind the last of its z.
    const uint64_t key = child->orderKey();
    size_t slot = size_t(std::upper_bound(childKeys_.begin(), childKeys_.end(), key) - childKeys_.begin());
    // An empty slot right before or at that place takes it without moving anything.
    if (slot > 0 && !children_[slot - 1]) --slot;
    if (slot != children_.size()) ++childLayout_;
    if (slot < children_.size() && !children_[slot]) {
        children_[slot] = child;
        childKeys_[slot] = key;
        --childHoles_;
        return;
    }
    children_.insert(children_.begin() + std::ptrdiff_t(slot), child);
    childKeys_.insert(childKeys_.begin() + std::ptrdiff_t(slot), key);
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

size_t Node::findChild(const Node* child) const {
    // Every arrival number is new, so a child's key is its own: found by halving, empty slots and
    // all (an empty slot keeps the key of the child that left it).
    if (!child || child->parent_ != this) return kNoChild;
    auto it = std::lower_bound(childKeys_.begin(), childKeys_.end(), child->orderKey());
    size_t slot = size_t(it - childKeys_.begin());
    return slot < children_.size() && children_[slot] == child ? slot : kNoChild;
}

void Node::vacateChildSlot(size_t slot) {
    children_[slot] = nullptr;
    ++childHoles_;
    // Empty slots at the end are simply dropped; so many empty ones that they outnumber the children
    // are dropped at once, which keeps the list from growing when nothing reads it.
    if (!children_.back()) ++childLayout_;
    while (!children_.empty() && !children_.back()) {
        children_.pop_back();
        childKeys_.pop_back();
        --childHoles_;
    }
    if (childHoles_ > 16 && childHoles_ * 2 > children_.size()) closeChildHoles();
}

void Node::closeChildHoles() const {
    if (!childHoles_) return;
    size_t to = 0;
    for (size_t from = 0; from < children_.size(); ++from)
        if (children_[from]) {
            children_[to] = children_[from];
            childKeys_[to] = childKeys_[from];
            ++to;
        }
    children_.resize(to);
    childKeys_.resize(to);
    childHoles_ = 0;
    ++childLayout_;
}

void Node::removeChild(Node* child, bool cleanup) {
    size_t slot = findChild(child);
    if (slot == kNoChild) return;
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    // Leaving or cleaning up may have changed the children: unless the child is still in its slot,
    // look it up again.
    if (slot >= children_.size() || children_[slot] != child) slot = findChild(child);
    if (slot == kNoChild) return;
    child->parent_ = nullptr;
    vacateChildSlot(slot);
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
    childKeys_.clear();
    childHoles_ = 0;
    ++childLayout_;
    for (Node* c : old) {
        if (!c) continue;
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
    for (Node* c : getChildren())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->name_ == name) return c;
    for (Node* c : getChildren())
        if (Node* f = c->findDescendantByName(name)) return f;
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    const size_t slot = findChild(child);
    if (slot == kNoChild) return;
    vacateChildSlot(slot);
    insertChild(child, z);
}

void Node::setLocalZOrder(int z) {
    if (parent_) parent_->reorderChild(this, z);
    else localZ_ = z;
}

std::vector<Node*> Node::sortedChildren() const { return getChildren(); }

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
    std::vector<Node*> kids = getChildren();
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        if (c->parent_ == this && !c->running_) c->onEnter();
        c->release();
    }
}

void Node::onExit() {
    pause();
    running_ = false;
    std::vector<Node*> kids = getChildren();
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
    closeChildHoles();
    ChildWalk walk(*this);
    while (Node* c = walk.next(false)) c->cleanup();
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
    closeChildHoles();
    ChildWalk walk(*this);
    while (Node* c = walk.next(true)) c->visit(renderer, kids);
    draw(renderer, mine);
    while (Node* c = walk.next(false)) c->visit(renderer, kids);
}

void Node::visitInDrawOrder(const std::function<void(Node*)>& fn) {
    closeChildHoles();
    ChildWalk walk(*this);
    while (Node* c = walk.next(true)) c->visitInDrawOrder(fn);
    fn(this);
    while (Node* c = walk.next(false)) c->visitInDrawOrder(fn);
}

} // namespace engine
