// The level map's touches, scrolling and the ways it opens levels or leaves.
#include "menus/bw_select_layer.h"

#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "bridge/kt_play_control.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "level/bw_start_game_layer.h"
#include "menus/map_meta_queries.h"
#include "menus/menu_helpers.h"
#include "meta/bw_public_layer.h"

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

void bwSelectLayer::onEnter() {
    bwScreenLayer::onEnter();
    GameConfig* config = GameConfig::getInst();
    // The offer needs no tutorial step at init, no gift taken yet and a maxLevel of at most 3.
    // giftOnEnter is not cleared here, so entering again can repeat the offer.
    if (!giftOnEnter || config->newbieGift || config->maxLevel > 3) return;
    // Delayed a moment so the panel is added after onEnter() has finished, not in the middle of
    // it.
    scheduleOnce(
        [this](float) {
            bwMainControl::getInst()->addPublicLayer(Vec2(240, 400), PUBLIC_UI_XINSHOULIBAO, 12, this, 0);
        },
        0.01f, "starterGift");
}

// The timed refresh runs even without a page. The scrolling then has two modes: while a finger is
// down the page chases dragTarget, and after release it glides along the last direction until the
// speed is used up.
void bwSelectLayer::update(float dt) {
    KTPlayControl::getInstance()->update();
    if (refreshTimer > kBadgeRefreshSeconds) {
        log("bwSelectLayer::update");
        refreshBadges();
        refreshGoldText();
        refreshTimer = 0;
    }
    refreshTimer += dt;
    if (!page) return;

    Vec2 p = page->getPosition();
    if (dragging) {
        // The chase starts at 500 and gains 3000 per second until it reaches 1000. With steps of
        // 0.1 s the speed goes 500, 800, 1100 and then stays, so it can pass 1000 by part of a
        // step.
        if (scrollSpeed < 500) scrollSpeed = 500;
        else if (scrollSpeed < 1000) scrollSpeed += 3000 * dt;
        // Exact comparison works because the last step below assigns dragTarget itself. It also
        // keeps the division by the length away from zero. A finger resting here clears the speed,
        // so letting go causes no glide.
        if (p == dragTarget) {
            scrollSpeed = 0;
            scrollDir = Vec2(0, 0);
        } else {
            Vec2 to = dragTarget - p;
            float left = to.length();
            scrollDir = to * (1.0f / left);
            // Lands on the target instead of overshooting: with 10 left and a step of 16, the page
            // would otherwise swing back and forth.
            if (scrollSpeed * dt >= left) p = dragTarget;
            else p = p + scrollDir * (scrollSpeed * dt);
        }
    } else if (scrollSpeed > 0) {
        // Slows by 800 per second: from 1000 the glide lasts 1.25 s and covers about 625.
        scrollSpeed = std::max(0.0f, scrollSpeed - 800 * dt);
        p = clampToMap(p + scrollDir * (scrollSpeed * dt));
    }
    page->setPosition(p);
}

void bwSelectLayer::dragBegan(Widget* sender) {
    setTutorialText();
    dragOrigin = page->getPosition();
    // Aiming at the current position keeps the page still until the finger moves, and lets the
    // next update end a running glide.
    dragTarget = dragOrigin;
    touchStart = sender->getTouchBeganPosition();
    dragging = true;
}

void bwSelectLayer::dragMoved(Widget* sender) {
    // Measured from the start of the drag, not from the last event, so errors do not add up. From
    // an origin of -1000, a finger moving from 300 to 340 aims at -960.
    dragTarget = clampToMap(dragOrigin + (sender->getTouchMovePosition() - touchStart));
    dragging = true;
}

void bwSelectLayer::mapTouch(Widget* sender, TouchEventType type) {
    switch (type) {
    case TouchEventType::BEGAN: dragBegan(sender); break;
    case TouchEventType::MOVED: dragMoved(sender); break;
    case TouchEventType::ENDED:
    // scrollSpeed is left as it is; update() turns it into the glide.
    case TouchEventType::CANCELED: dragging = false; break;
    }
}

// A drag may start on a level button or the marker, so the map gets the event first. The button is
// looked up by level because the sender can be the marker.
void bwSelectLayer::levelTouch(int level, Widget* sender, TouchEventType type) {
    mapTouch(sender, type);
    if (type == TouchEventType::ENDED) openLevel(level, levelButton(level));
}

void bwSelectLayer::openLevel(int level, Widget* button) {
    GameConfig* config = GameConfig::getInst();
    // Ignores levels not yet unlocked, taps during the marker's walk and levels without a button.
    if (level > config->maxLevel || busy || !button) return;
    config->setChooseClickInfo(level);
    menus::playClick();
    bwMainControl::getInst()->addStartGameLayer(button->getWorldPosition(), MODE_LEVEL);
}

void bwSelectLayer::openStartGame(int mode) {
    bobMarker();
    // Cleared before the mode is checked, so taps work again whatever the mode; this ends the lock
    // set by gotoNextLevelBtn().
    busy = false;
    if (mode != MODE_LEVEL) return;
    bwMainControl* control = bwMainControl::getInst();
    ui::Button* btn = levelButton(GameConfig::getInst()->currentLevel);
    Scene* scene = getScene();
    bwStartGameLayer* dialog = control->createStartGameLayer();
    if (!dialog || !scene) return;
    if (control->getAutoFit()) dialog->setPosition(control->getAutoFit()->getScreenCenterOffset());
    // The dialog shrinks back towards the button on screen, so it gets the button's world position.
    if (btn) dialog->setStartPosition(btn->getWorldPosition());
    scene->addChild(dialog, 10, TAG_START_GAME);
    dialog->display();
    dialog->setGameMode(MODE_LEVEL);
}

void bwSelectLayer::gotoNextLevelBtn(int level) {
    GameConfig* config = GameConfig::getInst();
    bwMainControl* control = bwMainControl::getInst();
    config->setChooseClickInfo(level);
    // A counted step that makes the prompt due opens the rate dialog over the map.
    if (control->addRateNumber(false) && getScene()) control->addRateLayer(getScene());
    // Only the newest level gets the walk; any other opens its dialog straight away.
    if (level != config->maxLevel) {
        openStartGame(MODE_LEVEL);
        return;
    }
    if (level == 0) return;
    ui::Button* from = levelButton(level - 1);
    ui::Button* to = levelButton(level);
    // With no marker or no neighbouring button to walk between, the dialog opens without the
    // animation.
    if (!marker || !from || !to) {
        openStartGame(MODE_LEVEL);
        return;
    }
    // Holds off level taps for the 1.8 s of pauses and walk, until openStartGame() clears it.
    busy = true;
    // The endless bob would otherwise keep moving the marker during the walk; openStartGame()
    // starts it again at the new level.
    marker->stopAllActions();
    marker->setPosition(from->getPosition());
    marker->runAction(Sequence::create({DelayTime::create(0.5f), MoveTo::create(0.8f, to->getPosition()),
                                        DelayTime::create(0.5f),
                                        CallFunc::create([this] { openStartGame(MODE_LEVEL); })}));
}

void bwSelectLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) back(static_cast<int>(key));
}

void bwSelectLayer::back(int keyCode) {
    log("press key board:%d", keyCode);
    // Only the real back key is counted; the on-screen button arrives with 0.
    if (keyCode == static_cast<int>(KeyCode::KEY_BACK))
        map_meta::sendMapBackCounter(GameConfig::getInst()->currentLevel);
    menus::playClick();
    bwMainControl* control = bwMainControl::getInst();
    if (control->getAutoFit()) control->getAutoFit()->setMode(1);
    control->toStartScene();
}
