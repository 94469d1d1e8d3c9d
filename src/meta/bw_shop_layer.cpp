/*
 * Runs a paged dialog where cats are bought and upgraded, props are bought, and gold is given for
 * opening social actions. init loads the layout and fills all pages once; afterwards
 * setToShopIndex just switches which page is visible and touchable. On the cat page, touches drag
 * a row of cats, the per-frame update pulls the nearest one to the middle, and changeCat redraws
 * the panel for it. The purchase handlers for cats and props go through canPay, which turns to the
 * gold page when the wallet is short, then save the purchase, refresh the map's gold text and
 * report a counter. The page shown, the cat shown and the drag flag are the state that ties these
 * steps together.
 */
#include "meta/bw_shop_layer.h"

#include "app/bw_main_control.h"
#include "app/qd_game_sound.h"
#include "bridge/qd_game_ad_control.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/armature.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "level/game_layer.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

void click() { qdGameSound::getInst()->playEffect("res/music/click.mp3"); }

// The one place the shop reports a statistics counter: the ad control sends it to the host and
// advances the daily task it counts for (props bought, cats bought or upgraded).
void reportTongji(GAME_TONGJI counter, int value) { qdGameAdControl::getInst()->onGameTongji(counter, value); }

// The statistics value of buying prop i in the shop.
int propTongjiValue(int prop) {
    // Indexed by prop, and the order is not a plain count: prop 3 gives 4, prop 4 gives 7, and
    // props 5 and 6 give 5 and 6. An index outside 0 to 6 falls back to 1.
    static const int kValues[] = {1, 2, 3, 4, 7, 5, 6};
    return prop >= 0 && prop < 7 ? kValues[prop] : 1;
}

// The three free-gold buttons, their stored flags and the social action each opens.
struct FreeGoldButton {
    const char* button;
    // Key of the stored "already paid" flag. Renaming a key would make the claim look new and pay
    // the gold again.
    const char* flag;
    EADTYPE event;
};
// Both initGoldShop and freeGoldCallback walk this table, the second matching the pressed widget
// by name, so a button name here must equal its name in the layout.
const FreeGoldButton kFreeGoldButtons[] = {
    {"facebookbtn", "facebook_coin", AD_FACEBOOK},
    {"twitterbtn", "twitter_coin", AD_TWITTER},
    {"googlebtn", "googlebtn_coin", AD_GOOGLE},
};

// Accepts null, so callers can pass lookup results straight in when a layout lacks the widget.
void setShown(Widget* w, bool shown) {
    if (w) w->setVisible(shown);
}

// The gold counters after the wallet changed: the level map's, or the running level's when no map is there.
void refreshGold() {
    bwMainControl* m = bwMainControl::getInst();
    // A true result means the map's counter took the update. Otherwise the running level, if there
    // is one, refreshes its own.
    if (!m || m->refreshLevelMapGoldText(false)) return;
    if (auto* level = dynamic_cast<GameLayer*>(m->getGameLayer())) level->addGold();
}

} // namespace

bwShopLayer::~bwShopLayer() { log("bwShopLayer delete!!"); }

bool bwShopLayer::init() {
    style = DialogStyle::BoardShrink;
    if (!bwDialog::init()) return false;
    // Views 800 or taller keep scale 1. On shorter ones the whole layer shrinks, so screen
    // distances no longer equal distances inside it; the cat drag converts its touch points for
    // that reason.
    if (viewHeight < 800) setScale(viewHeight / 800);
    setContentSize(Size(480, viewHeight));

    // Registered before the layout is loaded, so the back key can still close a shop that stays
    // empty.
    listenForKeys();

    root = ui::LayoutReader::load("res/ui/shopUI.ExportJson");
    if (!root) {
        log("bwShopLayer: no layout, the shop stays empty");
        return true;
    }
    addChild(root);
    showState = 1;
    board = ui::findWidget(root, "shop_board");

    if (Widget* close = ui::findWidgetByPath(root, "shop_board/closeBtn"))
        close->setTouchCallback([this](Widget* s, TouchEventType t) { closeCallBack(s, t); });
    for (int i = 0; i < kPages; ++i) {
        if (Widget* tab = ui::findWidget(root, "shopBtn" + std::to_string(i))) {
            tab->setTag(i);
            tab->setTouchCallback([this](Widget* s, TouchEventType t) { shopIndexCallBack(s, t); });
        }
    }
    // The pages are filled before the first page is chosen, because setToShopIndex(0) redraws the
    // current cat through the carousel built here.
    initCatShop();
    initPropShop();
    initGoldShop();
    shopIndex = 1;  // so that choosing page 0 is not ignored as the page already shown
    setToShopIndex(0);
    dragging = false;
    return true;
}

