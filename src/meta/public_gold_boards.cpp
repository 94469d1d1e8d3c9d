// The public dialog's boards that take or give gold: the cat unlock, the endless and contest gates,
// the star reward, the new-player gift and the New Year gift.
#include "app/bw_main_control.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "meta/bw_public_layer.h"
#include "meta/endless_gates.h"
#include "meta/stamina.h"

#include <algorithm>
#include <cstdio>

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {
// Stars per step of the star reward, and its gold.
constexpr int kStarsPerReward = 60;
constexpr int kStarRewardGold = 99;
// Gold of the new-player gift.
constexpr int kNewbieGold = 100;
// Seconds of the endless cool-down.
constexpr int kEndlessCoolDown = 1800;

void setText(Widget* w, const std::string& text) {
    if (auto* t = dynamic_cast<ui::Text*>(w)) t->setString(text);
}
void show(Widget* w, bool on) {
    if (w) w->setVisible(on);
}
} // namespace

void bwPublicLayer::openGoldShop() {
    if (auto* m = bwMainControl::getInst()) m->addShopLayer(Vec2(480, 800), 2);
}

// --- cat unlock (board 3) ---

void bwPublicLayer::setupCatBoard(Widget* sub, Widget* buy) {
    GameConfig* c = GameConfig::getInst();
    CatData* cat = c ? c->getCatData(c->currentCat) : nullptr;
    const bool unlocked = cat && cat->state == 0;
    show(childNamed(sub, "yijiesuo"), unlocked);
    show(childNamed(sub, "meijiesuo"), !unlocked);
    show(childNamed(sub, "price"), unlocked);
    show(childNamed(sub, "renminbi"), unlocked);
    showCaption(buy, "queding");
    if (unlocked) {
        setText(childNamed(sub, "price"), std::to_string(cat->getPrice()));
        wire(buy, &bwPublicLayer::buyCallback);
    } else {
        wire(buy, &bwPublicLayer::closeCallback);
    }
}

void bwPublicLayer::buyCat() {
    GameConfig* c = GameConfig::getInst();
    CatData* cat = c ? c->getCatData(c->currentCat) : nullptr;
    if (cat) {
        const int price = cat->getPrice();
        Resource* wallet = Resource::getInstance();
        // The shop's rule and its purchase: a balance equal to the price is enough, and the cat and
        // its gold change together or not at all.
        if (wallet->canPay(price) && c->buyCatData(cat->index, cat->state > 0 ? cat->state : 1, price)) {
            if (auto* m = bwMainControl::getInst()) m->refreshLevelMapGoldText(false);
        } else {
            openGoldShop();
        }
    }
    playRemoveAnim();
}

// --- endless and contest gates (boards 18, 19, 21) ---

void bwPublicLayer::buyEndlessRun() {
    bwMainControl* m = bwMainControl::getInst();
    const int mode = endless_gates::modeOf(type);
    playRemoveAnim();
    // The run is stored as paid with its gold: it waits for the pre-level dialog to start it, even
    // when that dialog is closed or the game ends first, and is not charged again meanwhile.
    if (!endless_gates::runIsPaid(type)) {
        if (!endless_gates::buyRun(type)) {
            openGoldShop();
            return;
        }
        if (m) m->refreshLevelMapGoldText(true);
    }
    if (m) m->addStartGameLayer(Vec2(240, viewHeight * 0.5f), mode);
}

void bwPublicLayer::showRunPaid(Widget* sub, Widget* buy) {
    for (const char* name : {"priceCoin", "price", "time", "nowText"}) show(childNamed(sub, name), false);
    setText(childNamed(sub, "body"), endless_gates::modeOf(type) == MODE_CONTEST ? "Your contest run is paid for already."
                                                                               : "Your endless run is paid for already.");
    if (auto* caption = dynamic_cast<ui::Text*>(childNamed(buy, "queding"))) {
        caption->setString("Paid - play now");
        caption->setFontSize(20);  // the longer caption keeps inside the button
    }
}

void bwPublicLayer::wujinDaojishi() {
    GameConfig* c = GameConfig::getInst();
    if (type != PUBLIC_UI_HUANMANHUIFU || !c) return;
    const long long passed = clock::deviceTime() - c->getlastWujinRewardTime();
    const int remaining = static_cast<int>(std::max<long long>(0, kEndlessCoolDown - passed));
    char text[32];
    std::snprintf(text, sizeof text, "%2d:%2d", remaining / 60, remaining % 60);
    Widget* sub = childNamed(board, "huanmanhuifu");
    setText(childNamed(sub, "time"), text);
}

void bwPublicLayer::staminaCountdown() {
    if (type != PUBLIC_UI_TILIBUZU) return;
    const int wait = bwStamina::secondsUntil(bwStamina::kLevelCost + 1);
    char text[48];
    if (wait == 0) std::snprintf(text, sizeof text, "Ready now!");
    else if (wait > 0) std::snprintf(text, sizeof text, "Ready in %d:%02d", wait / 60, wait % 60);
    else std::snprintf(text, sizeof text, "Not before the next gift");
    setText(childNamed(childNamed(board, "tilibuzu"), "time"), text);
}

// --- star reward (board 22) ---

bool bwPublicLayer::getXingxingReward() {
    GameConfig* c = GameConfig::getInst();
    if (!c) return false;
    int level = c->getxingxingjiangliLevel();
    const int stars = c->getAllLevelStarsNumber(0);
    if (level < 1) {  // first use: stars collected before never earn a reward
        level = stars / kStarsPerReward + 1;
        c->setxingxingjiangliLevel(level);
    }
    // In 64 bits: a broken store may hold a level whose star count overflows an int.
    return stars >= static_cast<long long>(level) * kStarsPerReward;
}

