// The lottery: the cost and table of each pull of the day, the weighted draw, the prizes, the lever,
// the reel that stops the drawn cell in the middle, and the daily count coming back with a new day.
#include "engine/ui/layout.h"
#include "meta/daily_tasks.h"
#include "meta/lottery_board.h"
#include "meta_public_fixture.h"

#include <algorithm>

using namespace meta_test;
using engine::ui::Widget;

class LotteryTest : public MetaTest {
protected:
    // Table k of the lottery becomes `weights` (the rest of its 17 entries 0).
    static void setTable(int k, std::vector<int> weights) {
        weights.resize(lottery::kPrizeCount, 0);
        for (int i = 0; i < lottery::kPrizeCount; ++i)
            config()->lotteryOdds[static_cast<size_t>(lottery::kPrizeCount * k + i)] = weights[static_cast<size_t>(i)];
    }
    Widget* lever(bwPublicLayer* l) { return at(l, "choujiang/board/spinBtn"); }
    // Pulls the lever down by `by` and lets go.
    void pull(bwPublicLayer* l, float by = 80) {
        Widget* w = lever(l);
        ASSERT_NE(w, nullptr);
        const engine::Vec2 p = w->getWorldPosition();
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(engine::TouchPhase::Began, 1, p);
        d->dispatchTouch(engine::TouchPhase::Moved, 1, p + engine::Vec2(0, -by));
        d->dispatchTouch(engine::TouchPhase::Ended, 1, p + engine::Vec2(0, -by));
    }
    // Runs frames of dt seconds until the reel has stopped (at most 20 s).
    void untilStopped(bwPublicLayer* l, float dt = 1.0f / 60) {
        for (int i = 0; i < 20 / dt && l->showState == 5; ++i) engine::Director::getInstance()->mainLoop(dt);
    }
};

TEST_F(LotteryTest, PullsOfADayCostMoreUpTo200AndUseTheirOwnTable) {
    const int costs[] = {0, 50, 100, 150, 200, 200, 200};
    const int tables[] = {0, 1, 2, 3, 4, 4, 4};
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(lottery::pullCost(n), costs[n]) << n;
        EXPECT_EQ(lottery::pullTable(n), tables[n]) << n;
    }
}

TEST_F(LotteryTest, DrawWalksTheTableAndKeepsThePreviousPrizeBeyondIt) {
    start();
    setTable(0, {100});
    setTable(1, {10, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50});  // sums to 90
    struct Case {
        int table, r, previous, prize;
    };
    for (const Case& k : {Case{0, 0, 5, 0}, Case{0, 99, 5, 0}, Case{1, 9, 5, 0}, Case{1, 10, 5, 2}, Case{1, 39, 5, 2},
                          Case{1, 40, 5, 16}, Case{1, 89, 5, 16}, Case{1, 90, 5, 5}, Case{1, 99, 7, 7}})
        EXPECT_EQ(lottery::drawPrize(k.r, k.table, k.previous), k.prize) << k.table << "/" << k.r;
}

TEST_F(LotteryTest, PrizesPayGoldAndProps) {
    struct Case {
        int index, gold;
        std::vector<int> props;
    };
    const Case cases[] = {{0, 9, {}},      {7, 79, {}},     {8, 0, {0}},         {10, 0, {3}},         {11, 0, {2}},
                          {13, 0, {6}},    {14, 99, {0}},   {15, 99, {1, 3}},    {16, 99, {0, 1, 5}},  {17, 0, {}}};
    for (const Case& k : cases) {
        lottery::Prize p = lottery::prizeFor(k.index);
        EXPECT_EQ(p.gold, k.gold) << k.index;
        EXPECT_EQ(p.props, k.props) << k.index;
    }
}

TEST_F(LotteryTest, TheFreePullOfTheDayDrawsAndPaysThenTheNextCosts50) {
    start();
    setTable(0, {100});  // the free pull always yields 9 gold
    setGold(0);
    bwPublicLayer* l = open(PUBLIC_UI_CHOUJIANG);
    EXPECT_TRUE(shown(l, "choujiang/board/free"));
    EXPECT_FALSE(shown(l, "choujiang/board/price"));
    pull(l);
    EXPECT_EQ(l->showState, 5);
    EXPECT_EQ(config()->getChoujiangTime(), 1);  // counted at once, before the reel stops
    // While the reel turns the board offers no next pull: no price, no free word, no "Pull the lever!".
    frames(10);
    for (const char* hidden : {"choujiang/board/price", "choujiang/board/gold", "choujiang/board/free",
                               "choujiang/spinHint"})
        EXPECT_FALSE(shown(l, hidden)) << hidden;
    backKey();  // ignored while the reel turns
    untilStopped(l);
    EXPECT_EQ(l->showState, 2);
    for (const char* back : {"choujiang/board/price", "choujiang/board/gold", "choujiang/spinHint"})
        EXPECT_TRUE(shown(l, back)) << back;
    EXPECT_EQ(textOf(l, "choujiang/board/price"), "50");
    EXPECT_FALSE(shown(l, "choujiang/board/free"));
    EXPECT_TRUE(onScene(l));
    EXPECT_EQ(gold(), 9);
    EXPECT_TRUE(engine::logContains("play effect res/music/choujiangwin.mp3"));
    EXPECT_EQ(textOf(l, "choujiang/prizeText"), "You won 9 gold!");
}

