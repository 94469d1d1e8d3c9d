/*
 * Builds and runs the dialog that ends a level. init loads the layout and wires the buttons, and
 * setData then paints one result into it, so init has to come first: every widget is looked up by
 * name in the layout, and the star and reward effects are added to the holder made there. setData
 * also sets the timing, with stars appearing one after another and the stamina reward following
 * the last of them. The button and back-key handlers leave for the level map, restart or open the
 * shop. The derived dialogs run the base step first and then hide or overwrite parts of its
 * outcome.
 */
#include "level/bw_finish_layer.h"

#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "app/qd_game_sound.h"
#include "bridge/host_events.h"
#include "bridge/qd_game_ad_control.h"
#include "config/game_config.h"
#include "config/game_modes.h"
#include "config/level_data.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/text.h"
#include "level/board_art.h"
#include "level/bw_game_layer.h"
#include "menus/bw_select_layer.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {
// Without a GameConfig the dialog behaves as for MODE_LEVEL.
int currentMode() { return GameConfig::getInst() ? GameConfig::getInst()->gameMode : MODE_LEVEL; }

// The cast gives null for a missing widget as well as for one that is not a text, so a layout
// without the label is simply skipped.
void setNumber(Widget* label, int n) {
    if (auto* text = dynamic_cast<ui::Text*>(label)) text->setString(std::to_string(n));
}

void show(Widget* w, bool on) {
    if (w) w->setVisible(on);
}

// The buttons shown on the lower row of the dialog share it evenly around the row's middle, so a row
// that lost a button (the map button outside the endless family, the shop inside it) has no gap.
void spreadLowerRow(Widget* panel, const std::vector<Widget*>& buttons, float rowY) {
    // Null and hidden buttons, and those standing 1 unit or more off rowY, take no place. The
    // order of the list becomes the order from left to right.
    std::vector<Widget*> row;
    for (Widget* b : buttons)
        if (b && b->isVisible() && std::abs(b->getPositionY() - rowY) < 1) row.push_back(b);
    const float middle = panel ? panel->getContentSize().width / 2 : 220;
    const float gap = 200;
    // With a panel 440 wide, two buttons land at 120 and 320, and three at 20, 220 and 420. An
    // empty row never enters the loop, so the unsigned size() - 1 is not evaluated for it.
    for (size_t i = 0; i < row.size(); ++i)
        row[i]->setPositionX(middle + gap * (float(i) - float(row.size() - 1) / 2));
}

// Where `node` sits, in the space of `target`.
Vec2 positionIn(Node* node, Node* target) {
    // A node's position is given in its parent's space, so the parent has to convert it; without a
    // parent it is taken as a world position.
    Node* parent = node->getParent();
    Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return target->convertToNodeSpace(world);
}
} // namespace

bwFinishLayer::~bwFinishLayer() { log("bwFinishLayer delete!!"); }

bool bwFinishLayer::init() {
    style = DialogStyle::Slide;
    if (!bwDialog::init()) return false;
    addVeil(200);
    holder = addCentredHolder(container);
    listenForKeys();
    root = ui::LayoutReader::load("res/ui/finishLayer.ExportJson");
    // A missing layout is not a failure of init: widget() then returns null for every name, and
    // setData skips the parts it cannot find while still reporting the result and giving the
    // reward.
    if (!root) {
        log("bwFinishLayer: no layout \"res/ui/finishLayer.ExportJson\", the dialog stays empty");
        return true;
    }
    holder->addChild(root);

    // The handlers are virtual and called through a member pointer, so an override in a derived
    // dialog is the one that runs. The widget is returned even when null, for the caller to test.
    auto wire = [this](const char* name, void (bwFinishLayer::*handler)(Widget*, TouchEventType)) {
        Widget* w = widget(name);
        if (w) w->setTouchCallback([this, handler](Widget* s, TouchEventType t) { (this->*handler)(s, t); });
        return w;
    };
    wire("nextBtn", &bwFinishLayer::nextCallback);
    wire("retryBtn", &bwFinishLayer::restartCallback);
    // In MODE_LEVEL the menu button is hidden but stays in the layout, because setData reads its y
    // as the height of the lower row.
    if (Widget* menu = wire("menuBtn", &bwFinishLayer::menuCallback)) {
        const bool contest = currentMode() != MODE_LEVEL;
        menu->setVisible(contest);
        menu->setEnabled(contest);
    }
    if (Widget* w = widget("tocontinue")) w->removeFromParent();
    if (currentMode() == MODE_LEVEL) {
        wire("shopbtn", &bwFinishLayer::shopCallBack);
    } else if (Widget* shop = widget("shopbtn")) {
        shop->removeFromParent();
    }
    return true;
}

