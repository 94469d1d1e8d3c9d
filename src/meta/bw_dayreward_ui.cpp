/*
 * Decides which day of the reward cycle is due, draws the day slots to match and pays the claim.
 * getDayReward() compares the stored world times; init() keeps its answer in offeredDay, and
 * getReward() pays that day without asking again. The claim stores a new time and index, which
 * makes getDayReward() answer 0 for the rest of that UTC day. The close button and back key leave
 * through playRemoveAnim(), while a claim removes the dialog with a timed action once the reward
 * show is over.
 */
#include "meta/bw_dayreward_ui.h"

#include "app/bw_main_control.h"
#include "app/qd_game_sound.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <ctime>
#include <string>

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// The calendar day of a moment in UTC, as one number (year, month and day): a visit a month or a
// year later on the same day of the month is another day.
long utcDay(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return 0;
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 becomes 20240000 + 300 + 5 =
    // 20240305.
    return (tm.tm_year + 1900L) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

void click() { qdGameSound::getInst()->playEffect("res/music/click.mp3"); }

// Where a claimed reward goes on the level map under the dialog, in the space of `layer`: the gold
// counter for gold, the shop (where the props are counted) for a prop. `fallback` off the map.
Vec2 mapTarget(Node* layer, const char* path, Vec2 fallback) {
    Scene* scene = Director::getInstance()->getRunningScene();
    Node* map = scene ? scene->getChildByTag(TAG_LEVEL_MAP) : nullptr;
    Widget* target = map ? ui::findWidgetByPath(map, path) : nullptr;
    return target ? layer->convertToNodeSpace(target->getWorldPosition()) : fallback;
}

} // namespace

int bwDayrewardUI::goldForDay(int day) {
    // Days 1 and 2 pay no gold, only a prop; day 3 reads entry 2 and pays 50.
    static const int kGold[kDays] = {0, 0, 50, 100, 150, 200, 300};
    return day >= 1 && day <= kDays ? kGold[day - 1] : 0;
}

// This query can also write, storing index 0 when the cycle restarts. Asking again still gives the
// same answer: index 7 is stored as 0 and returns 1, and the next call returns 0 + 1.
int bwDayrewardUI::getDayReward() {
    GameConfig* c = GameConfig::getInst();
    if (!c) return 0;
    const int64_t now = c->worldTime;
    const int64_t last = c->lastRewardTime;
    if (now == 0 || last == 0) return 0;
    // Tested before the same-day check, which would otherwise refuse a new player whose stored
    // time falls on the current day.
    if (c->rewardTimeFresh) {  // the first world-time answer of a new player: day 1 at once
        c->setLastRewardIndex(0);
        return 1;
    }
    if (now < last) return 0;  // a time before the last claim pays nothing
    // Calendar days are compared, not hours: a claim at 23:50 UTC allows the next one twenty
    // minutes later.
    if (utcDay(now) == utcDay(last)) return 0;  // already claimed today
    // The limit is elapsed time, 47 h 52 min 8 s. A claim on Monday at 20:00 and a visit on
    // Wednesday at 10:00 are 38 hours apart, so the cycle goes on although Tuesday was missed.
    if (now - last < kKeepCycleSeconds) {
        const int i = c->lastRewardIndex;
        // After day 7 the cycle starts again; a stored index outside 0..7 (a broken store) does too.
        if (i > kDays - 1 || i < 0) {
            c->setLastRewardIndex(0);
            return 1;
        }
        return i + 1;
    }
    c->setLastRewardIndex(0);  // a gap of about two days or more restarts the cycle
    return 1;
}

bwDayrewardUI::~bwDayrewardUI() { log("bwDayrewardUI delete!!"); }

void bwDayrewardUI::removeAnimEnd() { log("bwShopLayer::removeAnimEnd"); }

