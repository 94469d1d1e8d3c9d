// The frame-time report: spreads by nearest rank, the worst frames with what happened in them, and
// game work timed between frames counted in the next frame's logic.
#include "engine/frame_stats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using engine::FrameStats;

namespace {
struct Stats : ::testing::Test {
    FrameStats* stats = FrameStats::getInstance();
    void SetUp() override { stats->setEnabled(true); }
    void TearDown() override { stats->setEnabled(false); }
};
} // namespace

TEST_F(Stats, SpreadsAreNearestRankOverEveryFrame) {
    // 200 frames of logic 1..200 ms: the median is 100, the 99th percentile 198, the maximum 200.
    for (int i = 200; i >= 1; --i) stats->endFrame(i, 0.5);
    EXPECT_EQ(stats->frameCount(), 200u);
    EXPECT_DOUBLE_EQ(stats->logic().p50, 100);
    EXPECT_DOUBLE_EQ(stats->logic().p99, 198);
    EXPECT_DOUBLE_EQ(stats->logic().max, 200);
    EXPECT_DOUBLE_EQ(stats->drawing().max, 0.5);
    EXPECT_DOUBLE_EQ(stats->total().max, 200.5);
    EXPECT_EQ(stats->framesOver(16.7), 184u);  // 17..200 ms with the drawing
    // Starting again forgets the old frames.
    stats->setEnabled(true);
    EXPECT_EQ(stats->frameCount(), 0u);
    EXPECT_DOUBLE_EQ(stats->total().max, 0);
}

TEST_F(Stats, WorstFramesNameWhereAndWhatHappened) {
    stats->setContext("story 3");
    stats->endFrame(1, 2);
    stats->note("level entry");
    stats->note("dialog open: bwPauseLayer");
    stats->note("level entry");  // named once
    stats->endFrame(3, 30);
    stats->setContext("story 4");
    stats->endFrame(0.5, 1);
    stats->note("big drop of 420");
    stats->endFrame(9, 5);
    std::vector<FrameStats::Frame> w = stats->worst(5);
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].index, 1u);
    EXPECT_EQ(w[0].context, "story 3");
    EXPECT_EQ(w[0].notes, "level entry, dialog open: bwPauseLayer");
    EXPECT_EQ(w[1].index, 3u);
    EXPECT_EQ(w[1].context, "story 4");
    EXPECT_EQ(w[1].notes, "big drop of 420");
    EXPECT_EQ(w[2].notes, "");
    std::string r = stats->report();
    EXPECT_NE(r.find("frame 1, story 3: 33.000 ms (logic 3.000, drawing 30.000): level entry, dialog open"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("frame 0, story 3: 3.000 ms (logic 1.000, drawing 2.000): play"), std::string::npos) << r;
    EXPECT_NE(r.find("frames over 16.7 ms: 1"), std::string::npos) << r;
}

TEST_F(Stats, WorkBetweenFramesCountsInTheNextFramesLogic) {
    // Frames are timed in the game thread's processor time: 20 ms of work, not of waiting.
    double start = FrameStats::nowMs();
    {
        FrameStats::LogicTimer outer;
        FrameStats::LogicTimer inner;  // nested: not counted twice
        volatile double sink = 0;
        while (FrameStats::nowMs() - start < 20) sink = sink + 1;
    }
    double spent = FrameStats::nowMs() - start;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // waiting costs no processor time
    stats->endFrame(1, 0);
    stats->endFrame(1, 0);
    std::vector<FrameStats::Frame> w = stats->worst(2);
    EXPECT_EQ(w[0].index, 0u);
    EXPECT_GE(w[0].logicMs, 20.5);  // the frame's 1 ms and nearly all of the 20 ms of work
    EXPECT_LE(w[0].logicMs, 1 + spent);  // the timed work once, not twice, and not the wait
    EXPECT_DOUBLE_EQ(w[1].logicMs, 1);
}

TEST(FrameStatsOff, CollectsNothing) {
    FrameStats* stats = FrameStats::getInstance();
    stats->setEnabled(false);
    size_t before = stats->frameCount();
    stats->note("level entry");
    stats->endFrame(5, 5);
    EXPECT_EQ(stats->frameCount(), before);
}