Widget* bwFinishLayer::widget(const char* name) const { return root ? ui::findWidget(root, name) : nullptr; }

// Meant to be called once per dialog: each call reports the advertisement event, starts the
// effects and can give the stamina reward again.
void bwFinishLayer::setData(bool won_, int level_, int score_, int stars_, int value_, int firstClear) {
    won = won_;
    level = level_;
    score = score_;
    stars = stars_;
    value = value_;
    qdGameAdControl::getInst()->onAdEvent(won ? AD_FINISH_WIN : AD_FINISH_LOSE);

    // Three stars appear at 1.0, 1.5 and 2.0 seconds, so lastDelay is 2.0 and the reward starts at
    // 2.3. A star missing from the layout uses up no time.
    float delay = 1.0f;
    float lastDelay = delay;
    for (int i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "starPic%d", i);
        Widget* star = widget(name);
        if (!star) continue;
        if (i < stars) {
            playFlashStarAction(star, delay);
            lastDelay = delay;
            delay += 0.5f;
        } else {
            star->setVisible(false);
        }
    }
    rewardTili(stars, firstClear, lastDelay + 0.3f);

    if (Widget* success = widget("successPic")) {
        success->setVisible(won);
        // The ray's position is worked out in the space of the picture's parent, so it must be
        // added there and not to the picture itself.
        if (won && success->getParent()) {
            Sprite* ray = boardSprite("unlockguang.png", 200);
            ray->setPosition(success->getPosition() + Vec2(0, 200));
            success->getParent()->addChild(ray, 0);
            ray->runAction(RepeatForever::create(RotateBy::create(2.8f, 300)));
        }
    }
    show(widget("failPic"), !won);

    // Next remains only after a won normal level. Otherwise retry takes its place, and the
    // position is read before the button is removed.
    if (currentMode() != MODE_LEVEL || !won) {
        Widget* next = widget("nextBtn");
        Widget* retry = widget("retryBtn");
        if (next) {
            if (retry) retry->setPosition(next->getPosition());
            next->removeFromParent();
        }
    }
    // This must follow the step above: retry may have moved to another height, and only buttons
    // level with the menu button are spread.
    if (Widget* menu = widget("menuBtn"))
        spreadLowerRow(widget("Panel"), {widget("retryBtn"), menu, widget("shopbtn")}, menu->getPositionY());
    GameConfig* config = GameConfig::getInst();
    setNumber(widget("Label0"), config ? config->getFinishDisplayData(0) : 0);
    setNumber(widget("Label1"), config ? config->getFinishDisplayData(1) : 0);
}

// The circle lives in the holder, not beside the star, hence the conversion. It starts hidden and
// shows together with the star; the burst is launched at that moment, before the circle grows. The
// circle removes itself one second later, when the longer of the two parallel actions ends.
void bwFinishLayer::playFlashStarAction(Node* star, float delay) {
    star->setVisible(false);
    Sprite* circle = boardSprite("starCircle.png", 48);
    circle->setPosition(positionIn(star, holder));
    circle->setScale(0.1f);
    circle->setOpacity(128);
    circle->setVisible(false);
    holder->addChild(circle, 10);
    circle->runAction(Sequence::create(
        {DelayTime::create(delay), Show::create(), CallFunc::create([this, circle] { loadParticlsStars(circle); }),
         Spawn::create({FadeOut::create(1.0f), ScaleTo::create(0.8f, 4.5f)}), RemoveSelf::create()}));
    star->runAction(Sequence::create({DelayTime::create(delay), Show::create()}));
}

