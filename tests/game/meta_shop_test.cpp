// The shop: page tabs, the cat carousel (drag limits, glide and tie-break, scrolling to an owned cat
// picks it), buying and upgrading cats and buying props with and without enough gold, and free gold
// paid once per social button.
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "bridge/qd_game_ad_control.h"
#include "desktop_java_host.h"
#include "meta/bw_shop_layer.h"
#include "meta_shop_fixture.h"

#include <cmath>
#include <string>

namespace {

using meta_test::MetaDialogTest;

// Drives the real shop layer through taps, drags and frames, then compares the configuration, the
// wallet and the events the Java host heard. Cat state 0 is for sale, 1 to 3 are owned levels;
// pages are 0 for cats, 1 for props and 2 for gold.
class ShopTest : public MetaDialogTest {
protected:
    void SetUp() override {
        // The base fixture comes up before the host is installed, and TearDown undoes the two in
        // reverse order.
        MetaDialogTest::SetUp();
        host.install();
    }
    void TearDown() override {
        host.uninstall();
        MetaDialogTest::TearDown();
    }
    // Runs 20 frames before handing the layer back, so that a test can tap or drag at once.
    bwShopLayer* open(int page = 0) {
        auto* s = bwMainControl::getInst()->addShopLayer(engine::Vec2(240, 400), page);
        frames(20);
        return s;
    }
    // Callers treat the layer as gone after this and get a new pointer from open().
    void close(bwShopLayer* s) {
        s->playRemoveAnim();
        frames(20);
    }
    // Drags the carousel by whole slots (negative: to the left, bringing later cats in) and lets it settle.
    void swipe(bwShopLayer* s, float slots) {
        engine::Node* list = widget(s, "shop_page0/catlist");
        const engine::Size sz = list->getContentSize();
        const engine::Vec2 from = list->convertToWorldSpace(engine::Vec2(sz.width / 2, sz.height / 2));
        // The drag starts in the middle of the list and moves only sideways: swipe(s, -1) pulls
        // the row one slot left, so cat 1 follows cat 0.
        drag(from, from + engine::Vec2(slots * bwShopLayer::kSlot, 0), 10);
        frames(120);
    }
    bridge_test::DesktopJavaHost host;  // purchases are counted by the real Java host
    // Signed distance from the middle: negative means the cat stands to the left of it.
    static float offMiddle(bwShopLayer* s, int cat) { return s->catNode(cat)->getPositionX() - s->catlistMiddle(); }
    // A missing label yields a string with its path, so a failed comparison names the wrong path
    // instead of crashing on null.
    static std::string text(engine::Node* root, const std::string& path) {
        auto* t = dynamic_cast<engine::ui::Text*>(engine::ui::findWidgetByPath(root, path));
        return t ? t->getString() : "<no text " + path + ">";
    }
    // False for a missing widget as well as for a hidden one, so EXPECT_FALSE(shown(...)) does not
    // tell the two apart.
    static bool shown(engine::Node* root, const std::string& path) {
        engine::ui::Widget* w = engine::ui::findWidgetByPath(root, path);
        return w && w->isVisible();
    }
};

TEST_F(ShopTest, TabsSwitchPagesAndDimTheCurrentTab) {
    bwShopLayer* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->shopIndex, 0);
    tap(widget(s, "shop_board/shopBtn1"));
    EXPECT_EQ(s->shopIndex, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown(s, "shop_page" + std::to_string(i)), i == 1);
        // The tab of the open page is the one that is not bright; the two others stay bright.
        EXPECT_EQ(widget(s, "shopBtn" + std::to_string(i))->isBright(), i != 1);
    }
    backKey();
    frames(20);
    EXPECT_EQ(scene()->getChildByTag(TAG_SHOP), nullptr);
    EXPECT_TRUE(engine::logContains("bwShopLayer::removeAnimEnd"));
    // The lookup by tag only proves that the layer left the scene; this log line shows that it was
    // destroyed too.
    EXPECT_TRUE(engine::logContains("bwShopLayer delete!!"));
}