void bwShopLayer::onEnter() {
    bwDialog::onEnter();
    scheduleUpdate();
}

void bwShopLayer::update(float dt) {
    // The carousel settles only while its page is open; on the other pages it stays where it was
    // left.
    if (shopIndex == 0) bounceCatlistToPos(dt);
}

void bwShopLayer::setStartPosition(const Vec2& p) {
    bwDialog::setStartPosition(p);
    if (board) board->setPosition(p);
}

// Does nothing for the page already open or an index out of range. The other pages are disabled as
// well as hidden, and the open page's tab is the one that is not bright.
void bwShopLayer::setToShopIndex(int index) {
    if (index == shopIndex || index < 0 || index >= kPages) return;
    shopIndex = index;
    for (int i = 0; i < kPages; ++i) {
        if (Widget* page = ui::findWidget(root, "shop_page" + std::to_string(i))) {
            page->setEnabled(i == index);
            page->setVisible(i == index);
        }
        if (Widget* tab = ui::findWidget(root, "shopBtn" + std::to_string(i))) tab->setBright(i != index);
    }
    if (index == 0) {
        // changeCat ignores the cat it already shows, so the index is cleared first to force a
        // redraw with the present state and price. If no cat was shown yet, the value is -1 and
        // the call returns at once.
        const int cat = shownCat;
        shownCat = -1;
        changeCat(cat);
    }
}

void bwShopLayer::shopIndexCallBack(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    if (sender->getTag() <= 2) setToShopIndex(sender->getTag());
}

void bwShopLayer::closeCallBack(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    playRemoveAnim();
}

void bwShopLayer::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    // Keeps the same key release from reaching listeners further down, which could otherwise close
    // something beneath the shop too.
    event->stopPropagation();
    click();
    playRemoveAnim();
}

// Checks the wallet without taking anything. On a shortage it also changes the page to the gold
// page, so it belongs behind a real purchase attempt and not in a plain display check.
bool bwShopLayer::canPay(int price) {
    if (!Resource::getInstance()->canPay(price)) {
        setToShopIndex(2);
        return false;
    }
    return true;
}

void bwShopLayer::paid() {
    if (bwMainControl* m = bwMainControl::getInst()) m->refreshLevelMapGoldText(false);
}

// Swaps a layout widget for an image of the given frame, keeping its name, place, anchor,
// visibility and scale. The kept name lets the next call find and replace this image in turn.
// Without an old widget the image lands at the parent's origin, centred on its anchor and visible.
// The result is null only for a null parent. The name should belong to a direct child, as the
// copied position is relative to the old widget's own parent.
ui::ImageView* bwShopLayer::replaceImage(Node* parent, const std::string& name, const std::string& frame, int z) {
    if (!parent) return nullptr;
    Widget* old = ui::findWidget(parent, name);
    // Everything needed is copied before the removal, since the old widget may be destroyed once
    // its parent lets go. Pointers a caller held to it are no longer usable.
    Vec2 at = old ? old->getPosition() : Vec2();
    Vec2 anchor = old ? old->getAnchorPoint() : Vec2(0.5f, 0.5f);
    bool visible = old ? old->isVisible() : true;
    const float sx = old ? old->getScaleX() : 1.0f, sy = old ? old->getScaleY() : 1.0f;
    if (old) old->removeFromParent();
    auto* image = ui::ImageView::create(frame);
    image->setName(name);
    image->setAnchorPoint(anchor);
    image->setPosition(at);
    image->setVisible(visible);
    image->setScale(sx, sy);
    parent->addChild(image, z);
    return image;
}

// ---- cat page ----

Node* bwShopLayer::catNode(int i) const { return catlist ? catlist->getChildByTag(i) : nullptr; }

