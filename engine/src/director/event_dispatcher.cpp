/*
 * Delivers touch, key and text input to registered listeners. Registration puts a retained
 * listener in listeners_, and each dispatch call asks orderedListeners() for a retained, sorted
 * snapshot, walks it, and hands the references back. A touch has more state: touches_ holds its
 * latest position and claimOrder_ the one-by-one listeners that accepted its Began, so Began must
 * come before the phases that follow it. Handlers may add or remove listeners during a walk, which
 * is why the loops work on snapshots and test isRegistered() before each call.
 */
#include "engine/event.h"

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

// The listener comes back autoreleased, so the caller holds no reference of its own. Registering
// it with the dispatcher is what retains it; a listener kept for later without being registered
// needs a retain() from its keeper. The other create() functions below follow the same rule.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}
EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}
EventListenerTextInput* EventListenerTextInput::create() {
    auto* l = new EventListenerTextInput();
    l->autorelease();
    return l;
}

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// The retain here is paired with the release in removeEventListener() or
// removeAllEventListeners(). The isRegistered() test keeps a listener from entering the list
// twice, which would leave one reference and one entry behind after removal. The node is stored
// through attach() and decides both the order and whether the listener is asked at all.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->isRegistered()) return;
    listener->retain();
    listener->attach(node, 0);
    listener->setRegistered(true);
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->isRegistered()) return;
    listener->retain();
    // Without a node, the number alone decides the place: negative ones are asked before the
    // scene-graph listeners, positive ones after them. A priority of 0 is stored as 1, so it ties
    // with other listeners of priority 1 and keeps its registration order among them.
    listener->attach(nullptr, priority == 0 ? 1 : priority);
    listener->setRegistered(true);
    listeners_.push_back(listener);
}

// An unknown or null listener is not found and nothing happens. Any claim on a running touch holds
// a separate reference, so the object can outlive this call; clearing the registered flag is what
// keeps it from being called again. The flag must be cleared before release(), which may destroy
// the listener.
void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    listener->setRegistered(false);
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Matches are collected first because removeEventListener() erases from listeners_, which
    // would invalidate the loop over it.
    std::vector<EventListener*> gone;
    for (auto* l : listeners_)
        if (l->getAssociatedNode() == node) gone.push_back(l);
    for (auto* l : gone) removeEventListener(l);
    if (recursive)
        for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeAllEventListeners() {
    // Claims hold references of their own, on top of the one from registration, so both sets are
    // released.
    for (auto& [id, claimers] : claimOrder_)
        for (auto* l : claimers) l->release();
    claimOrder_.clear();
    std::vector<EventListener*> gone;
    // The swap leaves listeners_ empty before the first release, so whatever a release sets off
    // finds no half-dismantled list.
    gone.swap(listeners_);
    for (auto* l : gone) {
        l->setRegistered(false);
        l->release();
    }
}

