/*
 * Turns stored start times into flower growth and mirrors it on screen. Each pot's state and start
 * time live in GameConfig: refreshFlowerGarden computes the states from the clock, while the
 * dialog reads them back and remembers in shownState which picture each pot shows. init brings the
 * states up to date before it plants the buttons, then update calls refreshFlower about every two
 * seconds. A tap runs from rewardCallBack through getReward to harvestPot. harvestPot and
 * buyNextPot hand their config changes to Resource::exchangeGold together with the gold, so
 * payment and pot state belong to one exchange.
 */
#include "meta/bw_flower_garden.h"

#include "app/bw_main_control.h"
#include "app/qd_game_sound.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"

#include <string>

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

void click() { qdGameSound::getInst()->playEffect("res/music/click.mp3"); }

// Start times are written from this clock and compared with it, in whole seconds, so both sides of
// the growth calculation must keep using it.
int64_t nowSeconds() { return engine::clock::deviceTime(); }

// Gold paid by pots 0 and 1 (the others pay a prop).
int goldOfPot(int pot) { return pot == 0 ? 19 : 29; }

// The rise-and-fade of a harvested reward's icon, `at` in the pot's space.
void flyReward(Node* pot, const std::string& frame, const Vec2& at) {
    // A missing frame costs just the animation, because the payment does not depend on this
    // sprite. The icon pops up in 0.3 s, waits 0.1 s, then rises 50 units while fading for 0.5 s
    // and removes itself.
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    if (!s) return;
    s->setPosition(at);
    s->setScale(0.0001f);
    // Tag 100 lies outside the pot indices 0 to 8 that tag the flower buttons, so refreshFlower
    // can swap the flower under a flying reward without removing the reward.
    pot->addChild(s, 10, 100);
    s->runAction(Sequence::create({ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 1.0f), DelayTime::create(0.1f),
                                   Spawn::create({MoveBy::create(0.5f, Vec2(0, 50)), FadeOut::create(0.5f)}),
                                   RemoveSelf::create()}));
}

} // namespace

// ---- growth ----

void bwFlowerGarden::refreshFlowerGarden() {
    GameConfig* c = GameConfig::getInst();
    if (!c) return;
    const int64_t now = nowSeconds();
    const int open = c->getUnlockHuayuanNumber();
    // The smaller of kPots and the stored count ends the loop, so closed pots get no start time
    // and a stored count above nine reads no pot that does not exist.
    for (int i = 0; i < kPots && i < open; ++i) {
        int s = c->getHuayuanRewardStateByIndex(i);
        if (s > kRipe || s < 0) {  // a broken stored state starts growing again
            // The pass goes on after this reset: with a start time in the past, the growth is
            // computed again from that time below.
            c->setHuayuanRewardStateByIndex(i, 0);
        } else if (s == kRipe) {
            continue;
        }
        const int64_t t = c->getHuayuanRewardTimeByIndex(i);
        if (t == 0) {
            // Never started (or its time was lost): it starts growing now instead of never.
            c->setHuayuanRewardTimeByIndex(i, now);
            continue;
        }
        // Growth is derived from the start time on each pass, not added up, so calling this often
        // or rarely gives the same result. Four hours are 14400 s, and 14400 / 288 stores 50.
        const int64_t elapsed = now - t;
        if (elapsed <= 0) continue;  // a clock set backwards grows nothing
        int64_t grown = elapsed / kSecondsPerPercent;
        // The cap comes before the cast to int, so a pot left for months ends at 100 and a huge
        // elapsed time cannot overflow the stored state.
        if (grown > kRipe) grown = kRipe;
        c->setHuayuanRewardStateByIndex(i, static_cast<int>(grown));
    }
}

// The fourth pot, with 3 open, costs 500, and each further one 100 more, up to 1000 for the ninth
// with 8 open. The 0 means that nothing is left to sell, not that a pot is free.
int bwFlowerGarden::priceOfNextPot(int open) {
    if (open >= kPots) return 0;
    return 500 + 100 * (open - 3);
}

// Stage 1 begins at 40 percent, which is 40 * 288 = 11520 s or 3 h 12 min after planting. A state
// outside the valid range falls through to the first picture, so flowerFrame still gets a usable
// stage.
int bwFlowerGarden::stageOf(int state) {
    if (state == kRipe) return 2;
    if (state >= 40 && state < kRipe) return 1;
    return 0;
}

