// List views stack items from their model, scroll by dragging (taking the touch over from the item under
// the finger), bounce back past their ends, and report taps on items; page views turn by swipes and by
// code and report each turn once it comes to rest.
#include "engine/event.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

class UiListViewTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        list = ListView::create();
        list->setContentSize(Size(200, 100));
        list->setPosition(100, 300);  // x 100..300, y 300..400
        scene->addChild(list);
        Layout* model = Layout::create();
        model->setContentSize(Size(200, 40));
        model->setName("row");
        model->setTouchEnabled(true);
        model->setTouchCallback([this](Widget* w, TouchEventType t) {
            log.push_back(std::to_string(list->getIndex(w)) + " " + touchEventName(t));
        });
        list->setItemModel(model);
        for (int i = 0; i < 5; ++i) list->pushBackDefaultItem();
        list->setEventCallback([this](ListView* l, ListViewEventType t) {
            if (t == ListViewEventType::ITEM_SELECTED) log.push_back("selected " + std::to_string(l->getSelectedIndex()));
            else ++scrolled;
        });
    }
    void touch(TouchPhase phase, Vec2 p) { Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, p); }
    // Drags from `from` by `dy` in steps of 5 units, running `framesPerStep` frames after each step.
    void dragY(Vec2 from, float dy, int framesPerStep = 0) {
        touch(TouchPhase::Began, from);
        float step = dy > 0 ? 5.f : -5.f;
        for (float d = step; std::abs(d) <= std::abs(dy); d += step) {
            touch(TouchPhase::Moved, {from.x, from.y + d});
            frames(framesPerStep);
        }
        touch(TouchPhase::Ended, {from.x, from.y + dy});
    }
    ListView* list = nullptr;
    std::vector<std::string> log;
    int scrolled = 0;
};

TEST_F(UiListViewTest, ItemsAreClonesOfTheModelStackedFromTheTop) {
    ASSERT_EQ(list->getItems().size(), 5u);
    EXPECT_NE(list->getItem(0), list->getItemModel());
    EXPECT_NE(list->getItem(0), list->getItem(1));
    EXPECT_EQ(list->getItem(3)->getName(), "row");
    // 5 rows of 40 in a view of 100: the first row at the top, 100 more to scroll.
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 100.f);
    EXPECT_FLOAT_EQ(list->getItem(0)->convertToWorldSpace({0, 0}).y, 360.f);
    EXPECT_FLOAT_EQ(list->getItem(1)->convertToWorldSpace({0, 0}).y, 320.f);
    list->setItemsMargin(10);
    EXPECT_FLOAT_EQ(list->getItem(1)->convertToWorldSpace({0, 0}).y, 310.f);
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 140.f);
    list->setItemsMargin(0);

    // Inserting, removing and indexing keep the order.
    Layout* custom = Layout::create();
    custom->setContentSize(Size(100, 20));
    list->insertCustomItem(custom, 0);
    EXPECT_EQ(list->getIndex(custom), 0);
    EXPECT_FLOAT_EQ(custom->convertToWorldSpace({0, 0}).y, 380.f);
    EXPECT_FLOAT_EQ(custom->convertToWorldSpace({0, 0}).x, 150.f);  // centred across the list
    Widget* third = list->getItem(2);
    list->removeItem(1);
    EXPECT_EQ(list->getItem(1), third);
    list->removeLastItem();
    EXPECT_EQ(list->getItems().size(), 4u);
    // An item taken out by other means is no longer listed.
    third->removeFromParent();
    EXPECT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getIndex(third), -1);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_FLOAT_EQ(list->getMaxScrollOffset(), 0.f);
    // Without a model nothing is added.
    list->setItemModel(nullptr);
    list->pushBackDefaultItem();
    EXPECT_TRUE(list->getItems().empty());
}

TEST_F(UiListViewTest, TapOnAnItemEndsItAndSelectsIt) {
    touch(TouchPhase::Began, {200, 340});
    touch(TouchPhase::Ended, {200, 342});
    EXPECT_EQ(log, (std::vector<std::string>{"1 began", "1 ended", "selected 1"}));
    log.clear();
    // Row 2 reaches below the list (y 280..320); its clipped part cannot be touched.
    touch(TouchPhase::Began, {200, 290});
    touch(TouchPhase::Ended, {200, 290});
    EXPECT_TRUE(log.empty());
}

TEST_F(UiListViewTest, DragScrollsAndTakesTheTouchFromTheItem) {
    dragY({200, 340}, 50);
    // Two small moves are still a tap; the third crosses the threshold and the item is told CANCELED.
    EXPECT_EQ(log, (std::vector<std::string>{"1 began", "1 moved", "1 moved", "1 canceled"}));
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 40.f);  // the moves after the threshold: 345 → 390
    EXPECT_GT(scrolled, 0);
    // The row moved with the list.
    EXPECT_FLOAT_EQ(list->getItem(1)->convertToWorldSpace({0, 0}).y, 360.f);
    frames(30);  // no speed at release: it stays
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 40.f);
}

