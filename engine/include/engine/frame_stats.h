#pragma once
// Frame-time report: how long each frame spent on logic (input, actions, updates, timers) and on
// drawing, with notes of what happened in a frame, so the slow frames can be found and named.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
public:
    static FrameStats* getInstance();

    // Starts (or stops) collecting; starting clears what was collected before.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    // Names what happens in the frame being run ("level entry"); a name given twice in a frame shows once.
    // Does nothing while the report is off.
    void note(const std::string& what);
    // Names where the following frames are played ("level 12"); shown beside the worst frames.
    void setContext(const std::string& where);
    // The clock frames are timed with, in milliseconds: the processor time of the calling thread, so
    // a frame's figure is the game's own work even on a machine busy with other programs (where waits
    // for a free core would add to the wall time).
    static double nowMs();
    // Ends the current frame with its logic and drawing times in milliseconds (game work timed by a
    // LogicTimer since the last frame is added to its logic).
    void endFrame(double logicMs, double drawMs);
    // Times game work done between two frames (input handed in by a script or a bot, a level entered
    // from outside the frame loop) as logic of the next frame, where a player's touch would be handled.
    class LogicTimer {
    public:
        LogicTimer();
        ~LogicTimer();
        LogicTimer(const LogicTimer&) = delete;
        LogicTimer& operator=(const LogicTimer&) = delete;

    private:
        double startMs_;
    };

    // Median, 99th percentile (nearest rank) and maximum of a series, in milliseconds.
    struct Spread {
        double p50 = 0, p99 = 0, max = 0;
    };
    size_t frameCount() const { return logic_.size(); }
    Spread logic() const;
    Spread drawing() const;
    Spread total() const;
    // Frames whose logic and drawing together took longer than `ms`.
    size_t framesOver(double ms) const;
    // One of the slowest frames and what happened in it.
    struct Frame {
        size_t index = 0;       // frame number within the report, from 0
        double logicMs = 0, drawMs = 0;
        std::string context;    // where it was played
        std::string notes;      // what happened ("" for an ordinary frame)
    };
    // The `n` slowest frames by logic + drawing, slowest first.
    std::vector<Frame> worst(size_t n) const;
    // Frame number `i` (below frameCount()), for tools that merge the reports of several runs.
    Frame frame(size_t i) const;
    // The printed report: spreads of logic, drawing and both, frames over budget and the five worst.
    std::string report() const;

private:
    static Spread spread(std::vector<float> values);
    bool enabled_ = false;
    double pendingLogicMs_ = 0;  // timed by LogicTimer since the last frame
    int openTimers_ = 0;         // LogicTimers running (nested ones do not count twice)
    std::vector<float> logic_, draw_;
    std::vector<uint16_t> contextOf_;       // index into contexts_ for every frame
    std::vector<std::string> contexts_{""};
    std::map<size_t, std::vector<std::string>> notes_;  // frame index → its notes, for the frames that have any
};

} // namespace engine
