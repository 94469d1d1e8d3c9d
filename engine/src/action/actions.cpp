/*
 * Implements the timed and instant actions that change a node's position, scale, rotation,
 * opacity, colour or visibility, along with the wrappers that chain, combine, repeat and ease
 * them. Starting an action records the node's current values. The base step then turns elapsed
 * time into a fraction from 0 to 1, and update sets the node from the recorded values and that
 * fraction, so an action must be started before it is stepped. Sequence, Spawn and the repeats
 * share out the frame's time among inner actions they retain, while the eases pass on a bent
 * fraction. Clones are built from the creation parameters and carry no progress.
 */
#include "engine/actions.h"

#include "engine/node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Gives the creation reference to the autorelease pool, so a caller that wants to keep the action
// must retain it, as keepActions and the wrappers' create methods do.
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}
// Works in float so that a falling channel gets a negative difference, and rounds instead of
// cutting off: 10 to 13 at 0.5 gives 11.5, stored as 12. The fraction must lie within 0 to 1, or
// the result may not fit the byte.
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}
} // namespace

// --- MoveTo / MoveBy ---

MoveTo* MoveTo::create(float d, const Vec2& to) {
    auto* a = new MoveTo();
    a->initWithDuration(d);
    a->end_ = to;
    return autoreleased(a);
}
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
    // For a relative move end_ already is the offset. From x = 10 with end_ x = 30, MoveTo travels
    // 20 and stops at 30, while MoveBy travels 30 and stops at 40.
    delta_ = relative_ ? end_ : end_ - start_;
}
void MoveTo::update(float t) {
    // Sets the position from the recorded start each time instead of adding to the current one, so
    // rounding does not build up over frames and a position set by other code meanwhile is
    // overwritten.
    if (target_) target_->setPosition(start_ + delta_ * t);
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

MoveBy* MoveBy::create(float d, const Vec2& by) {
    auto* a = new MoveBy();
    a->initWithDuration(d);
    a->end_ = by;
    a->relative_ = true;
    return autoreleased(a);
}
MoveBy* MoveBy::clone() const { return create(duration_, end_); }

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float d, float s) { return create(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(d);
    a->sx_ = sx;
    a->sy_ = sy;
    return autoreleased(a);
}
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
    // The relative form multiplies: a node at scale 2 with a factor of 1.5 ends at 3, and one at
    // scale 0 stays at 0. The plain form takes the factors as the final scales.
    endX_ = relative_ ? startX_ * sx_ : sx_;
    endY_ = relative_ ? startY_ * sy_ : sy_;
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}
ScaleTo* ScaleTo::clone() const { return create(duration_, sx_, sy_); }

ScaleBy* ScaleBy::create(float d, float s) { return create(d, s, s); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(d);
    a->sx_ = sx;
    a->sy_ = sy;
    a->relative_ = true;
    return autoreleased(a);
}
ScaleBy* ScaleBy::clone() const { return create(duration_, sx_, sy_); }

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float d, float deg) {
    auto* a = new RotateTo();
    a->initWithDuration(d);
    a->angle_ = deg;
    return autoreleased(a);
}
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
    if (relative_) {
        // A relative turn is not reduced, so 720 makes two full turns.
        delta_ = angle_;
        return;
    }
    // The short way round: the turn lies within ±180°.
    start_ = std::fmod(start_, 360.f);
    // Both remainders keep their sign and stay below a full turn in size, so one correction is
    // enough. From 350 to 10 the difference is -340, which becomes +20; the node then turns from
    // 350 to 370, which looks the same as 10. A difference of exactly 180 is left alone.
    delta_ = std::fmod(angle_ - start_, 360.f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}
RotateTo* RotateTo::clone() const { return create(duration_, angle_); }

RotateBy* RotateBy::create(float d, float deg) {
    auto* a = new RotateBy();
    a->initWithDuration(d);
    a->angle_ = deg;
    a->relative_ = true;
    return autoreleased(a);
}
RotateBy* RotateBy::clone() const { return create(duration_, angle_); }

// --- fades and tint ---

FadeTo* FadeTo::create(float d, uint8_t o) {
    auto* a = new FadeTo();
    a->initWithDuration(d);
    a->to_ = o;
    return autoreleased(a);
}
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    // Fades from the opacity found at the start, so FadeIn on a half transparent node goes on from
    // there and does not first drop to 0.
    if (target_) target_->setOpacity(lerp8(from_, to_, t));
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }

FadeIn* FadeIn::create(float d) {
    auto* a = new FadeIn();
    a->initWithDuration(d);
    a->to_ = 255;
    return autoreleased(a);
}
FadeIn* FadeIn::clone() const { return create(duration_); }

FadeOut* FadeOut::create(float d) {
    auto* a = new FadeOut();
    a->initWithDuration(d);
    a->to_ = 0;
    return autoreleased(a);
}
FadeOut* FadeOut::clone() const { return create(duration_); }

TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo();
    a->initWithDuration(d);
    a->to_ = {r, g, b};
    return autoreleased(a);
}
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getColor();
}
void TintTo::update(float t) {
    if (target_) target_->setColor({lerp8(from_.r, to_.r, t), lerp8(from_.g, to_.g, t), lerp8(from_.b, to_.b, t)});
}
TintTo* TintTo::clone() const { return create(duration_, to_.r, to_.g, to_.b); }

// --- Bézier ---

namespace {
// Cubic Bézier for one coordinate: a and d are the ends, b and c the control values, and the four
// weights add up to 1. With 0, 0, 100, 100 at t = 0.5 the result is 37.5 + 12.5 = 50.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
} // namespace

BezierBy* BezierBy::create(float d, const BezierConfig& c) {
    auto* a = new BezierBy();
    a->initWithDuration(d);
    a->config_ = c;
    return autoreleased(a);
}
void BezierBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
void BezierBy::update(float t) {
    if (!target_) return;
    // Works on a copy because the subtraction below runs on every update; applied to config_
    // itself it would shift the points again each frame and spoil later clones.
    BezierConfig c = config_;
    if (absolute_) {
        // Turns absolute points into offsets, since the curve is computed from 0 and start_ is
        // added back at the end. With start x = 100 and end x = 300 the offset is 200, and the
        // last update lands on 100 + 200 = 300.
        c.controlPoint_1 -= start_;
        c.controlPoint_2 -= start_;
        c.endPosition -= start_;
    }
    float x = bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
    float y = bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
    target_->setPosition(start_ + Vec2(x, y));
}
BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierTo* BezierTo::create(float d, const BezierConfig& c) {
    auto* a = new BezierTo();
    a->initWithDuration(d);
    a->config_ = c;
    a->absolute_ = true;
    return autoreleased(a);
}
BezierTo* BezierTo::clone() const { return create(duration_, config_); }

// --- DelayTime ---

DelayTime* DelayTime::create(float d) {
    // The duration is all it needs: within a Sequence it uses up time before the next step is
    // started.
    auto* a = new DelayTime();
    a->initWithDuration(d);
    return autoreleased(a);
}
DelayTime* DelayTime::clone() const { return create(duration_); }

// --- ActionList ---

ActionList::~ActionList() {
    // items_ points at the built-in array until reserve replaces it, and only a replaced array
    // came from the heap.
    if (items_ != inline_) delete[] items_;
}
void ActionList::reserve(size_t n) {
    // Must be called once, on a list that is still empty: existing items are not carried over and
    // an earlier heap array is not freed.
    if (n > kInline) items_ = new FiniteTimeAction*[n];
}

// --- Sequence ---