// The x at which a cat counts as chosen, in the carousel's own units; placing, scaling, dragging
// and settling all measure from it.
float bwShopLayer::catlistMiddle() const { return catlist ? catlist->getContentSize().width / 2 : 0; }

void bwShopLayer::initCatShop() {
    catlist = ui::findWidgetByPath(root, "shop_page0/catlist");
    if (Widget* select = ui::findWidgetByPath(root, "showCatly/selectbtn"))
        select->setTouchCallback([this](Widget* s, TouchEventType t) { buyCatCallback(s, t); });
    GameConfig* cfg = GameConfig::getInst();
    if (!catlist || !cfg) return;
    if (auto* clip = dynamic_cast<ui::Layout*>(catlist)) clip->setClippingEnabled(true);
    catlist->setTouchEnabled(true);
    catlist->setTouchCallback([this](Widget* s, TouchEventType t) { catlistTouchCallback(s, t); });
    const float middle = catlistMiddle();
    // A cat without data or art is skipped and leaves a gap in the tags, which is why the loops
    // over catNode test for null.
    for (int i = 0; i < kCats; ++i) {
        CatData* cat = cfg->getCatData(i);
        if (!cat) continue;
        // The armature's file must be registered first, because create looks the animation up by
        // name.
        ArmatureDataManager::getInstance()->addArmatureFileInfo(cat->animFile);
        Armature* art = Armature::create(cat->animName);
        if (!art) continue;
        // The carousel moves and scales a holder per cat; the cat's art sits in it at a size that lets
        // the enlarged middle cat fit the carousel's height.
        Node* a = Node::create();
        // Lets the grey set on the holder reach the art inside it.
        a->setCascadeColorEnabled(true);
        // The cat in use starts in the middle: with currentCat 2, cat 0 stands two slots to the
        // left and cat 3 one slot to the right.
        a->setPosition(middle + (i - cfg->currentCat) * kSlot, 0);
        art->setAnchorPoint(Vec2(0.5f, 0));
        art->setScale(kCatArtScale);
        art->setPosition(0, kCatArtLift);  // the paws reach below the armature's box
        art->getAnimation()->play("wait", -1, 1);
        a->addChild(art, 1);
        // The tag is the cat's index, and catNode finds holders by it.
        catlist->addChild(a, 1, i);
        if (Sprite* lock = Sprite::createWithSpriteFrameName("pic_lock.png")) {
            // The same scale and lift as the art are applied to the offset, so the lock keeps its
            // spot on the cat if either constant changes.
            lock->setPosition(Vec2(20, -15) * kCatArtScale + Vec2(0, kCatArtLift));
            lock->setScale(kCatArtScale);
            a->addChild(lock, 10, kLockTag);
        }
        if (Sprite* mark = Sprite::createWithSpriteFrameName("pic_select.png")) {
            mark->setPosition(Vec2(20, -15) * kCatArtScale + Vec2(0, kCatArtLift));
            mark->setScale(kCatArtScale);
            a->addChild(mark, 10, kSelectTag);
        }
    }
    setCatlistScale();
    shownCat = -1;
    changeCat(cfg->currentCat);
    refreshCatSLimg();
}

// Sets the badges from each cat's state: below 0 is locked, 0 can be bought, 1 and up is owned.
// Locked cats are greyed here, but the return to full colour happens in changeCat when the cat is
// shown.
void bwShopLayer::refreshCatSLimg() {
    GameConfig* cfg = GameConfig::getInst();
    if (!cfg) return;
    for (int i = 0; i < kCats; ++i) {
        Node* a = catNode(i);
        CatData* cat = cfg->getCatData(i);
        if (!a || !cat) continue;
        Node* lock = a->getChildByTag(kLockTag);
        Node* mark = a->getChildByTag(kSelectTag);
        if (cat->state < 0) {
            a->setColor(Color3B(70, 70, 70));
            if (lock) lock->setVisible(true);
            if (mark) mark->setVisible(false);
        } else {
            if (lock) lock->setVisible(false);
            if (mark) mark->setVisible(i == cfg->currentCat);
        }
    }
}

