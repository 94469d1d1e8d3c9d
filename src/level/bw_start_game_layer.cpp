/*
 * Prepares a level: the player picks a cat by turning pages and start props from a list, and the
 * start button checks both the cat and the stamina before the game scene opens. Prop gold is held
 * on selection, then either spent on start or given back on closing, with each entry's selected
 * flag recording which gold is held. Page index and cat index are the same number throughout. Most
 * actions need showState 2, the fully shown dialog, and stop once starting is set, since from then
 * on the level is on its way.
 */
#include "level/bw_start_game_layer.h"

#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "app/qd_game_sound.h"
#include "bridge/host_events.h"
#include "bridge/qd_game_ad_control.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/armature.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text.h"
#include "meta/stamina.h"

#include <string>

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// Height of the middle of a cat armature's box above its origin (the cats' boxes are 104 high).
constexpr float kCatArtLift = 52;

void click() { qdGameSound::getInst()->playEffect("res/music/click.mp3"); }

void setShown(Node* w, bool shown) {
    if (w) w->setVisible(shown);
}

// Shows or hides a widget and lets it take touches, or not, with it.
void setLive(Widget* w, bool live) {
    if (!w) return;
    w->setEnabled(live);
    w->setVisible(live);
}

void setNumber(Node* parent, const std::string& name, int value) {
    if (auto* t = ui::findWidgetAs<ui::Text>(parent, name)) t->setString(std::to_string(value));
}

// An image that only decorates: takes no touch.
ui::ImageView* decoration(const std::string& frame) {
    ui::ImageView* image = ui::ImageView::create(frame);
    image->setTouchEnabled(false);
    image->setEnabled(false);
    return image;
}

// Replaces the template widget `name` under `parent` by an image of `frame` at the same place.
void replaceByImage(Widget* parent, const std::string& name, const std::string& frame, int z) {
    Widget* old = ui::findWidget(parent, name);
    if (!old) return;
    // The position is copied before the removal, which may free the old widget. The new image
    // takes over the name, so later lookups still find it; an empty frame name just leaves the
    // place blank.
    Vec2 at = old->getPosition();
    old->removeFromParent();
    if (frame.empty()) return;
    ui::ImageView* image = decoration(frame);
    image->setName(name);
    image->setPosition(at);
    parent->addChild(image, z);
}

void refreshMapGold(bool silent) {
    if (bwMainControl* m = bwMainControl::getInst()) m->refreshLevelMapGoldText(silent);
}

void tongji(GAME_TONGJI counter, int value) { qdGameAdControl::getInst()->onGameTongji(counter, value); }

} // namespace

// After a normal close no entry is selected any more, so the release finds nothing to give back.
// After a start the entries are still selected, and startPropsPaid is what prevents a refund.
bwStartGameLayer::~bwStartGameLayer() {
    // A dialog taken away without closing (the scene replaced) gives its held gold back too.
    if (!startPropsPaid) releaseStartPropGold();
    log("bwStartGameLayer delete!!");
}

void bwStartGameLayer::payStartProps() {
    // The chosen start props go into the level: their held gold is paid now.
    Resource::getInstance()->spendHeldGold();
    // The selected flags stay set after payment, so without this mark the destructor would give
    // back gold that has been spent.
    startPropsPaid = true;
}

void bwStartGameLayer::releaseStartPropGold() {
    // Start-prop gold is only held while the dialog is open: every chosen prop gives it back.
    GameConfig* config = GameConfig::getInst();
    if (!config) return;
    for (auto& entry : config->startProps) {
        if (!entry.selected) continue;
        // The flag is cleared together with its release, which makes a repeated call harmless:
        // props of 300 and 500 give back 800 the first time and nothing the second.
        entry.selected = 0;
        Resource::getInstance()->releaseGold(entry.price);
    }
}