bool bwDayrewardUI::init() {
    // Set ahead of the base init() so the style is in place while the base sets the dialog up.
    style = DialogStyle::DayReward;
    if (!bwDialog::init()) return false;
    // The layout is 800 units high, so a view of 720 shrinks the whole dialog to 0.9.
    if (viewHeight < 800) setScale(viewHeight / 800);
    claimed = false;
    pulsingButton = nullptr;

    // Comes before the layout is loaded, so an empty calendar can still be closed with the back
    // key.
    listenForKeys();

    root = ui::LayoutReader::load("res/ui/dayrewardUI.ExportJson");
    if (!root) {
        log("bwDayrewardUI: no layout, the calendar stays empty");
        return true;
    }
    addChild(root);
    board = ui::findWidget(root, "rewardboard");

    GameConfig* cfg = GameConfig::getInst();
    // This must run before lastRewardIndex is read below, because getDayReward() may reset the
    // index. Read the other way round, a restarted cycle would still show the old days as claimed.
    offeredDay = std::min(getDayReward(), kDays);
    const int claimedDays = cfg ? cfg->lastRewardIndex : 0;

    auto wire = [this](Widget* w, void (bwDayrewardUI::*handler)(Widget*, TouchEventType)) {
        if (w) w->setTouchCallback([this, handler](Widget* s, TouchEventType t) { (this->*handler)(s, t); });
    };
    wire(ui::findWidgetByPath(root, "rewardboard/lingqubtn"), &bwDayrewardUI::rewardCallBack);
    wire(ui::findWidgetByPath(root, "rewardboard/closebtn"), &bwDayrewardUI::closeCallBack);

    // The card pictures the layout uses: a plain day (the second slot's) and today's (the claim card's).
    ui::ImageRef plainCard, todayCard;
    if (auto* second = dynamic_cast<ui::Layout*>(board ? ui::findWidget(board, "day_1") : nullptr))
        plainCard = second->getBackgroundImage();
    // Both pictures are taken before the loop, since the loop overwrites the slots' backgrounds.
    if (auto* card = dynamic_cast<ui::Button*>(board ? ui::findWidgetByPath(board, "day_1/rewardbtn") : nullptr))
        todayCard = card->getNormalImage();

    for (int i = 0; board; ++i) {
        // Slots are named from day_0, so slot i stands for day i + 1. The first missing name ends
        // the loop.
        Widget* slot = ui::findWidget(board, "day_" + std::to_string(i));
        if (!slot) break;
        // Only today's slot is drawn as today's card, whichever slot the layout drew that way.
        if (auto* panel = dynamic_cast<ui::Layout*>(slot); panel && !plainCard.empty() && !todayCard.empty())
            panel->setBackgroundImage(i + 1 == offeredDay ? todayCard : plainCard);
        Widget* rewardBtn = ui::findWidget(slot, "rewardbtn");
        Widget* check = ui::findWidget(slot, "prop_check");
        if (rewardBtn) rewardBtn->setVisible(false);
        if (check) check->setVisible(false);

        PropData* prop = cfg ? cfg->getPropByIndex(i) : nullptr;
        ui::Button* propBtn = nullptr;
        if (prop) {
            // A disabled button serves as a plain picture here, with one icon for all three
            // states.
            propBtn = ui::Button::create(prop->icon, prop->icon, prop->icon);
            const float w = slot->getContentSize().width;
            // The first two slots pay no gold, so their prop is centred; later slots put it at 35%
            // of the width, beside the gold.
            propBtn->setPosition(w * (i <= 1 ? 0.5f : 0.35f), 60);
            propBtn->setEnabled(false);
            propBtn->setScale(1);
            slot->addChild(propBtn);
        }
        const int day = i + 1;
        if (auto* goldNum = dynamic_cast<ui::Text*>(ui::findWidget(slot, "goldnum"))) {
            if (goldForDay(day) > 0) goldNum->setString(std::to_string(goldForDay(day)));
            else goldNum->removeFromParent();
        }
        if (auto* dayNum = dynamic_cast<ui::Text*>(ui::findWidget(slot, "daynum")))
            dayNum->setString(std::to_string(day));

        if (Widget* goldImg = ui::findWidget(slot, "goldimg")) {
            // Place and parent are read before the removal, which may destroy the picture.
            const Vec2 at = goldImg->getPosition();
            Node* parent = goldImg->getParent();
            goldImg->removeFromParent();
            // Integer division pairs the days: slots 2 and 3 use product 0, slots 4 and 5 product
            // 1, slot 6 product 2. The first two slots get no pile.
            ProductData* product = (i >= 2 && cfg) ? cfg->getProductByIndex((i - 2) / 2) : nullptr;
            if (product && parent) {
                auto* pile = ui::ImageView::create(product->icon);
                pile->setName("goldimg");
                pile->setPosition(at);
                pile->setScale(0.8f);
                pile->setEnabled(false);
                if (i >= claimedDays && day != offeredDay) pile->setColor(Color3B(50, 50, 50));
                parent->addChild(pile, 4);
            }
        }

        // With two days claimed and day 3 offered, slots 0 and 1 get a check mark, slot 2 pulses
        // and slots 3 to 6 are greyed. When nothing is due offeredDay is 0, so every unclaimed
        // slot is greyed.
        if (i < claimedDays) {
            if (check) check->setVisible(true);
        } else if (day == offeredDay) {
            if (rewardBtn) {
                rewardBtn->setVisible(true);
                rewardBtn->setEnabled(true);
                wire(rewardBtn, &bwDayrewardUI::rewardCallBack);
                rewardBtn->runAction(RepeatForever::create(
                    Sequence::create({ScaleTo::create(0.5f, 1.05f, 0.9f), ScaleTo::create(0.5f, 0.95f, 1.1f)})));
                pulsingButton = rewardBtn;
            }
        } else if (propBtn) {
            propBtn->setColor(Color3B(50, 50, 50));
        }
    }
    return true;
}

void bwDayrewardUI::closeCallBack(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    // Stops a second tap from starting the closing animation again.
    sender->setEnabled(false);
    sender->stopAllActions();
    click();
    playRemoveAnim();
}

