#pragma once
// The base of every UI widget: a node that can take touches (claimed one by one, swallowed), with the
// enabled, bright and pressed states that decide how it looks, an action tag, and cloning of a subtree.
#include "engine/node.h"
#include "engine/sprite_frame.h"

#include <functional>
#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class Event;
class Touch;
} // namespace engine

namespace engine::ui {

// The phases a widget's touch callback reports. A touch that ends outside the widget, or that a
// scrolling list or page view takes over, ends as CANCELED.
enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

// Where a widget picture comes from: a sprite frame of the frame cache, or a picture file.
enum class ImageSource { FRAME, FILE };

// A picture reference as layouts and code give it: a name and where to look it up.
struct ImageRef {
    std::string name;                     // frame name or file path; empty for none
    ImageSource source = ImageSource::FRAME;
    // True when no picture is asked for.
    bool empty() const { return name.empty(); }
};

// Looks a picture up (frame cache or texture cache); null, with a log line, when it cannot be found.
SpriteFrame* resolveImage(const ImageRef& image);

// A picture a widget shows: what was asked for and the frame found for it.
struct Picture {
    ImageRef ref;
    RefPtr<SpriteFrame> frame;
    // Shows another picture; an empty reference clears it. False (logged, the old picture kept) when the
    // picture cannot be found.
    bool load(const ImageRef& image);
    // The picture's design size (zero without one).
    Size size() const { return frame ? frame->getOriginalSize() : Size(); }
};

// The phase's name as logs and tests print it ("began", "moved", "ended", "canceled").
const char* touchEventName(TouchEventType type);

// How a widget looks from its states: normal, pressed (a finger is on it) or disabled (not enabled, or not bright).
enum class VisualState { NORMAL, PRESSED, DISABLED };

// The base widget; also a plain group or position marker in layouts.
class Widget : public Node {
public:
    // The touch callback: the widget and the phase.
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;

    // A plain widget (a group or a position marker), auto-released.
    static Widget* create();
    // Prefer create(): it returns an auto-released widget; init puts the anchor in the middle.
    Widget();
    ~Widget() override;
    bool init() override;

    // --- touches ---
    // Whether the widget claims touches on its content rectangle (a touchable widget swallows them).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget, or one below a disabled widget, claims no touch; buttons show their disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Not bright: drawn with the disabled (greyed) look, still takes touches (the sound switches use it).
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // True while a claimed touch is inside the widget.
    bool isPressed() const { return pressed_; }
    // What the widget looks like from enabled, bright and pressed.
    VisualState getVisualState() const;
    // Whether a claimed touch stops here (default) or is offered to listeners below too.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // The callback for every touch phase (replaces an earlier one; an empty function removes it).
    void setTouchCallback(TouchCallback cb) { touchCallback_ = std::move(cb); }
    bool hasTouchCallback() const { return static_cast<bool>(touchCallback_); }
    // True when a world (scene) point lies on the widget's content rectangle and inside every clipping ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True when this widget and every ancestor are visible.
    bool isVisibleInTree() const;
    // True when this widget and every widget above it are enabled.
    bool isEnabledInTree() const;
    // Where the current or last touch began, moved to and ended, in world space.
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }
    // Ends the touch this widget holds as CANCELED (a scrolling parent takes it over); later phases of
    // that touch still reach the scrolling parents but no longer this widget's callback.
    void cancelTouch();

    // --- identity and geometry ---
    // A number the game attaches to a widget (the item index of a list, the cat of a buy button).
    void setActionTag(int tag) { actionTag_ = tag; }
    int getActionTag() const { return actionTag_; }
    // The anchor point in world (scene) space.
    Vec2 getWorldPosition() const;
    // The nearest ancestor that is a widget (plain nodes in between are skipped), or null.
    Widget* getParentWidget() const;
    // A custom size (pictures are stretched to it); widgets with pictures stop following the picture's size.
    void setContentSize(const Size& size) override;
    // With auto size, a widget with a picture takes the picture's natural size (the default until a size is set).
    void setAutoSize(bool on);
    bool isAutoSize() const { return autoSize_; }

    // --- cloning ---
    // A deep copy of this widget and every widget below it (states, pictures, texts, callbacks, action tags).
    // Children that are not widgets (nodes the game added) are not copied. Auto-released.
    Widget* clone() const;

    std::string getDescription() const override { return "Widget"; }
    void onEnter() override;
    void onExit() override;

    // --- engine use: the touch phases as the listener delivers them (also callable by game code, the
    // tutorial replays a touch on a prop item this way). Returns whether the widget claims the touch.
    virtual bool handleTouchBegan(Touch* touch);
    virtual void handleTouchMoved(Touch* touch);
    virtual void handleTouchEnded(Touch* touch);
    virtual void handleTouchCancelled(Touch* touch);
    // Called on the scrolling ancestors of a widget that got a touch phase, so that a list can take over a drag.
    virtual void interceptTouch(TouchEventType type, Widget* sender, Touch* touch);

protected:
    // Makes an empty widget of the same kind for clone().
    virtual Widget* createCloneInstance() const;
    // Copies the kind's own fields (pictures, text, percent...) from another widget of the same kind.
    virtual void copySpecialProperties(const Widget* from);
    // Called when enabled, bright or pressed change the visual state.
    virtual void onVisualStateChanged() {}
    // Called after the widget's size changed (custom size, auto size, clone).
    virtual void onSizeChanged() {}
    // The natural size of the widget's picture (zero for none); used with auto size.
    virtual Size naturalSize() const { return Size(); }
    // Re-applies the natural size when auto size is on.
    void updateAutoSize();
    // Sets the node's size without turning auto size off.
    void setSizeInternal(const Size& size) { Node::setContentSize(size); }
    // Calls the touch callback, keeping the widget alive while it runs.
    void fireTouch(TouchEventType type);
    // Hands a phase to the scrolling ancestors; `sender` is the widget that holds the touch (this by default).
    void passToParents(TouchEventType type, Touch* touch, Widget* sender = nullptr);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool pressed_ = false;
    bool swallow_ = true;
    bool autoSize_ = true;
    bool touchCancelled_ = false;  // the current touch was taken over
    int actionTag_ = 0;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchCallback touchCallback_;

private:
    // Puts the touch listener on the dispatcher (made on first use) or takes it off.
    void registerListener();
    void unregisterListener();
    // Copies the node and widget fields every kind has.
    void copyProperties(const Widget* from);
    // Calls onVisualStateChanged when the look changed.
    void refreshVisualState();
    VisualState lastState_ = VisualState::NORMAL;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
};

// The first widget named `name` anywhere below `root` (depth first, `root` itself included), or null.
Widget* findWidget(Node* root, const std::string& name);

// Follows a path of names separated by '/' ("floor/timebar/timeloading"): each name is looked up with
// findWidget below the widget the previous one found, so a path may skip levels. Null when a step fails.
Widget* findWidgetByPath(Node* root, const std::string& path);

// The same, cast to a widget kind; null when missing or of another kind.
template <class T>
T* findWidgetAs(Node* root, const std::string& name) {
    return dynamic_cast<T*>(findWidget(root, name));
}

} // namespace engine::ui