bool bwStartGameLayer::init() {
    style = DialogStyle::BoardShrink;
    if (!bwDialog::init()) return false;
    dialogHeight = viewHeight;
    // A low screen shrinks the whole dialog instead of cropping it: a height of 720 gives a scale
    // of 0.9.
    if (dialogHeight < 800) setScale(dialogHeight / 800);

    listenForKeys();

    root = ui::LayoutReader::load("res/ui/startGameUI.ExportJson");
    // Init still succeeds, and the back key already works. The list and the pages stay null, so
    // the methods that use them test for that.
    if (!root) {
        log("bwStartGameLayer: no layout, the dialog stays empty");
        return true;
    }
    addChild(root);
    showState = 1;
    board = ui::findWidget(root, "board");

    auto wire = [this](const char* name, void (bwStartGameLayer::*handler)(Widget*, TouchEventType)) {
        Widget* w = ui::findWidget(root, name);
        if (w) w->setTouchCallback([this, handler](Widget* s, TouchEventType t) { (this->*handler)(s, t); });
        return w;
    };
    wire("startBtn", &bwStartGameLayer::startGameCallBack);
    wire("closeBtn", &bwStartGameLayer::closeCallBack);
    for (auto [name, handler] : {std::pair{"leftBtn", &bwStartGameLayer::leftbtnCallback},
                                 std::pair{"rightBtn", &bwStartGameLayer::rightbtnCallback}}) {
        // The arrows pulse for as long as they exist: half a second up to full opacity, then one
        // second down to 100.
        if (Widget* arrow = wire(name, handler))
            arrow->runAction(RepeatForever::create(
                Sequence::create({FadeTo::create(0.5f, 255), FadeTo::create(1.0f, 100)})));
    }

    GameConfig* config = GameConfig::getInst();
    if (config) {
        Widget* level = ui::findWidget(root, "level");
        // The reward level shows the reward number; a story level its 1-based number.
        setNumber(level, "leveltext", config->rewardLevelPending ? config->maxLevel / 8 : config->currentLevel + 1);
    }
    initStartProps();
    initCatPages();
    return true;
}

void bwStartGameLayer::initStartProps() {
    propList = ui::findWidgetAs<ui::ListView>(root, "propList");
    GameConfig* config = GameConfig::getInst();
    if (!propList || !config) return;
    propList->setDirection(ui::ListDirection::HORIZONTAL);
    propList->setBounceEnabled(true);
    Widget* model = ui::findWidget(propList, "propmodel");
    // The model sits inside the list in the layout, so it is handed over before removeAllItems
    // clears the list.
    if (model) propList->setItemModel(model);
    propList->removeAllItems();
    // Entries of the last started level may still be selected, as payStartProps leaves them so.
    // Kept, they would make closing this dialog refund gold it never held.
    for (auto& entry : config->startProps) entry.selected = 0;
    if (!model) return;

    for (size_t i = 0; i < config->startProps.size(); ++i) {
        const StartPropData& entry = config->startProps[i];
        propList->pushBackDefaultItem();
        Widget* item = propList->getItem(i);
        if (!item) continue;
        // The tag is the index into startProps, which propCallback uses to find the entry again.
        item->setActionTag(static_cast<int>(i));
        item->setTouchCallback([this](Widget* s, TouchEventType t) { propCallback(s, t); });
        // An entry with a negative index still gets its item, only hidden and without touch, so
        // that list positions and startProps indexes stay in step.
        if (entry.index < 0) {
            item->setVisible(false);
            item->setTouchEnabled(false);
            continue;
        }
        item->setTouchEnabled(true);
        const Size size = item->getContentSize();
        ui::ImageView* name = decoration(entry.name);
        name->setPosition(size.width / 2, -10);
        item->addChild(name);
        ui::ImageView* icon = decoration(entry.icon);
        icon->setName("icon");
        icon->setPosition(size.width / 2, size.height / 2);
        item->addChild(icon);
        Widget* addprop = ui::findWidget(item, "addprop");
        if (addprop) addprop->setEnabled(false);
        setShown(addprop, false);
        setShown(ui::findWidget(item, "numberdi"), false);
        setShown(ui::findWidget(item, "gold"), false);
        setShown(ui::findWidget(item, "prop_check"), false);
        // The unlock level itself counts as reached: with unlockLevel 10 the prop is locked at
        // maxLevel 9 and open at 10. propCallback applies the same limit, so a tap on a locked
        // prop only clicks.
        if (config->maxLevel >= entry.unlockLevel) {
            Widget* gold = ui::findWidget(item, "gold");
            setShown(gold, true);
            setNumber(gold, "price", entry.price);
        } else {
            icon->setColor(Color3B(70, 70, 70));
            if (Sprite* lock = Sprite::createWithSpriteFrameName("pic_lock.png")) {
                const Size is = icon->getContentSize();
                lock->setPosition(is.width / 2, is.height / 2);
                icon->addChild(lock, 10);
            }
        }
    }
}

