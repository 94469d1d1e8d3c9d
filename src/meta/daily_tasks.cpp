// The daily reset and the daily-task board of the public dialog.
#include "meta/daily_tasks.h"

#include "app/bw_main_control.h"
#include "app/qd_game_sound.h"
#include "bridge/host_events.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "meta/bw_public_layer.h"
#include "meta/meta_outside.h"

#include <cstdlib>
#include <ctime>
#include <string>

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace daily {

// The date packed into decimal digits: 5 March 2024 becomes 20240305. tm_year counts from 1900 and
// tm_mon from 0, hence the two offsets. The numbers have gaps at month ends, so they suit
// comparing dates, not counting days between them. A moment that can't be converted gives 0.
long localDay(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return (tm.tm_year + 1900L) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

bool refreshMeiriRenwu(int64_t now) {
    GameConfig* c = GameConfig::getInst();
    if (!c) return false;
    const int64_t last = c->lastTaskTime;
    // Both conditions are needed: a clock set back to an earlier date is a different day, yet must
    // not reset. Nothing happens then until the clock has passed the stored moment again and shows
    // another date.
    if (now <= last || localDay(now) == localDay(last)) return false;
    c->resetChoujiang();
    c->resetZhengbasai();
    c->resetRenwu();
    // Storing the moment makes later calls on the same date return false, so the counters are
    // cleared once a day.
    c->setLastRenwuTime(now);
    c->resetHuayuanRewardTime();
    c->resetWujinCishu();
    return true;
}

bool refreshMeiriRenwu() { return refreshMeiriRenwu(clock::deviceTime()); }

// Tasks 1 and 3 are sent to the shop; every other index, even one outside the list, falls through
// to the pre-level dialog.
TaskGoal goalOfTask(int task) {
    if (task == 1) return TaskGoal::ShopProps;
    if (task == 3) return TaskGoal::ShopCats;
    return TaskGoal::PreLevel;
}

} // namespace daily

namespace {
// A child that is absent or is not a text is skipped, since the cast then gives null.
void setNumber(Widget* parent, const std::string& name, int value) {
    if (auto* t = dynamic_cast<ui::Text*>(bwPublicLayer::childNamed(parent, name))) t->setString(std::to_string(value));
}
} // namespace

void bwPublicLayer::setupRenwuBoard(Widget* sub) {
    if (Widget* buy = childNamed(sub, "buybtn")) buy->removeFromParent();
    auto* list = dynamic_cast<ui::ListView*>(childNamed(sub, "list_view"));
    Widget* model = childNamed(sub, "item_model");
    if (!list || !model) {
        log("bwPublicLayer: the task list is missing from the layout");
        return;
    }
    // Holds the row model alive between leaving its parent and being handed to the list.
    RefPtr<Widget> keep(model);
    model->removeFromParent();
    list->setItemModel(model);
    list->removeAllItems();
    list->setBounceEnabled(true);
    renwuList = list;
    GameConfig* c = GameConfig::getInst();
    // The first index without a task ends the loop, and without a configuration it doesn't run at
    // all.
    for (int i = 0; c; ++i) {
        RenwuData* task = c->getRenwuByIndex(i);
        if (!task) break;
        if (task->progress > task->target) continue;  // already claimed today
        const bool claimable = task->progress == task->target;
        // Claimable rows go to the top, each above the one before: with tasks 2 and 5 claimable
        // the order is 5, 2, then the unfinished ones ascending.
        if (claimable) list->insertDefaultItem(0);
        else list->pushBackDefaultItem();
        Widget* row = claimable ? list->getItem(0) : list->getItems().back();
        if (!row) continue;
        // Rows are reordered and skipped, so the position says nothing about the task. Both button
        // handlers read the task index back from this tag.
        row->setTag(i);
        replaceWithImage(childNamed(row, "icon"), task->icon);
        replaceWithImage(childNamed(row, "des"), task->text);
        Widget* go = childNamed(row, "qianwang");
        Widget* claim = childNamed(row, "jiangli");
        setNumber(go, "totalnum", task->target);
        setNumber(go, "finishnum", task->progress);
        if (Widget* reward = childNamed(row, "jianglineirong")) {
            setNumber(childNamed(reward, "gold"), "text", task->rewardGold);
            if (auto* prop = dynamic_cast<ui::ImageView*>(childNamed(reward, "prop"))) {
                // A negative rewardProp means that the task pays gold only; the prop picture is
                // then taken out of the row.
                PropData* p = task->rewardProp >= 0 ? c->getPropByIndex(task->rewardProp) : nullptr;
                if (p) prop->loadTexture(p->icon);
                else prop->removeFromParent();
            }
        }
        if (go) go->setTouchCallback([this](Widget* s, TouchEventType t) { qianwangRenWuCallBack(s, t); });
        if (claim) claim->setTouchCallback([this](Widget* s, TouchEventType t) { renwuJiangLiCallBack(s, t); });
        Widget* shown = claimable ? claim : go;
        Widget* gone = claimable ? go : claim;
        if (shown) shown->setVisible(true);
        if (gone) gone->removeFromParent();
    }
}

void bwPublicLayer::renwuJiangLiCallBack(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED || !sender) return;
    clickSound();
    Node* row = sender->getParent();
    if (!row) return;
    // Read before the row leaves the list, because the removal may destroy the row along with the
    // button that sent the event.
    const int i = row->getTag();
    if (renwuList) {
        const int at = renwuList->getIndex(dynamic_cast<Widget*>(row));
        if (at >= 0) renwuList->removeItem(static_cast<size_t>(at));
    }
    // The list is a snapshot: pay only a task that is still claimable (another list may have paid it).
    GameConfig* c = GameConfig::getInst();
    RenwuData* task = c ? c->getRenwuByIndex(i) : nullptr;
    if (!task || task->progress != task->target) return;
    // The reward and the note that it was taken are stored together.
    PropData* prop = task->rewardProp >= 0 ? c->getPropByIndex(task->rewardProp) : nullptr;
    // A positive amount pays out gold; the endless gates pass a negative one to the same call to
    // charge it.
    Resource::getInstance()->exchangeGold(task->rewardGold, [c, i, task, prop] {
        if (prop) c->updatePropData(task->rewardProp, prop->count + 1);
        c->clearRenwu(i);
    });
    showRenWuJiangli(i);
    metaStatisticsEvent(STAT_TASK_REWARD, "finish_nission", i);
}