void bwShopLayer::setCatlistScale() {
    const float middle = catlistMiddle();
    for (int i = 0; i < kCats; ++i) {
        Node* a = catNode(i);
        if (!a) continue;
        const float d = std::fabs(a->getPositionX() - middle);
        // Grows a cat linearly as it nears the middle: at one slot or more the scale is 1, at half
        // a slot 1 + 0.5 / 1.5 = 1.33, and in the middle 1 + 1 / 1.5 = 1.67.
        a->setScale(d > kSlot ? 1.0f : 1.0f + ((kSlot - d) / kSlot) / 1.5f);
    }
}

void bwShopLayer::catlistTouchCallback(Widget* sender, TouchEventType type) {
    Node* first = catNode(0);
    // Cat 0 anchors the whole row, so dragging is ignored without it.
    if (!first) return;
    switch (type) {
    case TouchEventType::BEGAN:
        dragging = true;
        // The row's position at touch down. Each move is computed from this base plus the full
        // finger travel, so no error builds up from move to move.
        dragBase = first->getPositionX();
        break;
    case TouchEventType::MOVED: {
        dragging = true;
        // The finger's travel in the carousel's own units (the shop may be scaled on short screens).
        const float dx = sender->convertToNodeSpace(sender->getTouchMovePosition()).x -
                         sender->convertToNodeSpace(sender->getTouchBeganPosition()).x;
        const float middle = catlistMiddle();
        // One slot of overshoot at either end: cat 0 one place right of the middle, cat 4 one place left.
        const float x0 = std::clamp(dragBase + dx, middle - (kCats - 1) * kSlot - kSlot, middle + kSlot);
        // Rebuilding the row from cat 0 keeps the spacing at exactly one slot, even if the drag
        // began while the row was settling.
        for (int i = 0; i < kCats; ++i)
            if (Node* a = catNode(i)) a->setPositionX(x0 + i * kSlot);
        setCatlistScale();
        break;
    }
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        // Clearing the flag hands the row back to update, which starts settling it on the next
        // frame. A cancelled touch is treated the same way, or the row would stay stuck between
        // slots.
        dragging = false;
        dragBase = first->getPositionX();
        break;
    }
}

// Called each frame on the cat page. It finds the cat closest to the middle, shows it, and slides
// the whole row toward it; while a finger drags, it leaves both row and panel alone.
void bwShopLayer::bounceCatlistToPos(float dt) {
    if (dragging) return;
    const float middle = catlistMiddle();
    int nearest = -1;
    float best = 1000;
    for (int i = 0; i < kCats; ++i) {
        Node* a = catNode(i);
        if (!a) continue;
        const float d = std::fabs(a->getPositionX() - middle);
        if (d < best) {  // ties keep the lower index
            best = d;
            nearest = i;
        }
    }
    if (nearest < 0) return;
    // The panel changes as soon as the row is released, before the cat arrives in the middle. The
    // repeated calls on later frames cost little, since changeCat returns at once for the same
    // cat.
    changeCat(nearest);
    if (best < 1e-5f) return;
    // Moves 400 units a second, capped at the distance left so the row cannot overshoot and swing
    // back. A gap of 100 closes in a quarter of a second; in a 0.02 s frame the step is 8, or 3 if
    // only 3 remain.
    const float step = std::min(best, 400 * dt);
    const float dir = catNode(nearest)->getPositionX() > middle ? -1.0f : 1.0f;
    for (int i = 0; i < kCats; ++i)
        if (Node* a = catNode(i)) a->setPositionX(a->getPositionX() + dir * step);
    setCatlistScale();
}

