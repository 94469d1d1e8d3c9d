// Daily tasks: the daily reset on a new local day, the task list's order and rows, claiming a task's
// reward, and where each task's go button leads.
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "level/bw_start_game_layer.h"
#include "meta/bw_shop_layer.h"
#include "meta/daily_tasks.h"
#include "meta_public_fixture.h"

using namespace meta_test;
using engine::ui::Widget;

// Works on the seven daily tasks through their progress value: below the target a task is open, at
// the target its reward can be claimed, and target + 1 means claimed.
class TasksTest : public MetaTest {
protected:
    // Sets task i's progress (kept in memory and in the store, as the game does).
    static void setProgress(int i, int progress) {
        // Counts up from 0 through finishRenwu, which stops at the target; the claimed state is
        // reached only through clearRenwu. With a target of 3, asking for 4 means three steps and
        // then the clear.
        RenwuData* t = config()->getRenwuByIndex(i);
        t->progress = 0;
        while (t->progress < progress && t->progress < t->target) config()->finishRenwu(i);
        if (progress > t->target) config()->clearRenwu(i);
    }
    static engine::ui::ListView* list(bwPublicLayer* l) { return l->renwuList; }
    // A row's tag is its task's index, so the tags from top to bottom give the displayed order.
    static std::vector<int> rowTags(bwPublicLayer* l) {
        std::vector<int> tags;
        for (Widget* row : list(l)->getItems()) tags.push_back(row->getTag());
        return tags;
    }
};

TEST_F(TasksTest, TheResetComesOnceOnANewLocalDate) {
    // The stored time of the last reset, the moment of the check, and whether that check must
    // reset.
    struct Case {
        int64_t last, now;
        bool resets;
        const char* why;
    };
    const int64_t day = 86400;
    const Case cases[] = {
        {kNoon, kNoon + 3600, false, "later the same day"},
        {kNoon, kNoon + 12 * 3600, true, "just after midnight"},
        {kNoon, kNoon - day, false, "the clock was set back to another day"},
        {kNoon, kNoon + 30 * day, true, "30 days later, the same day of the month, is another date"},
        {kNoon, kNoon + 31 * day, true, "31 days later"},
        {0, kNoon, true, "first run"},
    };
    start();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        // The counters are first moved off their reset values (Wujin 2 against 0, Huayuan 0
        // against 3), so a reset that skips one of them shows up.
        config()->setLastRenwuTime(static_cast<int>(k.last));
        config()->useChoujiangTime();
        config()->setWujinCishu(2);
        config()->setHuayuanRewardTime(0);
        config()->useZhengbasaiTime();
        setProgress(0, 2);
        EXPECT_EQ(daily::refreshMeiriRenwu(k.now), k.resets);
        if (!k.resets) {
            // Without a reset the stored time must stay as it was: moving it to an earlier clock
            // would let the same day reset again.
            EXPECT_EQ(config()->lastTaskTime, k.last);
            EXPECT_EQ(config()->getRenwuByIndex(0)->progress, 2);
            continue;
        }
        EXPECT_EQ(config()->lastTaskTime, k.now);
        EXPECT_EQ(config()->getChoujiangTime(), 0);
        EXPECT_EQ(config()->getZhengbasaiTime(), 3);
        EXPECT_EQ(config()->getHuayuanRewardTime(), 3);
        EXPECT_EQ(config()->getWujinCishu(), 0);
        EXPECT_EQ(config()->getlastWujinRewardTime(), 0);
        for (int i = 0; i < daily::kTaskCount; ++i) EXPECT_EQ(config()->getRenwuByIndex(i)->progress, 0) << i;
    }
    // The stored values came back too: a new start reads the reset counters.
    config()->setLastRenwuTime(static_cast<int>(kNoon));
    // finishRenwu stores this step, so the 0 read after the new start can only come from the reset
    // having been written as well.
    setProgress(4, 1);
    ASSERT_TRUE(daily::refreshMeiriRenwu(kNoon + 86400));
    start();
    EXPECT_EQ(config()->getRenwuByIndex(4)->progress, 0);
    EXPECT_EQ(config()->lastTaskTime, kNoon + 86400);
}

