// The chapter scene and the level-choice grid.
#include "menus_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text_bmfont.h"
#include "menus/bw_chapter_layer.h"
#include "menus/bw_choose_layer.h"
#include "menus/bw_select_layer.h"

#include <algorithm>

using menus_test::MenusTest;
using engine::ui::Widget;

// Runs the real game through the chapter scene and the level grid and checks the layer, level or
// setting that results. The chapter tests move through the running scene with taps and keys and
// look layers up by type, while the grid tests build a bwChooseLayer by hand and read its pages.
// Settings are stored first, then the game is launched, then the grid is created, because the grid
// is expected to show them as soon as it exists.
class ChapterTest : public MenusTest {
protected:
    template <class T>
    static T* layer() {
        for (engine::Node* c : scene()->getChildren())
            if (auto* l = dynamic_cast<T*>(c)) return l;
        return nullptr;
    }
};

TEST_F(ChapterTest, SixPanelsMakeSixPagesAndPickingOneOpensTheMapInThatChapter) {
    launch();
    ASSERT_TRUE(press("chapterBtn"));
    frames(1);
    auto* chapters = layer<bwChapterLayer>();
    ASSERT_NE(chapters, nullptr);
    ASSERT_NE(chapters->pageView, nullptr);
    ASSERT_EQ(chapters->pageView->getPageCount(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(engine::ui::findWidget(chapters->pageView->getPage(i), "chapterBtn")->getActionTag(), i);
    // The tap goes to a world point worked out from the button, so page 3 is made current before
    // that point is taken.
    chapters->pageView->setCurrentPageIndex(3);
    frames(1);
    Widget* btn = engine::ui::findWidget(chapters->pageView->getPage(3), "chapterBtn");
    tap(middleOf(btn));
    frames(1);
    EXPECT_EQ(config()->currentChapter, 3);
    EXPECT_EQ(topLayer(), "bwSelectLayer");
}

TEST_F(ChapterTest, BackFromTheChapterSceneGoesToTheStartScene) {
    launch();
    bwMainControl::getInst()->toChapterScene();
    frames(1);
    backKey();
    frames(1);
    EXPECT_EQ(topLayer(), "bwStartScene");
}

TEST_F(ChapterTest, TheGridNumbersLevelsByChapterPageAndSlotAndStartsThem) {
    storeProgress(209, {});
    launch();
    config()->currentChapter = 1;
    auto* grid = bwChooseLayer::create();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->pageCount, 3);
    ASSERT_EQ(grid->itemsPerPage, 12);
    // Chapter 1 follows the 3 pages of chapter 0, so page 1 has 4 full pages before it: 4 * 12 + 5
    // = 53.
    EXPECT_EQ(grid->levelIndexAt(1, 5), 12 * (1 + 1 * 3) + 5);
    // Page 1 carries buttons for levels 49..60 of chapter 1; slot 5 is level index 53, shown as 54.
    engine::ui::Widget* page1 = grid->pageView->getPage(1);
    engine::ui::Button* slot5 = nullptr;
    for (engine::Node* c : page1->getChildren())
        if (auto* b = dynamic_cast<engine::ui::Button*>(c); b && b->getActionTag() == 54) slot5 = b;
    ASSERT_NE(slot5, nullptr);
    EXPECT_EQ(slot5->getPosition(), grid->slots[5].position);
    bool numberShown = std::any_of(page1->getChildren().begin(), page1->getChildren().end(), [](engine::Node* c) {
        auto* t = dynamic_cast<engine::ui::TextBMFont*>(c);
        return t && t->getString() == "54";
    });
    EXPECT_TRUE(numberShown);
    config()->gameMode = MODE_LEVEL;
    // Called directly because the test never adds the grid to the scene, so a tap could not reach
    // the button. Tag 54 must come out as level index 53.
    grid->chooseCallback(slot5);
    frames(2);
    EXPECT_EQ(config()->currentLevel, 53);
    EXPECT_EQ(topLayer(), "GameLayer");
}

TEST_F(ChapterTest, GridPagesShowLocksForLevelsNotReachedAndRememberThePage) {
    storeProgress(0, {});
    engine::SettingsStore::getInstance()->setIntegerForKey("page", 2);
    launch();
    auto* grid = bwChooseLayer::create();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->pageView->getCurrentPageIndex(), 2);
    EXPECT_TRUE(engine::ui::findWidget(grid->pageMarkers[2], "selectedPic")->isVisible());
    EXPECT_FALSE(engine::ui::findWidget(grid->pageMarkers[0], "selectedPic")->isVisible());
    int buttons = 0;
    // Counts over all pages, not just the current one: a locked slot carries no Button, so
    // progress 0 leaves a single one.
    for (size_t p = 0; p < grid->pageView->getPageCount(); ++p)
        for (engine::Node* c : grid->pageView->getPage(p)->getChildren())
            if (dynamic_cast<engine::ui::Button*>(c)) ++buttons;
    EXPECT_EQ(buttons, 1) << "only level 1 is open";
    grid->pageViewEvent(grid->pageView);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("page", 0), 2);
}
