#pragma once
// A level layer on a headless director with a small configuration made in code: 9 columns,
// bubble radius 24, story levels whose grid each test writes. Frames run at 1/60 s.
#include "config/game_config.h"
#include "config/game_modes.h"
#include "config/resource.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"
#include "level/board_art.h"
#include "level/game_layer.h"
#include "level/little_cat.h"
#include "level/physics_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace board_test {

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pawpop-board-XXXXXX").string();
        data_ = std::string(::mkdtemp(tmpl.data())) + "/";
        engine::setLogEcho(false);
        engine::clearLog();
        auto* fu = engine::FileUtils::getInstance();
        fu->reset();
        fu->setSearchPaths({std::string(PAWPOP_SOURCE_DIR) + "/"});
        fu->setWritablePath(data_);
        engine::SettingsStore::getInstance()->open(data_);
        Resource::destroyInstance();
        engine::Director::getInstance()->reset();
        auto view = std::make_unique<engine::View>("board");
        view->setFrameSize(480, 800);
        engine::Director::getInstance()->setView(std::move(view));
        srand48(12345);

        config_ = std::make_unique<GameConfig>();
        GameConfig::setInst(config_.get());
        config_->cols = 9;
        config_->bubbleRadius = 24.0f;
        config_->defaultWidth = 480;
        config_->defaultHeight = 800;
        config_->add9BubblePrice = 1000;
        config_->skipLevelPrice = 500;
        config_->gameMode = MODE_LEVEL;
        config_->levels.resize(GameConfig::kLevelCount);
        for (int i = 0; i < GameConfig::kLevelCount; ++i) {
            config_->levels[i].index = i;
            config_->levels[i].targetBubble = 20;
            config_->levels[i].totalLineNum = 8;
            config_->levels[i].targetScore = 10;
            config_->levels[i].targetScore1 = -1;
        }
        config_->maxLevel = GameConfig::kLevelCount - 1;

        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        frames(1);
        layer = GameLayer::create();
        scene_->addChild(layer);
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        config_.reset();
        GameConfig::setInst(nullptr);
        Resource::destroyInstance();
        engine::SettingsStore::getInstance()->close();
        engine::FileUtils::getInstance()->reset();
        engine::setLogEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }

    // Runs n frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    // Writes the grid of story level `index` from rows of kind codes separated by spaces.
    void setGrid(int index, const std::vector<std::string>& rows) {
        LevelData& d = config_->levels[index];
        d.targetGrids.clear();
        for (const std::string& r : rows) {
            std::istringstream in(r);
            std::vector<int> row;
            int v;
            while (in >> v) row.push_back(v);
            row.resize(size_t(config_->cols), 0);
            d.targetGrids.push_back(row);
        }
        d.totalLineNum = int(rows.size());
    }

    // Starts story level `index` with that grid and puts the session straight into play, the board at
    // its laid-out place (top row at the top of the screen, no entrance).
    void play(const std::vector<std::string>& rows, int index = 0) {
        setGrid(index, rows);
        config_->currentLevel = index;
        layer->startGame();
        layer->phase = PHASE_PLAYING;
        for (bubble* b : layer->board)
            if (b->kind > 0 && b->home.y < layer->screenHeight) {
                b->addB2Body(false, false);
                b->addB2Joint(layer->ceilingBody, false);
            }
    }

    // Lands a bubble of `kind` at a point, as a shot that stopped there, and resolves it.
    void land(int kind, engine::Vec2 at) {
        auto* shot = new bubble();
        shot->kind = kind;
        shot->setFilterTypeByState();
        shot->pos = at;
        if (kind > 0) {  // its picture, as a fired shot has
            engine::Sprite* picture = bubbleSprite(kind);
            layer->addChild(picture, -5);
            shot->addSprite(picture);
        }
        shot->state = STATE_FIXED;
        layer->shotInFlight = true;
        layer->landedBubbles.push_back(shot);
        layer->updateBubble(0);
    }

    // Cell `key` holds `kind` on the board and its bubble shows it; with `flicker`, as a flicker
    // bubble showing that colour.
    void setKind(int key, int kind, bool flicker = false) {
        layer->model().setCell(key, kind, flicker ? FILTER_SAME_COLOR : filterTypeForKind(kind), flicker);
        layer->showCell(key);
    }
    // Cell `key`'s centre at a point, and its bubble's home and drawn place with it.
    void moveCell(int key, engine::Vec2 to) {
        layer->placeCell(key, to);
        layer->board[size_t(key)]->pos = to;
    }

    // A trapped cat moves to cell `key` on the board and its picture with it.
    void moveCat(LittleCat* cat, int key) {
        layer->model().moveCat(cat->key, key);
        cat->key = key;
    }

    // Kind at a cell.
    int kindAt(int row, int col) const { return layer->board[size_t(row * layer->boardCols + col)]->kind; }
    // Centre of a cell.
    engine::Vec2 at(int row, int col) const { return layer->cellCentre(row, col); }

    GameConfig& config() { return *config_; }

    GameLayer* layer = nullptr;

private:
    std::unique_ptr<GameConfig> config_;
    engine::Scene* scene_ = nullptr;
    std::string data_;
};

} // namespace board_test
