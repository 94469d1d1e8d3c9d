/*
 * Runs the parts of a level that do not depend on its play: the back key, the pause state and the
 * clean-up of dialogs before a new start. The main control adds and removes the dialogs, while the
 * flags here only record what is open, so the two must change together. Pause button and back key
 * share one path through onKeyReleased.
 */
#include "level/bw_game_layer.h"

#include "app/bw_main_control.h"
#include "bridge/qd_game_ad_control.h"
#include "engine/log.h"

bwGameLayer::~bwGameLayer() { engine::log("bwGameLayer delete!!!"); }

bool bwGameLayer::init()
{
    if (!engine::Layer::init()) return false;
    paused = false;
    finished = false;
    return true;
}

void bwGameLayer::onKeyReleased(engine::KeyCode key, engine::Event*)
{
    if (key != engine::KeyCode::KEY_BACK) return;
    bwMainControl* control = bwMainControl::getInst();
    if (backToMenu) {
        if (control) control->toStartScene();
        return;
    }
    // A decided level pauses no more: the finish dialog comes, and a pause over it would stack two.
    if (isDecided()) return;
    qdGameAdControl::getInst()->onAdEvent(AD_LEVEL_BACK);
    if (paused) {
        if (control) control->removePauseLayer();
        resume();
    } else {
        if (control) control->addPauseLayer();
        // Both arguments are ignored here; this class only sets the flag.
        pause(nullptr, 2);
    }
}

void bwGameLayer::display() {}

void bwGameLayer::startGame()
{
    bwMainControl* control = bwMainControl::getInst();
    // The flags tell which dialogs to take away, so they are read before being cleared below.
    if (finished) {
        engine::log("start game removeFinishLayer---------------");
        if (control) control->removeFinishLayer();
    }
    if (paused) {
        engine::log("start game removeFinishLayer---------------");
        if (control) control->removePauseLayer();
    }
    finished = false;
    paused = false;
}

void bwGameLayer::nextGame() {}
void bwGameLayer::resume() { paused = false; }
void bwGameLayer::continuGame(int) {}
void bwGameLayer::pause(engine::Ref*, int) { paused = true; }

void bwGameLayer::restart()
{
    // Cleared first, so startGame does not call removePauseLayer.
    paused = false;
    startGame();
}

void bwGameLayer::pauseBtnClick(engine::Ref*, int) { onKeyReleased(engine::KeyCode::KEY_BACK, nullptr); }
void bwGameLayer::restartBtnClick(engine::Ref*, int) { startGame(); }

void bwGameLayer::mainMenuBtnClick(engine::Ref*, int)
{
    if (bwMainControl* control = bwMainControl::getInst()) control->toStartScene();
}