// Rebuilds name, texts, power bubble, bar and button for one cat according to its state. A cat
// already shown, or one without data, changes nothing, so a caller that altered the state must set
// shownCat to -1 first.
void bwShopLayer::changeCat(int c) {
    if (c == shownCat) return;
    GameConfig* cfg = GameConfig::getInst();
    CatData* cat = cfg ? cfg->getCatData(c) : nullptr;
    if (!cat) return;
    shownCat = c;
    const int s = cat->state;
    if (s >= 0)
        if (Node* a = catNode(c)) a->setColor(Color3B(255, 255, 255));
    // Must come before refreshCatSLimg at the end, which puts the selection mark on the current
    // cat.
    if (s > 0) cfg->setCurrentCat(c);  // scrolling to an owned cat picks it for play

    Widget* page = ui::findWidget(root, "shop_page0");
    Widget* panel = ui::findWidget(root, "showCatly");
    if (page) {
        replaceImage(page, "catname", cat->description1, 10)->setVisible(true);
    }
    setShown(ui::findWidget(panel, "catimg"), false);
    Widget* power = ui::findWidget(panel, "powerdi");
    if (power) {
        // The earlier bubble is dropped first, or bubbles would pile up with each cat shown.
        power->removeAllChildren();
        if (s >= 1 && s <= 3) {
            // The picture number rises by one per level: ability 4 shows bubble_4 at level 1,
            // bubble_5 at level 2 and bubble_6 at level 3.
            auto* bubble = ui::ImageView::create("bubble_" + std::to_string(cat->ability + s - 1) + ".png");
            const Size sz = power->getContentSize();
            bubble->setPosition(sz.width / 2, sz.height / 2);
            bubble->setScale(1.2f);
            power->addChild(bubble, 3);
        }
    }
    // The widgets returned here are the new images, so the visibility changes below act on them
    // and not on the removed ones.
    Widget* des = replaceImage(panel, "catdes", cat->description2, 1);
    Widget* next = replaceImage(panel, "upLeveldec", cat->upgradeText, 1);
    Widget* loadbardi = ui::findWidget(panel, "loadbardi");
    auto* bar = ui::findWidgetAs<ui::LoadingBar>(panel, "powerloadbar");
    Widget* lock = ui::findWidget(panel, "lockimg");
    Widget* btn = ui::findWidget(panel, "selectbtn");
    auto* priceText = btn ? dynamic_cast<ui::Text*>(ui::findWidget(btn, "price")) : nullptr;
    auto child = [btn](const char* name) { return btn ? ui::findWidget(btn, name) : nullptr; };
    const std::string price = std::to_string(cat->getPrice());
    setShown(ui::findWidget(panel, "maxText"), s > 2);  // top level: "MAX" where the button was

    // Locked: the lock with its required level takes the place of the details and the button.
    if (s < 0) {
        for (Widget* w : {power, loadbardi, des, next, static_cast<Widget*>(bar)}) setShown(w, false);
        setShown(lock, true);
        if (auto* level = lock ? dynamic_cast<ui::Text*>(ui::findWidget(lock, "leveltext")) : nullptr)
            level->setString(std::to_string(cat->unlockLevel));
        if (btn) {
            btn->setEnabled(false);
            btn->setVisible(false);
        }
    } else if (s > 0) {
        for (Widget* w : {power, loadbardi, des, next, static_cast<Widget*>(bar)}) setShown(w, true);
        // Levels 1, 2 and 3 fill the bar to 34, 67 and 100 percent.
        if (bar) bar->setPercent(static_cast<float>(s * 33 + 1));
        setShown(lock, false);
        setShown(child("dazhe"), false);
        if (btn) {
            btn->setEnabled(true);
            btn->setVisible(true);
            btn->setBright(true);
        }
        setShown(child("goldimg"), true);
        setShown(child("price"), true);
        if (priceText) priceText->setString(price);
        setShown(child("reminbi"), false);
        setShown(child("goumai"), false);
        setShown(child("shengji"), true);
        // This follows the general owned case because it undoes part of it: the button and the
        // next-level text have just been shown.
        if (s > 2) {  // top level: nothing more to buy
            if (btn) {
                btn->setVisible(false);
                btn->setEnabled(false);
            }
            setShown(next, false);
        }
    } else {
        // Unlocked but not bought: the description and a priced buy button are shown, while power,
        // bar and upgrade text wait until the cat is owned.
        for (Widget* w : {power, loadbardi, static_cast<Widget*>(bar), next, lock}) setShown(w, false);
        if (bar) bar->setPercent(34);
        setShown(des, true);
        if (btn) {
            btn->setEnabled(true);
            btn->setVisible(true);
            btn->setBright(true);
        }
        setShown(child("goumai"), true);
        setShown(child("shengji"), false);
        setShown(child("price"), true);
        if (priceText) priceText->setString(price);
        setShown(child("goldimg"), true);
        setShown(child("reminbi"), false);
        setShown(child("dazhe"), false);
    }
    refreshCatSLimg();
}