// Three neighbouring pots share a flower kind: pot 4 at state 50 gives 4 / 3 + 1 = 2 and stage 1,
// hence "hua_2_1.png".
std::string bwFlowerGarden::flowerFrame(int pot, int state) {
    return "hua_" + std::to_string(pot / 3 + 1) + "_" + std::to_string(stageOf(state)) + ".png";
}

// ---- the screen ----

bwFlowerGarden::~bwFlowerGarden() { log("bwFlowerGarden delete!!"); }

Widget* bwFlowerGarden::pot(int i) const {
    // The search falls back to the whole layout when it has no board, and the result can be null,
    // so callers test it before use.
    Node* b = board ? board : root;
    return b ? ui::findWidget(b, "huapen_" + std::to_string(i)) : nullptr;
}

bool bwFlowerGarden::init() {
    style = DialogStyle::Flower;
    if (!bwDialog::init()) return false;  // the garden is not scaled down on short screens
    // The stored states must be current before the loop below reads them, or a flower that ripened
    // while the garden was closed would first be planted with its old picture.
    refreshFlowerGarden();
    listenForKeys();

    root = ui::LayoutReader::load("res/ui/flowerLayer.ExportJson");
    if (!root) {
        log("bwFlowerGarden: no layout, the garden stays empty");
        // Success is still reported, so the dialog exists and the back key, already listened for,
        // can close it. With board null, the refresh methods return at once.
        return true;
    }
    addChild(root);
    board = ui::findWidget(root, "board");
    if (!board) return true;
    if (Sprite* bg = Sprite::createWithSpriteFrameName("huayuanbg.png")) {
        const Size sz = board->getContentSize();
        bg->setPosition(sz.width / 2, sz.height / 2);
        board->addChild(bg, -1);
    }

    GameConfig* c = GameConfig::getInst();
    const int open = c ? c->getUnlockHuayuanNumber() : 0;
    for (int i = 0; i < kPots; ++i) {
        Widget* p = pot(i);
        if (!p) continue;
        // The bar is cleared here and gets its real value from refreshFlower at the end of init.
        if (auto* bar = ui::findWidgetAs<ui::LoadingBar>(p, "loadingbar")) bar->setPercent(0);
        if (i < open && c) {
            p->setVisible(true);
            int s = c->getHuayuanRewardStateByIndex(i);
            if (s > kRipe || s < 0) {
                c->setHuayuanRewardTimeByIndex(i, nowSeconds());
                s = 0;
            }
            addFlowerButton(p, i, s);
            // refreshFlower compares against this value, so recording what was just planted keeps
            // it from replanting the same picture straight away.
            shownState[i] = s;
        } else {
            p->setVisible(false);
            shownState[i] = -1;
        }
    }

    // Adapts a member function to the widget's touch callback. The callback keeps a bare `this`,
    // which works because the buttons belong to this dialog's own layout.
    auto wire = [this](Widget* w, void (bwFlowerGarden::*handler)(Widget*, TouchEventType)) {
        if (w) w->setTouchCallback([this, handler](Widget* s, TouchEventType t) { (this->*handler)(s, t); });
    };
    if (Widget* counter = ui::findWidget(board, "shengyucishu")) counter->setLocalZOrder(10);
    if (Widget* levelUp = ui::findWidget(board, "shengjibtn")) {
        levelUp->setLocalZOrder(10);
        wire(levelUp, &bwFlowerGarden::levelupGardenCallback);
    }
    if (Widget* close = ui::findWidget(board, "closebtn")) {
        close->setLocalZOrder(10);
        wire(close, &bwFlowerGarden::closeCallback);
    }
    if (Widget* rules = ui::findWidget(board, "shuoming")) {
        rules->setLocalZOrder(10);
        wire(rules, &bwFlowerGarden::shuomingCallback);
        // The rules button pulses in a loop of 1.5 s: up to full opacity in 0.5 s, down to 100 of
        // 255 in 1 s.
        rules->runAction(RepeatForever::create(Sequence::create({FadeTo::create(0.5f, 255), FadeTo::create(1.0f, 100)})));
    }
    refreshCounters();
    scheduleUpdate();
    refreshFlower();
    return true;
}

