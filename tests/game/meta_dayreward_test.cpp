// The daily reward: which day is due on world time (UTC days, consecutive claims, a gap restarting
// the cycle, day 7 wrapping), and the calendar dialog paying each day's prop and gold once.
#include "engine/log.h"
#include "engine/ui/text.h"
#include "meta/bw_dayreward_ui.h"
#include "meta_shop_fixture.h"

#include <string>

namespace {

using meta_test::kT0;
using meta_test::MetaDialogTest;

constexpr int kHour = 3600;
constexpr int kDay = 86400;

class DayRewardTest : public MetaDialogTest {
protected:
    // The cycle state as the world-time answer and earlier claims left it.
    void cycle(int now, int last, int index, bool fresh = false) {
        config()->worldTime = now;
        config()->lastRewardTime = last;
        config()->lastRewardIndex = index;
        config()->rewardTimeFresh = fresh ? 1 : 0;
    }
    bwDayrewardUI* open() {
        auto* d = dynamic_cast<bwDayrewardUI*>(bwMainControl::getInst()->addDayRewardUI());
        frames(20);  // the board has popped in
        return d;
    }
    // Opens the calendar, claims with the claim button and lets the dialog close itself.
    bwDayrewardUI* claimOnce() {
        bwDayrewardUI* d = open();
        if (!d) return nullptr;
        tap(widget(d, "rewardboard/lingqubtn"));
        return d;
    }
};

struct DueCase {
    const char* what;
    int now, last, index;
    bool fresh;
    int due;         // getDayReward
    int indexAfter;  // the stored day afterwards
};

TEST_F(DayRewardTest, TheDueDayFollowsUtcDaysAndTheGapSinceTheLastClaim) {
    const int noonT0 = kT0;                       // 12:00 UTC
    const int lateT0 = kT0 + 11 * kHour + 30 * 60; // 23:30 UTC the same day
    const DueCase cases[] = {
        {"no world-time answer yet", 0, noonT0, 2, false, 0, 2},
        {"no last claim yet", noonT0, 0, 2, false, 0, 2},
        {"a new player's first answer gives day 1", noonT0, noonT0, 4, true, 1, 0},
        {"claimed earlier today", noonT0 + 11 * kHour, noonT0, 2, false, 0, 2},
        {"one hour later but past UTC midnight", lateT0 + kHour, lateT0, 2, false, 3, 2},
        {"40 h later on another day goes on", noonT0 + 40 * kHour, noonT0, 3, false, 4, 3},
        {"just under the gap goes on", noonT0 + 172327, noonT0, 3, false, 4, 3},
        {"the gap itself restarts", noonT0 + 172328, noonT0, 3, false, 1, 0},
        {"48 h later restarts at day 1", noonT0 + 48 * kHour, noonT0, 3, false, 1, 0},
        {"after day 7 the cycle starts again", noonT0 + kDay, noonT0, 7, false, 1, 0},
        {"a broken stored day starts again", noonT0 + kDay, noonT0, -3, false, 1, 0},
        {"exactly a month later, the same day of the month, is a new day", noonT0 + 31 * kDay, noonT0, 3, false, 1, 0},
        {"a time before the last claim pays nothing", noonT0 - kDay, noonT0, 3, false, 0, 3},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.what);
        cycle(c.now, c.last, c.index, c.fresh);
        EXPECT_EQ(bwDayrewardUI::getDayReward(), c.due);
        EXPECT_EQ(config()->lastRewardIndex, c.indexAfter);
    }
}

TEST_F(DayRewardTest, SevenConsecutiveDaysPayEachPropAndTheGoldTableThenDayOneComesBack) {
    const int gold[7] = {0, 0, 50, 100, 150, 200, 300};
    cycle(kT0, kT0, 0, true);  // the first world-time answer of a new player
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        config()->worldTime = kT0 + (day - 1) * kDay;
        const int goldBefore = wallet()->getGold();
        const int propBefore = config()->getPropByIndex(day - 1)->count;
        bwDayrewardUI* d = claimOnce();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->offeredDay, day);
        EXPECT_EQ(wallet()->getGold() - goldBefore, gold[day - 1]);
        EXPECT_EQ(config()->getPropByIndex(day - 1)->count, propBefore + 1);
        EXPECT_EQ(config()->lastRewardIndex, day);
        EXPECT_EQ(config()->lastRewardTime, config()->worldTime);
        EXPECT_EQ(bwDayrewardUI::getDayReward(), 0) << "nothing more today";
        frames(60 * 4);  // the calendar closes itself 3.6 s after the claim
        EXPECT_EQ(scene()->getChildByTag(TAG_DAY_REWARD), nullptr);
    }
    config()->worldTime = kT0 + 7 * kDay;
    EXPECT_EQ(bwDayrewardUI::getDayReward(), 1);
}

TEST_F(DayRewardTest, ADialogPaysOnceAndTodaysCardPulsesWhileEarlierDaysAreChecked) {
    cycle(kT0 + kDay, kT0, 4);  // days 1-4 claimed, day 5 due
    bwDayrewardUI* d = open();
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 7; ++i) {
        engine::Node* slot = widget(d, "rewardboard/day_" + std::to_string(i));
        EXPECT_EQ(widget(slot, "prop_check")->isVisible(), i < 4) << "slot " << i;
        EXPECT_EQ(widget(slot, "rewardbtn")->isVisible(), i == 4) << "slot " << i;
        auto* n = dynamic_cast<engine::ui::Text*>(widget(slot, "daynum"));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getString(), std::to_string(i + 1));
    }
    EXPECT_EQ(engine::ui::findWidgetByPath(d, "day_0/goldnum"), nullptr) << "day 1 pays no gold";
    const int goldBefore = wallet()->getGold();
    engine::Node* today = widget(d, "rewardboard/day_4/rewardbtn");
    EXPECT_GT(today->getNumberOfRunningActions(), 0u) << "today's card pulses";
    tap(today);
    EXPECT_EQ(wallet()->getGold() - goldBefore, 150);
    d->getReward();  // a second claim from the same dialog pays nothing
    EXPECT_EQ(wallet()->getGold() - goldBefore, 150);
    EXPECT_EQ(config()->lastRewardIndex, 5);
    // Four coins fly to the gold counter, each refreshing it.
    int coins = 0;
    for (engine::Node* c : d->getChildren()) coins += c->getLocalZOrder() == 20 ? 1 : 0;
    EXPECT_EQ(coins, 4);
}

TEST_F(DayRewardTest, WithNothingDueTheClaimButtonGivesNothingAndTheBackKeyCloses) {
    cycle(kT0 + kHour, kT0, 2);  // claimed today already
    bwDayrewardUI* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->offeredDay, 0);
    const int goldBefore = wallet()->getGold();
    tap(widget(d, "rewardboard/lingqubtn"));
    EXPECT_EQ(wallet()->getGold(), goldBefore);
    EXPECT_EQ(config()->lastRewardIndex, 2);
    EXPECT_EQ(config()->lastRewardTime, kT0);
    backKey();
    frames(20);
    EXPECT_EQ(scene()->getChildByTag(TAG_DAY_REWARD), nullptr);
    EXPECT_TRUE(engine::logContains("bwShopLayer::removeAnimEnd"));
}

} // namespace
