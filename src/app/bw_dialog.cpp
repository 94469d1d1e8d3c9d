/*
 * Fits a dialog layer to the screen and runs its opening and closing animations, picked by style.
 * init must come first, because display and addCentredHolder place things by the viewHeight it
 * works out. display sets showState as the opening starts, not when it ends, so a separate flag,
 * cleared by a timer child, holds input back until the animation is over. playRemoveAnim likewise
 * clears showState as the closing starts, so a second call does nothing. Styles that animate board
 * skip that part when it is null.
 */
#include "app/bw_dialog.h"

#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/frame_stats.h"
#include "engine/log.h"

using namespace engine;

bool bwDialog::init() {
    if (!Layer::init()) return false;
    showState = 1;
    viewHeight = 800;
    qdAutoFitControl* fit = bwMainControl::getInst() ? bwMainControl::getInst()->getAutoFit() : nullptr;
    // With no fit control the type falls back to 3, so the height comes from the window.
    int ext = fit ? fit->getExtensionType() : 3;
    float defaultHeight = GameConfig::getInst() ? GameConfig::getInst()->defaultHeight : 800;
    if (ext == 2 && fit) {
        // The fit's vertical margin counts twice, once below and once above: a default height of
        // 800 with centerY 50 gives 900.
        viewHeight = defaultHeight + 2 * fit->centerY;
        setPosition(fit->centerX, 0);
    } else if (ext == 3) {
        viewHeight = Director::getInstance()->getWinSize().height;
    }
    return true;
}

void bwDialog::display() {
    FrameStats::getInstance()->note("dialog open: " + dialogName());
    switch (style) {
    case DialogStyle::Board:
    case DialogStyle::BoardShrink:
    case DialogStyle::DayReward:
        // A repeated call stops here and starts no second pop; DayReward goes on from whatever
        // state it is in and pops again.
        if (showState != 1 && style != DialogStyle::DayReward) return;
        if (board) {
            board->setScale(0.001f);
            board->runAction(Sequence::create({Spawn::create({ScaleTo::create(0.2f, 1.1f),
                                                              MoveTo::create(0.2f, Vec2(240, viewHeight / 2))}),
                                               ScaleTo::create(0.05f, 1.0f)}));
        }
        break;
    case DialogStyle::Rate:
        if (showState != 1) return;
        if (board) board->runAction(ScaleTo::create(0.2f, 1.0f));
        break;
    case DialogStyle::Slide: {
        if (showState != 1) return;
        // The resting place has to be read before the layer is moved up to 1000, as the slide ends
        // there.
        slideHome = getPosition();
        setPosition(slideHome.x, 1000);
        runAction(MoveTo::create(0.5f, slideHome));
        break;
    }
    case DialogStyle::Flower:
        if (showState != 1) return;
        if (board) {
            board->setPosition(240, 400);
            board->setScale(1);
        }
        break;
    }
    showState = 2;
    // These times must match the animations above: the pop takes 0.2 + 0.05 = 0.25 s. With no
    // board nothing plays, so the dialog is live at once.
    switch (style) {
    case DialogStyle::Slide: markOpening(0.5f); break;
    case DialogStyle::Rate: markOpening(0.2f); break;
    case DialogStyle::Flower: break;
    default: markOpening(board ? 0.25f : 0.0f); break;
    }
    onDisplayed();
}

void bwDialog::markOpening(float seconds) {
    if (seconds <= 0) {
        opening = false;
        return;
    }
    opening = true;
    Node* timer = Node::create();
    addChild(timer);
    // The timer is a child of the dialog, so stopAllActions on the dialog or its board leaves it
    // running.
    timer->runAction(Sequence::create({DelayTime::create(seconds), CallFunc::create([this] { opening = false; }),
                                       RemoveSelf::create()}));
}

void bwDialog::playRemoveAnim() {
    if (showState != 2) return;
    // Closing is allowed while the dialog is still opening, so a slide still dropping in must stop
    // before the closing moves the same layer.
    stopAllActions();
    // The action manager keeps the layer alive while its actions run, also past RemoveSelf.
    auto ended = CallFunc::create([this] { removeAnimEnd(); });
    switch (style) {
    case DialogStyle::Board:
    case DialogStyle::Rate:
        if (board) {
            board->stopAllActions();
            board->runAction(Spawn::create({ScaleTo::create(0.3f, 0.001f), MoveTo::create(0.3f, startPosition)}));
        }
        // The layer waits out the board's 0.3 s shrink before it goes; without a board it leaves
        // with no wait.
        runAction(Sequence::create({DelayTime::create(board ? 0.3f : 0.0f), RemoveSelf::create(), ended}));
        break;
    case DialogStyle::BoardShrink: {
        Size win = Director::getInstance()->getWinSize();
        // The move is the start position's offset from the window's centre: in a 480 by 800 window
        // a start of (100, 700) moves the layer by (-140, 300).
        runAction(Sequence::create({Spawn::create({ScaleTo::create(0.2f, 0.001f),
                                                   MoveBy::create(0.2f, startPosition - Vec2(win.width / 2, win.height / 2))}),
                                    RemoveSelf::create(), ended}));
        break;
    }
    case DialogStyle::Slide: {
        float h = Director::getInstance()->getWinSize().height;
        // Here removeAnimEnd runs while the layer is still in its parent; the other styles call it
        // after the removal.
        runAction(Sequence::create({MoveTo::create(0.5f, Vec2(getPositionX(), h)), ended, RemoveSelf::create()}));
        break;
    }
    case DialogStyle::DayReward:
        runAction(Sequence::create({ScaleTo::create(0.2f, 0.001f), RemoveSelf::create(), ended}));
        break;
    case DialogStyle::Flower:
        retain();  // the parent may hold the last reference
        showState = 0;
        removeFromParent();
        removeAnimEnd();
        release();
        // Returns instead of breaking, because release may have destroyed the dialog and showState
        // must not be written after it.
        return;
    }
    showState = 0;
}

void bwDialog::listenForKeys() {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void bwDialog::addVeil(uint8_t opacity) {
    const Size win = Director::getInstance()->getWinSize();
    ColorLayer* veil = ColorLayer::create(Color4B{0, 0, 0, opacity}, win.width, win.height);
    // Cancels the layer's own offset as it is now: a layer at x = 60 puts the veil at -60. Moving
    // the layer later carries the veil along.
    veil->setPosition(-getPosition());
    addChild(veil, -1);
}

Node* bwDialog::addCentredHolder(Node*& container) {
    container = Node::create();
    qdAutoFitControl* fit = bwMainControl::getInst() ? bwMainControl::getInst()->getAutoFit() : nullptr;
    Vec2 at = fit ? fit->getScreenCenterOffset() : Vec2();
    // A fixed-width fit lays the level out from the bottom of a tall screen: the dialog still stands
    // in the middle of what the screen shows.
    if (at.y <= 0 && viewHeight > 800) at.y = (viewHeight - 800) / 2;
    container->setPosition(at);
    addChild(container);
    Layer* holder = Layer::create();
    container->addChild(holder);
    return holder;
}

// An override replaces this log line unless it calls the base method too.
void bwDialog::removeAnimEnd() { log("%s::removeAnimEnd", dialogName().c_str()); }
