#pragma once
// Actions: timed changes of a node. Base classes and the action manager.
#include "engine/ref.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

// Something that acts on a node over time.
class Action : public Ref {
public:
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
    struct Entry {
        std::vector<Action*> actions;  // retained
        bool paused = false;
    };
    std::unordered_map<const Node*, Entry> targets_;
};

} // namespace engine