TEST_F(LotteryTest, TheDrawnCellStopsExactlyInTheMiddleWhateverTheFrameTime) {
    for (float dt : {1.0f / 60, 0.5f}) {
        SCOPED_TRACE(dt);
        start();
        config()->resetChoujiang();  // the store keeps the last case's pull
        setTable(0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100});
        setGold(0);
        const int p0 = props(0), p1 = props(1), p5 = props(5);
        bwPublicLayer* l = open(PUBLIC_UI_CHOUJIANG);
        pull(l);
        ASSERT_EQ(l->choujiangResult, 16);
        untilStopped(l, dt);
        ASSERT_EQ(l->showState, 2);
        auto* window = dynamic_cast<engine::ui::Layout*>(at(l, "choujiang/itemlayer"));
        ASSERT_NE(window, nullptr);
        engine::Node* cell = window->getChildByTag(16);
        ASSERT_NE(cell, nullptr);
        EXPECT_FLOAT_EQ(cell->getPositionY(), window->getContentSize().height / 2);
        // Result 16: 99 gold and one each of props 0, 1 and 5, flying left to right.
        EXPECT_EQ(gold(), 99);
        EXPECT_EQ(props(0), p0 + 1);
        EXPECT_EQ(props(1), p1 + 1);
        EXPECT_EQ(props(5), p5 + 1);
        EXPECT_EQ(textOf(l, "choujiang/prizeText"), "You won 99 gold and 3 props!");
        frames(30);  // the pictures reach their places
        std::vector<float> xs;
        for (engine::Node* c : l->getChildren())
            if (c->getLocalZOrder() == 50) xs.push_back(c->getPositionX());
        EXPECT_EQ(xs, (std::vector<float>{120, 200, 280, 360}));
    }
}

TEST_F(LotteryTest, TheLeverOnlyGoesDownAndAtMost60) {
    start();
    bwPublicLayer* l = open(PUBLIC_UI_CHOUJIANG);
    Widget* w = lever(l);
    const engine::Vec2 rest = w->getPosition();
    const engine::Vec2 p = w->getWorldPosition();
    auto* d = engine::Director::getInstance()->getEventDispatcher();
    d->dispatchTouch(engine::TouchPhase::Began, 1, p);
    d->dispatchTouch(engine::TouchPhase::Moved, 1, p + engine::Vec2(30, 50));
    EXPECT_EQ(w->getPosition(), rest);
    d->dispatchTouch(engine::TouchPhase::Moved, 1, p + engine::Vec2(0, -200));
    EXPECT_EQ(w->getPosition(), rest + engine::Vec2(0, -60));
    d->dispatchTouch(engine::TouchPhase::Ended, 1, p + engine::Vec2(0, -200));
    EXPECT_EQ(w->getPosition(), rest);
}

TEST_F(LotteryTest, TooLittleGoldForAPaidPullOpensTheGoldShopAndDrawsNothing) {
    start();
    config()->useChoujiangTime();  // the free pull is gone
    setGold(49);
    bwPublicLayer* l = open(PUBLIC_UI_CHOUJIANG);
    EXPECT_EQ(textOf(l, "choujiang/board/price"), "50");
    pull(l);
    EXPECT_EQ(config()->getChoujiangTime(), 1);
    EXPECT_EQ(gold(), 49);
    EXPECT_EQ(l->showState, 0);
    EXPECT_NE(scene()->getChildByTag(TAG_SHOP), nullptr);
}

TEST_F(LotteryTest, FivePullsReachThePriceCapAndANewDayMakesThePullFreeAgain) {
    start();
    setGold(10000);
    for (int i = 0; i < 5; ++i) config()->useChoujiangTime();
    bwPublicLayer* l = open(PUBLIC_UI_CHOUJIANG);
    EXPECT_EQ(textOf(l, "choujiang/board/price"), "200");
    EXPECT_EQ(l->choujiangTable, 4);
    pull(l);
    EXPECT_EQ(gold(), 9800);
    untilStopped(l);
    EXPECT_EQ(textOf(l, "choujiang/board/price"), "200");
    l->playRemoveAnim();
    frames(30);

    config()->setLastRenwuTime(static_cast<int>(kNoon));
    EXPECT_FALSE(daily::refreshMeiriRenwu(kNoon + 3600));  // same day
    EXPECT_TRUE(daily::refreshMeiriRenwu(kNoon + 86400));
    l = open(PUBLIC_UI_CHOUJIANG);
    EXPECT_TRUE(shown(l, "choujiang/board/free"));
    EXPECT_EQ(l->choujiangCost, 0);
}

TEST_F(LotteryTest, TheRulesButtonOpensTheLotteryRulesOnTopWhoseButtonCloses) {
    start();
    bwPublicLayer* l = open(PUBLIC_UI_CHOUJIANG);
    tap(at(l, "choujiang/shuoming"));
    frames(20);
    bwPublicLayer* rules = nullptr;
    for (engine::Node* c : scene()->getChildren())
        if (auto* p = dynamic_cast<bwPublicLayer*>(c); p && p != l) rules = p;
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->type, PUBLIC_UI_CHOUJIANGSHUOMING);
    EXPECT_EQ(rules->getLocalZOrder(), 15);
    // The lottery's ribbon stands above its board, higher than the rules board's top: covered, it hides.
    EXPECT_FALSE(shown(l, "choujiang/ribbon"));
    tap(at(rules, "huayuanshuoming/buybtn"));
    frames(30);
    EXPECT_FALSE(onScene(rules));
    EXPECT_TRUE(onScene(l));
    EXPECT_TRUE(shown(l, "choujiang/ribbon"));
}
