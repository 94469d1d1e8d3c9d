// The leaderboard board of the public dialog: two pages of community rankings with tabs, arrows and
// the players' pictures fetched in the background.
#include "meta/leaderboard_board.h"

#include "app/bw_main_control.h"
#include "bridge/curl_tool_manager.h"
#include "engine/actions.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "meta/bw_public_layer.h"
#include "meta/meta_outside.h"

#include <algorithm>
#include <string>

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace leaderboard {

// Pages 2 and 3 share one ranking. The null for other pages makes requestLeaderboard return
// without touching the list.
const char* nameOfPage(int page) {
    switch (page) {
    case 0: return "zhengbasai_20150312";
    case 1: return "game_scores_all_stars";
    case 2:
    case 3: return "game_scores_all_level";
    default: return nullptr;
    }
}

} // namespace leaderboard

namespace {
// The arrows and the rules button blink forever.
void blink(Widget* w) {
    // One round takes 1.5 seconds: half a second up to full opacity, then a second down to 100 of
    // 255.
    if (w) w->runAction(RepeatForever::create(Sequence::create({FadeTo::create(0.5f, 255), FadeTo::create(1.0f, 100)})));
}
} // namespace

void bwPublicLayer::setupLeaderBoard(Widget* sub) {
    auto* list = dynamic_cast<ui::ListView*>(childNamed(sub, "list_view"));
    auto* pages = dynamic_cast<ui::PageView*>(childNamed(sub, "pageview"));
    Widget* model = childNamed(sub, "item_model");
    if (!list || !pages || !model) {
        log("bwPublicLayer: the leaderboard pages are missing from the layout");
        return;
    }
    RefPtr<Widget> keepModel(model);
    model->removeFromParent();
    list->setItemModel(model);
    list->removeAllItems();
    list->setDirection(ui::ListDirection::VERTICAL);
    list->setTouchEnabled(true);
    list->setBounceEnabled(true);
    // The list moves from the layout into the page view; this reference keeps it alive while it
    // has no parent.
    RefPtr<Widget> keepList(list);
    list->removeFromParent();
    pages->removeAllPages();
    pages->addPage(list);
    // The second page is cloned only after the list has been set up and emptied, so it starts from
    // the same state.
    pages->addPage(list->clone());
    pages->setEventCallback([this](ui::PageView* s, ui::PageViewEventType t) { pageViewEvent(s, t); });
    pageView = pages;

    Widget* tabs[3] = {};
    for (int i = 0; i < 3; ++i) {
        tabs[i] = childNamed(sub, "ldpagebtn_" + std::to_string(i));
        if (!tabs[i]) continue;
        tabs[i]->setTag(i);
        tabs[i]->setTouchCallback([this](Widget* s, TouchEventType t) { chooseLeaderBoardCallBack(s, t); });
    }
    // The resting place of the selected tab. setLeaderBoardPage computes all tab positions from
    // it, so it is read before any tab slides.
    if (tabs[0]) tabOrigin = tabs[0]->getPosition();

    Widget* right = childNamed(sub, "rightbtn");
    Widget* left = childNamed(sub, "leftbtn");
    Widget* rules = childNamed(sub, "shuoming");
    if (right) right->setTouchCallback([this](Widget* s, TouchEventType t) { chooseRightCallBack(s, t); });
    if (left) left->setTouchCallback([this](Widget* s, TouchEventType t) { chooseLeftCallBack(s, t); });
    if (rules) rules->setTouchCallback([this](Widget* s, TouchEventType t) { shuomingCallBack(s, t); });
    blink(right);
    blink(left);
    blink(rules);

    if (Widget* buy = childNamed(sub, "buybtn")) {
        if (metaCommunityIsLogin()) {
            buy->removeFromParent();
        } else {
            showCaption(buy, "denglu");
            buy->setTouchCallback([this](Widget* s, TouchEventType t) { buyCallback(s, t); });
        }
    }

    // The third tab takes the first tab's place: it becomes "ldpagebtn_0" and selects page 0.
    if (tabs[0] && tabs[2]) {
        // The old first tab gives up its name before the third takes it; with two widgets of one
        // name, childNamed could find the hidden one.
        tabs[0]->setName("ldpagebtn_2");
        tabs[0]->setVisible(false);
        tabs[2]->setName("ldpagebtn_0");
        tabs[2]->setVisible(true);
        tabs[2]->setTag(0);
    }
    // Must be set before the page view reports a turn, since the tabs, arrows and empty text are
    // all looked up under it.
    leaderSub = sub;
    pages->scrollToPage(0);
    refreshLeaderEmpty();
    curlToolManager::getInst()->setEnableCallBack(1);
}

