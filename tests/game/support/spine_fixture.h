#pragma once
// The real game started on a headless director: the shipped res/, a temporary data directory,
// a view of a chosen size. Frames run at 1/60 s.
#include "app/bw_main_control.h"
#include "app/game_init.h"
#include "app/launch_hooks.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "config/resource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace spine_test {

inline std::string makeTempDir(const char* prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    char* made = ::mkdtemp(tmpl.data());
    return made ? std::string(made) + "/" : std::string();
}

class SpineTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = makeTempDir("pawpop-spine-");
        engine::setLogEcho(false);
        engine::clearLog();
        auto* fu = engine::FileUtils::getInstance();
        fu->reset();
        fu->setWritablePath(data_);
        engine::SettingsStore::getInstance()->open(data_);
        Resource::destroyInstance();
        // Each test starts with nothing loaded, as a fresh process would.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::Director::getInstance()->reset();
        setScreen(480, 800);
    }
    void TearDown() override {
        if (bwMainControl::getInst()) GameUnit();
        engine::Director::getInstance()->reset();
        engine::SettingsStore::getInstance()->close();
        engine::FileUtils::getInstance()->reset();
        engine::setLogEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }
    // A view of w × h pixels (the simulated phone screen).
    void setScreen(float w, float h) {
        auto view = std::make_unique<engine::View>("MyGame");
        view->setFrameSize(w, h);
        engine::Director::getInstance()->setView(std::move(view));
    }
    // Runs n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // Class name of the running scene's topmost screen layer.
    static std::string topLayer() {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        if (!s) return "";
        std::string name;
        for (engine::Node* c : s->getChildren()) name = c->getDescription();
        return name;
    }
    std::string data_;
};

} // namespace spine_test