// The same frame serves all three button looks, so a press does not change the picture.
void bwFlowerGarden::addFlowerButton(Widget* p, int i, int s) {
    const std::string frame = flowerFrame(i, s);
    ui::Button* flower = ui::Button::create(frame, frame, frame);
    if (i / 3 + 1 == 3) {
        // The third flower kind, pots 6 to 8, needs its own vertical anchor per stage. The other
        // kinds stand on their bottom edge.
        static const float kAnchorY[3] = {0.5f, 0.2f, 0.15f};
        flower->setAnchorPoint(Vec2(0.5f, kAnchorY[stageOf(s)]));
    } else {
        flower->setAnchorPoint(Vec2(0.5f, 0));
    }
    flower->setPosition(p->getAnchorPointInPoints());
    // The tag carries the pot index: rewardCallBack reads it to know which pot was tapped, and
    // refreshFlower removes the old button by it.
    flower->setTag(i);
    flower->setActionTag(i);
    flower->setTouchCallback([this](Widget* w, TouchEventType t) { rewardCallBack(w, t); });
    p->addChild(flower, 1, i);
}

void bwFlowerGarden::update(float dt) {
    tick += dt;
    // This re-reads stored states and computes no growth itself. That happens in
    // refreshFlowerGarden.
    if (tick > 2) {
        refreshFlower();
        tick = 0;
    }
}

void bwFlowerGarden::refreshCounters() {
    GameConfig* c = GameConfig::getInst();
    if (!board || !c) return;
    if (auto* left = dynamic_cast<ui::Text*>(ui::findWidgetByPath(board, "shengyucishu/text")))
        left->setString(std::to_string(c->getHuayuanRewardTime()));
    Widget* levelUp = ui::findWidget(board, "shengjibtn");
    if (!levelUp) return;
    const int open = c->getUnlockHuayuanNumber();
    if (open >= kPots) {
        // With every pot open there is nothing to buy, so the button goes for good. Later calls no
        // longer find it and return above, which makes repeated refreshes harmless.
        levelUp->removeFromParent();
        return;
    }
    if (auto* price = dynamic_cast<ui::Text*>(ui::findWidgetByPath(levelUp, "gold/text")))
        price->setString(std::to_string(priceOfNextPot(open)));
}

// Safe to call after any change to the store: it shows or hides each pot by the open count and
// moves the bars, but rebuilds a flower just when its stage differs. Growth from 41 to 60 moves
// the bar, while 39 to 40 also swaps the picture.
void bwFlowerGarden::refreshFlower() {
    GameConfig* c = GameConfig::getInst();
    if (!board || !c) return;
    const int open = c->getUnlockHuayuanNumber();
    for (int i = 0; i < kPots; ++i) {
        Widget* p = pot(i);
        if (!p) continue;
        if (i >= open) {
            p->setVisible(false);
            continue;
        }
        p->setVisible(true);
        const int s = c->getHuayuanRewardStateByIndex(i);
        if (auto* bar = ui::findWidgetAs<ui::LoadingBar>(p, "loadingbar")) bar->setPercent(static_cast<float>(s));
        // A pot just opened shows -1: its flower is planted here.
        if (shownState[i] < 0 || stageOf(shownState[i]) != stageOf(s)) {
            shownState[i] = s;
            // The old button goes first, since the new one takes the same tag. Two children with
            // one tag would leave the outdated flower behind at the next swap.
            p->removeChildByTag(i);
            addFlowerButton(p, i, s);
            if (ParticleSystem* fx = ParticleSystem::create("res/starsflash.plist")) {
                fx->setAutoRemoveOnFinish(true);
                fx->setPosition(p->getPosition());
                board->addChild(fx, 10);
            }
        }
    }
    refreshCounters();
}

void bwFlowerGarden::rewardCallBack(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    GameConfig* c = GameConfig::getInst();
    if (!c) return;
    // The limit is tested before ripeness, so with no harvests left a tap on an unripe flower
    // shows the notice too.
    if (c->getHuayuanRewardTime() <= 0) {  // no harvests left today
        if (Sprite* notice = Sprite::createWithSpriteFrameName("cishuyongjin.png")) {
            notice->setPosition(sender->getPosition());
            notice->setScale(0.0001f);
            sender->addChild(notice, 100);
            notice->runAction(Sequence::create({ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.08f, 1.0f),
                                                Spawn::create({MoveBy::create(0.8f, Vec2(0, 30)), FadeOut::create(0.8f)}),
                                                RemoveSelf::create()}));
        }
        return;
    }
    if (getReward(sender->getTag())) {
        // An unripe flower makes getReward return false, so tapping it uses up no harvest.
        c->setHuayuanRewardTime(c->getHuayuanRewardTime() - 1);
        // This stays last: the harvested pot falls back to the first stage, so the refresh removes
        // the tapped button and `sender` must not be used afterwards.
        refreshFlower();
    }
}