// A tab only scrolls, to the page in its tag. Loading and moving the tabs follow from the turning
// event in pageViewEvent.
void bwPublicLayer::chooseLeaderBoardCallBack(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED || !sender) return;
    clickSound();
    if (pageView) pageView->scrollToPage(sender->getTag());
}

void bwPublicLayer::chooseLeftCallBack(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    clickSound();
    // Clamped, so a tap on page 0 stays there: max(-1, 0) is 0. The right arrow is clamped to the
    // last page likewise.
    if (pageView) pageView->scrollToPage(std::max(pageIndex - 1, 0));
    refreshLeftRightBtn();
}

void bwPublicLayer::chooseRightCallBack(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    clickSound();
    if (pageView) pageView->scrollToPage(std::min(pageIndex + 1, leaderboard::kPageCount - 1));
    refreshLeftRightBtn();
}

void bwPublicLayer::shuomingCallBack(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED || !sender) return;
    clickSound();
    if (auto* m = bwMainControl::getInst())
        m->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_ZHENGBASHUOMING, 13, this, 0);
}

void bwPublicLayer::refreshLeftRightBtn() {
    if (Widget* right = childNamed(leaderSub, "rightbtn")) right->setVisible(pageIndex < leaderboard::kPageCount - 1);
    if (Widget* left = childNamed(leaderSub, "leftbtn")) left->setVisible(pageIndex > 0);
}

// A missing list counts as empty. As requestLeaderboard clears the list first, the text also shows
// while an answer is awaited, until updateLeaderBoard has added rows.
void bwPublicLayer::refreshLeaderEmpty() {
    auto* empty = dynamic_cast<ui::Text*>(childNamed(leaderSub, "emptyText"));
    if (!empty) return;
    const bool none = !currentList || currentList->getItems().empty();
    empty->setVisible(none);
    if (none)
        empty->setString(pageIndex == 1 ? "No stars yet. Win levels to earn them and they show here."
                                        : "No scores yet. Finish a contest or an endless run to set one.");
}

void bwPublicLayer::pageViewEvent(ui::PageView* sender, ui::PageViewEventType type) {
    if (type != ui::PageViewEventType::TURNING || !sender) return;
    const int page = sender->getCurrentPageIndex();
    log("page = %d", page);
    // Without force, a page that already has rows is not requested again when the player returns
    // to it.
    setLeaderBoardPage(page, false);
    refreshLeftRightBtn();
}

void bwPublicLayer::setLeaderBoardPage(int p, bool force) {
    pageIndex = p;
    // The max keeps a negative page from turning into a huge index in the unsigned cast.
    currentList = pageView ? dynamic_cast<ui::ListView*>(pageView->getPage(static_cast<size_t>(std::max(p, 0)))) : nullptr;
    if (force || (currentList && currentList->getItems().empty())) requestLeaderboard(p);
    // Tab i ends at tabOrigin plus (i - p) spacings, so the selected tab always comes to rest at
    // tabOrigin. On page 1, tab 0 slides one spacing to the left of it.
    const Vec2 base = tabOrigin + Vec2(-leaderboard::kTabSpacing * p, 0);
    for (int i = 0; i < leaderboard::kPageCount; ++i) {
        Widget* tab = childNamed(leaderSub, "ldpagebtn_" + std::to_string(i));
        if (!tab) continue;
        // Ends a slide still running from an earlier turn, so that two moves don't pull the tab to
        // different places.
        tab->stopAllActions();
        tab->runAction(MoveTo::create(0.4f, base + Vec2(leaderboard::kTabSpacing * i, 0)));
        tab->setBright(i != p);
    }
    refreshLeaderEmpty();
}

// Only starts the request. The answer is picked up by updateLeaderBoard, which checks for data on
// its calls.
void bwPublicLayer::requestLeaderboard(int p) {
    const char* name = leaderboard::nameOfPage(p);
    auto* list = pageView && p >= 0 ? dynamic_cast<ui::ListView*>(pageView->getPage(static_cast<size_t>(p))) : nullptr;
    if (!name || !list) return;
    list->removeAllItems();
    metaCommunityRequestLeaderBoard(0, name);
}