// Returns the enabled listeners of one kind as negative priorities, then scene-graph ones, then
// positive priorities. Priorities 5, -1, 1 and -2 plus one node listener give -2, -1, node, 1, 5.
// Each entry is retained, so the caller must pass the result to releaseAll().
std::vector<EventListener*> EventDispatcher::orderedListeners(bool (*isKind)(EventListener*)) {
    // Scene-graph listeners are asked in reverse drawing order (the node drawn last, on top, first),
    // and only while their node is in the running scene.
    Scene* scene = Director::getInstance()->getRunningScene();
    auto inScene = [scene](const Node* n) {
        while (n && n != scene) n = n->getParent();
        // With no running scene the walk ends at null, and the test on scene keeps null == null
        // from counting as a match.
        return scene && n == scene;
    };
    std::vector<EventListener*> negative, graph, positive;
    for (auto* l : listeners_) {
        if (!isKind(l) || !l->isEnabled()) continue;
        if (Node* n = l->getAssociatedNode()) {
            // The optional gate_ can refuse a node's input; without one, running inside the scene
            // is enough.
            if (n->isRunning() && inScene(n) && (!gate_ || gate_(n))) graph.push_back(l);
        } else if (l->getFixedPriority() < 0) {
            negative.push_back(l);
        } else {
            positive.push_back(l);
        }
    }
    auto byPriority = [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); };
    // The stable sort lets listeners of equal priority keep their registration order.
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    // Only two or more scene-graph listeners need the drawing order, which walks the whole scene (a
    // game screen's moves, with one listener, go without the walk).
    if (graph.size() > 1) {
        // Numbers the nodes in drawing order, then sorts from high to low: a node numbered 5 lies
        // over one numbered 2 and is asked before it. Listeners on the same node tie and stay in
        // registration order.
        std::unordered_map<const Node*, int> drawIndex;
        int i = 0;
        scene->visitInDrawOrder([&](Node* n) { drawIndex[n] = i++; });
        std::stable_sort(graph.begin(), graph.end(), [&](EventListener* a, EventListener* b) {
            return drawIndex[a->getAssociatedNode()] > drawIndex[b->getAssociatedNode()];
        });
    }
    std::vector<EventListener*> out;
    out.reserve(negative.size() + graph.size() + positive.size());
    out.insert(out.end(), negative.begin(), negative.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), positive.begin(), positive.end());
    for (auto* l : out) l->retain();  // handlers may remove listeners while we walk
    return out;
}

namespace {
bool isOneByOne(EventListener* l) { return dynamic_cast<EventListenerTouchOneByOne*>(l) != nullptr; }
bool isAllAtOnce(EventListener* l) { return dynamic_cast<EventListenerTouchAllAtOnce*>(l) != nullptr; }
bool isKeyboard(EventListener* l) { return dynamic_cast<EventListenerKeyboard*>(l) != nullptr; }
bool isText(EventListener* l) { return dynamic_cast<EventListenerTextInput*>(l) != nullptr; }
// Gives back the references that orderedListeners() took.
void releaseAll(std::vector<EventListener*>& v) {
    for (auto* l : v) l->release();
}
} // namespace

