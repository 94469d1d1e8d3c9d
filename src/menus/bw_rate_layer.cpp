/*
 * Runs the rate prompt as a small state machine on showState. display() acts only in state 1 and
 * moves it to 2, the three answers act only in state 2, and playRemoveAnim() sets it to 0. An
 * answer first starts the closing animation, then records its result: rating and refusing set the
 * rate flag in GameConfig, while "later" goes to bwMainControl.
 */
#include "menus/bw_rate_layer.h"

#include "app/bw_main_control.h"
#include "bridge/host_events.h"
#include "bridge/qd_game_ad_control.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"
#include "menus/menu_helpers.h"

using namespace engine;
using engine::ui::Widget;

bool bwRateLayer::init() {
    // Chosen before bwDialog::init() runs, so the base class already finds it set.
    style = DialogStyle::Rate;
    if (!bwDialog::init()) return false;
    if (viewHeight < 800) setScale(viewHeight / 800);
    // A dim backdrop that also keeps taps off the screen below.
    addChild(ColorLayer::create(Color4B(0, 0, 0, 150), 480, viewHeight), -1);
    root = ui::LayoutReader::load("res/ui/rateUI.ExportJson");
    if (!root) {
        log("bwRateLayer: no rate layout");
        return true;
    }
    root->setTouchEnabled(true);
    addChild(root);
    board = ui::findWidget(root, "rateBoard");
    listenForKeys();
    // A layout without "rateBoard" still gets working buttons, searched from the root; only the
    // board's grow and shrink are skipped.
    Widget* holder = board ? static_cast<Widget*>(board) : root;
    menus::onTouchEnd(ui::findWidget(holder, "rateBtn"), [this](Widget* s) { rateCallback(s); });
    menus::onTouchEnd(ui::findWidget(holder, "noBtn"), [this](Widget* s) { norateCallback(s); });
    menus::onTouchEnd(ui::findWidget(holder, "laterBtn"), [this](Widget* s) { laterRateCallback(s); });
    return true;
}

void bwRateLayer::display() {
    if (showState != 1) return;
    if (board) {
        board->setScale(0.001f);
        board->runAction(
            Spawn::create({ScaleTo::create(0.2f, 1.0f), MoveTo::create(0.2f, Vec2(240, viewHeight / 2))}));
    }
    showState = 2;
    // The same 0.2 s as the board's two actions above; change them together.
    markOpening(0.2f);
}

void bwRateLayer::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    if (event) event->stopPropagation();
    laterRateCallback(nullptr);
}

void bwRateLayer::playRemoveAnim() {
    if (showState != 2) return;
    // Closing may begin while the board is still growing. Stopping both nodes and resetting the
    // scale makes the shrink start from full size.
    stopAllActions();
    if (board) {
        board->stopAllActions();
        board->setScale(1.0f);
        board->runAction(
            Spawn::create({ScaleTo::create(0.3f, 0.001f), MoveTo::create(0.3f, Vec2(240, viewHeight / 2))}));
    }
    // The action manager keeps the layer alive past RemoveSelf until removeAnimEnd has run.
    runAction(Sequence::create(
        {DelayTime::create(0.3f), RemoveSelf::create(), CallFunc::create([this] { removeAnimEnd(); })}));
    // Cleared at once rather than after the 0.3 s, so a second tap during the shrink is ignored.
    showState = 0;
}

void bwRateLayer::rateCallback(Widget*) {
    if (showState != 2) return;
    // A share event: the host opens the store page.
    qdGameAdControl::getInst()->onShareEvent(AD_RATE);
    playRemoveAnim();
    GameConfig::getInst()->setRateFlag(true);
}

void bwRateLayer::norateCallback(Widget*) {
    if (showState != 2) return;
    menus::playClick();
    playRemoveAnim();
    GameConfig::getInst()->setRateFlag(true);
}

// The back key passes a null sender, so this must not use its argument.
void bwRateLayer::laterRateCallback(Widget*) {
    if (showState != 2) return;
    menus::playClick();
    playRemoveAnim();
    bwMainControl::getInst()->addRateNumber(true);
}