namespace {
// Keeps the actions of a list (skipping nulls) in `into`, each retained, with no copy of the list
// and, for up to six, no allocation; returns their durations, summed (a sequence) or the longest (a
// spawn).
template <class List>
float keepActions(const List& list, ActionList& into, bool sum) {
    // The size counts nulls too, so it is an upper bound and the pushes below cannot run past the
    // array.
    into.reserve(list.size());
    float d = 0;
    for (FiniteTimeAction* f : list) {
        if (!f) continue;
        // Balanced by the release in the destructor of the Sequence or Spawn that owns the list.
        f->retain();
        into.push_back(f);
        d = sum ? d + f->getDuration() : std::max(d, f->getDuration());
    }
    return d;
}
} // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> list) {
    auto* a = new Sequence();
    a->initWithDuration(keepActions(list, a->actions_, true));
    return autoreleased(a);
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& list) {
    auto* a = new Sequence();
    a->initWithDuration(keepActions(list, a->actions_, true));
    return autoreleased(a);
}
Sequence::~Sequence() {
    for (auto* f : actions_) f->release();
}
// Does not start the first inner action here. Each one is started in step when its turn comes, so
// it records the node as the previous one left it.
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current_ = 0;
    started_ = false;
}
void Sequence::step(float dt) {
    elapsed_ += dt;
    float remaining = dt;
    // Hand the frame's time to the current step; what is left over when it ends goes on to the next.
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!started_) {
            a->startWithTarget(target_);
            started_ = true;
        }
        float left = a->timeLeft();
        // With steps of 0.1 and 0.5 seconds and a frame of 0.16, the first gets its 0.1 and the
        // second starts in the same frame with 0.06. The epsilon lets a step that is short by a
        // rounding error end now instead of a frame later.
        if (remaining + kActionTimeEpsilon >= left) {
            a->step(left);
            // A call with no time lets an action that is still not done after its last slice
            // finish before it is stopped.
            if (!a->isDone()) a->step(0);
            a->stop();
            remaining -= left;
            // The epsilon can let a step end with slightly more time than the frame had, so the
            // rest may fall just below zero.
            if (remaining < 0) remaining = 0;
            ++current_;
            started_ = false;
        } else {
            a->step(remaining);
            return;
        }
    }
}
// Goes by position, not elapsed time, so instant actions at the end have run before the sequence
// counts as done. An empty sequence is done at once.
bool Sequence::isDone() const { return current_ >= actions_.size(); }
void Sequence::stop() {
    // Finished steps were stopped in step and later ones never started, so only the one in
    // progress needs the call.
    if (started_ && current_ < actions_.size()) actions_[current_]->stop();
    started_ = false;
    ActionInterval::stop();
}
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* f : actions_) copies.push_back(f->clone());
    return create(copies);
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> list) {
    auto* a = new Spawn();
    a->initWithDuration(keepActions(list, a->actions_, false));
    return autoreleased(a);
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& list) {
    auto* a = new Spawn();
    a->initWithDuration(keepActions(list, a->actions_, false));
    return autoreleased(a);
}
Spawn::~Spawn() {
    for (auto* f : actions_) f->release();
}
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // All members record their start values before any of them is stepped. Two moves in one spawn
    // therefore do not add up: each sets the position from the same start, and the later in the
    // list wins while both run.
    for (auto* f : actions_) f->startWithTarget(t);
}
void Spawn::step(float dt) {
    elapsed_ += dt;
    for (auto* f : actions_) {
        if (f->getDuration() <= 0) {
            // Instant members run on the first step.
            if (!f->isDone()) {
                f->step(0);
                f->stop();
            }
            continue;
        }
        float left = f->timeLeft();
        if (left <= 0) continue;  // finished (and stopped) on an earlier step
        // Caps each member at its own remaining time: with members of 0.2 and 0.5 seconds, a frame
        // of 0.3 gives the first 0.2 and the second 0.3.
        f->step(std::min(dt, left));
        if (f->timeLeft() <= 0) f->stop();
    }
}
void Spawn::stop() {
    for (auto* f : actions_)
        if (!f->isDone()) f->stop();
    ActionInterval::stop();
}
Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto* f : actions_) copies.push_back(f->clone());
    return create(copies);
}

// --- Repeat ---

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* a = new Repeat();
    a->inner_ = action;
    if (action) action->retain();
    a->times_ = times;
    // The total covers all runs, so a Sequence around it plans the right time: a body of 0.5 run 3
    // times lasts 1.5.
    a->initWithDuration(action ? action->getDuration() * times : 0);
    return autoreleased(a);
}
Repeat::~Repeat() {
    if (inner_) inner_->release();
}
void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    done_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(t);
}
void Repeat::step(float dt) {
    elapsed_ += dt;
    if (!inner_) return;
    float remaining = dt;
    while (done_ < times_) {
        float left = inner_->timeLeft();
        if (remaining + kActionTimeEpsilon >= left) {
            inner_->step(left);
            if (!inner_->isDone()) inner_->step(0);
            inner_->stop();
            remaining = std::max(0.f, remaining - left);
            // Each run starts afresh from the node's present state, so a MoveBy goes further every
            // time, while a MoveTo finds itself at its goal from the second run on. After the last
            // run the body is not started again, which is why stop checks the count. A body of 0.2
            // in a frame of 0.5 finishes two runs and gets 0.1 into the third.
            if (++done_ < times_) inner_->startWithTarget(target_);
            if (inner_->getDuration() <= 0) continue;  // instant bodies all run at once
        } else {
            inner_->step(remaining);
            return;
        }
    }
}
bool Repeat::isDone() const { return done_ >= times_; }
void Repeat::stop() {
    if (inner_ && done_ < times_) inner_->stop();
    ActionInterval::stop();
}
Repeat* Repeat::clone() const { return create(inner_ ? inner_->clone() : nullptr, times_); }