void bwStartGameLayer::initCatPages() {
    Widget* catboard = ui::findWidget(root, "catboard");
    Widget* templ = ui::findWidget(catboard, "catItem");
    GameConfig* config = GameConfig::getInst();
    if (!catboard || !templ || !config) return;
    catPages = ui::PageView::create();
    catPages->setAnchorPoint(templ->getAnchorPoint());
    catPages->setContentSize(templ->getContentSize());
    catPages->setPosition(templ->getPosition());
    // Removing the template from the board could free it, and each page is cloned from it
    // afterwards. The extra reference is given up after the last clone.
    templ->retain();
    templ->removeFromParent();
    for (int c = 0; c < kCatPages; ++c) {
        Widget* page = makeCatPage(templ, c);
        if (!page) continue;
        catPages->addPage(page);
    }
    templ->release();
    // Sets the price and the buy or upgrade label of each page before the pages are first seen.
    for (int c = 0; c < kCatPages; ++c) refreshCatPage(c);
    catboard->addChild(catPages, 1);
    catPages->setEventCallback([this](ui::PageView* s, ui::PageViewEventType t) { onPageViewScroll(s, t); });
    setShown(ui::findWidget(root, "leftBtn"), false);  // page 0 until onEnter turns to the current cat
}

Widget* bwStartGameLayer::makeCatPage(Widget* templ, int c) {
    // Not tested for null: initCatPages returns before its loop when there is no config.
    GameConfig* config = GameConfig::getInst();
    CatData* cat = config->getCatData(c);
    Widget* page = templ->clone();
    page->setPosition(Vec2());
    page->setActionTag(c);
    if (!cat) {
        log("bwStartGameLayer: no cat %d, its page stays empty", c);
        // The bare clone is returned instead of null, so that the pages after it keep the index of
        // their cat.
        return page;
    }
    Widget* catimg = ui::findWidget(page, "catimg");
    // The place is read before the template picture is removed, and the armature later takes it
    // over. Without a picture the middle of the page at height 70 serves instead.
    const Vec2 artAt = catimg ? catimg->getPosition() : Vec2(page->getContentSize().width / 2, 70);
    if (catimg) catimg->removeFromParent();
    if (Widget* oldPower = ui::findWidget(page, "powerimg")) oldPower->removeFromParent();
    replaceByImage(page, "catname", cat->description1, 1);

    Widget* lock = ui::findWidget(page, "lockimg");
    // The state drives the whole page: below 0 the cat is locked, 0 means it can be bought, and 1
    // to 3 are the upgrade levels of an owned cat.
    if (cat->state < 0) {
        if (Widget* pw = ui::findWidget(page, "powername")) pw->removeFromParent();
        setShown(lock, true);
        setNumber(lock, "leveltext", cat->unlockLevel);
    } else {
        setShown(lock, false);
        replaceByImage(page, "powername", cat->description2, 1);
    }
    // The first cat is always fully upgraded.
    if (c == 0 && cat->state < 3) config->updateCatData(0, 3);

    // The animation file has to be registered before an armature can be created from it by name.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(cat->animFile);
    if (Armature* art = Armature::create(cat->animName)) {
        art->setName("catimg");
        // The armature stands on its origin: lift its box's middle onto the template picture's middle.
        art->setPosition(artAt - Vec2(0, kCatArtLift * kCatArtScale));
        art->setScale(kCatArtScale);
        art->getAnimation()->play("wait", -1, 1);
        if (cat->state < 0) art->setColor(Color3B(50, 50, 50));
        page->addChild(art);
    } else {
        log("bwStartGameLayer: no armature %s for cat %d", cat->animName.c_str(), c);
    }

    Widget* buy = ui::findWidget(page, "buttonBuy");
    if (buy) {
        buy->setActionTag(c);
        buy->setTouchCallback([this](Widget* s, TouchEventType t) { buyCatCallback(s, t); });
        setLive(buy, cat->state >= 0 && cat->state < 3);
        buy->setTouchEnabled(cat->state >= 0);
    }
    // Comes after the armature is added, because the bubble's place is measured from the child
    // named "catimg".
    placePowerImage(page, c);
    return page;
}