TEST_F(ShopTest, ScrollingToAnOwnedCatPicksItButACatForSaleDoesNot) {
    config()->updateCatData(1, 0);  // for sale
    config()->updateCatData(2, 1);  // owned
    config()->setCurrentCat(0);
    bwShopLayer* s = open();
    ASSERT_NE(s, nullptr);
    swipe(s, -1);
    EXPECT_EQ(s->shownCat, 1);
    EXPECT_NEAR(offMiddle(s, 1), 0, 1e-3);
    // Cat 1 stands in the middle but is still for sale, so the shown cat and the current cat
    // differ here.
    EXPECT_EQ(config()->currentCat, 0);
    EXPECT_TRUE(shown(s, "showCatly/selectbtn/goumai"));
    EXPECT_EQ(text(s, "showCatly/selectbtn/price"), "2000");
    swipe(s, -1);
    EXPECT_EQ(s->shownCat, 2);
    EXPECT_EQ(config()->currentCat, 2);
    EXPECT_TRUE(shown(s, "showCatly/selectbtn/shengji"));
}

TEST_F(ShopTest, ASwipeFarLeftStopsOneSlotPastTheLastCatAndGlidesBack) {
    for (int i = 1; i < 5; ++i) config()->updateCatData(i, 0);
    bwShopLayer* s = open();
    ASSERT_NE(s, nullptr);
    engine::Node* list = widget(s, "shop_page0/catlist");
    const engine::Vec2 from = list->convertToWorldSpace(engine::Vec2(200, 75));
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchTouch(engine::TouchPhase::Began, 0, from);
    frames(1);
    // Cat 4 needs four slots, 4 x 130 = 520 units, to reach the middle. The finger asks for 2000,
    // and the limit stops the row at five slots, 650 units.
    events->dispatchTouch(engine::TouchPhase::Moved, 0, from + engine::Vec2(-2000, 0));
    frames(1);
    EXPECT_NEAR(offMiddle(s, 4), -bwShopLayer::kSlot, 1e-3) << "cat 4 one slot left of the middle";
    EXPECT_EQ(s->shownCat, 0) << "no glide while the finger is down";
    events->dispatchTouch(engine::TouchPhase::Ended, 0, from + engine::Vec2(-2000, 0));
    frames(60);  // 130 units at 400 a second
    EXPECT_NEAR(offMiddle(s, 4), 0, 1e-3);
    EXPECT_EQ(s->shownCat, 4);
}

TEST_F(ShopTest, TwoCatsEquallyFarFromTheMiddleSnapToTheLowerIndex) {
    bwShopLayer* s = open();
    ASSERT_NE(s, nullptr);
    // With 130 units a slot, cat 1 lands at -65 and cat 2 at +65 from the middle, an exact tie. No
    // touch is involved: running frames is enough to start the glide.
    for (int i = 0; i < 5; ++i) s->catNode(i)->setPositionX(s->catlistMiddle() - 65 + (i - 1) * bwShopLayer::kSlot);
    frames(30);
    EXPECT_EQ(s->shownCat, 1);
    EXPECT_NEAR(offMiddle(s, 1), 0, 1e-3);
}

// One press on cat 1's button: state and gold before, then state, gold and open page after. A
// non-null tongji also marks the press as successful, which the task check relies on.
struct CatBuyCase {
    const char* what;
    int state, gold;
    int stateAfter, goldAfter, page;
    const char* tongji;  // what the Java host hears, or null for nothing
};

