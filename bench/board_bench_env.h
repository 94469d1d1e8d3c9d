#pragma once
// A level layer on a headless director with a configuration made in code (9 columns, radius 24),
// for the board benchmarks: a 60-row board as in the endless family.
#include "config/game_config.h"
#include "config/game_modes.h"
#include "config/resource.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "level/game_layer.h"
#include "level/physics_world.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace board_bench {

class Env {
public:
    Env() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pawpop-bench-XXXXXX").string();
        data_ = std::string(::mkdtemp(tmpl.data())) + "/";
        engine::setLogEcho(false);
        auto* fu = engine::FileUtils::getInstance();
        fu->reset();
        fu->setSearchPaths({std::string(PAWPOP_SOURCE_DIR) + "/"});
        fu->setWritablePath(data_);
        engine::SettingsStore::getInstance()->open(data_);
        engine::Director::getInstance()->reset();
        auto view = std::make_unique<engine::View>("bench");
        view->setFrameSize(480, 800);
        engine::Director::getInstance()->setView(std::move(view));
        srand48(7);
        config_ = std::make_unique<GameConfig>();
        GameConfig::setInst(config_.get());
        config_->cols = 9;
        config_->bubbleRadius = 24.0f;
        config_->gameMode = MODE_LEVEL;
        config_->levels.resize(1);
        LevelData& d = config_->levels[0];
        d.targetBubble = 0;
        d.totalLineNum = 60;
        d.targetGrids.assign(60, std::vector<int>(9, 1));
        for (auto& row : d.targetGrids)
            for (int& k : row) k = int(lrand48() % 7) + 1;
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        engine::Director::getInstance()->mainLoop(1.0f / 60);
        layer = GameLayer::create();
        scene_->addChild(layer);
    }
    ~Env() {
        engine::Director::getInstance()->reset();
        config_.reset();
        GameConfig::setInst(nullptr);
        Resource::destroyInstance();
        engine::SettingsStore::getInstance()->close();
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }

    // A fresh 60-row board in play, raised so that its lowest row is `gap` units above the dead line,
    // every visible occupied cell with its body and spring.
    void freshBoard(float gap) {
        layer->startGame();
        layer->phase = PHASE_PLAYING;
        layer->shiftBoard(gap - layer->getBottomToDeadLineDestans(), true);
        layer->boardDelay = 0;
        // One physics step, as every frame of play takes, so the world starts from a settled state.
        layer->world->Step(1.0f / 60.0f, 3, 2);
    }

    // What the layer holds before a shot: its children and the sprites of its cells.
    struct Snapshot {
        std::unordered_set<engine::Node*> children, cellSprites;
        size_t actions = 0;  // actions running
    };
    Snapshot snapshot() const {
        Snapshot s;
        for (engine::Node* c : layer->getChildren()) s.children.insert(c);
        for (bubble* b : layer->board)
            if (b->sprite) s.cellSprites.insert(b->sprite);
        s.actions = engine::Director::getInstance()->getActionManager()->totalActions();
        return s;
    }
    // Takes away what a shot left running (burst and fall animations of the cells it took, score
    // labels, flying coins, waiting score changes), as the frames after it would once they play out,
    // so the next measured shot meets the layer as the first one did.
    void removeShotLeftovers(const Snapshot& before) {
        // The shot's animations play to their end first (actions alone, in steps of 0.1 s, until no
        // more run than before the shot; a whole-board burst takes about nine seconds), so what goes
        // back to the layer's pools when they end is there for the next shot, as it is in play.
        engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
        for (int i = 0; i < 600 && actions->totalActions() > before.actions; ++i) actions->update(0.1f);
        std::unordered_set<engine::Node*> cellSprites;
        for (bubble* b : layer->board)
            if (b->sprite) cellSprites.insert(b->sprite);
        std::vector<engine::Node*> gone;
        for (engine::Node* c : layer->getChildren()) {
            bool added = !before.children.count(c);
            bool leftCell = before.cellSprites.count(c) && !cellSprites.count(c);
            if (added || leftCell) gone.push_back(c);
        }
        for (engine::Node* c : gone) c->removeFromParentAndCleanup(true);
        layer->stopAllActions();
        engine::AutoreleasePool::instance().drain();  // what a frame would free
    }

    GameLayer* layer = nullptr;

private:
    std::unique_ptr<GameConfig> config_;
    engine::Scene* scene_ = nullptr;
    std::string data_;
};

} // namespace board_bench
