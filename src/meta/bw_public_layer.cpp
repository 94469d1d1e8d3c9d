// The public dialog's frame: loading, board selection, opening and closing, the back key, the
// confirm button's dispatch, the per-frame work and the reward flights.
#include "meta/bw_public_layer.h"

#include "app/bw_main_control.h"
#include "app/qd_game_sound.h"
#include "bridge/curl_tool_manager.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text_bmfont.h"
#include "level/bw_start_game_layer.h"
#include "meta/endless_gates.h"
#include "meta/meta_outside.h"

#include <unordered_set>

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// Dialogs alive now (picture deliveries check their owner here).
std::unordered_set<const bwPublicLayer*>& aliveLayers() {
    // A static inside the function is built on first use, so the set exists whenever the first
    // dialog registers.
    static std::unordered_set<const bwPublicLayer*> layers;
    return layers;
}

// Where each board lives: its container and its sub-board (empty for the lottery container itself).
struct BoardPlace {
    // Several types may name the same sub-board: "huayuanshuoming" serves four of them, and
    // setPublicType gives it a different picture or button action for each.
    PUBLIC_UI_TYPE type;
    const char* container;
    const char* sub;
};
// A new type needs a row here as well as a case in setPublicType. Without the row placeOf returns
// null and no board opens.
constexpr BoardPlace kBoards[] = {
    {PUBLIC_UI_GOUMAIMAO, "tiliboard", "goumaimao"},
    {PUBLIC_UI_SHUOMING, "tiliboard", "shuoming"},
    {PUBLIC_UI_BANGZHU, "tiliboard", "bangzhu"},
    {PUBLIC_UI_KEFU, "tiliboard", "kefu"},
    {PUBLIC_UI_MEIRIRENWU, "board", "meirirenwu"},
    {PUBLIC_UI_PAIHANGBANG, "board", "paihangbang"},
    {PUBLIC_UI_CHOUJIANG, "choujiang", ""},
    {PUBLIC_UI_CISHUYONGJIN, "tiliboard", "cishuyongjin"},
    {PUBLIC_UI_GULIDENGLU, "tiliboard", "gulidenglu"},
    {PUBLIC_UI_ZHENGBASHUOMING, "board", "huayuanshuoming"},
    {PUBLIC_UI_ZHENGBAKAISHI, "board", "huayuanshuoming"},
    {PUBLIC_UI_CISHUYONGJIN_QUEDING, "tiliboard", "cishuyongjin"},
    {PUBLIC_UI_TIANTISHUOMING, "board", "tiantishuoming"},
    {PUBLIC_UI_HUAYUANSHUOMING, "board", "huayuanshuoming"},
    {PUBLIC_UI_MIANFEIYONGWAN, "tiliboard", "mianfeiyongwan"},
    {PUBLIC_UI_HUANMANHUIFU, "tiliboard", "huanmanhuifu"},
    {PUBLIC_UI_XINNIANLIBAO, "board", "xinnianlibao"},
    {PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA, "tiliboard", "mianfeiyongwan"},
    {PUBLIC_UI_XINGXINGJIANGLI, "board", "xingxingjiangli"},
    {PUBLIC_UI_XINSHOULIBAO, "board", "xinshoulibao"},
    {PUBLIC_UI_CHOUJIANGSHUOMING, "board", "huayuanshuoming"},
    {PUBLIC_UI_TILIBUZU, "tiliboard", "tilibuzu"},
};

const BoardPlace* placeOf(PUBLIC_UI_TYPE t) {
    for (const BoardPlace& b : kBoards)
        if (b.type == t) return &b;
    return nullptr;
}

} // namespace

bwPublicLayer::~bwPublicLayer() {
    // The address leaves the set before the rest is torn down, so isAlive answers false for this
    // dialog from here on.
    aliveLayers().erase(this);
    // Covers a dialog destroyed without its closing animation, whose ribbons would otherwise stay
    // hidden. After a normal close the list is already empty. The RefPtrs keep the nodes valid
    // even if the owner dropped them.
    for (RefPtr<Node>& r : coveredRibbons) r->setVisible(true);
    log("bwPublicLayer delete!!");
}

