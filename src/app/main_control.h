/*
 * Splits each screen in two: the scene overrides assemble the scene, and the virtual layer
 * factories supply what goes into it. A subclass replaces a layer by overriding its factory and
 * keeps the shared scene set-up, as GameMainControl does with the level layer.
 */
#pragma once
// The main control with its scene and layer factories.
#include "app/bw_main_control.h"

class bwChooseLayer;
class bwChapterLayer;
class bwSelectLayer;
class bwStartScene;

class MainControl : public bwMainControl {
public:
    engine::Scene* createStartScene() override;
    engine::Scene* createGameScene() override;
    engine::Scene* creatGameEditorScene() override;
    engine::Scene* createChooseScene() override;
    engine::Scene* createChapterScene() override;
    engine::Scene* createMapChooseScene() override;
    virtual bwScreenLayer* createChooseLayer();
    virtual bwScreenLayer* createMapChooseLayer();
    virtual bwGameLayer* createGameLayer();
    virtual engine::Node* createGameEditorLayer();
    virtual bwScreenLayer* createStartLayer();
    virtual bwScreenLayer* createChapterLayer();
};