void bwFinishLayer::loadParticlsStars(Node* node) {
    if (!node || !node->getParent()) return;
    ParticleSystem* burst = ParticleSystem::create("res/starsflash.plist");
    if (!burst) {
        log("bwFinishLayer: no particles \"res/starsflash.plist\"");
        return;
    }
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(node->getPosition());
    // The burst goes into the parent because the node itself moves or fades and is soon removed,
    // which would take a child burst with it.
    node->getParent()->addChild(burst, 10);
}

void bwFinishLayer::rewardTili(int stars_, int firstClear, float delay) {
    // Both conditions are needed: three stars and a firstClear of exactly 1. The stamina is given
    // at once, before the icon appears, so closing the dialog early does not lose it.
    if (stars_ <= 2 || firstClear != 1) return;
    if (bwMainControl* control = bwMainControl::getInst()) control->useTili(-100);  // -100 spent = 100 given
    Sprite* icon = boardSprite("nengliang1.png", 48);
    icon->setPosition(340, 630);  // beside the happy cat, clear of the title, the stars and the scores
    icon->setScale(1.5f);
    icon->setVisible(false);
    // "+1" beside the paw says what the first three-star clear gives: one full paw of stamina.
    if (Label* one = Label::createWithBMFont("res/ui/uiRes/common/no1_0.fnt", "+1")) {
        // As a child of the icon the label moves and disappears with it, and inherits its scale:
        // 0.6 times 1.5 gives 0.9 in the holder's space.
        one->setAnchorPoint(Vec2(0, 0.5f));
        one->setPosition(icon->getContentSize().width + 2, icon->getContentSize().height / 2);
        one->setScale(0.6f);
        icon->addChild(one);
    }
    holder->addChild(icon, 9);
    // With a delay of 2.3 the icon appears at 2.3, rests until 3.3, flies until 4.3 and is then
    // removed.
    icon->runAction(Sequence::create({DelayTime::create(delay), Show::create(),
                                      CallFunc::create([this, icon] { loadParticlsStars(icon); }),
                                      DelayTime::create(1.0f), MoveTo::create(1.0f, Vec2(0, 800)),
                                      RemoveSelf::create()}));
}

// The sound plays even for an ignored click, so handlers test the touch type first and call this
// once, on ENDED only.
bool bwFinishLayer::clickIgnored() {
    qdGameSound::getInst()->playEffect("res/music/click.mp3");
    return getNumberOfRunningActions() > 0;  // still sliding in, or already leaving
}

void bwFinishLayer::nextCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED || clickIgnored()) return;
    removeAnimEnd();
    bwMainControl* control = bwMainControl::getInst();
    Scene* scene = control ? control->toChooseScene() : nullptr;
    auto* map = scene ? dynamic_cast<bwSelectLayer*>(scene->getChildByTag(TAG_LEVEL_MAP)) : nullptr;
    GameConfig* config = GameConfig::getInst();
    // Without the map or the config the current level stays unchanged.
    if (!map || !config) return;
    // The level advances only as far as maxLevel: with maxLevel 8, level 7 becomes 8, while level
    // 8 stays and the map is sent to 8 again.
    if (config->currentLevel + 1 <= config->maxLevel) ++config->currentLevel;
    map->gotoNextLevelBtn(config->currentLevel);
}

void bwFinishLayer::restartCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED || clickIgnored()) return;
    // Unlike the menu button, restart lets the dialog animate away; the running action makes
    // further clicks ignored meanwhile.
    playRemoveAnim();
    bwMainControl* control = bwMainControl::getInst();
    Scene* scene = control ? control->toChooseScene() : nullptr;
    auto* map = scene ? dynamic_cast<bwSelectLayer*>(scene->getChildByTag(TAG_LEVEL_MAP)) : nullptr;
    if (map) map->openStartGame(currentMode());
}

void bwFinishLayer::menuCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED || clickIgnored()) return;
    leaveToMap();
}

void bwFinishLayer::leaveToMap() {
    retain();  // the scene may hold the last reference
    // onKeyReleased acts only in state 2, so a second back key cannot leave again.
    showState = 0;
    removeFromParent();
    if (bwMainControl* control = bwMainControl::getInst()) control->toChooseScene();
    release();
}