// Began offers the touch to the one-by-one listeners and records who claims it; later phases go to
// those claimers. Unless a listener swallowed the touch or stopped the event, the all-at-once
// listeners are asked afterwards, with no claim needed.
void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 point) {
    // The observer runs before the lookup below, so it also sees moves and ends that are then
    // dropped for having no start.
    if (observer_.touch) observer_.touch(phase, id, point);
    Touch* touch;
    if (phase == TouchPhase::Began) {
        // A new touch with this id replaces any earlier one that never ended (its claimers are dropped below).
        touch = &touches_[id];
        touch->begin(id, point);
    } else {
        auto it = touches_.find(id);
        if (it == touches_.end()) return;  // a move or end without a start
        touch = &it->second;
        touch->set(id, point);
    }
    Touch copy = *touch;  // handlers may start new touches; keep this one stable
    Event event;
    bool swallowed = false;

    if (phase == TouchPhase::Began) {
        // Only a new touch walks the scene for the drawing order; its claimers are remembered in the
        // order they were asked, and the touch's later phases go to them alone.
        auto oneByOne = orderedListeners(isOneByOne);
        auto& claimers = claimOrder_[id];
        // Claims left from an earlier touch with this id are released, or their references would
        // leak.
        for (auto* l : claimers) l->release();
        claimers.clear();
        for (auto* base : oneByOne) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            if (!l->isRegistered()) continue;
            // A listener claims the touch by returning true; one without onTouchBegan cannot claim
            // and gets no later phases.
            if (l->onTouchBegan && l->onTouchBegan(&copy, &event)) {
                l->retain();
                // The map is searched again because the handler may have called
                // removeAllEventListeners(), which clears claimOrder_ and leaves the claimers
                // reference dangling.
                claimOrder_[id].push_back(l);
                if (l->isSwallowTouches()) swallowed = true;
            }
            if (swallowed || event.isStopped()) break;
        }
        releaseAll(oneByOne);
    } else if (auto found = claimOrder_.find(id); found != claimOrder_.end()) {
        // A retained copy is walked, since a handler may start a new touch with this id or remove
        // all listeners, and both change the stored list.
        std::vector<EventListenerTouchOneByOne*> claimers = found->second;
        for (auto* l : claimers) l->retain();
        for (auto* l : claimers) {
            Node* n = l->getAssociatedNode();
            if (!l->isRegistered() || !l->isEnabled() || (n && !n->isRunning())) continue;
            // A node that stopped taking input since the touch began sees the touch cancelled, once.
            const bool refused = n && gate_ && !gate_(n);
            // Moves to a refusing node are dropped and swallow nothing. The cancel is sent in
            // place of the final Ended, which is why it comes once and not on each move.
            if (refused && phase == TouchPhase::Moved) continue;
            if (!refused && phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(&copy, &event);
            if (!refused && phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(&copy, &event);
            if ((refused || phase == TouchPhase::Cancelled) && l->onTouchCancelled) l->onTouchCancelled(&copy, &event);
            if (l->isSwallowTouches()) swallowed = true;
            if (swallowed || event.isStopped()) break;
        }
        for (auto* l : claimers) l->release();
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // The claims end with the touch, and this release matches the retain made at Began.
        if (auto found = claimOrder_.find(id); found != claimOrder_.end()) {
            for (auto* l : found->second) l->release();
            claimOrder_.erase(found);
        }
    }

    // This cheap test avoids building and sorting a list when no all-at-once listener is
    // registered.
    bool anyAllAtOnce = std::any_of(listeners_.begin(), listeners_.end(), isAllAtOnce);
    if (!swallowed && !event.isStopped() && anyAllAtOnce) {
        auto all = orderedListeners(isAllAtOnce);
        // The list holds just the touch being dispatched, so two fingers moving together arrive as
        // two calls with one touch each.
        std::vector<Touch*> touches{&copy};
        for (auto* base : all) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            if (!l->isRegistered()) continue;
            switch (phase) {
            case TouchPhase::Began: if (l->onTouchesBegan) l->onTouchesBegan(touches, &event); break;
            case TouchPhase::Moved: if (l->onTouchesMoved) l->onTouchesMoved(touches, &event); break;
            case TouchPhase::Ended: if (l->onTouchesEnded) l->onTouchesEnded(touches, &event); break;
            case TouchPhase::Cancelled: if (l->onTouchesCancelled) l->onTouchesCancelled(touches, &event); break;
            }
            if (event.isStopped()) break;
        }
        releaseAll(all);
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touches_.erase(id);
}

// Keys have no claims: press and release are each offered to whoever is enabled at that moment, so
// a listener can see one without the other. Handling a key does not end the walk; stopping the
// event does.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (observer_.key) observer_.key(key, pressed);
    Event event;
    auto ls = orderedListeners(isKeyboard);
    for (auto* base : ls) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        if (!l->isRegistered()) continue;
        if (pressed && l->onKeyPressed) l->onKeyPressed(key, &event);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
    releaseAll(ls);
}

void EventDispatcher::dispatchText(const std::string& text) {
    if (observer_.text) observer_.text(text);
    Event event;
    auto ls = orderedListeners(isText);
    for (auto* base : ls) {
        auto* l = static_cast<EventListenerTextInput*>(base);
        if (!l->isRegistered()) continue;
        // Backspace is recognised only when it is the whole text. A longer string containing that
        // character goes to onText unchanged.
        if (text == "\b") {
            if (l->onBackspace) l->onBackspace(&event);
        } else if (l->onText) {
            l->onText(text, &event);
        }
        if (event.isStopped()) break;
    }
    releaseAll(ls);
}

} // namespace engine