TEST_F(ShopTest, BuyingAndUpgradingCatsPayOnlyWithEnoughGold) {
    // Cat 1: price 2000, upgrade price 400.
    const CatBuyCase cases[] = {
        {"buy with exactly the price", 0, 2000, 1, 0, 0, "stat 5 746 1"},
        {"buy one gold short opens the gold page", 0, 1999, 0, 1999, 2, nullptr},
        {"upgrade 1 to 2 costs 1 x 400", 1, 500, 2, 100, 0, "stat 5 748 2"},
        {"upgrade 2 to 3 costs 2 x 400", 2, 800, 3, 0, 0, "stat 5 748 2"},
        {"upgrade short of gold", 2, 799, 2, 799, 2, nullptr},
    };
    for (const CatBuyCase& c : cases) {
        SCOPED_TRACE(c.what);
        config()->resetRenwu();
        // record() hands over what was heard and starts afresh. This call throws away earlier
        // events, so the one after the tap returns this case's alone.
        host.record();
        config()->updateCatData(1, c.state);
        // An earlier case can leave cat 1 current, while the single swipe below counts on starting
        // from cat 0.
        config()->setCurrentCat(0);
        setGold(c.gold);
        bwShopLayer* s = open();
        ASSERT_NE(s, nullptr);
        swipe(s, -1);
        ASSERT_EQ(s->shownCat, 1);
        tap(widget(s, "showCatly/selectbtn"));
        EXPECT_EQ(config()->getCatData(1)->state, c.stateAfter);
        // An upgrade costs the present state times 400: from state 1, 500 - 400 leaves 100. At
        // state 2 the price is 800, so 799 gold stays untouched.
        EXPECT_EQ(wallet()->getGold(), c.goldAfter);
        EXPECT_EQ(s->shopIndex, c.page);
        const std::vector<std::string> heard = host.record();
        if (c.tongji) {
            EXPECT_EQ(heard, std::vector<std::string>{c.tongji});
        } else {
            EXPECT_TRUE(heard.empty());
        }
        // A cat bought or upgraded counts for daily task 3 (one to do): claimable now.
        EXPECT_EQ(config()->getRenwuByIndex(3)->progress, c.tongji ? 1 : 0);
        // A swipe does not pick a cat for sale, so in the first case it is the purchase itself
        // that makes cat 1 current. In the upgrade cases the cat was owned already and the swipe
        // picked it.
        if (c.stateAfter >= 1) {
            EXPECT_EQ(config()->currentCat, 1);
        }
        close(s);
    }
}

TEST_F(ShopTest, ABoughtCatShowsItsUpgradeAndTheTopLevelHidesTheButton) {
    config()->updateCatData(1, 0);
    // Exactly enough for the purchase and both upgrades, so the wallet must end at 0 after three
    // taps.
    setGold(2000 + 400 + 800);
    bwShopLayer* s = open();
    ASSERT_NE(s, nullptr);
    swipe(s, -1);
    // One button serves for buying and upgrading, so the same pointer is tapped all three times;
    // only its labels and price change.
    engine::Node* buy = widget(s, "showCatly/selectbtn");
    tap(buy);
    EXPECT_EQ(text(s, "showCatly/selectbtn/price"), "400");
    EXPECT_TRUE(shown(s, "showCatly/selectbtn/shengji"));
    EXPECT_FALSE(shown(s, "showCatly/selectbtn/goumai"));
    EXPECT_NEAR(dynamic_cast<engine::ui::LoadingBar*>(widget(s, "showCatly/powerloadbar"))->getPercent(), 34, 1e-3);
    EXPECT_FALSE(shown(s, "showCatly/maxText"));
    tap(buy);
    tap(buy);
    EXPECT_EQ(config()->getCatData(1)->state, 3);
    EXPECT_EQ(wallet()->getGold(), 0);
    EXPECT_FALSE(shown(s, "showCatly/selectbtn"));
    EXPECT_FALSE(shown(s, "showCatly/upLeveldec"));
    EXPECT_TRUE(shown(s, "showCatly/maxText"));  // the full bar says why there is no button
    EXPECT_EQ(text(s, "showCatly/maxText"), "MAX");
}