// Acts on the cat the panel shows, not on a sender's tag. State 0 buys level 1, states 1 and 2 buy
// the next level, and a locked cat ends without a redraw.
void bwShopLayer::buyCatCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    GameConfig* cfg = GameConfig::getInst();
    CatData* cat = cfg ? cfg->getCatData(shownCat) : nullptr;
    if (!cat) return;
    const int s = cat->state;
    if (s == 0) {
        // The wallet check comes first and stops the chain, so nothing is saved when gold is
        // short. The counter is reported only if buyCatData also succeeds.
        if (canPay(cat->getPrice()) && cfg->buyCatData(shownCat, 1, cat->getPrice())) {
            paid();
            reportTongji(TONGJI_BUY_CAT, shownCat);
        }
    } else if (s == 1 || s == 2) {
        // The upgrade price grows with the level: going from 1 to 2 costs upgradePrice once, going
        // from 2 to 3 costs it twice.
        if (canPay(s * cat->upgradePrice) && cfg->buyCatData(shownCat, s + 1, s * cat->upgradePrice)) {
            paid();
            reportTongji(TONGJI_UPGRADE_CAT, shownCat + 1);
        }
    }
    // Uses the state from before the purchase, so it covers cats already owned. A newly bought cat
    // is picked by the changeCat call below, which reads its new state.
    if (s >= 1) cfg->setCurrentCat(shownCat);
    if (s < 0) return;
    const int c = shownCat;
    shownCat = -1;
    changeCat(c);
}

// ---- prop page ----

void bwShopLayer::initPropShop() {
    auto* list = dynamic_cast<ui::ListView*>(ui::findWidgetByPath(root, "shop_page1/item_listv"));
    Widget* row = ui::findWidgetByPath(root, "shop_page1/itemPanel");
    GameConfig* cfg = GameConfig::getInst();
    if (!list || !row || !cfg) return;
    list->setTouchEnabled(true);
    list->setDirection(ui::ListDirection::VERTICAL);
    list->setBounceEnabled(true);
    // The extra reference keeps the row alive between leaving its parent and becoming the list's
    // model.
    row->retain();
    row->removeFromParent();
    list->setItemModel(row);
    row->release();
    // The first missing prop ends the loop. Since each pass adds one row, prop index and row index
    // stay equal.
    for (int i = 0; PropData* prop = cfg->getPropByIndex(i); ++i) {
        list->pushBackDefaultItem();
        Widget* item = list->getItem(static_cast<size_t>(i));
        if (!item) break;
        replaceImage(item, "proptext", prop->description, 1);
        ui::ImageView* icon = replaceImage(item, "item", prop->icon, 1);
        auto* count = dynamic_cast<ui::Text*>(ui::findWidget(item, "buynumber"));
        if (count) count->setString(std::to_string(prop->buyCount));
        Widget* buy = ui::findWidget(item, "buyBtn");
        // The unlock level itself is enough: a prop with unlockLevel 10 is locked at maxLevel 9
        // and on sale at 10. Locked rows get no touch handler.
        if (cfg->maxLevel < prop->unlockLevel) {
            icon->setColor(Color3B(70, 70, 70));
            auto* lock = ui::ImageView::create("pic_lock.png");
            lock->setPosition(icon->getPosition());
            item->addChild(lock, 10);
            if (buy) {
                buy->setEnabled(false);
                buy->setVisible(false);
            }
            setShown(count, false);
        } else {
            if (buy) {
                buy->setTag(i);
                // buyPropCallback reads the prop index from the action tag, so this must be set
                // for every row on sale.
                buy->setActionTag(i);
                buy->setTouchCallback([this](Widget* s, TouchEventType t) { buyPropCallback(s, t); });
                if (auto* price = dynamic_cast<ui::Text*>(ui::findWidget(buy, "item_price")))
                    price->setString(std::to_string(prop->price));
            }
            setShown(count, true);
        }
    }
}