void bwDayrewardUI::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    // Keeps the same key press from also reaching listeners further down, such as the screen under
    // the dialog.
    event->stopPropagation();
    click();
    playRemoveAnim();
}

void bwDayrewardUI::rewardCallBack(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    sender->setEnabled(false);
    sender->stopAllActions();
    click();
    getReward();
}

void bwDayrewardUI::getReward() {
    // The claim button and today's card both lead here, and a tap disables only the one touched,
    // so this flag is what prevents a second payment.
    if (claimed) return;
    // Nothing is due (no world time yet, or claimed today): the claim button gives nothing.
    if (offeredDay < 1 || offeredDay > kDays) return;
    claimed = true;
    GameConfig* cfg = GameConfig::getInst();
    if (!cfg) return;
    const int d = offeredDay;
    // Left set, it would make getDayReward() offer day 1 again before it reached the same-day
    // check.
    cfg->rewardTimeFresh = 0;
    PropData* prop = cfg->getPropByIndex(d - 1);
    // For days 1 and 2 this is 0, yet exchangeGold() is still called, because its callback records
    // the claim.
    const int gold = goldForDay(d);
    // The day's gold, its prop and the note of the claim are stored together.
    Resource::getInstance()->exchangeGold(gold > 0 ? gold : 0, [cfg, d, prop] {
        // World time is stored, the same clock getDayReward() compares with. Claiming day 7 stores
        // index 7, which the next day's query turns back into day 1.
        cfg->setLastRewardTime(cfg->worldTime);
        cfg->setLastRewardIndex(d);
        if (prop) cfg->updatePropData(d - 1, prop->count + 1);
    });

    const float h = viewHeight;
    const Vec2 centre(240, h * 0.618f);
    if (board) {
        board->stopAllActions();
        board->runAction(Sequence::create({ScaleTo::create(0.3f, 0.0001f), RemoveSelf::create()}));
        // The board removes itself after 0.3 seconds, so the pointer is dropped now.
        board = nullptr;
    }
    if (prop) {
        Sprite* icon = Sprite::createWithSpriteFrameName(prop->icon);
        if (icon) {
            icon->setPosition(centre);
            icon->setScale(0.01f);
            addChild(icon, 12);
            // The prop's show lasts 0.4 + 2.0 + 0.8 = 3.2 seconds.
            icon->runAction(Sequence::create(
                {ScaleTo::create(0.4f, 1.5f), DelayTime::create(2.0f),
                 Spawn::create({MoveTo::create(0.8f, mapTarget(this, "top/Button_shop", Vec2(480, h))),
                                ScaleTo::create(0.8f, 0.3f)}),
                 RemoveSelf::create()}));
        }
    }
    if (gold > 0) {
        const Vec2 counter = mapTarget(this, "top/jinbitiao/goldicon", Vec2(235, h - 50));
        // Day d sends d - 1 coins, two on day 3 and six on day 7, each starting 0.1 seconds after
        // the one before.
        for (int k = 0; k <= d - 2; ++k) {
            Sprite* coin = Sprite::createWithSpriteFrameName("goldimg.png");
            if (!coin) break;
            coin->setPosition(centre);
            coin->setVisible(false);
            addChild(coin, 20);
            // Each landing coin refreshes the map's gold text; the callback captures nothing, so
            // it does not depend on this dialog.
            coin->runAction(Sequence::create(
                {DelayTime::create(k * 0.1f + 0.0001f), Show::create(), MoveTo::create(1.0f, counter),
                 CallFunc::create([] {
                     if (bwMainControl* m = bwMainControl::getInst()) m->refreshLevelMapGoldText(false);
                 }),
                 RemoveSelf::create()}));
        }
    }
    if (Sprite* glow = Sprite::createWithSpriteFrameName("unlockguang.png")) {
        glow->setPosition(centre);
        glow->setScale(0.01f);
        addChild(glow, 10);
        glow->runAction(Sequence::create(
            {Spawn::create({ScaleTo::create(0.4f, 0.7f), RotateBy::create(2.4f, 450)}), RemoveSelf::create()}));
    }
    if (Sprite* flash = Sprite::createWithSpriteFrameName("texiao_erase.png")) {
        flash->setPosition(centre);
        flash->setScale(0.01f);
        flash->setVisible(false);
        addChild(flash, 11);
        // The inner fades add up to 0.3 + 0.4 + 0.3 = 1.0 second, the same as the scaling they run
        // beside.
        flash->runAction(Sequence::create(
            {Show::create(), DelayTime::create(0.4f),
             Spawn::create({ScaleTo::create(1.0f, 3.0f),
                            Sequence::create({FadeIn::create(0.3f), DelayTime::create(0.4f), FadeOut::create(0.3f)})}),
             RemoveSelf::create()}));
    }
    // The dialog must outlast its children's animations, the longest being the prop's 3.2 seconds;
    // lengthening one beyond 3.6 means raising this delay too.
    runAction(Sequence::create({DelayTime::create(3.6f), RemoveSelf::create()}));
}
