/*
 * Builds a paged grid of level buttons from a template page in the layout. The slot positions and
 * the number of pages are read from the layout first, then each page is filled from what the game
 * config reports for its levels. The current page lives in the settings store: page turns write
 * it, and building or entering the layer reads it back. The markers are updated along with it, so
 * they agree with the page view.
 */
#include "menus/bw_choose_layer.h"

#include "app/bw_main_control.h"
#include "config/game_config.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text_bmfont.h"
#include "menus/menu_helpers.h"

#include <algorithm>

using namespace engine;
using engine::ui::Widget;

namespace {
constexpr const char* kPageKey = "page";  // the stored page of the grid
} // namespace

bool bwChooseLayer::init() {
    if (!bwScreenLayer::init()) return false;
    menus::onKeyReleased(this, [this](KeyCode k) { onKeyReleased(k, nullptr); });
    root = ui::LayoutReader::load("res/ui/chooseLayer.ExportJson");
    if (!root) {
        log("bwChooseLayer: no level-choice layout");
        return true;
    }
    addChild(root);
    menus::onTouchEnd(ui::findWidget(root, "backBtn"), [this](Widget* s) { backBtnClick(s); });
    // Must run before the pages are built: it sets pageCount and copies the slot positions out of
    // the template, whose children are removed below.
    getDataFromUI();

    Widget* first = ui::findWidget(root, "pagePanel0");
    pageView = ui::PageView::create();
    pageView->setContentSize(first ? first->getContentSize() : Size(480, 800));
    pageView->setPosition(first ? first->getPosition() : Vec2());
    for (int p = 0; p < pageCount; ++p) {
        Widget* panel = nullptr;
        if (p == 0 && first) {
            panel = first;
            // Both branches leave one extra reference on the panel, so the single release after
            // addPage balances either. Here it also keeps the template alive while it has no
            // parent.
            panel->retain();
            panel->removeFromParent();
            panel->removeAllChildren();
        } else {
            panel = ui::Layout::create();
            panel->setContentSize(pageView->getContentSize());
            panel->retain();
        }
        fillPage(panel, p);
        pageView->addPage(panel);
        panel->release();
    }
    pageView->setEventCallback([this](ui::PageView* v, ui::PageViewEventType) { pageViewEvent(v); });
    root->addChild(pageView);
    int page = storedPage();
    pageView->setCurrentPageIndex(page);
    setPage(page);
    return true;
}

// Markers and slots are each numbered from 0 without gaps, and the search stops at the first
// missing number. Either count can end up 0, which gives no pages or empty ones.
void bwChooseLayer::getDataFromUI() {
    pageMarkers.clear();
    slots.clear();
    if (Widget* panel = ui::findWidget(root, "Panel"))
        for (int i = 0;; ++i) {
            Widget* marker = ui::findWidget(panel, menus::numbered("chapter%d", i));
            if (!marker) break;
            pageMarkers.push_back(marker);
        }
    pageCount = static_cast<int>(pageMarkers.size());
    if (Widget* templ = ui::findWidget(root, "pagePanel0"))
        for (int j = 0;; ++j) {
            Widget* pic = ui::findWidget(templ, menus::numbered("levelPic%d", j));
            if (!pic) break;
            // Label and star marks sit inside the slot picture; keep them in page coordinates.
            Vec2 corner = pic->getPosition() - pic->getAnchorPointInPoints();
            Slot slot;
            slot.position = pic->getPosition();
            Widget* label = ui::findWidget(pic, "label");
            // A picture at (100, 200) whose anchor lies (40, 40) inside it has its corner at (60,
            // 160), so a label at (40, 10) within it lands at (100, 170) on the page. A missing
            // label or star falls back to the picture's own position.
            slot.labelPosition = label ? corner + label->getPosition() : slot.position;
            for (int s = 0; s < 3; ++s) {
                Widget* star = ui::findWidget(pic, menus::numbered("star%d", s));
                slot.starPositions[static_cast<size_t>(s)] = star ? corner + star->getPosition() : slot.position;
            }
            slots.push_back(slot);
        }
    itemsPerPage = static_cast<int>(slots.size());
}

