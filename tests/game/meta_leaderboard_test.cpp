// The leaderboard board: pages requested once, tabs and arrows, rows filled from the community
// service's records, and players' pictures delivered to their rows (never to a closed board).
#include "bridge/curl_tool_manager.h"
#include "engine/file_utils.h"
#include "engine/texture.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "meta_public_fixture.h"

using namespace meta_test;
using engine::ui::Widget;

// Drives the leaderboard dialog against a scripted community service. SetUp installs handlers that
// share two vectors with the tests: one collects the board names the dialog asks for, the other
// holds the records it may fetch. The usual path is to open the dialog, let the shown page send
// its request, then call answer(), which adds records and runs a frame in which the dialog turns
// them into rows and has them cleared. Pictures take a second path: each row queues an icon
// request whose tag names page and row, and refreshPlayerIcon() uses that tag to find the row
// again.
class LeaderboardTest : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        auto& h = metaOutsideHandlers();
        h.communityRequestLeaderBoard = [this](int, const char* name) { requested.push_back(name); };
        // One record is enough to count as an answer, so an empty vector stands for a service that
        // has not replied yet.
        h.communityHasLeaderboardData = [this] { return !records.empty(); };
        // An index past the end gives a default record, so the dialog can ask beyond the last
        // player without reading outside the vector.
        h.communityPlayerByIndex = [this](int i) {
            return i < static_cast<int>(records.size()) ? records[static_cast<size_t>(i)] : MetaRankRecord();
        };
        // The clearing keeps the pages apart. If the records stayed, answer(3) followed by
        // answer(2) would give page 1 five rows instead of two.
        h.communityClearLeaderboardData = [this] { records.clear(); };
    }
    // The community service answers with `n` players ranked 1..n; record `gap` (if any) is empty.
    // Picture addresses only with `urls` (the tests keep off the network: their pictures are on disk).
    void answer(int n, int gap = -1, bool urls = false) {
        // Ranks count from 1 but names and user ids from 0, so rank 12 belongs to "cat11" and
        // "u11". The default gap of -1 never equals i, which leaves every record filled.
        for (int i = 0; i < n; ++i) {
            MetaRankRecord r;
            r.rank = i == gap ? -1 : i + 1;
            r.nickname = "cat" + std::to_string(i);
            r.userId = "u" + std::to_string(i);
            r.score = std::to_string(1000 - i);
            if (urls) r.iconUrl = "http://127.0.0.1:9/u" + std::to_string(i);
            records.push_back(r);
        }
        // The rows exist only after the dialog has had a frame to pick the records up, so the
        // tests can check them right after answer().
        frames(1);
    }
    static engine::ui::ListView* page(bwPublicLayer* l, int p) {
        return dynamic_cast<engine::ui::ListView*>(l->pageView->getPage(static_cast<size_t>(p)));
    }
    // A 4 × 6 picture saved in the writable directory under `name`.
    void savePicture(const std::string& name) {
        // Four bytes per pixel, 96 in all. The data is PNG even when the callers pass a name
        // ending in .jpg, so the loading has to go by content and not by extension.
        engine::Image img;
        img.width = 4;
        img.height = 6;
        img.pixels.assign(4 * 6 * 4, 200);
        // A failed assertion here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(engine::writePng(engine::FileUtils::getInstance()->getWritablePath() + name, img));
    }
    // Names in the order of the requests, so back() is the latest one and the size shows whether a
    // page asked twice.
    std::vector<std::string> requested;
    std::vector<MetaRankRecord> records;
};

TEST_F(LeaderboardTest, EachPageIsRequestedTheFirstTimeItIsShown) {
    start();
    bwPublicLayer* l = open(PUBLIC_UI_PAIHANGBANG);
    EXPECT_EQ(requested, (std::vector<std::string>{"zhengbasai_20150312"}));
    answer(3);
    EXPECT_EQ(page(l, 0)->getItems().size(), 3u);
    tap(at(l, "paihangbang/rightbtn"));
    // Thirty frames are half a second, longer than the 0.3 s page turn, so the new page has
    // settled and sent its request.
    frames(30);
    EXPECT_EQ(l->pageIndex, 1);
    EXPECT_EQ(requested.back(), "game_scores_all_stars");
    answer(2);
    tap(at(l, "paihangbang/leftbtn"));
    frames(30);
    EXPECT_EQ(l->pageIndex, 0);
    EXPECT_EQ(requested.size(), 2u);  // page 0 kept its rows
    EXPECT_EQ(page(l, 0)->getItems().size(), 3u);
    EXPECT_EQ(page(l, 1)->getItems().size(), 2u);
    EXPECT_TRUE(engine::logContains("page = 1"));
}