TEST_F(UiListViewTest, FlickGlidesOnAndStopsAtTheEnd) {
    dragY({200, 340}, 30, 1);  // 5 units a frame: 300 units a second at release
    float atRelease = list->getScrollOffset();
    frames(5);
    EXPECT_GT(list->getScrollOffset(), atRelease);
    frames(120);
    EXPECT_LE(list->getScrollOffset(), list->getMaxScrollOffset());
    float settled = list->getScrollOffset();
    frames(10);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), settled);
}

TEST_F(UiListViewTest, BouncePullsPastTheStartAndSpringsBack) {
    dragY({200, 380}, -60);
    EXPECT_LT(list->getScrollOffset(), -20.f);  // pulled past the top, with resistance
    EXPECT_GT(list->getScrollOffset(), -60.f);
    frames(60);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.f);

    list->setBounceEnabled(false);
    dragY({200, 380}, -60);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.f);
    dragY({200, 310}, 150);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 100.f);  // stops at the end
}

TEST_F(UiListViewTest, ListWithoutTouchScrollingStillPassesTapsToItems) {
    list->setTouchEnabled(false);
    dragY({200, 340}, 15);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 0.f);
    log.clear();
    touch(TouchPhase::Began, {200, 380});
    touch(TouchPhase::Ended, {200, 380});
    EXPECT_EQ(log, (std::vector<std::string>{"0 began", "0 ended", "selected 0"}));
}

class UiPageViewTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pages = PageView::create();
        pages->setContentSize(Size(300, 160));
        pages->setPosition(90, 210);  // x 90..390, y 210..370
        scene->addChild(pages);
        for (int i = 0; i < 3; ++i) {
            Layout* p = Layout::create();
            p->setContentSize(Size(300, 160));
            p->setName("page" + std::to_string(i));
            pages->addPage(p);
        }
        button = Button::create();
        button->setContentSize(Size(100, 50));
        button->setPosition(150, 80);  // on page 0: x 190..290, y 265..315
        button->setTouchCallback([this](Widget*, TouchEventType t) { log.push_back(touchEventName(t)); });
        pages->getPage(0)->addChild(button);
        pages->setEventCallback([this](PageView* v, PageViewEventType) {
            log.push_back("turned to " + std::to_string(v->getCurrentPageIndex()));
        });
    }
    void touch(TouchPhase phase, Vec2 p) { Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, p); }
    void swipeX(Vec2 from, float dx) {
        touch(TouchPhase::Began, from);
        float step = dx > 0 ? 10.f : -10.f;
        for (float d = step; std::abs(d) <= std::abs(dx); d += step) touch(TouchPhase::Moved, {from.x + d, from.y});
        touch(TouchPhase::Ended, {from.x + dx, from.y});
    }
    PageView* pages = nullptr;
    Button* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(UiPageViewTest, PagesSitSideBySide) {
    EXPECT_EQ(pages->getPageCount(), 3u);
    EXPECT_FLOAT_EQ(pages->getPage(2)->convertToWorldSpace({0, 0}).x, 690.f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    pages->setCurrentPageIndex(1);
    EXPECT_FLOAT_EQ(pages->getPage(1)->convertToWorldSpace({0, 0}).x, 90.f);
    pages->setCurrentPageIndex(9);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_TRUE(log.empty());  // jumps report nothing
}

TEST_F(UiPageViewTest, ScrollToPageReportsTheTurnWhenItComesToRest) {
    pages->scrollToPage(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    frames(10);  // a sixth of a second: still gliding
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(pages->isTurning());
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"turned to 2"}));
    EXPECT_FLOAT_EQ(pages->getInnerContainer()->getPositionX(), -600.f);
    // Scrolling to the page already shown still reports it; pages beyond the last are held to it.
    pages->scrollToPage(5);
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"turned to 2", "turned to 2"}));
}

TEST_F(UiPageViewTest, SwipesTurnPagesShortSwipesFallBack) {
    swipeX({350, 240}, -100);  // a third of the page to the left: next page
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"turned to 1"}));
    log.clear();
    swipeX({350, 240}, -40);  // too short: back to page 1
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"turned to 1"}));
    log.clear();
    swipeX({120, 240}, 100);  // to the right: previous page
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"turned to 0"}));
    log.clear();
    swipeX({120, 240}, 150);  // nothing before page 0
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"turned to 0"}));
    // A vertical drag is no swipe.
    log.clear();
    touch(TouchPhase::Began, {350, 240});
    for (int i = 1; i <= 10; ++i) touch(TouchPhase::Moved, {350, 240.f + 10 * i});
    touch(TouchPhase::Ended, {350, 340});
    frames(20);
    EXPECT_TRUE(log.empty());
}

TEST_F(UiPageViewTest, ButtonOnAPageTapsOrGivesWayToASwipe) {
    touch(TouchPhase::Began, {240, 290});
    touch(TouchPhase::Ended, {240, 290});
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"began", "ended"}));
    log.clear();
    swipeX({280, 290}, -100);  // 10 units is still a tap, 20 is a swipe
    frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"began", "moved", "canceled", "turned to 1"}));
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
}