// The pointer is looked up and not followed, so a late delivery may ask about a dialog that no
// longer exists.
bool bwPublicLayer::isAlive(const bwPublicLayer* layer) { return layer && aliveLayers().count(layer) > 0; }

// Direct children win over deeper ones, which matters because names such as "buybtn" or "price"
// may occur at several levels. A null parent gives null, so lookups can be nested without a test
// in between.
Widget* bwPublicLayer::childNamed(Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (Node* c : parent->getChildren())
        if (c->getName() == name)
            if (auto* w = dynamic_cast<Widget*>(c)) return w;
    return ui::findWidget(parent, name);
}

void bwPublicLayer::clickSound() { qdGameSound::getInst()->playEffect("res/music/click.mp3"); }

// Touch is switched on here too, so a widget the layout left untouchable still reacts. A null
// button is ignored, which lets callers pass a lookup's result directly.
void bwPublicLayer::wire(Widget* button, void (bwPublicLayer::*handler)(Widget*, TouchEventType)) {
    if (!button) return;
    button->setTouchEnabled(true);
    button->setTouchCallback([this, handler](Widget* s, TouchEventType t) { (this->*handler)(s, t); });
}

// The button carries its captions as separate children, and this leaves the one asked for visible:
// "linqu" shows that child and hides the other five. A name outside the list hides all six.
void bwPublicLayer::showCaption(Widget* buy, const std::string& caption) {
    if (!buy) return;
    for (const char* name : {"queding", "linqu", "price", "huifu", "bodadianhua", "denglu"})
        if (Widget* c = childNamed(buy, name)) c->setVisible(caption == name);
}

bool bwPublicLayer::init() {
    style = DialogStyle::Board;
    if (!bwDialog::init()) return false;
    // Registered after the base init succeeded and taken out in the destructor, so the set holds
    // just dialogs that exist.
    aliveLayers().insert(this);
    if (viewHeight < 800) setScale(viewHeight / 800);
    board = nullptr;
    owner = nullptr;
    extra = 0;
    tick = 0;
    iconQueue.clear();

    listenForKeys();

    root = ui::LayoutReader::load("res/ui/publicUI.ExportJson");
    if (!root) {
        log("bwPublicLayer: no layout, the dialog shows no board");
        // The dialog still exists without its layout: setPublicType then records the type and
        // returns, and the back key can still close it.
        return true;
    }
    addChild(root);
    // All three containers get their close button wired now, before setPublicType picks one and
    // drops another.
    for (const char* c : {"board", "tiliboard", "choujiang"})
        wire(childNamed(childNamed(root, c), "closebtn"), &bwPublicLayer::closeCallback);
    return true;
}

void bwPublicLayer::placeBoardAt(const Vec2& p) {
    if (board) board->setPosition(p);
}