// Does two jobs: hands out queued picture downloads one at a time, and turns arrived ranking data
// into rows of the current list.
void bwPublicLayer::updateLeaderBoard(float dt) {
    tick += dt;
    // At most one picture is requested per half second. The timer restarts even with an empty
    // queue, so a fresh queue may wait up to about that long.
    if (tick > 0.5f) {
        if (!iconQueue.empty()) {
            // A copy, not a reference: the erase destroys the queue's front entry, while the
            // strings are still needed for the download call.
            const headiconRequest r = iconQueue.front();
            iconQueue.erase(iconQueue.begin());
            curlToolManager::getInst()->downLoadIconByHttpClient(r.url.c_str(), r.fileName.c_str(), r.tag, this);
        }
        tick = 0;
    }
    curlToolManager::getInst()->update(dt);
    if (!metaCommunityHasLeaderboardData()) return;
    // Waiting downloads carry tags of rows that are about to be replaced, so they are dropped.
    iconQueue.clear();
    if (currentList) {
        currentList->removeAllItems();
        for (int i = 0; i < leaderboard::kRowsPerPage; ++i) {
            const MetaRankRecord rec = metaCommunityPlayerByIndex(i);
            // A rank of -1 marks a record without a player; the scan goes on, as later records may
            // be filled.
            if (rec.rank == -1) continue;
            currentList->pushBackDefaultItem();
            if (currentList->getItems().empty()) break;  // no row model
            Widget* row = currentList->getItems().back();
            if (auto* name = dynamic_cast<ui::Text*>(childNamed(row, "name"))) {
                name->setColor(Color3B(140, 17, 19));
                name->setString(rec.nickname);
            }
            if (auto* score = dynamic_cast<ui::Text*>(childNamed(row, "score"))) score->setString(rec.score);
            if (auto* num = dynamic_cast<ui::Text*>(childNamed(childNamed(row, "rank"), "ranknum")))
                num->setString(std::to_string(rec.rank));
            for (int b = 1; b <= 4; ++b)
                if (Widget* badge = childNamed(row, "rankdi" + std::to_string(b))) badge->setVisible(false);
            if (Widget* star = childNamed(row, "star")) star->setVisible(pageIndex == 1);
            // Ranks 1 to 3 have a badge each and all others share the fourth: rank 2 shows
            // rankdi2, rank 17 shows rankdi4. All four were hidden above, so one remains visible.
            const int badge = rec.rank >= 1 && rec.rank <= 3 ? rec.rank : 4;
            if (Widget* b = childNamed(row, "rankdi" + std::to_string(badge))) b->setVisible(true);
            if (!rec.userId.empty()) {
                // Taken from the list's size and not from i, because skipped records leave gaps:
                // if one record was skipped, i = 5 is row 4.
                const int rowIndex = static_cast<int>(currentList->getItems().size()) - 1;
                iconQueue.push_back({rec.iconUrl, rec.userId, leaderboard::iconTag(pageIndex, rowIndex)});
            }
        }
    }
    // Without this the next call would find the same data and rebuild the rows again.
    metaCommunityClearLeaderboardData();
    refreshLeaderEmpty();
}

// Puts a downloaded picture into its row. The tag holds page times 1000 plus row, so 1007 is row 7
// of page 1. The list may have been cleared or refilled shorter since the request, so a row that
// no longer exists is ignored.
void bwPublicLayer::refreshPlayerIcon(int tag, const char* fileName) {
    log("startdownload picture62\n");
    if (type != PUBLIC_UI_PAIHANGBANG || !pageView || tag < 0 || !fileName) return;
    auto* list = dynamic_cast<ui::ListView*>(pageView->getPage(static_cast<size_t>(tag / 1000)));
    Widget* row = list ? list->getItem(static_cast<size_t>(tag % 1000)) : nullptr;
    if (!row) return;
    Widget* old = childNamed(row, "icon");
    const std::string path = FileUtils::getInstance()->getWritablePath() + fileName;
    if (!TextureCache::getInstance()->addImage(path)) return;  // not a picture: the row keeps its default
    auto* picture = ui::ImageView::create(path, ui::ImageSource::FILE);
    // Takes over the name of the old picture, so a later download for this row finds and replaces
    // this one.
    picture->setName("icon");
    if (old) {
        picture->setPosition(old->getPosition());
        const float h = picture->getContentSize().height;
        // Scaled to the height the old picture had on screen, with the proportions kept: an old
        // one 100 high at scale 0.8 shows 80, so a new one 160 high gets 0.5. A height of 0 skips
        // the division.
        const float shown = old->getContentSize().height * old->getScaleY();
        if (h > 0) picture->setScale(shown / h);
        old->removeFromParent();
    }
    row->addChild(picture, 5);
}
