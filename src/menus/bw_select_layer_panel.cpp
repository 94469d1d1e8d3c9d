// The level map's button panel: the meta-game entries, their badges, gold and stamina.
#include "menus/bw_select_layer.h"

#include "app/bw_main_control.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "menus/map_meta_queries.h"
#include "menus/menu_helpers.h"

#include <cstdlib>
#include <string>

using namespace engine;
using engine::ui::Widget;

namespace {
// Spacing of the panel's button columns.
constexpr float kButtonStep = 72;

// Hides a button's badge, then shows it (with a number, when one is given) when `shown`.
void setBadge(Widget* button, bool shown, int number = 0) {
    // A null button is accepted, so the refresh methods can pass a lookup's result directly, even
    // for an entry taken out of the panel.
    Widget* badge = button ? ui::findWidget(button, "numberdi") : nullptr;
    if (!badge) return;
    auto* label = ui::findWidgetAs<ui::Text>(badge, "number");
    // Both parts are hidden first, so an old number cannot linger when the badge is now off or has
    // no number.
    badge->setVisible(false);
    if (label) label->setVisible(false);
    if (!shown) return;
    badge->setVisible(true);
    // A number of 0 leaves a plain badge without text.
    if (label && number > 0) {
        label->setString(std::to_string(number));
        label->setVisible(true);
    }
}

// The pulse of a panel button: wait 3 to 8 s, then a short squash, for ever.
void pulse(Widget* button) {
    if (!button) return;
    // lrand48() yields 0 to 2^31 - 1, so the product is a fraction of 1: a draw of 2^30 gives 0.5
    // and a wait of 5.5 s. The wait is drawn once per button and keeps the buttons out of step
    // with one another.
    float wait = 3 + 5 * static_cast<float>(lrand48() * (1.0 / 2147483648.0));
    button->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(wait), ScaleTo::create(0.15f, 1.03f), ScaleTo::create(0.4f, 0.98f)})));
}

// A run is free when today's count is below the limit and the wait has passed. The comparison is
// strict: exactly 1800 seconds after the last run it is still blocked, at 1801 it is free.
// wujinCallback() applies the same two tests, so the badge and the tap agree.
bool endlessRunFree() {
    GameConfig* c = GameConfig::getInst();
    return c->getWujinCishu() < bwSelectLayer::kEndlessRunsPerDay &&
           engine::clock::deviceTime() - c->getlastWujinRewardTime() > bwSelectLayer::kEndlessWaitSeconds;
}
} // namespace