// Picks the one board for this dialog and wires it. Call it once per dialog, after init: the
// container of the other kind is removed from the layout, so a later call for a type living there
// would find nothing to show.
void bwPublicLayer::setPublicType(PUBLIC_UI_TYPE t) {
    type = t;
    if (!root) return;
    Widget* containers[3] = {childNamed(root, "board"), childNamed(root, "tiliboard"), childNamed(root, "choujiang")};
    for (const BoardPlace& b : kBoards)
        if (*b.sub)
            if (Widget* s = childNamed(childNamed(root, b.container), b.sub)) s->setVisible(false);
    if (containers[2]) containers[2]->setVisible(false);
    if (Widget* phone = childNamed(containers[0], "kefudianhua")) phone->setVisible(true);
    if (Widget* phone = childNamed(containers[1], "kefudianhua_0")) phone->setVisible(true);

    const BoardPlace* place = placeOf(t);
    if (!place) {
        // An unknown type is logged and leaves `board` as it was, so placeBoardAt and the later
        // methods must cope with a null board.
        log("bwPublicLayer: no board for type %d", static_cast<int>(t));
        return;
    }
    // The names are compared as strings, not as pointers, and give the container's index: 0 for
    // "board", 1 for "tiliboard", 2 for the lottery.
    const int keep = std::string(place->container) == "board" ? 0 : std::string(place->container) == "tiliboard" ? 1 : 2;
    Widget* container = containers[keep];
    if (!container) return;
    container->setVisible(true);
    board = container;
    choujiangBoard = containers[2];
    // The loop stops before index 2: the lottery container stays in the layout, hidden unless
    // chosen, and choujiangBoard keeps pointing to it.
    for (int i = 0; i < 2; ++i)
        if (i != keep && containers[i]) containers[i]->removeFromParent();

    if (t == PUBLIC_UI_CHOUJIANG) {
        setupChoujiangBoard();
        return;
    }
    Widget* sub = childNamed(container, place->sub);
    if (!sub) return;
    sub->setVisible(true);
    Widget* buy = childNamed(sub, "buybtn");
    switch (t) {
    case PUBLIC_UI_GOUMAIMAO:
        setupCatBoard(sub, buy);
        break;
    case PUBLIC_UI_SHUOMING:
    case PUBLIC_UI_BANGZHU:
    case PUBLIC_UI_CISHUYONGJIN:
        // These boards just inform, so their confirm button is taken away and the close button or
        // the back key ends them.
        if (buy) buy->removeFromParent();
        break;
    case PUBLIC_UI_KEFU:
        // Here the confirm button merely closes the board. The call itself hangs on the separate
        // "dianhua" widget, which goes through buyCallback.
        wire(buy, &bwPublicLayer::closeCallback);
        showCaption(buy, "queding");
        if (Widget* phone = childNamed(container, "kefudianhua_0")) phone->setVisible(false);
        wire(childNamed(sub, "dianhua"), &bwPublicLayer::buyCallback);
        break;
    case PUBLIC_UI_MEIRIRENWU:
        setupRenwuBoard(sub);
        break;
    case PUBLIC_UI_PAIHANGBANG:
        setupLeaderBoard(sub);
        break;
    case PUBLIC_UI_GULIDENGLU:
    case PUBLIC_UI_CISHUYONGJIN_QUEDING:
    case PUBLIC_UI_TIANTISHUOMING:
        wire(buy, &bwPublicLayer::buyCallback);
        showCaption(buy, "queding");
        if (t == PUBLIC_UI_TIANTISHUOMING)
            if (Widget* rankings = childNamed(sub, "paihang"))
                rankings->setTouchCallback([this](Widget* sender, TouchEventType e) {
                    if (e != TouchEventType::ENDED) return;
                    clickSound();
                    if (auto* m = bwMainControl::getInst())
                        m->addPublicLayer(sender->getWorldPosition(), PUBLIC_UI_PAIHANGBANG, 13, this, 0);
                });
        break;
    case PUBLIC_UI_ZHENGBASHUOMING:
    case PUBLIC_UI_ZHENGBAKAISHI:
    case PUBLIC_UI_HUAYUANSHUOMING:
    case PUBLIC_UI_CHOUJIANGSHUOMING: {
        // Four types share this board. The button closes it directly for the lottery rules and
        // goes through buyCallback for the others, where PUBLIC_UI_ZHENGBAKAISHI also opens the
        // start dialog.
        wire(buy, t == PUBLIC_UI_CHOUJIANGSHUOMING ? &bwPublicLayer::closeCallback : &bwPublicLayer::buyCallback);
        showCaption(buy, "queding");
        ui::ImageView* picture = nullptr;
        if (t == PUBLIC_UI_HUAYUANSHUOMING) picture = ui::ImageView::create("huayuanshuoming.png");
        else if (t == PUBLIC_UI_CHOUJIANGSHUOMING) picture = ui::ImageView::create("choujiangshuoming.png");
        else picture = ui::ImageView::create("res/zhengba_shuoming.png", ui::ImageSource::FILE);
        if (auto* list = dynamic_cast<ui::ListView*>(childNamed(sub, "listview"))) list->insertCustomItem(picture, 0);
        break;
    }
    case PUBLIC_UI_MIANFEIYONGWAN:
    case PUBLIC_UI_HUANMANHUIFU:
    case PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA: {
        wire(buy, &bwPublicLayer::buyCallback);
        showCaption(buy, "queding");
        // The price depends on the number of plays so far, and a missing config counts as none.
        const int plays = GameConfig::getInst() ? GameConfig::getInst()->getWujinCishu() : 0;
        if (auto* label = dynamic_cast<ui::Text*>(childNamed(sub, "price")))
            label->setString(std::to_string(endless_gates::priceOf(t, plays)));
        // The board is shared with the endless runs; a contest run says what it is for.
        if (t == PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA)
            if (auto* body = dynamic_cast<ui::Text*>(childNamed(sub, "body")))
                body->setString("Your free contest runs are used up. Play again for:");
        if (t == PUBLIC_UI_HUANMANHUIFU) wujinDaojishi();  // the clock shows from the start, then ticks each second
        // A run that is already paid for must not ask for payment again. It comes last because it
        // changes the board and button set up above, and update stops the countdown for such a
        // run.
        if (endless_gates::runIsPaid(t)) showRunPaid(sub, buy);
        break;
    }
    case PUBLIC_UI_XINNIANLIBAO:
    case PUBLIC_UI_XINSHOULIBAO:
        wire(buy, &bwPublicLayer::buyCallback);
        showCaption(buy, "linqu");
        setupGiftBoard(sub, t == PUBLIC_UI_XINNIANLIBAO);
        break;
    case PUBLIC_UI_XINGXINGJIANGLI:
        setupStarBoard(sub, buy);
        break;
    case PUBLIC_UI_TILIBUZU:
        wire(buy, &bwPublicLayer::closeCallback);
        showCaption(buy, "queding");
        // Fills in the countdown at once, because update first refreshes it after more than a
        // second.
        staminaCountdown();
        break;
    default:
        break;
    }
}