void bwStartGameLayer::placePowerImage(Widget* page, int c) {
    CatData* cat = GameConfig::getInst() ? GameConfig::getInst()->getCatData(c) : nullptr;
    if (!page || !cat) return;
    // This also runs after each purchase, so the former bubble is taken away first or the two
    // would overlap.
    if (Node* old = page->getChildByName("powerimg")) old->removeFromParent();
    // Measured from the middle of the cat's art (where the template's picture was).
    Node* art = page->getChildByName("catimg");
    // Adds back the lift that makeCatPage subtracted, which leads from the armature's origin to
    // the middle of its art.
    const Vec2 at = art ? art->getPosition() + Vec2(0, kCatArtLift * kCatArtScale)
                        : Vec2(page->getContentSize().width / 2, 70);
    int code = 0;
    Vec2 place = at;
    if (cat->state >= 1 && cat->state <= 3) {
        // Each upgrade level moves one image on. With ability 4, levels 1, 2 and 3 show bubbles 4,
        // 5 and 6, placed 20 lower; a cat not yet bought shows bubble 4 at the middle. A locked
        // cat keeps code 0 and gets no bubble.
        code = cat->state + cat->ability - 1;
        place = at - Vec2(0, 20);
    } else if (cat->state == 0) {
        code = cat->ability;
    }
    if (code < 1) return;
    ui::ImageView* power = decoration("bubble_" + std::to_string(code) + ".png");
    power->setName("powerimg");
    power->setPosition(place);
    page->addChild(power, 3);
}

void bwStartGameLayer::onEnter() {
    bwDialog::onEnter();
    GameConfig* config = GameConfig::getInst();
    // The saved cat index is used directly as the page to turn to.
    if (catPages && config) catPages->scrollToPage(config->currentCat);
}

void bwStartGameLayer::onDisplayed() { scheduleUpdate(); }

void bwStartGameLayer::update(float) {
    // The page in view is refreshed each frame, so a changed cat state shows without any notice
    // being sent. It stops as soon as the dialog starts to leave.
    if (showState == 2) refreshCatPage(currentPage());
}

int bwStartGameLayer::currentPage() const { return catPages ? catPages->getCurrentPageIndex() : 0; }

void bwStartGameLayer::setStartPosition(const Vec2& p) {
    bwDialog::setStartPosition(p);
    if (board) board->setPosition(p);
}

void bwStartGameLayer::setGameMode(int mode) {
    // Stored before the layout is looked at, because startGameCallBack chooses its path by this
    // value even if no title can be shown.
    gameMode = mode;
    Widget* level = root ? ui::findWidget(root, "level") : nullptr;
    if (!level) return;
    Widget* number = ui::findWidget(level, "leveltext");
    Widget* contest = ui::findWidget(level, "zhengbasai");
    Widget* endless = ui::findWidget(level, "wujinmoshi");
    // The reward level shows its number too (the level text holds maxLevel / 8), with no mode title.
    setShown(number, mode == MODE_LEVEL || mode == MODE_REWARD_LEVEL);
    setShown(contest, mode == MODE_CONTEST);
    setShown(endless, mode == MODE_ENDLESS_LIMITED || mode == MODE_ENDLESS);
}

void bwStartGameLayer::refreshCatPage(int page) {
    CatData* cat = GameConfig::getInst() ? GameConfig::getInst()->getCatData(page) : nullptr;
    Widget* p = catPages ? catPages->getPage(page) : nullptr;
    Widget* buy = p ? ui::findWidget(p, "buttonBuy") : nullptr;
    if (!cat || !buy) return;
    setLive(buy, true);
    // A locked cat has nothing to sell yet and one at state 3 has no further upgrade, so only
    // states 0, 1 and 2 keep the button.
    if (cat->state < 0 || cat->state > 2) {
        setLive(buy, false);
        return;
    }
    // One button serves both purposes: goumai shows at state 0, for the first purchase, and
    // shengji at 1 and 2, for an upgrade.
    setShown(ui::findWidget(buy, "goumai"), cat->state == 0);
    setShown(ui::findWidget(buy, "shengji"), cat->state != 0);
    setShown(ui::findWidget(buy, "jinbi"), true);
    setShown(ui::findWidget(buy, "renminbi"), false);
    setNumber(buy, "price", cat->getPrice());
}

void bwStartGameLayer::onPageViewScroll(ui::PageView* sender, ui::PageViewEventType) {
    const int page = sender ? sender->getCurrentPageIndex() : 0;
    // Each arrow disappears at its own end of the row, where its callback would not turn the page
    // either.
    setShown(ui::findWidget(root, "leftBtn"), page != 0);
    setShown(ui::findWidget(root, "rightBtn"), page != kCatPages - 1);
}

void bwStartGameLayer::leftbtnCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    if (catPages && currentPage() > 0) catPages->scrollToPage(currentPage() - 1);
}

void bwStartGameLayer::rightbtnCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    if (catPages && currentPage() < kCatPages - 1) catPages->scrollToPage(currentPage() + 1);
}

