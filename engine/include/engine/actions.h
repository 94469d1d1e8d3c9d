#pragma once
// The concrete actions: move, scale, rotate, fade, tint, Bézier, delay, sequence, spawn, repeat,
// show/hide, call-function, remove-self and ease rates.
#include "engine/action.h"
#include "engine/math.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

// Moves to an absolute position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    MoveTo* clone() const override;
protected:
    Vec2 start_, delta_, end_;
    bool relative_ = false;
};
// Moves by an offset.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Vec2& by);
    MoveBy* clone() const override;
};

// Scales to absolute x and y factors.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ScaleTo* clone() const override;
protected:
    float sx_ = 1, sy_ = 1, startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
    bool relative_ = false;
};
// Multiplies the scale by factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
};

// Rotates to an angle (degrees clockwise), the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RotateTo* clone() const override;
protected:
    float angle_ = 0, start_ = 0, delta_ = 0;
    bool relative_ = false;
};
// Rotates by an angle (degrees clockwise).
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
};

// Changes opacity to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    FadeTo* clone() const override;
protected:
    uint8_t to_ = 255, from_ = 255;
};
// Fades to full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};
// Fades to transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

// Tints the node's colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    TintTo* clone() const override;
protected:
    Color3B to_, from_;
};

// Control points of a cubic Bézier path.
struct BezierConfig {
    Vec2 controlPoint_1, controlPoint_2, endPosition;
};
// Moves along a cubic Bézier curve, relative to the start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& c);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    BezierBy* clone() const override;
protected:
    BezierConfig config_;
    Vec2 start_;
    bool absolute_ = false;
};
// Moves along a cubic Bézier curve to absolute points.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& c);
    BezierTo* clone() const override;
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
};

// The steps of a sequence or a spawn, retained by it: up to six are kept inside the action itself,
// more in one block on the heap. Filled once, when the action is made.
class ActionList {
public:
    ActionList() = default;
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;
    ~ActionList();
    // Room for up to n steps; called once, before the first push_back.
    void reserve(size_t n);
    void push_back(FiniteTimeAction* a) { items_[size_++] = a; }
    size_t size() const { return size_; }
    FiniteTimeAction* operator[](size_t i) const { return items_[i]; }
    FiniteTimeAction* const* begin() const { return items_; }
    FiniteTimeAction* const* end() const { return items_ + size_; }

private:
    static constexpr size_t kInline = 6;
    FiniteTimeAction* inline_[kInline] = {};
    FiniteTimeAction** items_ = inline_;
    size_t size_ = 0;
};

// Runs actions one after the other; the overshoot of one step carries into the next.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Sequence* clone() const override;
private:
    ActionList actions_;
    size_t current_ = 0;
    float currentStart_ = 0;
    bool started_ = false;
};

// Runs actions side by side; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void stop() override;
    Spawn* clone() const override;
private:
    ActionList actions_;
};

// Runs an action a number of times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override;
    void stop() override;
    Repeat* clone() const override;
private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1, done_ = 0;
    float innerElapsed_ = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    RepeatForever* clone() const override;
private:
    ActionInterval* inner_ = nullptr;
    float innerElapsed_ = 0;
};

// Ease-in: progress t^rate.
class EaseIn : public ActionInterval {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    ~EaseIn() override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    EaseIn* clone() const override;
protected:
    virtual float ease(float t) const;
    ActionInterval* inner_ = nullptr;
    float rate_ = 1;
};
// Ease-out: progress t^(1/rate).
class EaseOut : public EaseIn {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
protected:
    float ease(float t) const override;
};
// Ease-in-out: slow at both ends.
class EaseInOut : public EaseIn {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
protected:
    float ease(float t) const override;
};

// Makes the node visible.
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Show* clone() const override;
};
// Hides the node.
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Hide* clone() const override;
};
// Calls a function; the node is passed to the one-argument form.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override;
protected:
    std::function<void()> fn_;
};
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float t) override;
    CallFuncN* clone() const override;
protected:
    std::function<void(Node*)> fn_;
};
// Removes the node from its parent (with clean-up).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;
    RemoveSelf* clone() const override;
private:
    bool cleanup_ = true;
};
// Places the node at a position at once.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& p);
    void update(float t) override;
    Place* clone() const override;
private:
    Vec2 pos_;
};

} // namespace engine