bool bwFlowerGarden::harvestPot(int i) {
    GameConfig* c = GameConfig::getInst();
    // The index test stands before the config read, so a bad index never reaches the store.
    if (!c || i < 0 || i >= kPots || c->getHuayuanRewardStateByIndex(i) != kRipe) return false;
    // The pot starts again and its harvest is paid in one go: a kill in between neither loses the
    // harvest nor pays it twice.
    PropData* prop = i >= 2 ? c->getPropByIndex(i - 2) : nullptr;
    // Pots 0 and 1 bring in 19 and 29 gold. For the others the gold is 0 and the exchange just
    // carries the changes in the lambda, where pot 2 raises prop 0 and pot 8 raises prop 6.
    return Resource::getInstance()->exchangeGold(i >= 2 ? 0 : goldOfPot(i), [c, i, prop] {
        c->setHuayuanRewardStateByIndex(i, 0);
        c->setHuayuanRewardTimeByIndex(i, nowSeconds());
        if (prop) c->updatePropData(i - 2, prop->count + 1);
    });
}

bool bwFlowerGarden::buyNextPot() {
    GameConfig* c = GameConfig::getInst();
    if (!c) return false;
    const int open = c->getUnlockHuayuanNumber();
    if (open > kPots - 1) return false;
    // The price goes in as a negative amount, since a harvest's income is positive. The count is
    // captured before the exchange, so price and new count come from the same reading: 3 open pots
    // cost 500 and become 4.
    return Resource::getInstance()->exchangeGold(-priceOfNextPot(open), [c, open] { c->setUnlockHuayuanNumber(open + 1); });
}

bool bwFlowerGarden::getReward(int i) {
    GameConfig* c = GameConfig::getInst();
    // Ripeness has to be tested before harvestPot, which sets the state back to 0.
    if (!c || i < 0 || i >= kPots || c->getHuayuanRewardStateByIndex(i) != kRipe) return false;
    harvestPot(i);
    PropData* prop = i >= 2 ? c->getPropByIndex(i - 2) : nullptr;
    Widget* p = pot(i);
    // The reward starts 30 units above the pot's anchor point, in the pot's own space, because
    // flyReward makes it a child of the pot.
    const Vec2 at = (p ? p->getAnchorPointInPoints() : Vec2()) + Vec2(0, 30);
    if (i >= 2) {
        if (prop && p) flyReward(p, prop->icon, at);
    } else {
        if (ProductData* product = c->getProductByIndex(i); product && p) flyReward(p, product->icon, at);
    }
    return true;
}

void bwFlowerGarden::levelupGardenCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    GameConfig* c = GameConfig::getInst();
    if (!c) return;
    const int open = c->getUnlockHuayuanNumber();
    if (open > kPots - 1) return;
    const int price = priceOfNextPot(open);
    Resource* wallet = Resource::getInstance();
    // Affordability is asked here first so that a player short of gold is led to the shop.
    // buyNextPot alone would just report false.
    if (!wallet->canPay(price)) {
        if (bwMainControl* m = bwMainControl::getInst()) m->addShopLayer(Vec2(240, viewHeight * 0.5f), 2);
        return;
    }
    buyNextPot();
    if (bwMainControl* m = bwMainControl::getInst()) m->refreshLevelMapGoldText(true);
    // The newly opened pot still has -1 in shownState, so this refresh shows it, plants its flower
    // and updates the next price.
    refreshFlower();
}

void bwFlowerGarden::shuomingCallback(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    if (bwMainControl* m = bwMainControl::getInst())
        m->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_HUAYUANSHUOMING, 12, this, 0);
}

void bwFlowerGarden::closeCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    playRemoveAnim();
}

void bwFlowerGarden::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    // The garden claims the back key, so the screen below does not react to the same press.
    event->stopPropagation();
    click();
    playRemoveAnim();
}