// Unwanted buttons go first, then the remaining ones are wired, then the badges and texts are
// filled. Without a top panel nothing is built, which is why the refresh methods check top
// themselves.
void bwSelectLayer::buildPanel() {
    if (!top) return;
    top->setPosition(0, viewHeight);
    // Buttons this game does not offer; the first column closes up over the removed ones.
    static const char* const kColumn[] = {"duihuan", "renwu", "xingxingjiangli", "qiandao", "xinnianlibao"};
    // Only indices 0 and 4 are removed. Taking out index 0 lifts the four entries after it by one
    // step, so one at y -200 moves to -128; index 4 is last and moves nothing. If a button is not
    // in the layout, no gap is closed for it.
    for (int gone = 0; gone < 5; ++gone) {
        if (gone != 0 && gone != 4) continue;
        Widget* w = ui::findWidget(top, kColumn[gone]);
        if (!w) continue;
        w->removeFromParent();
        for (int after = gone + 1; after < 5; ++after)
            if (Widget* b = ui::findWidget(top, kColumn[after])) b->setPositionY(b->getPositionY() + kButtonStep);
    }
    for (const char* name : {"zhengbasai", "kefu", "leaderboardbtn", "loginbtn", "shezhi"})
        if (Widget* w = ui::findWidget(top, name)) w->removeFromParent();
    if ((morePanel = ui::findWidget(root, "moreitem"))) morePanel->removeFromParent();
    // Cleared because removal from the parent may free the widget, and the pointer would then
    // dangle.
    morePanel = nullptr;  // taken out for good; nothing shows it

    struct Entry {
        const char* name;
        void (bwSelectLayer::*handler)(Widget*);
        bool pulses;
    };
    // One row per entry: widget name, tap handler and whether it pulses. A new button needs a row
    // here and a handler with the same signature.
    static const Entry kEntries[] = {
        {"Button_shop", &bwSelectLayer::shopCallback, true},
        {"renwu", &bwSelectLayer::renwuCallback, true},
        {"xingxingjiangli", &bwSelectLayer::xingxingjiangliCallback, true},
        {"qiandao", &bwSelectLayer::qiandaoCallback, true},
        {"jiangliguan", &bwSelectLayer::jiangliguanCallback, true},
        {"wujin", &bwSelectLayer::wujinCallback, true},
        {"xinyunbtn", &bwSelectLayer::xinyunCallback, true},
        {"huayuan", &bwSelectLayer::huayuanCallback, false},
    };
    for (const Entry& e : kEntries) {
        Widget* w = ui::findWidget(top, e.name);
        menus::onTouchEnd(w, [this, h = e.handler](Widget* s) { (this->*h)(s); });
        if (e.pulses) pulse(w);
    }
    if (Widget* gold = ui::findWidget(top, "jinbitiao"))
        menus::onTouchEnd(ui::findWidget(gold, "addBtn"), [this](Widget* s) { addGoldCallback(s); });

    GameConfig* config = GameConfig::getInst();
    // One reward level for every eight levels reached: maxLevel 7 gives 0 and 17 gives 2. The
    // entry disappears once rewardLevelIndex reaches that number, so with 17 it stays for index 1
    // and goes for index 2.
    int rewardLevels = config->maxLevel >= 8 ? config->maxLevel / 8 : 0;
    if (config->rewardLevelIndex >= rewardLevels)
        if (Widget* w = ui::findWidget(top, "jiangliguan")) w->removeFromParent();

    // Filled here as well, because update() makes its first timed refresh only after more than two
    // seconds.
    refreshXingxing();
    refreshQiandao();
    refreshRenwu();
    refreshTili();
    refreshWujin();
    refreshXinyun();
    refreshHuayuan();
    refreshGoldText();
}

void bwSelectLayer::refreshGoldText() {
    if (auto* label = top ? ui::findWidgetAs<ui::Text>(top, "gold_lable") : nullptr)
        label->setString(std::to_string(Resource::getInstance()->getGold()));
}

void bwSelectLayer::setShequMessgeNum(int count) {
    // The count is kept even when there is no button to show it on.
    shequMessages = count;
    if (Widget* login = top ? ui::findWidget(top, "loginbtn") : nullptr) setBadge(login, count > 0, count);
}

// More than drawing: refreshRenwu() also runs the daily reset check and refreshHuayuan() advances
// the flowers, so calling this on a timer keeps both moving while the map is open.
void bwSelectLayer::refreshBadges() {
    refreshTili();
    refreshRenwu();
    refreshHuayuan();
    refreshXingxing();
    refreshQiandao();
    refreshWujin();
    refreshXinyun();
}

// Stamina is stored in hundredths of a displayed point. With 250 of 500, the texts read 2 and 5,
// and the first icon fills to 50 percent, the part already gained towards the next point.
void bwSelectLayer::refreshTili() {
    Widget* bar = top ? ui::findWidget(top, "tilitiao") : nullptr;
    if (!bar) return;
    GameConfig* config = GameConfig::getInst();
    int now = map_meta::staminaNow();
    int cap = config->getMaxTiliNum();
    if (auto* t = ui::findWidgetAs<ui::Text>(bar, "tilimax")) t->setString(std::to_string(cap / 100));
    if (auto* t = ui::findWidgetAs<ui::Text>(bar, "tilinum")) t->setString(std::to_string(now / 100));
    for (int i = 0;; ++i) {
        Widget* icon = ui::findWidget(bar, menus::numbered("tili_%d", i));
        if (!icon) break;
        auto* fill = ui::findWidgetAs<ui::LoadingBar>(icon, "zhuazi");
        if (!fill) continue;
        // At the cap the remainder would be 0 and the icon would look empty, so a full bar is set
        // to 100 explicitly. Icons after the first are kept at 0.
        fill->setPercent(i == 0 ? (now >= cap ? 100 : now % 100) : 0);
    }
}

