#pragma once
// Actions: timed changes of a node. Base classes and the action manager.
#include "engine/ref.h"

#include <cstddef>
#include <memory_resource>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Node;

// Something that acts on a node over time.
class Action : public Ref {
public:
    // Actions come and go by the thousand (a big drop builds a dozen per removed bubble): their memory
    // is kept on free lists by size when they end and reused by the next ones.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // Called when the action starts on a node.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped.
    virtual void stop();
    // True when finished.
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t) {}
    // A fresh copy that can run on another node.
    virtual Action* clone() const = 0;
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;
};

// An action with a length in seconds (0 for an instant one).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // Seconds until the action ends (0 for instant actions and finished ones).
    virtual float timeLeft() const { return 0; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float duration_ = 0;
};

// Tolerance for "the action has reached its end": 12 frames of 1/60 s make 0.2 s.
inline constexpr float kActionTimeEpsilon = 1e-5f;

// Base of actions that take time: elapsed time drives update(t).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }
    float timeLeft() const override { return duration_ > elapsed_ ? duration_ - elapsed_ : 0; }
    ActionInterval* clone() const override = 0;

protected:
    bool initWithDuration(float d);
    float elapsed_ = 0;
};

// Base of actions that happen at once.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
};

// Runs the actions of every node, frame by frame.
class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Advances all actions by dt (called once per frame).
    void update(float dt);
    // Total number of running actions (for benchmarks and dumps).
    size_t totalActions() const;

private:
    // A node's actions. Entries and their lists take their memory from the manager's pool, which keeps
    // what finished actions gave back for the next ones instead of returning it to the heap.
    struct Entry {
        using allocator_type = std::pmr::polymorphic_allocator<Action*>;
        explicit Entry(const allocator_type& a = {}) : actions(a) {}
        Entry(const Entry& o, const allocator_type& a) : actions(o.actions, a), paused(o.paused) {}
        Entry(Entry&& o, const allocator_type& a) : actions(std::move(o.actions), a), paused(o.paused) {}
        std::pmr::vector<Action*> actions;  // retained
        bool paused = false;
        bool gone = false;               // the node has no entry any more (kept until the next tidy-up)
        unsigned long long arrival = 0;  // when the node got its entry
    };
    using Targets = std::pmr::unordered_map<const Node*, Entry>;
    struct Arrival {
        const Node* node;
        Entry* entry;
        unsigned long long arrival;
    };
    // The node's entry, or end() if it has none.
    Targets::iterator findEntry(const Node* target);
    Targets::const_iterator findEntry(const Node* target) const;
    // The node's entry, made (and put last in the stepping order) if it has none; true if made.
    std::pair<Targets::iterator, bool> enter(const Node* target);
    // Ends a node's entry (its actions already taken out).
    void forget(Targets::iterator it);
    std::pmr::unsynchronized_pool_resource pool_;
    Targets targets_{&pool_};
    // The nodes in the order they got their entries, which is the order their actions step in every
    // frame, so that a run does the same on every run (the map's order follows where nodes happen to
    // lie in memory). Ended entries and their places stay until most places are stale, then go at once.
    std::vector<Arrival> order_;
    size_t goneEntries_ = 0;
    unsigned long long arrivals_ = 0;
    // The frame's lists of targets and of one target's actions, kept between frames.
    std::vector<Node*> frameTargets_;
    std::vector<Action*> frameActions_;
};

} // namespace engine