void bwFinishLayer::shopCallBack(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED || clickIgnored()) return;
    bwMainControl* control = bwMainControl::getInst();
    if (!control || !sender) return;
    Node* parent = sender->getParent();
    // The shop gets the button's place in world space, since the button's own position counts from
    // its parent. The dialog stays open beneath.
    control->addShopLayer(parent ? parent->convertToWorldSpace(sender->getPosition()) : sender->getPosition(), 2);
}

void bwFinishLayer::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    // Done before the state check, so a back key pressed during the slide is swallowed too, though
    // it does nothing.
    if (event) event->stopPropagation();  // the key is the dialog's; the finished board below keeps still
    // The level is over: back leads to the level map, where the player goes on, as the menu button does.
    if (showState != 2 || clickIgnored()) return;
    leaveToMap();
}

void bwFinishLayer::removeAnimEnd() {
    log("bwFinishLayer::removeAnimEnd");
    // Every dialog also reports its own class in the dialog protocol's line.
    if (dialogName() != "bwFinishLayer") bwDialog::removeAnimEnd();
}

bool bwFinishLayerForGoogle::init() {
    // The panels exist only once the base has loaded the layout, so they can be removed only after
    // it.
    if (!bwFinishLayer::init()) return false;
    if (Widget* w = widget("newRecordPanel")) w->removeFromParent();
    if (Widget* w = widget("signTipPanel")) w->removeFromParent();
    show(widget("leaderboard"), false);
    return true;
}

GameFinishLayer::~GameFinishLayer() { log("GameFinishLayer delete!!"); }

void GameFinishLayer::setData(bool won_, int level_, int score_, int stars_, int value_, int firstClear) {
    // The base runs first, so the visibility set below has the last word.
    bwFinishLayer::setData(won_, level_, score_, stars_, value_, firstClear);
    GameConfig* config = GameConfig::getInst();
    const int mode = currentMode();
    const char* scoreParts[] = {"targetpic", "scorepic", "scoreLabel", "bestScore"};
    if (mode != MODE_LEVEL) {
        // All four parts are shown first; the loop further down hides the target and best score
        // again outside MODE_CONTEST, so the order matters.
        for (const char* name : scoreParts) show(widget(name), true);
        setNumber(widget("scoreLabel"), score);
        setNumber(widget("bestScore"), config ? config->joyScore : 0);
        show(widget("levelprogress"), false);
        // Only a won reward level earns stars; a contest or endless run is no level passed and ends with
        // its score ("Well played!"). The best score kept is the contest's: the other modes show none.
        if (mode != MODE_REWARD_LEVEL || !won)
            for (const char* name : {"starBack0", "starBack1", "starBack2"}) show(widget(name), false);
        if (mode != MODE_REWARD_LEVEL)
            if (auto* title = dynamic_cast<ui::Text*>(widget("successText"))) title->setString("Well played!");
        const bool best = mode == MODE_CONTEST;
        for (const char* name : {"targetpic", "bestCaption", "bestScore"}) show(widget(name), best);
        if (Widget* box = widget("textbg"); box && !best) {
            // The score alone sits in the middle of its box.
            for (const char* name : {"scorepic", "scoreCaption", "scoreLabel"})
                if (Widget* w = widget(name)) w->setPositionY(box->getContentSize().height / 2);
        }
    } else if (won) {
        show(widget("scoreLabel"), true);
        show(widget("bestScore"), true);
        setNumber(widget("scoreLabel"), score);
        LevelData* record = config ? config->getLevelData(level, 0) : nullptr;
        // Without a stored record this run's score counts as the best, so both labels show the
        // same number.
        setNumber(widget("bestScore"), record ? record->bestScore : score);
        show(widget("levelprogress"), false);
    } else {
        // A lost level shows no score or star places, only the progress panel with value, whose
        // label is searched inside that panel alone.
        for (const char* name : scoreParts) show(widget(name), false);
        for (const char* name : {"textbg", "starBack0", "starBack1", "starBack2"}) show(widget(name), false);
        Widget* progress = widget("levelprogress");
        show(progress, true);
        if (progress) setNumber(ui::findWidget(progress, "progress"), value);
    }
}
