#pragma once
// The loading screen: one full-screen picture while the sprite sheets load one every six frames and,
// a few milliseconds every frame, their pictures are drawn ahead of their first use; then, 90 frames
// (1.5 s) after the last sheet, the start scene. The last of those frames share out what is left: the
// pictures the loading thread has not handed over yet, building the start scene, and making its first
// drawing ready, so that no frame of the screen does it all at once.
#include "engine/scene.h"

class bwLoadingLayer : public engine::Layer {
public:
    static bwLoadingLayer* create();
    ~bwLoadingLayer() override;
    bool init() override;
    // Shows the loading screen as the first scene; false when its picture cannot be loaded.
    bool start();
    void onEnter() override;
    // One loading step: a sheet every six frames, then the frames after the last sheet.
    void update(float dt) override;
    // The end of loading: on to the start scene.
    void enterMainScene(float dt);
    // One frame's share of drawing the loaded sheets' pictures.
    void loadPictures();
    std::string getDescription() const override { return "bwLoadingLayer"; }

    int sheetIndex = 0;
    int frameCount = 0;
    bool sheetsLoaded = false;  // every sheet is in (the pictures may still be loading)
    int framesAfterSheets = 0;  // frames run since the last sheet came in

private:
    // What the frame `framesAfterSheets` does of the work left before the start scene.
    void finishStep();
    engine::Scene* startScene_ = nullptr;  // built ahead of showing it; retained
};
