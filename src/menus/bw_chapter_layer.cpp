/*
 * Shows the chapters as swipeable pages made from a single loaded layout. Building the layer moves
 * each numbered panel out of the layout into a page view and tags its button with the panel's
 * number. A tap passes that tag to the game config and then asks the main control for the next
 * scene, while the back button and the back key share one way out.
 */
#include "menus/bw_chapter_layer.h"

#include "app/bw_main_control.h"
#include "config/game_config.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/page_view.h"
#include "menus/menu_helpers.h"

using namespace engine;
using engine::ui::Widget;

bool bwChapterLayer::init() {
    if (!bwScreenLayer::init()) return false;
    scheduleUpdate();
    menus::onKeyReleased(this, [this](KeyCode k) { onKeyReleased(k, nullptr); });

    // Without a layout init still succeeds: the scene comes up empty, and the back key works
    // because its listener is already registered.
    root = ui::LayoutReader::load("res/ui/chapterLayer.ExportJson");
    if (!root) {
        log("bwChapterLayer: no chapter layout");
        return true;
    }
    addChild(root);
    if (Widget* back = ui::findWidget(root, "backBtn")) {
        menus::reparentKeepingPlace(back, this, 10);
        backButton = back;
        menus::onTouchEnd(back, [this](Widget* s) { backBtnClick(s); });
    }

    GameConfig* config = GameConfig::getInst();
    pageView = ui::PageView::create();
    pageView->setContentSize(Size(config ? config->defaultWidth : 480, config ? config->defaultHeight : 800));
    pageView->setPosition(0, 0);
    // Panels count up from 0 and the first missing number ends the loop, so panel0, panel1 and
    // panel3 give two pages.
    for (int i = 0;; ++i) {
        Widget* panel = ui::findWidget(root, menus::numbered("panel%d", i));
        if (!panel) break;
        if (Widget* btn = ui::findWidget(panel, "chapterBtn")) {
            btn->setActionTag(i);
            menus::onTouchEnd(btn, [this](Widget* s) { chooseCallback(s); });
        }
        // The extra reference keeps the panel alive between leaving its old parent and joining the
        // page view.
        panel->retain();
        panel->removeFromParent();
        pageView->addPage(panel);
        panel->release();
    }
    pageView->setEventCallback([this](ui::PageView* v, ui::PageViewEventType) { pageViewEvent(v); });
    addChild(pageView);
    return true;
}

void bwChapterLayer::onEnter() {
    bwScreenLayer::onEnter();
    // The layer can be entered more than once; the button must be moved only the first time.
    if (keptToEdge) return;
    keptToEdge = true;
    menus::keepToScreenEdge(this, {backButton}, false);
}

void bwChapterLayer::chooseCallback(Widget* sender) {
    menus::playClick();
    GameConfig::getInst()->setChapterClickInfo(sender->getActionTag());
    bwMainControl::getInst()->toChooseScene();
}

void bwChapterLayer::backBtnClick(Widget*) {
    menus::playClick();
    bwMainControl::getInst()->toStartScene();
}

void bwChapterLayer::pageViewEvent(ui::PageView* sender) { log("page = %d", sender->getCurrentPageIndex()); }

void bwChapterLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) backBtnClick(nullptr);
}