void bwStartGameLayer::openGoldShop() {
    // Closing comes first and gives back the gold of all chosen props, so the shop opens with
    // nothing held by this dialog.
    playRemoveAnim();
    if (bwMainControl* m = bwMainControl::getInst()) m->addShopLayer(Vec2(480, 800), 2);
}

void bwStartGameLayer::buyCatCallback(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED || showState != 2 || starting) return;
    click();
    const int c = sender->getActionTag();
    GameConfig* config = GameConfig::getInst();
    CatData* cat = config ? config->getCatData(c) : nullptr;
    if (cat && cat->state >= 0 && cat->state <= 2) {
        // The price is read before buyCatData raises the state, so the player pays the amount for
        // the present step, for example from state 1 to 2.
        const int price = cat->getPrice();
        Resource* wallet = Resource::getInstance();
        if (!wallet->canPay(price)) {
            openGoldShop();
        } else {
            if (cat->state == 0) tongji(TONGJI_BUY_CAT, c);
            else tongji(TONGJI_UPGRADE_CAT, c + 1);
            config->buyCatData(c, cat->state + 1, price);
            refreshMapGold(false);
            // The power bubble follows the new upgrade level.
            placePowerImage(catPages ? catPages->getPage(c) : nullptr, c);
        }
    }
    refreshCatPage(c);
}

void bwStartGameLayer::propCallback(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    // A closed or starting dialog no longer takes or gives gold for start props.
    if (showState != 2 || starting) return;
    GameConfig* config = GameConfig::getInst();
    const int i = sender->getActionTag();
    // Guards the index taken from the tag before it is used on startProps.
    if (!config || i < 0 || i >= static_cast<int>(config->startProps.size())) return;
    StartPropData& entry = config->startProps[i];
    if (config->maxLevel < entry.unlockLevel) return;
    Widget* check = ui::findWidget(sender, "prop_check");
    Widget* gold = ui::findWidget(sender, "gold");
    Resource* wallet = Resource::getInstance();
    if (entry.selected) {
        // The flag and the held gold change together in both directions. releaseStartPropGold
        // relies on this: a selected entry stands for exactly one held price.
        entry.selected = 0;
        setShown(check, false);
        setShown(gold, true);
        wallet->releaseGold(entry.price);
        refreshMapGold(true);
    } else if (!wallet->canPay(entry.price)) {
        if (Widget* add = ui::findWidget(sender, "addprop")) {
            add->setEnabled(true);
            add->setVisible(true);
        }
        setShown(ui::findWidget(sender, "numberdi"), false);
        setShown(check, false);
        // This closes the dialog too, so props chosen earlier are also unselected and their gold
        // is given back.
        openGoldShop();
    } else {
        // Held, not paid: the gold leaves the wallet file only when the level starts with the prop.
        wallet->holdGold(entry.price);
        entry.selected = 1;
        setShown(check, true);
        setShown(gold, false);
        refreshMapGold(true);
    }
}

void bwStartGameLayer::startGameCallBack(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED || showState != 2 || starting) return;
    click();
    GameConfig* config = GameConfig::getInst();
    bwMainControl* control = bwMainControl::getInst();
    if (!config || !control) return;
    const int c = currentPage();
    // The cat on the page in view is the one that plays; there is no separate selection.
    config->setCurrentCat(c);
    CatData* cat = config->getCatData(c);
    if (!cat || cat->state < 1) {
        // A cat that could be bought stays in view under the message. A locked or missing one
        // cannot be, so the choice and the page go back to cat 0.
        if (!cat || cat->state < 0) {
            config->setCurrentCat(0);
            if (catPages) catPages->scrollToPage(0);
        }
        Widget* start = ui::findWidget(root, "startBtn");
        control->addPublicLayer(start ? start->getWorldPosition() : Vec2(240, dialogHeight / 2),
                                PUBLIC_UI_GOUMAIMAO, 13, this, 0);
        return;
    }
    switch (gameMode) {
    case MODE_CONTEST:
    case MODE_ENDLESS_LIMITED:
    case MODE_ENDLESS:
        // Endless and contest plays cost no stamina; they are counted instead, and a run paid for
        // at a gate is used up in the same write.
        starting = true;
        markLeaving();  // the run is on its way: a second tap must not count it again
        config->countEndlessRun(gameMode, clock::deviceTime());
        payStartProps();
        enterGame();
        return;
    case MODE_LEVEL:
    case MODE_REWARD_LEVEL:
        // The stamina is taken before anything else changes. If that fails, starting is still
        // false and the prop gold is only held, so the player can go on choosing or close the
        // dialog.
        if (!bwStamina::useTili(kLevelStamina)) {
            // Not enough stamina: the dialog stays open and a board says why and when there is enough.
            Widget* start = ui::findWidget(root, "startBtn");
            control->addPublicLayer(start ? start->getWorldPosition() : Vec2(240, dialogHeight / 2),
                                    PUBLIC_UI_TILIBUZU, 13, this, 0);
            return;
        }
        starting = true;
        markLeaving();  // the level is on its way: the dialog takes no more touches or keys
        payStartProps();
        config->gameMode = gameMode;
        if (Widget* start = ui::findWidget(root, "startBtn")) start->setTouchEnabled(false);
        tongji(TONGJI_LEVEL_START, config->currentCat + 1);
        // Reports at most the first four props, with indexes 0 to 3 sent as 1 to 4. It can run
        // after payStartProps because the selected flags are still set.
        for (size_t i = 0; i < config->startProps.size() && i <= 3; ++i)
            if (config->startProps[i].selected) tongji(TONGJI_BUY_START_PROP, static_cast<int>(i) + 1);
        playStartAnimation();
        return;
    default:
        log("bwStartGameLayer: unknown game mode %d", gameMode);
        return;
    }
}