// --- RepeatForever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* a = new RepeatForever();
    a->inner_ = action;
    if (action) action->retain();
    // There is no total to give, so the length is 0 and the body's own clock drives step.
    a->initWithDuration(0);
    return autoreleased(a);
}
RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}
void RepeatForever::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}
void RepeatForever::step(float dt) {
    if (!inner_) return;
    float remaining = dt;
    // A body of no length runs once per frame rather than for ever.
    for (int guard = 0; guard < 1000; ++guard) {
        float left = inner_->timeLeft();
        if (remaining + kActionTimeEpsilon >= left) {
            inner_->step(left);
            if (!inner_->isDone()) inner_->step(0);
            inner_->stop();
            remaining = std::max(0.f, remaining - left);
            // The next run is started before returning, so the body is always in a started state
            // between frames and stop can pass on to it without a check.
            inner_->startWithTarget(target_);
            if (inner_->getDuration() <= 0 || remaining <= 0) return;
        } else {
            inner_->step(remaining);
            return;
        }
    }
}
void RepeatForever::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}
RepeatForever* RepeatForever::clone() const { return create(inner_ ? inner_->clone() : nullptr); }

// --- easing ---

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* a = new EaseIn();
    a->inner_ = action;
    if (action) action->retain();
    a->rate_ = rate;
    // Takes over the body's length, because the ease's own clock does the timing.
    a->initWithDuration(action ? action->getDuration() : 0);
    return autoreleased(a);
}
EaseIn::~EaseIn() {
    if (inner_) inner_->release();
}
void EaseIn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}
void EaseIn::update(float t) {
    // Calls the body's update directly, not its step, so the body's elapsed time does not advance
    // and only the bent fraction moves it.
    if (inner_) inner_->update(ease(t));
}
void EaseIn::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}
// With rate 2, half the time gives 0.25 of the way: slow first, fast later. A rate above 0 keeps 0
// at 0 and 1 at 1, so the body still ends exactly on its goal.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }
EaseIn* EaseIn::clone() const { return create(inner_ ? inner_->clone() : nullptr, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* a = new EaseOut();
    a->inner_ = action;
    if (action) action->retain();
    a->rate_ = rate;
    a->initWithDuration(action ? action->getDuration() : 0);
    return autoreleased(a);
}
// The inverse curve of EaseIn: with rate 2, a quarter of the time already gives half the way. The
// rate must not be 0.
float EaseOut::ease(float t) const { return std::pow(t, 1.f / rate_); }
EaseOut* EaseOut::clone() const { return create(inner_ ? inner_->clone() : nullptr, rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* a = new EaseInOut();
    a->inner_ = action;
    if (action) action->retain();
    a->rate_ = rate;
    a->initWithDuration(action ? action->getDuration() : 0);
    return autoreleased(a);
}
float EaseInOut::ease(float t) const {
    // Stretches the time to 0 to 2 so that each half gets its own curve, the second mirroring the
    // first; they meet at 0.5. With rate 2, 0.25 gives 0.125 and 0.75 gives 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.f - 0.5f * std::pow(2 - t, rate_);
}
EaseInOut* EaseInOut::clone() const { return create(inner_ ? inner_->clone() : nullptr, rate_); }

// --- instant actions ---

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return autoreleased(a);
}
void CallFunc::update(float) {
    if (fn_) fn_();
}
// The copy holds its own copy of the function, but pointers and references captured in it still
// lead to the same objects.
CallFunc* CallFunc::clone() const { return create(fn_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return autoreleased(a);
}
void CallFuncN::update(float) {
    if (fn_) fn_(target_);
}
CallFuncN* CallFuncN::clone() const { return create(fn_); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return autoreleased(a);
}
void RemoveSelf::update(float) {
    // This can run in the middle of a Sequence step. ActionManager::update holds a reference to
    // the node and to the running action until the step ends, so both outlast the removal.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

Place* Place::create(const Vec2& p) {
    auto* a = new Place();
    a->pos_ = p;
    return autoreleased(a);
}
void Place::update(float) {
    if (target_) target_->setPosition(pos_);
}
Place* Place::clone() const { return create(pos_); }

} // namespace engine