// The per-frame work starts when the dialog has opened, so neither countdowns nor the leaderboard
// run during the opening animation.
void bwPublicLayer::onDisplayed() { scheduleUpdate(); }

namespace {
// Every shown node called "ribbon" at or below `n`.
void shownRibbons(Node* n, std::vector<RefPtr<Node>>& out) {
    // A hidden node ends the search for its whole branch. Ribbons that were out of sight already
    // are therefore not collected, and uncovering does not show them by mistake.
    if (!n || !n->isVisible()) return;
    if (n->getName() == "ribbon") out.emplace_back(n);
    for (Node* c : n->getChildren()) shownRibbons(c, out);
}
} // namespace

// Hides the ribbons of the dialog below while this one covers it, and remembers them for
// playRemoveAnim or the destructor to show again.
void bwPublicLayer::coverOwner(Node* below) {
    owner = below;
    // Ribbons from an earlier call are shown before the new search. A second call for the same
    // dialog would otherwise pass over them as hidden, forget them and leave them hidden.
    for (RefPtr<Node>& r : coveredRibbons) r->setVisible(true);
    coveredRibbons.clear();
    shownRibbons(below, coveredRibbons);
    for (RefPtr<Node>& r : coveredRibbons) r->setVisible(false);
}

void bwPublicLayer::playRemoveAnim() {
    // Closing works from the open state alone. A repeated call does nothing, and a lottery still
    // scrolling in state 5 cannot be closed midway.
    if (showState != 2) return;
    for (RefPtr<Node>& r : coveredRibbons) r->setVisible(true);  // the lower dialog is uncovered again
    coveredRibbons.clear();
    if (type == PUBLIC_UI_PAIHANGBANG) curlToolManager::getInst()->setEnableCallBack(0);
    if (type == PUBLIC_UI_GOUMAIMAO) {
        GameConfig* c = GameConfig::getInst();
        CatData* cat = c ? c->getCatData(c->currentCat) : nullptr;
        auto* pre = dynamic_cast<bwStartGameLayer*>(owner);
        // Leaving the purchase board with a cat whose state is still below 1 must not keep that
        // cat selected, so the choice returns to cat 0 and the pages of the start dialog follow.
        // This applies when the owner is that dialog: the cast gives null for any other owner or
        // none.
        if (cat && cat->state < 1 && pre) {
            c->setCurrentCat(0);
            if (pre->catPages) pre->catPages->scrollToPage(0);
        }
    }
    // Puts the board back to full size before the base class takes over, so closing does not begin
    // from a scale left by another animation.
    if (board) board->setScale(1);
    bwDialog::playRemoveAnim();
}

