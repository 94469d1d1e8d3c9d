/*
 * Calls nodes once per frame and runs keyed timers on behalf of targets, both driven by update().
 * Entries live in updates_ and timers_, and paused_ silences everything belonging to a target in
 * either list. Removal only sets a flag; compact() does the deleting, at once when idle or at the
 * end of update() when a callback asked for it. Callbacks may therefore schedule and unschedule
 * freely, themselves included.
 */
#include "engine/scheduler.h"

#include "engine/action.h"
#include "engine/node.h"

#include <algorithm>

namespace engine {

// Timers already marked as removed are passed over, so a timer unscheduled during a frame counts
// as gone although its object still exists.
Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    for (Timer* t : timers_)
        if (!t->removed && t->target == target && t->key == key) return t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (const Timer* t : timers_)
        if (!t->removed && t->target == target && t->key == key) return t;
    return nullptr;
}

// Must not run while update() walks the lists: it shifts the indices and could delete the timer
// whose function is executing. The callers check updating_ for this reason.
void Scheduler::compact() {
    auto it = std::remove_if(timers_.begin(), timers_.end(), [](Timer* t) {
        if (t->removed) { delete t; return true; }
        return false;
    });
    timers_.erase(it, timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](auto& e) { return e.removed; }),
                   updates_.end());
}

void Scheduler::scheduleUpdate(Node* target) {
    for (auto& e : updates_)
        if (!e.removed && e.target == target) return;
    updates_.push_back({target});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& e : updates_)
        if (e.target == target) e.removed = true;
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(Node* target) const {
    for (auto& e : updates_)
        if (!e.removed && e.target == target) return true;
    return false;
}

void Scheduler::schedule(std::function<void(float)> fn, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    // A target has one live timer per key, so scheduling again replaces the old one and restarts
    // its count.
    unschedule(key, target);
    auto* t = new Timer{std::move(fn), target, key, interval, delay, repeat};
    t->useDelay = delay > 0;
    timers_.push_back(t);
    // Pausing applies to the whole target, so this also halts its other timers and its per-frame
    // update. Passing false does not resume a target that is already paused.
    if (paused) paused_[target] = true;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (Timer* t : timers_)
        if (t->target == target && t->key == key) t->removed = true;
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer* t : timers_)
        if (t->target == target) t->removed = true;
    for (auto& e : updates_)
        if (e.target == target) e.removed = true;
    // The pause goes too, so a later object at the same address does not start out paused.
    paused_.erase(target);
    if (!updating_) compact();
}

void Scheduler::pauseTarget(const void* target) { paused_[target] = true; }
void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

void Scheduler::update(float dt) {
    dt *= timeScale_;
    updating_ = true;
    // Timers and updates added during this frame start counting on the next one.
    const size_t timerCount = timers_.size();
    // Per-frame updates first, in the order they were scheduled.
    size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        // The entry is copied because a node's update may schedule others and make the vector
        // reallocate. Its removed flag is read just before the call, so a node unscheduled earlier
        // in this frame is skipped.
        UpdateEntry e = updates_[i];
        if (e.removed || isTargetPaused(e.target)) continue;
        e.target->update(dt);
    }
    // Then the keyed timers. A timer fires when its delay or interval is reached (within a tiny epsilon,
    // so that 90 frames of 1/60 s make 1.5 s).
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i];
        if (t->removed || isTargetPaused(t->target)) continue;
        if (t->elapsed < 0) t->elapsed = 0;
        t->elapsed += dt;
        if (t->useDelay) {
            if (t->elapsed < t->delay - kActionTimeEpsilon) continue;
            t->useDelay = false;
            // Time beyond the delay counts towards the first interval: a delay of 1 s reached at
            // 1.25 s leaves 0.25 s.
            t->elapsed -= t->delay;
            if (t->elapsed < 0) t->elapsed = 0;
            ++t->timesExecuted;
            // The repeat count excludes the first call, so a repeat of 2 gives three calls and 0
            // gives one. The call after the delay counts as the first.
            bool last = t->repeat != kRepeatForever && t->timesExecuted > t->repeat;
            if (last) t->removed = true;
            t->fn(t->delay);
            continue;
        }
        // An interval of zero takes the elapsed time as its length, so the timer fires on each
        // update and receives that time.
        float interval = t->interval > 0 ? t->interval : t->elapsed;
        if (t->elapsed < interval - kActionTimeEpsilon) continue;
        float fired = t->elapsed;
        // A timer fires at most once per update and keeps the surplus: 0.35 s at an interval of
        // 0.1 s fires once and carries 0.25 s into the next frame.
        t->elapsed = std::max(0.f, t->elapsed - interval);
        ++t->timesExecuted;
        bool last = t->repeat != kRepeatForever && t->timesExecuted > t->repeat;
        // Marked before the call, so the callback finds its key free and can schedule it again.
        if (last) t->removed = true;
        t->fn(t->interval > 0 ? interval : fired);
    }
    updating_ = false;
    compact();
}

} // namespace engine
