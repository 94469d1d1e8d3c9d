#pragma once
// The scene-graph node: transform, ordering, colour and opacity, children, actions and schedules.
#include "engine/math.h"
#include "engine/ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Scene;

// Per-draw state handed down the tree: the parent's world transform and cascaded colour.
struct DrawState {
    AffineTransform transform;   // node space → window pixels
    Color3B color;               // displayed (cascaded) colour
    uint8_t opacity = 255;       // displayed (cascaded) opacity
};

class Node : public Ref {
public:
    // A plain empty node, auto-released.
    static Node* create();
    // Prefer create(): it returns an auto-released node.
    Node();
    ~Node() override;

    virtual bool init() { return true; }

    // --- children ---
    // Adds a child with a local z-order and optional tag and name. Children of equal z keep insertion order.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // Removes a child; with cleanup its actions and schedules stop for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    // Removes the first child with that tag.
    void removeChildByTag(int tag, bool cleanup = true);
    // Removes the first child with that name.
    void removeChildByName(const std::string& name, bool cleanup = true);
    // Removes every child.
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    // Detaches this node from its parent (with clean-up).
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    // First direct child with the tag, or null.
    Node* getChildByTag(int tag) const;
    // First direct child with the name, or null.
    Node* getChildByName(const std::string& name) const;
    // First node with that name anywhere below this one (depth first), or null.
    Node* findDescendantByName(const std::string& name) const;
    // Direct children in drawing order (by z, then by arrival).
    const std::vector<Node*>& getChildren() const {
        if (childHoles_) closeChildHoles();
        return children_;
    }
    size_t getChildrenCount() const { return children_.size() - childHoles_; }
    Node* getParent() const { return parent_; }
    // Changes a child's z-order (it moves behind later equals of that z).
    void reorderChild(Node* child, int localZOrder);
    // Children sorted in drawing order (stable by z then insertion).
    std::vector<Node*> sortedChildren() const;

    // --- identity ---
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Class name used in dumps and logs; subclasses override.
    virtual std::string getDescription() const { return "Node"; }

    // --- geometry ---
    virtual void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(const Size& s) { size_ = s; }
    const Size& getContentSize() const { return size_; }
    // When set, the position places the lower-left corner and scale/rotation still pivot on the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // Uniform scale (the x scale when they differ).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Rotation in degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // --- transforms ---
    // Node space → parent space.
    AffineTransform getNodeToParentTransform() const;
    // Node space → world (scene) space.
    AffineTransform getNodeToWorldTransform() const;
    // World (scene) space → node space.
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Like the above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- colour and opacity (cascading to children unless turned off) ---
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity after the parents' cascade.
    uint8_t getDisplayedOpacity() const;
    // Colour after the parents' cascade.
    Color3B getDisplayedColor() const;

    // --- life cycle ---
    // Called when the node joins a running scene (children after the parent).
    virtual void onEnter();
    // Called when the node leaves a running scene (children first).
    virtual void onExit();
    // Stops the node's actions and schedules for good (recursively).
    virtual void cleanup();
    // True between onEnter and onExit.
    bool isRunning() const { return running_; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- actions ---
    // Runs an action on this node; returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- schedules ---
    // Calls update(dt) every frame while the node runs.
    void scheduleUpdate();
    void unscheduleUpdate();
    // Per-frame logic; called when scheduleUpdate is on.
    virtual void update(float dt) {}
    // Calls `fn` every `interval` seconds (0: every frame), `repeat` extra times (kRepeatForever), after `delay`.
    void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    // Calls `fn` once after `delay` seconds.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses and resumes this node's actions and schedules.
    void pause();
    void resume();
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    // --- drawing ---
    // Visits the subtree: children with z < 0, this node, the rest.
    virtual void visit(Renderer& renderer, const DrawState& parent);
    // Draws this node alone in the given state (its own world transform).
    virtual void draw(Renderer& renderer, const DrawState& state) {}
    // Calls fn on this node and every descendant in drawing order (visible ones only).
    void visitInDrawOrder(const std::function<void(Node*)>& fn);

protected:
    // Builds the state this node draws with from its parent's.
    DrawState childState(const DrawState& parent) const;

    Node* parent_ = nullptr;
    int tag_ = -1;
    std::string name_;
    int localZ_ = 0;
    unsigned orderOfArrival_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    void* userData_ = nullptr;

private:
    friend class ChildWalk;
    static constexpr size_t kNoChild = ~size_t(0);
    // A child's place in the drawing order: z first, then arrival.
    static uint64_t orderKey(int z, unsigned arrival);
    uint64_t orderKey() const { return orderKey(localZ_, orderOfArrival_); }
    void insertChild(Node* child, int z);
    // The slot of a direct child, or kNoChild.
    size_t findChild(const Node* child) const;
    // Takes the child in `slot` out of the list: the slot is left empty (or dropped at the end).
    void vacateChildSlot(size_t slot);
    // Drops the empty slots, keeping the order of the rest.
    void closeChildHoles() const;

    // The children in drawing order, and each one's order key beside it. Taking a child out leaves
    // its slot empty (null, its key kept, so halving still finds the others), and the empty slots
    // are dropped together the next time the children are read or walked: taking k of n children
    // away costs no move of the n per child.
    mutable std::vector<Node*> children_;
    mutable std::vector<uint64_t> childKeys_;
    mutable size_t childHoles_ = 0;
    // Changes whenever children move to other slots, so a walk in progress finds its place again.
    mutable unsigned childLayout_ = 0;
};

} // namespace engine