void bwPublicLayer::closeCallback(Widget*, TouchEventType type) {
    // The parameter hides the member `type` here and means the touch phase. buyCallback calls its
    // parameter `touch` because it needs the member to tell the boards apart.
    if (type != TouchEventType::ENDED) return;
    clickSound();
    playRemoveAnim();
}

void bwPublicLayer::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    clickSound();
    // The key is this dialog's even when it is already closing: it never reaches the screen below.
    if (event) event->stopPropagation();
    if (getNumberOfRunningActions() > 0) return;  // already closing, or removing itself after a claim
    playRemoveAnim();
}

void bwPublicLayer::buyCallback(Widget*, TouchEventType touch) {
    if (touch != TouchEventType::ENDED) return;
    clickSound();
    // Taps during opening, closing or a scrolling lottery end here, so a double tap on a button
    // that closes the board acts once.
    if (showState != 2) return;
    bwMainControl* m = bwMainControl::getInst();
    switch (type) {
    case PUBLIC_UI_GOUMAIMAO:
        buyCat();
        break;
    case PUBLIC_UI_KEFU:
        metaCustomerServiceCall();
        playRemoveAnim();
        break;
    case PUBLIC_UI_PAIHANGBANG:
    case PUBLIC_UI_GULIDENGLU:
        // The login view is shown just to players not yet logged in. The board closes in both
        // cases.
        if (!metaCommunityIsLogin()) metaCommunityShowLoginView();
        playRemoveAnim();
        break;
    case PUBLIC_UI_ZHENGBASHUOMING:
    case PUBLIC_UI_HUAYUANSHUOMING:
        playRemoveAnim();
        break;
    case PUBLIC_UI_ZHENGBAKAISHI:
        // The start dialog is requested before this one begins to leave. Without a main control
        // the board just closes.
        if (m) m->addStartGameLayer(Vec2(240, viewHeight * 0.5f), MODE_CONTEST);
        playRemoveAnim();
        break;
    case PUBLIC_UI_MIANFEIYONGWAN:
    case PUBLIC_UI_HUANMANHUIFU:
    case PUBLIC_UI_MIANFEIYONGWAN_ZHENGBA:
        buyEndlessRun();
        break;
    case PUBLIC_UI_XINGXINGJIANGLI:
        claimStarReward();
        break;
    case PUBLIC_UI_XINSHOULIBAO:
        getXinshowlibao();
        break;
    default:  // 15, 16 and 20 keep their board open; the others have no confirm button
        break;
    }
}

void bwPublicLayer::update(float dt) {
    // The branches exclude each other by board type and state, so both countdowns can share
    // `tick`. A paid run leaves this branch and its clock stands still.
    if (showState == 2 && type == PUBLIC_UI_HUANMANHUIFU && !endless_gates::runIsPaid(type)) {
        tick += dt;
        if (tick > 1) {
            wujinDaojishi();
            tick = 0;
        }
    } else if (showState == 2 && type == PUBLIC_UI_TILIBUZU) {
        tick += dt;
        if (tick > 1) {
            staminaCountdown();
            tick = 0;
        }
    } else if (showState == 2 && type == PUBLIC_UI_PAIHANGBANG) {
        // The leaderboard gets every frame's time, without the one-second pause of the countdowns.
        updateLeaderBoard(dt);
    } else if (showState == 5) {
        if (scrollChoujiangItems(dt)) {
            // The state returns to 2 before the reward is shown, so the scrolling does not run
            // again in the next frame and the dialog can be closed once more.
            showState = 2;
            showChoujiangReward();
        }
    }
}

// --- flights and bursts ---