void bwStartGameLayer::playStartAnimation() {
    Widget* start = ui::findWidget(root, "startBtn");
    Widget* paw = start ? ui::findWidget(start, "zhuazi") : nullptr;
    Sprite* icon = Sprite::createWithSpriteFrameName("nengliang1.png");
    // An empty sprite stands in for a missing frame: the action below ends with enterGame, so
    // without a node to run it the level would not start.
    if (!icon) icon = Sprite::create();
    icon->setPosition(40, dialogHeight - 30);
    root->addChild(icon, 20);
    // The paw sits deeper in the layout, so its world position is converted to the space of root,
    // the icon's parent. Without a paw the icon stays in place and only the timing remains.
    const Vec2 target = paw ? root->convertToNodeSpace(paw->getWorldPosition()) : icon->getPosition();
    // The icon flies for 1.05 seconds, the stars burst at 1.25, and the game scene is requested at
    // 1.75.
    icon->runAction(Sequence::create({MoveTo::create(1.05f, target), DelayTime::create(0.2f),
                                      CallFunc::create([this, start] { if (start) loadParticlsStars(start); }),
                                      DelayTime::create(0.5f), CallFunc::create([this] { enterGame(); })}));
}

void bwStartGameLayer::enterGame() {
    // The mode is stored before the scene change, so the game scene can read it from the start.
    // startGameCallBack has tested config and control before either path leads here.
    GameConfig::getInst()->gameMode = gameMode;
    bwMainControl* control = bwMainControl::getInst();
    if (control->getAutoFit()) control->getAutoFit()->setMode(1);
    control->toGameScene();
}

void bwStartGameLayer::loadParticlsStars(Node* button) {
    if (!root || !button) return;
    ParticleSystem* stars = ParticleSystem::create("res/starsflash.plist");
    if (!stars) return;
    stars->setAutoRemoveOnFinish(true);
    // The button's own origin is converted through world space, as button and stars have different
    // parents. The effect removes itself when it ends.
    stars->setPosition(root->convertToNodeSpace(button->convertToWorldSpaceAR(Vec2())));
    root->addChild(stars, 10);
}

void bwStartGameLayer::closeCallBack(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    playRemoveAnim();
}

void bwStartGameLayer::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    // Keeps this key release from also acting on whatever listens behind the dialog.
    if (event) event->stopPropagation();
    click();
    playRemoveAnim();
}

void bwStartGameLayer::playRemoveAnim() {
    // Once stamina is spent the level starts; closing now would lose it and refund props in use.
    if (starting) return;
    GameConfig* config = GameConfig::getInst();
    if (config) config->rewardLevelPending = 0;
    // Every way of closing ends here, so this test is what keeps a second tap or key from starting
    // the removal again.
    if (showState != 2) return;
    if (config) {
        CatData* cat = config->getCatData(currentPage());
        // Paging alone does not change the choice: the cat in view is saved only if it is owned,
        // otherwise the earlier current cat stays.
        if (cat && cat->state >= 1) config->setCurrentCat(currentPage());
        // The gold goes back before the map's gold text is refreshed, so that the text includes
        // the returned amount.
        releaseStartPropGold();
        refreshMapGold(true);
    }
    bwDialog::playRemoveAnim();
}