void bwShopLayer::buyPropCallback(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    const int i = sender->getActionTag();
    GameConfig* cfg = GameConfig::getInst();
    PropData* prop = cfg ? cfg->getPropByIndex(i) : nullptr;
    // Checks run from cheap to final: prop exists, gold suffices, purchase saved. The amount
    // passed is the resulting stock, not the increase: holding 2 and buying a pack of 3 passes 5.
    if (!prop || !canPay(prop->price) || !cfg->buyPropData(i, prop->count + prop->buyCount, prop->price)) return;
    paid();
    showBuyPropSprite(sender->getWorldPosition(), i);
    reportTongji(TONGJI_SHOP_BUY_PROP, propTongjiValue(i));
}

void bwShopLayer::showBuyPropSprite(const Vec2& worldPos, int i) {
    GameConfig* cfg = GameConfig::getInst();
    PropData* prop = cfg ? cfg->getPropByIndex(i) : nullptr;
    if (!prop) return;
    auto* icon = ui::ImageView::create(prop->icon);
    // Starts midway across the 480 wide layer, at the height of the pressed button. The world
    // position is converted because the layer may be scaled.
    icon->setPosition(240, convertToNodeSpace(worldPos).y);
    icon->setScale(0.5f);
    icon->setOpacity(0);
    addChild(icon, 50);
    const float w = icon->getContentSize().width;
    if (Label* n = Label::createWithBMFont("res/number.fnt", std::to_string(prop->buyCount))) {
        n->setPosition(w / 2, -w / 2);
        n->setAnchorPoint(Vec2(1, 0));
        n->setScale(0.5f);
        icon->addChild(n);
    }
    // Pops in over 0.2 s, settles in 0.05 s, then rises 150 units and fades. The fade ends 0.1 s
    // before the rise, so the icon is gone from sight before it removes itself at 1.35 s.
    icon->runAction(Sequence::create({Spawn::create({FadeIn::create(0.2f), ScaleTo::create(0.2f, 1.3f)}),
                                      ScaleTo::create(0.05f, 1.0f),
                                      Spawn::create({FadeOut::create(1.0f), MoveBy::create(1.1f, Vec2(0, 150))}),
                                      RemoveSelf::create()}));
}

// ---- gold page ----

void bwShopLayer::initGoldShop() {
    Widget* panel = ui::findWidgetByPath(root, "shop_page2/freeGold");
    if (!panel) return;
    SettingsStore* store = SettingsStore::getInstance();
    int unclaimed = 0;
    for (const FreeGoldButton& b : kFreeGoldButtons) {
        Widget* btn = ui::findWidget(panel, b.button);
        if (!btn) continue;
        // A claimed button loses its badge but still gets its handler below, so the social action
        // can be opened again without pay.
        if (store->getBoolForKey(b.flag, false)) {
            btn->removeAllChildren();  // the reward badge goes once the gold was paid
        } else {
            ++unclaimed;
            if (btn->getChildrenCount() == 0) {
                // The layout gives the button no badge: show the gold it pays.
                auto* coin = ui::ImageView::create("icon_gold.png");
                coin->setPosition(btn->getContentSize().width - 4, btn->getContentSize().height - 4);
                btn->addChild(coin, 5);
            }
        }
        btn->setTouchCallback([this](Widget* s, TouchEventType t) { freeGoldCallback(s, t); });
    }
    // Once every reward is claimed, the whole panel is left out the next time the shop is built.
    // It also goes when the layout has none of the buttons.
    if (unclaimed == 0) panel->removeFromParent();
}

// Gold is paid on the first press of each button, whatever comes of the social action; the action
// itself is sent on every press.
void bwShopLayer::freeGoldCallback(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    for (const FreeGoldButton& b : kFreeGoldButtons) {
        if (sender->getName() != b.button) continue;
        SettingsStore* store = SettingsStore::getInstance();
        // The stored flag decides (not the badge alone), so a layout without a badge cannot pay twice or never.
        if (!store->getBoolForKey(b.flag, false)) {
            sender->removeAllChildren();
            store->setBoolForKey(b.flag, true);
            Resource::getInstance()->addGold(kFreeGold);
            // Uses refreshGold and not paid(), so a running level's counter is updated as well
            // when no map is there.
            refreshGold();
        }
        // A share goes to the host at once, never through the counted advertisement path.
        qdGameAdControl::getInst()->onShareEvent(b.event);
        return;
    }
}