TEST_F(LeaderboardTest, OnPageOneTheLeftArrowShowsAndTheTabStripHasSlid) {
    start();
    bwPublicLayer* l = open(PUBLIC_UI_PAIHANGBANG);
    frames(30);  // the first page turn (0.3 s), then the tabs slide for 0.4 s
    Widget* tab0 = at(l, "paihangbang/ldpagebtn_0");
    Widget* tab1 = at(l, "paihangbang/ldpagebtn_1");
    ASSERT_NE(tab0, nullptr);
    EXPECT_TRUE(tab0->isVisible());  // the third tab took the first one's place
    EXPECT_FALSE(at(l, "paihangbang/ldpagebtn_2")->isVisible());
    // A copy, so the later checks compare with the place where the strip started.
    const engine::Vec2 origin = l->tabOrigin;
    EXPECT_EQ(tab0->getPosition(), origin);
    EXPECT_FALSE(tab0->isBright());  // the current page's tab is dimmed
    EXPECT_FALSE(shown(l, "paihangbang/leftbtn"));
    EXPECT_TRUE(shown(l, "paihangbang/rightbtn"));
    tap(tab1);
    // The turn and the slide take 0.3 + 0.4 = 0.7 s, about 42 frames; checking the positions
    // sooner would catch the tabs on their way.
    frames(60);  // the page turns, then the tabs slide
    EXPECT_EQ(l->pageIndex, 1);
    EXPECT_TRUE(shown(l, "paihangbang/leftbtn"));
    EXPECT_FALSE(shown(l, "paihangbang/rightbtn"));
    // The strip moves left by one tab width of 120, which puts the current tab on the origin and
    // the one before it 120 to the left.
    EXPECT_EQ(tab0->getPosition(), origin + engine::Vec2(-120, 0));
    EXPECT_EQ(tab1->getPosition(), origin);
    EXPECT_TRUE(tab0->isBright());
    EXPECT_FALSE(tab1->isBright());
}

TEST_F(LeaderboardTest, RowsShowRankBadgesStarsAndLeaveNoGapForAnEmptyRecord) {
    start();
    bwPublicLayer* l = open(PUBLIC_UI_PAIHANGBANG);
    l->pageView->scrollToPage(1);
    frames(30);
    // Page 0 was left unanswered, so all 50 records go to page 1. Record 10, which would have had
    // rank 11, is empty, and 49 rows remain.
    answer(50, 10);
    engine::ui::ListView* rows = page(l, 1);
    ASSERT_EQ(rows->getItems().size(), 49u);
    for (size_t i = 0; i < rows->getItems().size(); ++i) {
        Widget* row = rows->getItem(i);
        // Rows 0 to 9 hold ranks 1 to 10. From row 10 on the missing record shifts the rank by one
        // more: row 10 shows rank 12.
        const int rank = static_cast<int>(i < 10 ? i + 1 : i + 2);
        SCOPED_TRACE(rank);
        EXPECT_EQ(textOf(row, "rank/ranknum"), std::to_string(rank));
        EXPECT_EQ(textOf(row, "name"), "cat" + std::to_string(rank - 1));
        // Exactly one of the four badges shows. Ranks 1, 2 and 3 have their own, and every later
        // rank shares the fourth: min(12, 4) = 4.
        for (int b = 1; b <= 4; ++b)
            EXPECT_EQ(bwPublicLayer::childNamed(row, "rankdi" + std::to_string(b))->isVisible(), b == std::min(rank, 4)) << b;
        EXPECT_TRUE(bwPublicLayer::childNamed(row, "star")->isVisible());
    }
    EXPECT_EQ(bwPublicLayer::childNamed(rows->getItem(0), "name")->getColor(), engine::Color3B(140, 17, 19));
    ASSERT_EQ(l->iconQueue.size(), 49u);
    // The tag is 1000 × page + row, here 1 × 1000 + 10. It counts rows and not records: row 10
    // holds record 11, hence the file name "u11".
    EXPECT_EQ(l->iconQueue[10].tag, 1010);
    EXPECT_EQ(l->iconQueue[10].fileName, "u11");
}