TEST_F(ShopTest, PropsArePaidInGoldAndLockedPropsCannotBeBought) {
    // Locking hides the buy button but keeps the row, which is why the list still has seven items.
    config()->maxLevel = 22;  // props 0..4 (unlock levels 3..21) open, 5 and 6 locked
    setGold(150);
    bwShopLayer* s = open(1);
    ASSERT_NE(s, nullptr);
    auto* list = dynamic_cast<engine::ui::ListView*>(widget(s, "shop_page1/item_listv"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 7u);
    EXPECT_FALSE(shown(list->getItem(5), "buyBtn"));
    EXPECT_TRUE(shown(list->getItem(4), "buyBtn"));
    EXPECT_EQ(text(list->getItem(4), "buyBtn/item_price"), "150");
    // Scrolls down and lets a frame pass before row 4 is tapped, so the tap is aimed at the row's
    // new place.
    list->jumpToEnd();
    frames(1);
    // The purchase is measured against this count, so the test does not depend on how many props
    // the configuration starts with. One payment of 150 adds a lot of three.
    const int count = config()->getPropByIndex(4)->count;
    config()->resetRenwu();
    host.record();
    tap(widget(list->getItem(4), "buyBtn"));
    EXPECT_EQ(config()->getPropByIndex(4)->count, count + 3);
    EXPECT_EQ(wallet()->getGold(), 0);
    EXPECT_EQ(host.record(), std::vector<std::string>{"stat 5 747 7"}) << "prop 4 is counted as 7";
    EXPECT_EQ(config()->getRenwuByIndex(1)->progress, 1) << "props bought: daily task 1";
    // The wallet is empty now: the same button must change no count and lead to the gold page
    // instead.
    tap(widget(list->getItem(4), "buyBtn"));
    EXPECT_EQ(config()->getPropByIndex(4)->count, count + 3);
    EXPECT_EQ(s->shopIndex, 2) << "short of gold: the gold page";
}

TEST_F(ShopTest, EachSocialButtonPaysOnceAndAlwaysSendsItsEvent) {
    setGold(0);
    bwShopLayer* s = open(2);
    ASSERT_NE(s, nullptr);
    // Advertisements of this kind would reach the host only every fifth time: a share is never held back.
    std::vector<int> spans(qdGameAdControl::kAdTypes, 1);
    // Only this kind gets a span of 5; the others keep 1. If shares went through that counting,
    // the two presses below would not both reach the host.
    spans[AD_TWITTER] = 5;
    qdGameAdControl::getInst()->init(spans);
    host.record();
    engine::Node* twitter = widget(s, "freeGold/twitterbtn");
    tap(twitter);
    EXPECT_EQ(wallet()->getGold(), 300);
    // The claim is kept in the settings store, so it outlives the layer; the shop opened further
    // down depends on that.
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("twitter_coin", false));
    EXPECT_EQ(twitter->getChildrenCount(), 0u) << "the reward badge goes";
    tap(twitter);
    EXPECT_EQ(wallet()->getGold(), 300);
    EXPECT_EQ(host.record(), (std::vector<std::string>{"ad 13", "ad 13"})) << "both presses share";
    EXPECT_EQ(qdGameAdControl::getInst()->adCounts[AD_TWITTER], 0) << "a share is not a counted advertisement";
    close(s);
    // A new shop keeps the claim; once all three are claimed the panel is gone.
    s = open(2);
    tap(widget(s, "freeGold/facebookbtn"));
    tap(widget(s, "freeGold/googlebtn"));
    // Already claimed in the first shop, so this press adds nothing: 300 from before plus 300 each
    // for the other two makes 900.
    tap(widget(s, "freeGold/twitterbtn"));
    EXPECT_EQ(wallet()->getGold(), 900);
    close(s);
    s = open(2);
    // A null lookup means the panel was taken out of the page, not merely hidden.
    EXPECT_EQ(engine::ui::findWidgetByPath(s, "shop_page2/freeGold"), nullptr);
}

} // namespace
