#pragma once
// Frame-driven timers: per-frame node updates and keyed callbacks with interval, repeat and delay.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    // Advances every timer by dt seconds (called once per frame by the director).
    void update(float dt);

    // Calls target->update(dt) every frame.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(Node* target) const;

    // Calls fn every `interval` seconds, `repeat` times more after the first (kRepeatForever for ever), after `delay`.
    // Replaces an existing timer with the same target and key.
    void schedule(std::function<void(float)> fn, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Removes every timer and the update of a target.
    void unscheduleAllForTarget(const void* target);
    // Paused targets keep their timers but do not advance.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Scales every dt (1 = real time).
    void setTimeScale(float s) { timeScale_ = s; }

    static constexpr unsigned kRepeatForever = 0xfffffffeu;

private:
    struct Timer {
        std::function<void(float)> fn;
        const void* target;
        std::string key;
        float interval, delay;
        unsigned repeat;
        unsigned timesExecuted = 0;
        float elapsed = -1;  // -1 until the first tick
        bool useDelay;
        bool removed = false;
    };
    struct UpdateEntry {
        Node* target;
        bool removed = false;
    };
    Timer* findTimer(const std::string& key, const void* target);
    const Timer* findTimer(const std::string& key, const void* target) const;
    // Drops timers and updates marked removed.
    void compact();

    std::vector<Timer*> timers_;
    std::vector<UpdateEntry> updates_;
    std::map<const void*, bool> paused_;
    float timeScale_ = 1;
    bool updating_ = false;
};

} // namespace engine
