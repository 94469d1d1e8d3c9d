// Stamina: regrowth computed on demand from the stored count and time, its cap, the write-back
// threshold, spending with the one-unit floor, and the refill clock that only moves forward.
#include "config_test_env.h"
#include "engine/clock.h"
#include "meta/stamina.h"

#include <memory>

namespace {

constexpr int kT = 1700000000;  // the stored moment of most cases
constexpr int kInterval = 300;
constexpr int kMax = 500;

class StaminaTest : public config_test::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        cfg_ = std::make_unique<GameConfig>();
        GameConfig::setInst(cfg_.get());
        cfg_->maxStamina = kMax;
        cfg_->staminaInterval = kInterval;
    }
    void TearDown() override {
        GameConfig::setInst(nullptr);
        cfg_.reset();
        engine::clock::useReal();
        ConfigTest::TearDown();
    }
    // The stored pair as the configuration has it after load, without touching the store.
    void stored(int count, int time) {
        cfg_->stamina = count;
        cfg_->lastStaminaTime = time;
    }
    static void at(int seconds) { engine::clock::useVirtual(seconds); }
    static int storeInt(const char* key) { return store()->getIntegerForKey(key, -12345); }
    std::unique_ptr<GameConfig> cfg_;
};

struct ReadCase {
    const char* what;
    int count, time, now;      // stored pair and the clock at the read
    int read;                  // getTiliNumber
    int storedCount, storedAt; // the pair afterwards (in memory)
    bool written;              // the store got the pair
};

TEST_F(StaminaTest, ReadingRegrowsOneUnitPerIntervalUpToTheMaximum) {
    const ReadCase cases[] = {
        {"first start: stored time 0 fills up", 5, 0, kT, kMax, kMax, kT, true},
        {"full: the clock is not read even after days", kMax, kT, kT + 9 * 86400, kMax, kMax, kT, false},
        {"worked example: 3 units after 900 s", 120, kT, kT + 900, 123, 120, kT, false},
        {"40 units grown stay implicit", 100, kT, kT + 40 * kInterval + 299, 140, 100, kT, false},
        {"50 units grown stay implicit", 100, kT, kT + 50 * kInterval, 150, 100, kT, false},
        {"51 units grown are written back", 100, kT, kT + 51 * kInterval + 10, 151, 151, kT + 51 * kInterval + 10, true},
        {"exactly reaching the maximum writes it", 499, kT, kT + kInterval, kMax, kMax, kT + kInterval, true},
        {"clock set backwards grows nothing", 100, kT, kT - 5000, 100, 100, kT, false},
        {"a lowered maximum caps a higher stored count", 600, kT, kT, kMax, kMax, kT, true},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        store()->setIntegerForKey("currectTiliNum", -1);
        store()->setIntegerForKey("lastTiliRewardTime", -1);
        stored(c.count, c.time);
        at(c.now);
        EXPECT_EQ(bwStamina::getTiliNumber(), c.read);
        EXPECT_EQ(bwStamina::getTiliNumber(), c.read) << "a second read must agree";
        EXPECT_EQ(cfg_->stamina, c.storedCount);
        EXPECT_EQ(cfg_->lastStaminaTime, c.storedAt);
        EXPECT_EQ(storeInt("currectTiliNum"), c.written ? c.storedCount : -1);
        EXPECT_EQ(storeInt("lastTiliRewardTime"), c.written && c.storedAt != c.time ? c.storedAt : -1);
    }
}

struct SpendCase {
    const char* what;
    int count, n;
    bool spent;
    int after;
};

TEST_F(StaminaTest, ASpendNeedsMoreThanTheCostAndGiftsAreCapped) {
    const SpendCase cases[] = {
        {"exactly the cost is not enough", 100, 100, false, 100},
        {"one more than the cost leaves one", 101, 100, true, 1},
        {"nothing to spend succeeds and spends nothing", 50, 0, true, 50},
        {"a gift of a level is capped at the maximum", 450, -100, true, kMax},
        {"a gift on an empty count", 0, -100, true, 100},
    };
    for (const SpendCase& c : cases) {
        SCOPED_TRACE(c.what);
        stored(c.count, kT);
        at(kT + 10);  // less than one interval: nothing regrows
        EXPECT_EQ(bwStamina::useTili(c.n), c.spent);
        EXPECT_EQ(cfg_->stamina, c.after);
        const bool changed = c.spent && c.n != 0;
        EXPECT_EQ(cfg_->lastStaminaTime, changed ? kT + 10 : kT) << "the clock moves only on a change";
        if (changed) {
            EXPECT_EQ(storeInt("currectTiliNum"), c.after);
        }
    }
}

TEST_F(StaminaTest, ALevelStartDropsThePartialUnitAndRegrowthCountsFromTheSpend) {
    stored(120, kT);
    at(kT + 1000);  // 3 units and 100 s towards the fourth have grown
    ASSERT_TRUE(bwStamina::useTili(bwStamina::kLevelCost));
    EXPECT_EQ(cfg_->stamina, 23);
    EXPECT_EQ(cfg_->lastStaminaTime, kT + 1000);
    at(kT + 1299);
    EXPECT_EQ(bwStamina::getTiliNumber(), 23);
    at(kT + 1300);
    EXPECT_EQ(bwStamina::getTiliNumber(), 24);
}

TEST_F(StaminaTest, TheRefillClockNeverMovesBackwards) {
    stored(300, kT);
    at(kT - 3600);  // the device clock was set an hour back
    ASSERT_TRUE(bwStamina::useTili(bwStamina::kLevelCost));
    EXPECT_EQ(cfg_->stamina, 200);
    EXPECT_EQ(cfg_->lastStaminaTime, kT);
    EXPECT_EQ(storeInt("lastTiliRewardTime"), -12345) << "an earlier time must not be stored";
    at(kT + kInterval);  // regrowth resumes once the clock passes the stored time
    EXPECT_EQ(bwStamina::getTiliNumber(), 201);
}

} // namespace
