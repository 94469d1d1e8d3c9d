#pragma once
// Shared set-up for engine tests: a fresh director with a 480×800 view and a running scene.
#include "engine/director.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

namespace enginetest {

inline constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* d = engine::Director::getInstance();
        d->reset();
        auto view = std::make_unique<engine::View>("test");
        view->setFrameSize(480, 800);
        view->setDesignResolutionSize(480, 800, engine::ResolutionPolicy::NO_BORDER);
        d->setView(std::move(view));
        scene = engine::Scene::create();
        d->runWithScene(scene);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }
    // Runs n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(kFrame);
    }
    engine::Scene* scene = nullptr;
};

} // namespace enginetest
