/*
 * Shows the choices of a paused level and carries them out through the main control. Resume and
 * the back key slide the dialog out and tell the level to run on; restart and menu both leave for
 * the level map, and restart then opens the pre-level dialog there. The level is looked up anew on
 * each resume instead of being stored. The two sound switches keep their state in the brightness
 * of their buttons.
 */
#include "level/bw_pause_layer.h"

#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "app/qd_game_sound.h"
#include "bridge/host_events.h"
#include "bridge/qd_game_ad_control.h"
#include "config/game_config.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/widget.h"
#include "level/bw_game_layer.h"
#include "menus/bw_select_layer.h"

using namespace engine;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {
void click() { qdGameSound::getInst()->playEffect("res/music/click.mp3"); }
} // namespace

bwPauseLayer::~bwPauseLayer() { log("bwPauseLayer delete!!"); }

bool bwPauseLayer::init() {
    style = DialogStyle::Slide;
    if (!bwDialog::init()) return false;
    dialogHeight = viewHeight;
    // The dialog is never less than 800 high. With a viewHeight of 720 it is placed at y = -80 and
    // keeps a size of 480 x 800; with 900 it is 480 x 900 and is not moved.
    if (dialogHeight < 800) {
        setPosition(0, dialogHeight - 800);
        setContentSize(Size(480, 800));
    } else {
        setContentSize(Size(480, dialogHeight));
    }
    addVeil(200);
    holder = addCentredHolder(container);
    listenForKeys();
    root = ui::LayoutReader::load("res/ui/pauseLayer.ExportJson");
    // The veil and the key listener are already in place, so the back key still works without the
    // layout. The button pointers stay null, which display() tests for.
    if (!root) {
        log("bwPauseLayer: no layout, the dialog stays empty");
        return true;
    }
    holder->addChild(root);
    board = ui::findWidget(root, "pauseboard");

    auto wire = [this](const char* name, void (bwPauseLayer::*handler)(Widget*, TouchEventType)) {
        Widget* w = ui::findWidget(root, name);
        if (w) w->setTouchCallback([this, handler](Widget* s, TouchEventType t) { (this->*handler)(s, t); });
        return w;
    };
    bgSoundBtn = wire("bgSoundBtn", &bwPauseLayer::bgSoundEvent);
    effectSoundBtn = wire("effectSoundBtn", &bwPauseLayer::effectEvent);
    wire("resumeBtn", &bwPauseLayer::resumeCallback);
    wire("restartBtn", &bwPauseLayer::restartCallback);
    wire("menuBtn", &bwPauseLayer::menuCallback);
    return true;
}

void bwPauseLayer::display() {
    qdGameSound* sound = qdGameSound::getInst();
    if (effectSoundBtn) effectSoundBtn->setBright(sound->effectsOff == 0);
    if (bgSoundBtn) bgSoundBtn->setBright(sound->musicOff == 0);
    bwDialog::display();
}

void bwPauseLayer::bgSoundEvent(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    // The brightness is flipped first, because the new value is what applyToggle receives. Its
    // first argument is true for music here and false for effects in effectEvent.
    sender->setBright(!sender->isBright());
    qdGameSound::getInst()->applyToggle(true, sender->isBright());
}

void bwPauseLayer::effectEvent(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    sender->setBright(!sender->isBright());
    qdGameSound::getInst()->applyToggle(false, sender->isBright());
}

bwGameLayer* bwPauseLayer::pausedLevel() const {
    bwMainControl* control = bwMainControl::getInst();
    bwGameLayer* level = control ? control->getGameLayer() : nullptr;
    Node* scene = getParent();
    if (!level || !scene) return nullptr;
    // Only addresses are compared, so level is not dereferenced before it is found among the
    // scene's children.
    for (Node* child : scene->getChildren())
        if (child == level) return level;
    return nullptr;
}

Node* bwPauseLayer::leaveToMap() {
    GameConfig* config = GameConfig::getInst();
    const int level = config ? config->currentLevel : 0;
    // The level is packed in front of a fixed 13: currentLevel 4 is sent as 53, and 0 or a missing
    // config as 13.
    qdGameAdControl::getInst()->onGameTongji(TONGJI_LEVEL_END, level * 10 + 13);
    bwMainControl* control = bwMainControl::getInst();
    return control ? control->toChooseScene() : nullptr;
}

void bwPauseLayer::resumeCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    resumeLevel();
}

void bwPauseLayer::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::KEY_BACK) return;
    // Otherwise the same key release could go on to the level's own handler, which toggles the
    // pause.
    if (event) event->stopPropagation();
    qdGameAdControl::getInst()->onAdEvent(AD_LEVEL_BACK);
    resumeLevel();
}

void bwPauseLayer::resumeLevel() {
    if (showState != 2 || getNumberOfRunningActions() > 0) return;  // still sliding in, or already leaving
    bwGameLayer* level = pausedLevel();
    // The level is looked up before this call because pausedLevel() needs the dialog to be still
    // attached to its scene.
    playRemoveAnim();
    if (level) level->resume();
}

void bwPauseLayer::restartCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    if (getNumberOfRunningActions() > 0) return;
    playRemoveAnim();
    Node* scene = leaveToMap();
    // The dialog opens on the new scene's map, with the mode of the level just left. Without a
    // scene or a map under that tag, the player simply ends up where toChooseScene led.
    auto* map = scene ? dynamic_cast<bwSelectLayer*>(scene->getChildByTag(TAG_LEVEL_MAP)) : nullptr;
    if (map) map->openStartGame(GameConfig::getInst()->gameMode);
}

void bwPauseLayer::menuCallback(Widget*, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    click();
    retain();  // the scene may hold the last reference
    showState = 0;
    removeFromParent();
    leaveToMap();
    // leaveToMap still runs on this object after its removal, so the extra reference is dropped
    // last. No member may be touched after this line.
    release();
}