TEST_F(TasksTest, ClaimableTasksFloatUpLaterAboveEarlierAndClaimedOnesAreGone) {
    start();
    // Clears every task first, so that only the four set below differ from a fresh day.
    for (int i = 0; i < daily::kTaskCount; ++i) setProgress(i, 0);
    setProgress(2, config()->getRenwuByIndex(2)->target);
    setProgress(5, config()->getRenwuByIndex(5)->target);
    setProgress(6, config()->getRenwuByIndex(6)->target + 1);  // claimed today
    setProgress(0, 1);
    bwPublicLayer* l = open(PUBLIC_UI_MEIRIRENWU);
    ASSERT_NE(list(l), nullptr);
    // Claimable 5 stands above claimable 2, then the open tasks follow by index. Task 0 gains
    // nothing from its partial progress, and the claimed task 6 has no row.
    EXPECT_EQ(rowTags(l), (std::vector<int>{5, 2, 0, 1, 3, 4}));
    EXPECT_EQ(at(l, "meirirenwu/buybtn"), nullptr);
    for (Widget* row : list(l)->getItems()) {
        const RenwuData* t = config()->getRenwuByIndex(row->getTag());
        SCOPED_TRACE(t->index);
        const bool claimable = t->progress == t->target;
        // A row carries either the claim button or the go button, never both; the progress numbers
        // sit inside the go button, so they are read only for open tasks.
        EXPECT_EQ(bwPublicLayer::childNamed(row, "jiangli") != nullptr, claimable);
        EXPECT_EQ(bwPublicLayer::childNamed(row, "qianwang") != nullptr, !claimable);
        if (!claimable) {
            EXPECT_EQ(textOf(row, "qianwang/totalnum"), std::to_string(t->target));
            EXPECT_EQ(textOf(row, "qianwang/finishnum"), std::to_string(t->progress));
        }
        EXPECT_EQ(textOf(row, "jianglineirong/gold/text"), std::to_string(t->rewardGold));
        auto* prop = dynamic_cast<engine::ui::ImageView*>(bwPublicLayer::childNamed(row, "prop"));
        // A negative rewardProp means the task pays gold only, and the row then has no prop
        // picture at all.
        if (t->rewardProp < 0) {
            EXPECT_EQ(prop, nullptr);
        } else {
            ASSERT_NE(prop, nullptr);
            EXPECT_EQ(prop->getImage().name, config()->getPropByIndex(t->rewardProp)->icon);
        }
        auto* icon = dynamic_cast<engine::ui::ImageView*>(bwPublicLayer::childNamed(row, "icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getImage().name, t->icon);
    }
}

TEST_F(TasksTest, ClaimingPaysGoldAndPropRemovesTheRowAndReportsIt) {
    start();
    for (int i = 0; i < daily::kTaskCount; ++i) setProgress(i, 0);
    RenwuData* t = config()->getRenwuByIndex(0);  // pays gold and a prop in the shipped content
    // The checks below index the props with this value, so the test stops here if the content no
    // longer gives task 0 a prop.
    ASSERT_GE(t->rewardProp, 0);
    setProgress(0, t->target);
    setGold(0);
    const int prop = props(t->rewardProp);
    bwPublicLayer* l = open(PUBLIC_UI_MEIRIRENWU);
    const size_t rows = list(l)->getItems().size();
    // With every other task at 0, the only claimable one must be the top row, which is the row
    // tapped next.
    ASSERT_EQ(list(l)->getItem(0)->getTag(), 0);
    tap(bwPublicLayer::childNamed(list(l)->getItem(0), "jiangli"));
    EXPECT_EQ(gold(), t->rewardGold);
    EXPECT_EQ(props(t->rewardProp), prop + 1);
    // One past the target is the claimed mark, which keeps the task off lists opened later that
    // day.
    EXPECT_EQ(t->progress, t->target + 1);
    EXPECT_EQ(list(l)->getItems().size(), rows - 1);
    EXPECT_EQ(stats, (std::vector<std::string>{"7:finish_nission:0"}));
    EXPECT_TRUE(onScene(l));  // the list stays open
    frames(40);
    // The flying reward icons are the layer's children at z-order 50. After 40 frames they rest 40
    // units either side of x = 240.
    std::vector<float> xs;
    for (engine::Node* c : l->getChildren())
        if (c->getLocalZOrder() == 50) xs.push_back(c->getPositionX());
    EXPECT_EQ(xs, (std::vector<float>{200, 280}));  // gold left of the prop

    // A second list opened before the claim pays nothing once the task was paid.
    l->playRemoveAnim();
    frames(30);
    setProgress(1, config()->getRenwuByIndex(1)->target);
    // Both lists are built while task 1 is still claimable, so each has a live claim button for
    // the same reward.
    bwPublicLayer* a = open(PUBLIC_UI_MEIRIRENWU);
    bwPublicLayer* b = open(PUBLIC_UI_MEIRIRENWU, nullptr, 13);
    const int before = gold();
    // The handlers are called directly, so the press reaches each list whichever lies on top. The
    // first call pays and marks the task; the second must find it claimed.
    b->renwuJiangLiCallBack(bwPublicLayer::childNamed(b->renwuList->getItem(0), "jiangli"), engine::ui::TouchEventType::ENDED);
    a->renwuJiangLiCallBack(bwPublicLayer::childNamed(a->renwuList->getItem(0), "jiangli"), engine::ui::TouchEventType::ENDED);
    EXPECT_EQ(gold(), before + config()->getRenwuByIndex(1)->rewardGold);
}

TEST_F(TasksTest, AGoldOnlyRewardFliesOneIconToTheMiddle) {
    start();
    for (int i = 0; i < daily::kTaskCount; ++i) setProgress(i, 0);
    RenwuData* t = config()->getRenwuByIndex(1);
    // Overwrites the loaded reward in memory, so the case does not depend on which shipped task
    // pays gold alone.
    t->rewardGold = 30;
    t->rewardProp = -1;
    setProgress(1, t->target);
    setGold(0);
    bwPublicLayer* l = open(PUBLIC_UI_MEIRIRENWU);
    tap(bwPublicLayer::childNamed(list(l)->getItem(0), "jiangli"));
    EXPECT_EQ(gold(), 30);
    frames(40);
    std::vector<engine::Vec2> at;
    for (engine::Node* c : l->getChildren())
        if (c->getLocalZOrder() == 50) at.push_back(c->getPosition());
    // Without a prop there is a single icon, and it goes to the centre x = 240 instead of the 200
    // used beside a prop.
    ASSERT_EQ(at.size(), 1u);
    EXPECT_FLOAT_EQ(at[0].x, 240);
    EXPECT_FLOAT_EQ(at[0].y, l->viewHeight * 0.618f);
}

TEST_F(TasksTest, GoButtonsCloseTheListAndOpenWhereTheTaskIsDone) {
    // detail is compared with shopIndex or gameMode, depending on which kind of dialog the tag
    // turns up.
    struct Case {
        int task;
        int tag;     // dialog opened
        int detail;  // pre-level mode or shop page
    };
    for (const Case& k : {Case{0, TAG_START_GAME, MODE_LEVEL}, Case{1, TAG_SHOP, 1}, Case{3, TAG_SHOP, 0},
                          Case{6, TAG_START_GAME, MODE_LEVEL}}) {
        SCOPED_TRACE(k.task);
        start();
        // A claimable row has no go button, so all tasks are put back to 0 before the list is
        // built.
        for (int i = 0; i < daily::kTaskCount; ++i) setProgress(i, 0);
        bwPublicLayer* l = open(PUBLIC_UI_MEIRIRENWU);
        Widget* row = nullptr;
        // Rows are searched by tag, because a row's position in the list need not equal its task
        // index.
        for (Widget* r : list(l)->getItems())
            if (r->getTag() == k.task) row = r;
        ASSERT_NE(row, nullptr);
        Widget* go = bwPublicLayer::childNamed(row, "qianwang");
        l->qianwangRenWuCallBack(go, engine::ui::TouchEventType::ENDED);
        // No frame runs between the press and these checks: the handler itself must start closing
        // the list and add the new dialog.
        EXPECT_EQ(l->showState, 0);
        engine::Node* opened = scene()->getChildByTag(k.tag);
        ASSERT_NE(opened, nullptr);
        if (auto* shop = dynamic_cast<bwShopLayer*>(opened)) {
            EXPECT_EQ(shop->shopIndex, k.detail);
        }
        if (auto* pre = dynamic_cast<bwStartGameLayer*>(opened)) {
            EXPECT_EQ(pre->gameMode, k.detail);
        }
    }
}