// Shows the reward only; the payment is made by renwuJiangLiCallBack beforehand, so the gold label
// can be refreshed here.
void bwPublicLayer::showRenWuJiangli(int i) {
    if (i < 0 || i >= daily::kTaskCount) return;
    GameConfig* c = GameConfig::getInst();
    RenwuData* task = c ? c->getRenwuByIndex(i) : nullptr;
    if (!task) return;
    if (auto* m = bwMainControl::getInst()) m->refreshLevelMapGoldText(false);
    PropData* prop = task->rewardProp >= 0 ? c->getPropByIndex(task->rewardProp) : nullptr;
    const int p = prop ? 1 : 0;
    // Gold alone flies to the middle at x 240. With a prop the two share the middle: gold goes to
    // 200 and the prop, 80 further right, to 280.
    Vec2 target(240 - 40.0f * p, viewHeight * 0.618f);
    ProductData* pile = c->getProductByIndex(0);
    flyIcon(pile ? pile->icon : "", task->rewardGold, target, 0.8f, 1.0f, 1.0f);
    if (prop) {
        // lrand48 yields 0 to 2^31 - 1, so u lies between 0 and 1 and e between -0.1 and 0.1. For
        // example u = 0.75 gives e = 0.05, and the prop flies with 1.05 where the gold has 1.
        const float u = static_cast<float>(lrand48()) / 2147483648.0f;
        const float e = (2 * u - 1) / 10;
        target.x += 80;
        flyIcon(prop->icon, 1, target, 0.8f, 1 + e, 1 + e);
    }
    playRewardBurst(Vec2(240, viewHeight * 0.618f));
}

void bwPublicLayer::qianwangRenWuCallBack(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED || !sender) return;
    clickSound();
    // The button's place and the task index are taken before the dialog starts to go away; the
    // next dialog is opened from that place.
    const Vec2 pos = sender->getWorldPosition();
    Node* row = sender->getParent();
    const int i = row ? row->getTag() : -1;
    playRemoveAnim();
    bwMainControl* m = bwMainControl::getInst();
    if (!m || i < 0) return;
    switch (daily::goalOfTask(i)) {
    case daily::TaskGoal::PreLevel: m->addStartGameLayer(pos, MODE_LEVEL); break;
    case daily::TaskGoal::ShopProps: m->addShopLayer(pos, 1); break;
    case daily::TaskGoal::ShopCats: m->addShopLayer(pos, 0); break;
    }
}
