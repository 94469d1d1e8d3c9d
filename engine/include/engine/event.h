#pragma once
// Input events and listeners: touches (one by one with swallowing, or all at once) and keys,
// ordered by scene-graph priority (the node drawn on top is asked first).
#include "engine/math.h"
#include "engine/ref.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Node;

// One finger (the mouse in the window). Locations are in design space.
class Touch {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // Engine use: sets the touch state.
    void set(int id, Vec2 loc) { id_ = id; previous_ = location_; location_ = loc; }
    void begin(int id, Vec2 loc) { id_ = id; previous_ = start_ = location_ = loc; }

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

// Key codes the game sees. The back key is 6.
enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_BACK = 6,
    KEY_MENU = 15,
    KEY_SPACE = 59,
    KEY_TAB = 8,
    KEY_ENTER = 35,
    KEY_LEFT_ARROW = 26,
    KEY_RIGHT_ARROW = 27,
    KEY_UP_ARROW = 28,
    KEY_DOWN_ARROW = 29,
    KEY_OTHER = 999,
};

// An event being dispatched; a handler may stop it from going further.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
private:
    bool stopped_ = false;
};

// Base of listeners; a listener belongs to a node (scene-graph priority) or has a fixed priority.
class EventListener : public Ref {
public:
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    // Engine use.
    void attach(Node* node, int fixedPriority) { node_ = node; fixedPriority_ = fixedPriority; }
    bool isRegistered() const { return registered_; }
    void setRegistered(bool r) { registered_ = r; }
protected:
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    bool enabled_ = true;
    bool registered_ = false;
};

// Gets each touch separately; a touch belongs to the listener whose onTouchBegan returned true.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    // When set, a claimed touch is not offered to listeners further down.
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
private:
    bool swallow_ = false;
};

// Gets every touch event, all current touches at once.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

// Gets key presses and releases.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

// Gets typed text while text input is on (text fields).
class EventListenerTextInput : public EventListener {
public:
    static EventListenerTextInput* create();
    std::function<void(const std::string&, Event*)> onText;
    std::function<void(Event*)> onBackspace;
};

// Where touch phases come from the platform (or a script).
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Sees every input handed to the dispatcher, before it is delivered (recording a session).
struct InputObserver {
    std::function<void(TouchPhase, int id, Vec2 designPoint)> touch;
    std::function<void(KeyCode, bool pressed)> key;
    std::function<void(const std::string& text)> text;
};

class EventDispatcher {
public:
    ~EventDispatcher();
    // The listener is asked when its node is drawn on top; it works while the node runs.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // A listener outside the scene graph: lower priority values are asked first, before scene-graph ones
    // when negative and after them when positive.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // Removes every listener of a node (and, with recursive, of its descendants).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    // Delivers a touch at a design-space point.
    void dispatchTouch(TouchPhase phase, int id, Vec2 designPoint);
    // Delivers a key press (pressed = true) or release.
    void dispatchKey(KeyCode key, bool pressed);
    // Delivers typed text ("\b" for backspace).
    void dispatchText(const std::string& text);
    // Turns platform text input on or off (text fields ask for it).
    void setTextInputWanted(bool on) { textInputWanted_ = on; }
    bool isTextInputWanted() const { return textInputWanted_; }
    size_t listenerCount() const { return listeners_.size(); }
    // Decides, for a listener tied to a node, whether that node may take input now (the game's rule
    // of which screen is live). A refused listener is not asked; a touch it already holds ends for it
    // as cancelled. Without a gate every listener is asked.
    void setNodeGate(std::function<bool(Node*)> gate) { gate_ = std::move(gate); }
    // Installs the observer of every input (an empty one removes it).
    void setInputObserver(InputObserver observer) { observer_ = std::move(observer); }

private:
    std::vector<EventListener*> orderedListeners(bool (*isKind)(EventListener*));
    std::vector<EventListener*> listeners_;  // retained
    std::map<int, Touch> touches_;
    // Per touch: the one-by-one listeners that claimed it, in the order they were asked (retained).
    std::map<int, std::vector<EventListenerTouchOneByOne*>> claimOrder_;
    bool textInputWanted_ = false;
    std::function<bool(Node*)> gate_;
    InputObserver observer_;
};

} // namespace engine
