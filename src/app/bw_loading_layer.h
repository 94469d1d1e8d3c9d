#pragma once
// The loading screen: one full-screen picture while the sprite sheets load one every six frames and,
// a few milliseconds every frame, their pictures are drawn ahead of their first use; then, 1.5 s
// after the last sheet, the start scene.
#include "engine/scene.h"

class bwLoadingLayer : public engine::Layer {
public:
    static bwLoadingLayer* create();
    bool init() override;
    // Shows the loading screen as the first scene; false when its picture cannot be loaded.
    bool start();
    void onEnter() override;
    // One loading step every six frames.
    void update(float dt) override;
    // The end of loading: on to the start scene.
    void enterMainScene(float dt);
    // One frame's share of drawing the loaded sheets' pictures.
    void loadPictures();
    std::string getDescription() const override { return "bwLoadingLayer"; }

    int sheetIndex = 0;
    int frameCount = 0;
    bool sheetsLoaded = false;  // every sheet is in (the pictures may still be loading)
};
