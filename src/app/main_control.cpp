/*
 * Builds a new scene for each screen of the game: the banner is turned on, a backdrop or
 * background is laid, and the layer from the matching factory method goes on top. Where a scene
 * sets a fit mode, it does so before making anything, because backgrounds and layer offsets are
 * taken from the current fit. Layers may be null, and the scene is then returned without one.
 */
#include "app/main_control.h"

#include "app/qd_auto_fit_control.h"
#include "app/qd_game_sound.h"
#include "bridge/qd_game_ad_control.h"
#include "config/game_config.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "level/bw_game_layer.h"
#include "menus/bw_chapter_layer.h"
#include "menus/bw_choose_layer.h"
#include "menus/bw_select_layer.h"
#include "menus/bw_start_scene.h"

using namespace engine;

namespace {
// All six scene factories call this first, so the banner is visible again on every change of
// scene.
void showBanner() { qdGameAdControl::getInst()->setBannerVisible(true); }
} // namespace

Scene* MainControl::createStartScene() {
    showBanner();
    Scene* scene = Scene::create();
    bwAutoFitBgLayer::setWindowBackdrop();
    if (Node* bg = bwAutoFitBgLayer::getFittedBg("start_bg.png")) scene->addChild(bg);
    placeLayer(scene, createStartLayer(), 1, TAG_START);
    return scene;
}

Scene* MainControl::createMapChooseScene() {
    showBanner();
    qdGameSound* sound = qdGameSound::getInst();
    // Music restarts only when the map's track differs from the current one, so coming back to the
    // map with the same track does not cut it off.
    if (config && sound->musicPath != config->bgSoundPath0) {
        sound->stopBgSound();
        sound->musicPath = config->bgSoundPath0;
        sound->playBgSound();
    }
    autoFit->setMode(3);
    Scene* scene = Scene::create();
    bwAutoFitBgLayer::setWindowBackdrop();
    bwScreenLayer* map = createMapChooseLayer();
    // The map chooses its own z-order.
    placeLayer(scene, map, map ? map->getLocalZOrder() : 0, TAG_LEVEL_MAP);
    isNeedRate();
    return scene;
}

Scene* MainControl::createGameScene() {
    showBanner();
    autoFit->setMode(3);
    Scene* scene = Scene::create();
    gameScene = scene;
    bwAutoFitBgLayer::setWindowBackdrop();
    // With true the picture stands on the lower edge of the shown area, and any space left over is
    // filled above it.
    if (Node* bg = bwAutoFitBgLayer::getFittedBg("changjing_3.png", true)) scene->addChild(bg);
    bwGameLayer* layer = createGameLayer();
    // The scene and layer are stored in the control, and the layer joins the scene, before
    // display() and startGame() run.
    gameLayer = layer;
    if (layer) {
        layer->setPosition(autoFit->getScreenCenterOffset());
        scene->addChild(layer);
        layer->display();
        layer->startGame();
    }
    return scene;
}

Scene* MainControl::createChooseScene() {
    showBanner();
    Scene* scene = Scene::create();
    bwAutoFitBgLayer::setWindowBackdrop();
    if (Sprite* bg = bwAutoFitBgLayer::getScreenBgSprite("choose_bg.png")) scene->addChild(bg);
    bwScreenLayer* l = createChooseLayer();
    if (l) {
        l->display();
        l->setPosition(autoFit->getScreenCenterOffset());
        scene->addChild(l);
    }
    return scene;
}

Scene* MainControl::createChapterScene() {
    showBanner();
    Scene* scene = Scene::create();
    bwAutoFitBgLayer::setWindowBackdrop();
    if (Sprite* bg = bwAutoFitBgLayer::getScreenBgSprite("chapter_bg.png")) scene->addChild(bg);
    bwScreenLayer* l = createChapterLayer();
    if (l) {
        l->display();
        l->setPosition(autoFit->getScreenCenterOffset());
        scene->addChild(l);
    }
    return scene;
}

Scene* MainControl::creatGameEditorScene() {
    showBanner();
    autoFit->setMode(1);
    Scene* scene = Scene::create();
    if (Sprite* bg = Sprite::createWithSpriteFrameName("changjing_3.png")) {
        bg->setAnchorPoint(Vec2(0, 0));
        scene->addChild(bg);
    }
    // GameMainControl returns null here, so its editor scene holds only the background.
    if (Node* editor = createGameEditorLayer()) scene->addChild(editor);
    return scene;
}

bwScreenLayer* MainControl::createChooseLayer() { return bwChooseLayer::create(); }
bwScreenLayer* MainControl::createMapChooseLayer() { return bwSelectLayer::create(); }
// No level layer at this level of the hierarchy; GameMainControl overrides it, and without an
// override createGameScene gives a scene without a game.
bwGameLayer* MainControl::createGameLayer() { return nullptr; }
Node* MainControl::createGameEditorLayer() { return nullptr; }
bwScreenLayer* MainControl::createStartLayer() { return bwStartScene::create(); }
bwScreenLayer* MainControl::createChapterLayer() { return bwChapterLayer::create(); }