void bwPublicLayer::setupStarBoard(Widget* sub, Widget* buy) {
    GameConfig* c = GameConfig::getInst();
    const bool due = getXingxingReward();
    if (due) {
        wire(buy, &bwPublicLayer::buyCallback);
        showCaption(buy, "linqu");
    } else {
        wire(buy, &bwPublicLayer::closeCallback);
        showCaption(buy, "queding");
    }
    const int level = c ? c->getxingxingjiangliLevel() : 1;
    setText(childNamed(sub, "xuyaoxingxing"), std::to_string(static_cast<long long>(level) * kStarsPerReward));
    setText(childNamed(sub, "cxingxing"), std::to_string(c ? c->getAllLevelStarsNumber(0) : 0));
    ProductData* pile = c ? c->getProductByIndex(1) : nullptr;
    replaceWithImage(childNamed(sub, "goldimg"), pile ? pile->icon : "");
    setText(childNamed(sub, "goldnum"), std::to_string(kStarRewardGold));
    PropData* prop = c ? c->getPropByIndex(std::clamp(level - 1, 0, 6)) : nullptr;
    replaceWithImage(childNamed(sub, "daoju_0"), prop ? prop->icon : "");
}

void bwPublicLayer::claimStarReward() {
    GameConfig* c = GameConfig::getInst();
    if (!c || !getXingxingReward()) return;
    const int level = c->getxingxingjiangliLevel();
    const int p = std::clamp(level - 1, 0, 6);
    PropData* prop = c->getPropByIndex(p);
    // The reward's gold, its prop and the next reward level are stored together.
    Resource::getInstance()->exchangeGold(kStarRewardGold, [c, level, p, prop] {
        c->setxingxingjiangliLevel(level + 1);
        if (prop) c->updatePropData(p, prop->count + 1);
    });
    if (auto* m = bwMainControl::getInst()) m->refreshLevelMapGoldText(false);
    ProductData* pile = c->getProductByIndex(1);
    showFlyPropIcon(pile ? pile->icon : "", kStarRewardGold, Vec2(200, viewHeight * 0.618f));
    if (prop) {
        showFlyPropIcon(prop->icon, 1, Vec2(280, viewHeight * 0.618f));
    }
    dismissAfterClaim();
}

// --- gifts (boards 20 and 23) ---

void bwPublicLayer::setupGiftBoard(Widget* sub, bool newYear) {
    GameConfig* c = GameConfig::getInst();
    ProductData* pile = c ? c->getProductByIndex(0) : nullptr;
    replaceWithImage(childNamed(sub, "goldimg"), pile ? pile->icon : "", newYear ? 1.2f : 1.0f);
    setText(childNamed(sub, "daoju0num_1"), newYear ? "500" : std::to_string(kNewbieGold));
    if (newYear) {
        const char* pictures[] = {"zheshe.png", "zhadan.png", "cuizi.png"};
        for (int i = 0; i < 3; ++i) replaceWithImage(childNamed(sub, "daoju_" + std::to_string(i)), pictures[i], 1.2f);
    } else {
        for (int i = 0;; ++i) {
            Widget* slot = childNamed(sub, "daoju_" + std::to_string(i));
            if (!slot) break;
            PropData* prop = c ? c->getPropByIndex(i) : nullptr;
            replaceWithImage(slot, prop ? prop->icon : "", 1.0f);
        }
    }
    addGlow();
}

void bwPublicLayer::getXinshowlibao() {
    GameConfig* c = GameConfig::getInst();
    if (!c || c->newbieGift) {
        playRemoveAnim();
        return;
    }
    // The gift's gold, its props and the note that it was taken are stored together.
    Resource::getInstance()->exchangeGold(kNewbieGold, [c] {
        c->setNewbieGift(true);
        for (int i = 0; i < 7; ++i)
            if (PropData* prop = c->getPropByIndex(i)) c->updatePropData(i, prop->count + 1);
    });
    if (auto* m = bwMainControl::getInst()) m->refreshLevelMapGoldText(false);
    const float h = viewHeight;
    ProductData* pile = c->getProductByIndex(1);
    showFlyPropIcon(pile ? pile->icon : "", kNewbieGold, Vec2(240, h * 0.618f));
    const float xs[] = {160, 240, 320, 120, 200, 280, 360};
    for (int i = 0; i < 7; ++i) {
        PropData* prop = c->getPropByIndex(i);
        if (!prop) continue;
        showFlyPropIcon(prop->icon, 1, Vec2(xs[i], i <= 2 ? h * 0.5f : h * 0.382f));
    }
    playRewardBurst(Vec2(240, h * 0.618f));
    dismissAfterClaim();
}

void bwPublicLayer::dismissAfterClaim() {
    // Leaving now: a second tap on the shrinking confirm button must not pay twice, and the dialog
    // takes no touch and no key while the icons fly.
    markLeaving();
    if (board) {
        board->stopAllActions();
        board->setScale(1);
        board->runAction(Sequence::create(
            {Spawn::create({ScaleTo::create(0.3f, 0.001f), MoveTo::create(0.3f, Vec2(240, 400))}), RemoveSelf::create()}));
        board = nullptr;
    }
    runAction(Sequence::create({DelayTime::create(2.5f), RemoveSelf::create(), CallFunc::create([this] { removeAnimEnd(); })}));
}