void bwPublicLayer::flyIcon(const std::string& icon, int count, Vec2 target, float labelX, float rest, float leave) {
    // Builds the picture with its count and sends it on a timed path: 0.5 s growing on the way to
    // the target, `rest` seconds there, then `leave` seconds to the point (480, viewHeight), where
    // it removes itself.
    auto* picture = ui::ImageView::create(icon);
    picture->setPosition(240, 400);
    picture->setScale(0.0001f);
    addChild(picture, 50);
    auto* label = ui::TextBMFont::create(std::to_string(count), "res/ui/uiRes/common/no1_0.fnt");
    // labelX is a share of the picture's width: 0.9 on a picture 100 wide puts the count at x =
    // 90. As a child of the picture, the count grows and moves with it.
    label->setPosition(labelX * picture->getContentSize().width, 0);
    label->setScale(1);
    picture->addChild(label);
    picture->runAction(Sequence::create({Show::create(),
                                         Spawn::create({MoveTo::create(0.5f, target), ScaleTo::create(0.5f, 1)}),
                                         DelayTime::create(rest), MoveTo::create(leave, Vec2(480, viewHeight)),
                                         RemoveSelf::create()}));
}

void bwPublicLayer::showFlyPropIcon(const std::string& icon, int count, Vec2 target) {
    // With these times the whole flight lasts 0.5 + 1 + 1 = 2.5 s.
    flyIcon(icon, count, target, 0.9f, 1.0f, 1.0f);
}

void bwPublicLayer::playRewardBurst(Vec2 p) {
    // Glow and flash are independent, so a missing frame drops one and the other still plays.
    // Their orders 30 and 32 keep both below a flying icon at 50.
    auto* glow = Sprite::createWithSpriteFrameName("unlockguang.png");
    if (glow) {
        glow->setPosition(p);
        glow->setScale(0.01f);
        addChild(glow, 30);
        // A Spawn ends with its longest part: the glow reaches full size after 0.8 s, turns until
        // 2.0 s, then fades and is gone at 2.4 s.
        glow->runAction(Sequence::create({Spawn::create({ScaleTo::create(0.8f, 1), RotateBy::create(2.0f, 450)}),
                                          FadeOut::create(0.4f), RemoveSelf::create()}));
    }
    auto* flash = Sprite::createWithSpriteFrameName("texiao_erase.png");
    if (flash) {
        flash->setPosition(p);
        flash->setScale(0.01f);
        flash->setVisible(false);
        addChild(flash, 32);
        // The flash waits 0.8 s, the time the glow needs to grow. Its inner sequence lasts 0.3 +
        // 0.4 + 0.3 = 1 s, equal to the scaling beside it, so it has faded out when it reaches
        // full size.
        flash->runAction(Sequence::create(
            {Show::create(), DelayTime::create(0.8f),
             Spawn::create({ScaleTo::create(1.0f, 3),
                            Sequence::create({FadeIn::create(0.3f), DelayTime::create(0.4f), FadeOut::create(0.3f)})}),
             RemoveSelf::create()}));
    }
}

// Swaps a layout widget for a picture at the same place and under the same name, so later lookups
// by name find the new one. Callers must go on with the returned pointer, which is null when there
// was nothing to replace.
Widget* bwPublicLayer::replaceWithImage(Widget* old, const std::string& frame, float scale) {
    if (!old || !old->getParent()) return nullptr;
    Node* parent = old->getParent();
    // Parent, position and name are taken before the removal, which may free the old widget.
    const Vec2 at = old->getPosition();
    const std::string name = old->getName();
    old->removeFromParent();
    auto* picture = ui::ImageView::create(frame);
    picture->setName(name);
    picture->setPosition(at);
    picture->setScale(scale);
    parent->addChild(picture);
    return picture;
}

// Each call adds another glow at the centre of the board, so call it once per board. It turns
// without end and goes away together with the board.
void bwPublicLayer::addGlow() {
    if (!board) return;
    auto* glow = ui::ImageView::create("unlockguang.png");
    const Size s = board->getContentSize();
    glow->setPosition(s.width / 2, s.height / 2);
    glow->setScale(0.8f);
    glow->setOpacity(90);  // a soft shine: the gift's pictures under it keep their colours
    board->addChild(glow, 0);
    glow->runAction(RepeatForever::create(RotateBy::create(2.8f, 300)));
}
