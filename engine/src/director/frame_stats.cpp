/*
 * Records how long the logic and the drawing of each frame took and sums the figures up as
 * percentiles, a count of slow frames and a list of the worst ones. LogicTimer objects gather
 * extra logic time during a frame, note() and setContext() describe it, and endFrame() then closes
 * it by adding one entry to logic_, draw_ and contextOf_. Those three grow together, so one index
 * means the same frame in each of them and in notes_. Recording does nothing until
 * setEnabled(true), which also starts a fresh run.
 */
#include "engine/frame_stats.h"

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace engine {
namespace {
// The budget of one frame at 60 frames a second.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
} // namespace

FrameStats* FrameStats::getInstance() {
    static FrameStats* stats = new FrameStats();
    return stats;
}

// Turning recording on clears the previous run, while turning it off keeps the samples so that a
// report can still be made. Context 0 is the empty string, so contexts_.back() is valid before any
// setContext() call.
void FrameStats::setEnabled(bool on) {
    enabled_ = on;
    pendingLogicMs_ = 0;
    if (!on) return;
    logic_.clear();
    draw_.clear();
    contextOf_.clear();
    contexts_.assign(1, "");
    notes_.clear();
}

void FrameStats::note(const std::string& what) {
    if (!enabled_ || what.empty()) return;
    // logic_ grows only in endFrame(), so its size is the index of the frame in progress. After 10
    // finished frames, a note belongs to frame 10, and repeating it in that frame adds nothing.
    std::vector<std::string>& n = notes_[logic_.size()];
    if (std::find(n.begin(), n.end(), what) == n.end()) n.push_back(what);
}

void FrameStats::setContext(const std::string& where) {
    if (!enabled_) return;
    if (contexts_.back() == where) return;
    if (contexts_.size() >= 65535) return;  // the context index is 16 bits; later frames keep the last one
    contexts_.push_back(where);
}

// This clock counts the CPU time of the calling thread, so sleeping or waiting does not show. Two
// readings can be compared only if they come from the same thread.
double FrameStats::nowMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The depth is counted even while recording is off, so it stays balanced if recording is switched
// inside a timed block.
FrameStats::LogicTimer::LogicTimer() : startMs_(nowMs()) { ++getInstance()->openTimers_; }

FrameStats::LogicTimer::~LogicTimer() {
    FrameStats* s = getInstance();
    // Only the outermost timer counts, so nested timed work is not added twice.
    if (--s->openTimers_ == 0 && s->enabled_) s->pendingLogicMs_ += nowMs() - startMs_;
}

void FrameStats::endFrame(double logicMs, double drawMs) {
    if (!enabled_) return;
    // Time gathered by the timers is added to what the caller measured, then reset for the next
    // frame.
    logicMs += pendingLogicMs_;
    pendingLogicMs_ = 0;
    logic_.push_back(static_cast<float>(logicMs));
    draw_.push_back(static_cast<float>(drawMs));
    contextOf_.push_back(static_cast<uint16_t>(contexts_.size() - 1));
}

// Takes its own copy because the selection below reorders the values. An empty list gives a
// default Spread.
FrameStats::Spread FrameStats::spread(std::vector<float> v) {
    Spread s;
    if (v.empty()) return s;
    // Nearest rank: the value that p of the frames do not exceed.
    auto rank = [&](double p) {
        // With 10 frames, p50 is ceil(5) = 5, index 4, and p99 is ceil(9.9) = 10, index 9, the
        // slowest frame.
        size_t r = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
        return std::min(v.size() - 1, r > 0 ? r - 1 : 0);
    };
    size_t i50 = rank(0.50), i99 = rank(0.99);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i50), v.end());
    s.p50 = v[i50];
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i99), v.end());
    s.p99 = v[i99];
    s.max = *std::max_element(v.begin(), v.end());
    return s;
}

FrameStats::Spread FrameStats::logic() const { return spread(logic_); }
FrameStats::Spread FrameStats::drawing() const { return spread(draw_); }

// The sums are made frame by frame before ranking, since the slowest logic and the slowest drawing
// may fall in different frames and their percentiles cannot be added.
FrameStats::Spread FrameStats::total() const {
    std::vector<float> t(logic_.size());
    for (size_t i = 0; i < t.size(); ++i) t[i] = logic_[i] + draw_[i];
    return spread(std::move(t));
}

size_t FrameStats::framesOver(double ms) const {
    size_t n = 0;
    for (size_t i = 0; i < logic_.size(); ++i)
        if (logic_[i] + draw_[i] > ms) ++n;
    return n;
}

std::vector<FrameStats::Frame> FrameStats::worst(size_t n) const {
    std::vector<size_t> order(logic_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Clamping n keeps the sort's middle iterator inside the list when fewer frames were recorded.
    n = std::min(n, order.size());
    auto slower = [&](size_t a, size_t b) { return logic_[a] + draw_[a] > logic_[b] + draw_[b]; };
    std::partial_sort(order.begin(), order.begin() + static_cast<long>(n), order.end(), slower);
    std::vector<Frame> out;
    for (size_t k = 0; k < n; ++k) out.push_back(frame(order[k]));
    return out;
}

FrameStats::Frame FrameStats::frame(size_t i) const {
    Frame f;
    // An index past the end gives a default Frame.
    if (i >= logic_.size()) return f;
    f.index = i;
    f.logicMs = logic_[i];
    f.drawMs = draw_[i];
    f.context = contexts_[contextOf_[i]];
    if (auto it = notes_.find(i); it != notes_.end())
        for (const std::string& what : it->second) f.notes += (f.notes.empty() ? "" : ", ") + what;
    return f;
}

std::string FrameStats::report() const {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "frame times over %zu frames, ms      p50      p99      max\n", frameCount());
    out += line;
    auto row = [&](const char* name, Spread s) {
        std::snprintf(line, sizeof line, "  %-30s %8.3f %8.3f %8.3f\n", name, s.p50, s.p99, s.max);
        out += line;
    };
    row("logic", logic());
    row("drawing", drawing());
    row("logic + drawing", total());
    std::snprintf(line, sizeof line, "frames over %.1f ms: %zu\n", kFrameBudgetMs, framesOver(kFrameBudgetMs));
    out += line;
    out += "worst frames:\n";
    for (const Frame& f : worst(5)) {
        // A frame without notes is labelled "play", and an empty context drops its comma too.
        std::snprintf(line, sizeof line, "  frame %zu%s%s: %.3f ms (logic %.3f, drawing %.3f): %s\n", f.index,
                      f.context.empty() ? "" : ", ", f.context.c_str(), f.logicMs + f.drawMs, f.logicMs, f.drawMs,
                      f.notes.empty() ? "play" : f.notes.c_str());
        out += line;
    }
    return out;
}

} // namespace engine