TEST_F(LeaderboardTest, APictureReplacesItsRowsIconOnItsOwnPage) {
    start();
    bwPublicLayer* l = open(PUBLIC_UI_PAIHANGBANG);
    l->pageView->scrollToPage(1);
    frames(30);
    answer(5);
    // Page 0 is in front when the picture arrives, so only the tag can lead it to page 1.
    l->pageView->scrollToPage(0);
    frames(30);
    savePicture("u3.jpg");
    Widget* row = page(l, 1)->getItem(3);
    Widget* old = bwPublicLayer::childNamed(row, "icon");
    // The height on screen is the content height times the scale. The saved picture is 6 pixels
    // high, so the new icon needs a scale of its own to fill the same height.
    const float shownHeight = old->getContentSize().height * old->getScaleY();
    l->refreshPlayerIcon(1003, "u3.jpg");
    // The new picture has to carry the name "icon" again; otherwise neither this lookup nor a
    // later refresh would find it.
    auto* icon = dynamic_cast<engine::ui::ImageView*>(bwPublicLayer::childNamed(row, "icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon, old);
    EXPECT_EQ(icon->getImage().source, engine::ui::ImageSource::FILE);
    EXPECT_FLOAT_EQ(icon->getContentSize().height * icon->getScale(), shownHeight);
    EXPECT_EQ(icon->getLocalZOrder(), 5);
    // Unknown pages and rows, and a file that is not a picture, change nothing.
    engine::FileUtils::getInstance()->writeFileAtomically(engine::FileUtils::getInstance()->getWritablePath() + "u4.jpg",
                                                          std::string("not a picture"));
    // The widget itself is remembered: the same pointer afterwards proves that no replacement took
    // place.
    Widget* row4Icon = bwPublicLayer::childNamed(page(l, 1)->getItem(4), "icon");
    l->refreshPlayerIcon(1004, "u4.jpg");
    // Tag 1040 means row 40 of a page with five rows, and 7003 means a page 7 that the board does
    // not have.
    l->refreshPlayerIcon(1040, "u3.jpg");
    l->refreshPlayerIcon(7003, "u3.jpg");
    EXPECT_EQ(bwPublicLayer::childNamed(page(l, 1)->getItem(4), "icon"), row4Icon);
}

TEST_F(LeaderboardTest, PicturesOnDiskAreDeliveredTwoASecondAndNeverToAClosedBoard) {
    start();
    // The file names are the user ids that answer() hands out plus ".jpg", which is how the dialog
    // finds a picture already on disk.
    for (int i = 0; i < 3; ++i) savePicture("u" + std::to_string(i) + ".jpg");
    bwPublicLayer* l = open(PUBLIC_UI_PAIHANGBANG);
    answer(3, -1, true);
    ASSERT_EQ(l->iconQueue.size(), 3u);
    frames(31);  // the first request starts after half a second; its file is there already
    EXPECT_EQ(l->iconQueue.size(), 2u);
    auto* icon = dynamic_cast<engine::ui::ImageView*>(bwPublicLayer::childNamed(page(l, 0)->getItem(0), "icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getImage().source, engine::ui::ImageSource::FILE);

    // A picture finished for a board that then closes is dropped, not delivered to a later board.
    curlToolManager::getInst()->downLoadIconByHttpClient("http://127.0.0.1:9/u1", "u1", 1, l);
    l->playRemoveAnim();
    // Delivery is switched off as soon as the closing starts, not when the dialog leaves the scene
    // some frames later.
    EXPECT_EQ(curlToolManager::getInst()->enableCallBack, 0);
    frames(40);
    EXPECT_FALSE(onScene(l));
    EXPECT_TRUE(engine::logContains("bwPublicLayer delete!!"));
    bwPublicLayer* next = open(PUBLIC_UI_PAIHANGBANG);
    EXPECT_EQ(curlToolManager::getInst()->enableCallBack, 1);
    frames(2);
    // The download was started with the first dialog as its target. Callbacks are on again for the
    // new board, so a leftover entry could now be delivered; the queue has to be empty instead.
    EXPECT_TRUE(curlToolManager::getInst()->finishQueue.empty());
    EXPECT_TRUE(onScene(next));
}

TEST_F(LeaderboardTest, WithoutACommunityLoginTheConfirmButtonOffersTheLogin) {
    start();
    bool loggedIn = false;
    int views = 0;
    // Captured by reference, so changing loggedIn below changes the answer for the next dialog
    // without a new handler.
    metaOutsideHandlers().communityIsLogin = [&] { return loggedIn; };
    metaOutsideHandlers().communityShowLoginView = [&] { ++views; };
    bwPublicLayer* l = open(PUBLIC_UI_PAIHANGBANG);
    ASSERT_NE(at(l, "paihangbang/buybtn"), nullptr);
    EXPECT_TRUE(shown(l, "paihangbang/buybtn/denglu"));
    EXPECT_FALSE(shown(l, "paihangbang/buybtn/linqu"));
    tap(at(l, "paihangbang/buybtn"));
    EXPECT_EQ(views, 1);
    EXPECT_EQ(l->showState, 0);
    loggedIn = true;
    l = open(PUBLIC_UI_PAIHANGBANG);
    // With a login the button is absent, not just hidden, so at() finds nothing.
    EXPECT_EQ(at(l, "paihangbang/buybtn"), nullptr);
}

TEST_F(LeaderboardTest, AnEmptyPageSaysWhatFillsItUntilItsRowsArrive) {
    start();
    bwPublicLayer* l = open(PUBLIC_UI_PAIHANGBANG);
    frames(30);
    auto* empty = dynamic_cast<engine::ui::Text*>(at(l, "paihangbang/emptyText"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_NE(empty->getString().find("contest"), std::string::npos) << empty->getString();
    answer(2);
    EXPECT_FALSE(empty->isVisible());
    tap(at(l, "paihangbang/rightbtn"));
    frames(30);
    ASSERT_EQ(l->pageIndex, 1);
    // One label serves both pages. It comes back with another text because page 1 has no rows yet,
    // though page 0 has been filled.
    EXPECT_TRUE(empty->isVisible());
    EXPECT_NE(empty->getString().find("stars"), std::string::npos) << empty->getString();
    answer(1);
    EXPECT_FALSE(empty->isVisible());
    tap(at(l, "paihangbang/leftbtn"));
    frames(30);
    EXPECT_FALSE(empty->isVisible());  // page 0 kept its rows
}
