#include "app/bw_loading_layer.h"

#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "config/bw_config.h"
#include "engine/director.h"
#include "engine/sprite.h"

using namespace engine;

bwLoadingLayer* bwLoadingLayer::create() { return createAutoreleased<bwLoadingLayer>(); }

bool bwLoadingLayer::init() {
    if (!Layer::init()) return false;
    sheetIndex = 0;
    frameCount = 0;
    return true;
}

bool bwLoadingLayer::start() {
    Sprite* bg = Sprite::create("res/loading_bg.png");
    if (!bg) return false;
    // The picture is larger than the design area: all of it shows, with itself as the backdrop around it.
    bwAutoFitBgLayer::showWholePicture(bg);
    addChild(bg, -3);
    bwAutoFitBgLayer::setWindowBackdrop(Sprite::create("res/art/backgrounds/loading_bg.svg"));
    Scene* scene = Scene::create();
    scene->addChild(this);
    Director::getInstance()->runWithScene(scene);
    bwMainControl::getInst()->initResourse();
    return true;
}

void bwLoadingLayer::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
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
        scheduleOnce([this](float dt) { enterMainScene(dt); }, 1.5f, "enterMainScene");
    }
    frameCount = 0;
    ++frameCount;
}

void bwLoadingLayer::enterMainScene(float) {
    retain();  // removing the scene's child may drop the last reference
    if (Node* p = getParent()) p->removeFromParent();
    bwMainControl::getInst()->toStartScene();
    release();
}
