#include "app/bw_loading_layer.h"

#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "config/bw_config.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"

using namespace engine;

bwLoadingLayer* bwLoadingLayer::create() { return createAutoreleased<bwLoadingLayer>(); }

bool bwLoadingLayer::init() {
    if (!Layer::init()) return false;
    sheetIndex = 0;
    frameCount = 0;
    return true;
}

bool bwLoadingLayer::start() {
    // The picture is larger than the design area: all of it shows, its sky and meadow rows going on to
    // a taller screen's edges, with the game's backdrop beside it in a wide window.
    Node* bg = bwAutoFitBgLayer::getFittedBgFile("res/loading_bg.png");
    if (!bg) return false;
    addChild(bg, -3);
    bwAutoFitBgLayer::setWindowBackdrop();
    Scene* scene = Scene::create();
    scene->addChild(this);
    Director::getInstance()->runWithScene(scene);
    bwMainControl::getInst()->initResourse();
    return true;
}

namespace {
// Milliseconds of each loading frame spent drawing the sheets' pictures ahead of their first use, so
// the loading screen keeps its frame rate and the screens after it never wait for a picture.
constexpr double kPictureBudgetMs = 6.0;
} // namespace

void bwLoadingLayer::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
    schedule([this](float) { loadPictures(); }, "loadPictures");
}

void bwLoadingLayer::loadPictures() {
    size_t left = SpriteFrameCache::getInstance()->loadFrames(kPictureBudgetMs);
    if (left == 0 && sheetsLoaded) unschedule("loadPictures");
}

void bwLoadingLayer::update(float) {
    if (frameCount < 6) {
        ++frameCount;
        return;
    }
    bwConfig* config = bwMainControl::getInst()->getConfig();
    if (config && config->preLoadPlist(sheetIndex)) {
        ++sheetIndex;
    } else {
        unscheduleUpdate();
        sheetsLoaded = true;
        scheduleOnce([this](float dt) { enterMainScene(dt); }, 1.5f, "enterMainScene");
    }
    frameCount = 0;
    ++frameCount;
}

void bwLoadingLayer::enterMainScene(float) {
    // Pictures the loading frames had no time for are drawn now, before the first screen needs them.
    SpriteFrameCache::getInstance()->loadAllFrames();
    retain();  // removing the scene's child may drop the last reference
    if (Node* p = getParent()) p->removeFromParent();
    bwMainControl::getInst()->toStartScene();
    release();
}