void bwSelectLayer::refreshRenwu() {
    // Runs before the counts are read, so they reflect the new day after a reset.
    map_meta::dailyResetCheck();
    GameConfig* config = GameConfig::getInst();
    int open = config->getRenwuNumber(0);
    int waiting = config->getRenwuNumber(1);
    // Either count lights the badge, but only the second is printed: 2 and 0 give a plain badge, 0
    // and 3 give one with a 3.
    setBadge(top ? ui::findWidget(top, "renwu") : nullptr, open > 0 || waiting > 0, waiting);
}

void bwSelectLayer::refreshXingxing() {
    setBadge(top ? ui::findWidget(top, "xingxingjiangli") : nullptr, map_meta::starRewardDue());
}

void bwSelectLayer::refreshQiandao() {
    setBadge(top ? ui::findWidget(top, "qiandao") : nullptr, map_meta::dayRewardDue() >= 1);
}

void bwSelectLayer::refreshWujin() {
    setBadge(top ? ui::findWidget(top, "wujin") : nullptr, endlessRunFree(), 1);
}

void bwSelectLayer::refreshXinyun() {
    // The number is a fixed 1, shown only while the stored time is exactly 0.
    setBadge(top ? ui::findWidget(top, "xinyunbtn") : nullptr, GameConfig::getInst()->getChoujiangTime() == 0, 1);
}

void bwSelectLayer::refreshHuayuan() {
    // The flowers are brought up to date first, since the count read below depends on them.
    map_meta::advanceFlowers();
    GameConfig* config = GameConfig::getInst();
    int ready = config->getHuayuanNumber();
    // Ready flowers light the badge in any case; their number appears only when the reward time is
    // at least 1. With 3 ready and a time of 0 the badge is plain.
    setBadge(top ? ui::findWidget(top, "huayuan") : nullptr, ready > 0,
             config->getHuayuanRewardTime() >= 1 ? ready : 0);
}

// --- the entries ---

void bwSelectLayer::shopCallback(Widget* sender) {
    menus::playClick();
    bwMainControl::getInst()->addShopLayer(sender->getWorldPosition(), 0);
}

void bwSelectLayer::addGoldCallback(Widget* sender) {
    menus::playClick();
    // Differs from shopCallback() only in the last argument, 2 instead of 0.
    bwMainControl::getInst()->addShopLayer(sender->getWorldPosition(), 2);
}

void bwSelectLayer::renwuCallback(Widget* sender) {
    menus::playClick();
    bwMainControl::getInst()->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_MEIRIRENWU, 12, this, 0);
}

void bwSelectLayer::xingxingjiangliCallback(Widget* sender) {
    menus::playClick();
    bwMainControl::getInst()->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_XINGXINGJIANGLI, 12, this, 0);
}

void bwSelectLayer::qiandaoCallback(Widget*) {
    menus::playClick();
    bwMainControl::getInst()->addDayRewardUI();
}

void bwSelectLayer::jiangliguanCallback(Widget* sender) {
    menus::playClick();
    // Set before the start dialog is added, so the flag is already in place while the dialog is
    // built.
    GameConfig::getInst()->rewardLevelPending = 1;
    bwMainControl::getInst()->addStartGameLayer(sender->getWorldPosition(), MODE_REWARD_LEVEL);
}

void bwSelectLayer::wujinCallback(Widget* sender) {
    menus::playClick();
    GameConfig* config = GameConfig::getInst();
    bwMainControl* control = bwMainControl::getInst();
    // The daily limit is tested before the wait, so a player with 3 runs used gets this panel
    // whatever the time. With 1 run used, 900 seconds since the last lead to the waiting panel
    // below and 1801 to the start dialog.
    if (config->getWujinCishu() >= kEndlessRunsPerDay) {
        control->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_MIANFEIYONGWAN, 12, this, 0);
    } else if (engine::clock::deviceTime() - config->getlastWujinRewardTime() > kEndlessWaitSeconds) {
        // Opens from the middle of the screen, unlike the two panels, which get the button's
        // position.
        control->addStartGameLayer(Vec2(240, viewHeight / 2), MODE_ENDLESS);
    } else {
        control->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_HUANMANHUIFU, 12, this, 0);
    }
}

void bwSelectLayer::xinyunCallback(Widget* sender) {
    menus::playClick();
    bwMainControl::getInst()->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_CHOUJIANG, 12, this, 0);
}

void bwSelectLayer::huayuanCallback(Widget*) {
    menus::playClick();
    bwMainControl::getInst()->addFlowerGarden();
}