// Levels run on across pages and chapters, with the same number of pages for each chapter. With 20
// slots and 3 pages, chapter 1, page 2, slot 4 is 20 * (2 + 1 * 3) + 4 = 104.
int bwChooseLayer::levelIndexAt(int page, int slot) const {
    int chapter = GameConfig::getInst() ? GameConfig::getInst()->currentChapter : 0;
    return itemsPerPage * (page + chapter * pageCount) + slot;
}

void bwChooseLayer::fillPage(Widget* panel, int page) {
    GameConfig* config = GameConfig::getInst();
    for (int j = 0; j < itemsPerPage; ++j) {
        const Slot& slot = slots[static_cast<size_t>(j)];
        int index = levelIndexAt(page, j);
        int locked = 0, stars = 0, number = index + 1;
        config->getChooseDisplayInfo(index, locked, stars, number);
        // A locked level gets only the lock picture, with no button, so it cannot be chosen.
        if (locked) {
            auto* lock = ui::ImageView::create("level_lock.png");
            lock->setPosition(slot.position);
            panel->addChild(lock);
            continue;
        }
        auto* btn = ui::Button::create("level_pass.png", "level_click.png");
        btn->setPosition(slot.position);
        // The tag is the index plus one, so level index 0 carries tag 1; chooseCallback takes the
        // one off again.
        btn->setActionTag(index + 1);
        menus::onTouchEnd(btn, [this](Widget* s) { chooseCallback(s); });
        panel->addChild(btn);
        auto* label = ui::TextBMFont::create(std::to_string(number), "res/number.fnt");
        label->setPosition(slot.labelPosition);
        panel->addChild(label, 1);
        // Capped at three because a slot holds three star positions.
        for (int s = 0; s < stars && s < 3; ++s) {
            auto* star = ui::ImageView::create("tip_star.png");
            star->setPosition(slot.starPositions[static_cast<size_t>(s)]);
            panel->addChild(star, 1);
        }
    }
}

// With 3 pages a stored 7 becomes 2 and a stored -1 becomes 0. No pages is handled apart, since
// std::clamp must not get an upper bound below its lower one.
int bwChooseLayer::storedPage() const {
    int page = SettingsStore::getInstance()->getIntegerForKey(kPageKey, 0);
    return pageCount > 0 ? std::clamp(page, 0, pageCount - 1) : 0;
}

// Goes through all markers, so the previous page's mark is hidden in the same pass; a marker
// without "selectedPic" is skipped.
void bwChooseLayer::setPage(int p) {
    for (size_t i = 0; i < pageMarkers.size(); ++i)
        if (Widget* sel = ui::findWidget(pageMarkers[i], "selectedPic")) sel->setVisible(static_cast<int>(i) == p);
}

void bwChooseLayer::chooseCallback(Widget* sender) {
    menus::playClick();
    // The choice is recorded before the scene change is requested.
    GameConfig::getInst()->setChooseClickInfo(sender->getActionTag() - 1);
    bwMainControl::getInst()->toGameScene();
}

void bwChooseLayer::backBtnClick(Widget*) { bwMainControl::getInst()->toStartScene(); }

void bwChooseLayer::pageViewEvent(ui::PageView* sender) {
    int page = sender->getCurrentPageIndex();
    log("page = %d", page);
    setPage(page);
    // One key serves all chapters, so the page stored in one chapter is also the page another
    // opens on.
    SettingsStore::getInstance()->setIntegerForKey(kPageKey, page);
}

void bwChooseLayer::onEnter() {
    bwScreenLayer::onEnter();
    // There is no page view when the layout failed to load, as init returns true in that case too.
    if (!pageView) return;
    int page = storedPage();
    pageView->setCurrentPageIndex(page);
    setPage(page);
}

void bwChooseLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) backBtnClick(nullptr);
}
