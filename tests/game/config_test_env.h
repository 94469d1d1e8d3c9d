#pragma once
// A sandbox for configuration tests: a temporary resource root the test writes content files
// into, a temporary data directory for the settings store and the wallet, and a record of the
// calls the configuration makes into other subsystems.
#include "config/config_outside.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace config_test {

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = makeTemp("pawpop-res-");
        data_ = makeTemp("pawpop-data-");
        engine::setLogEcho(false);
        engine::clearLog();
        auto* fu = engine::FileUtils::getInstance();
        fu->reset();
        fu->setSearchPaths({root_});
        fu->setWritablePath(data_);
        store()->open(data_);
        Resource::destroyInstance();
        auto& h = configOutsideHandlers();
        h.submitLeaderboardScore = [this](int index, int score) { submitted.emplace_back(index, score); };
        h.reportCommunityScore = [this](const char* board, int score) { reported.emplace_back(board, score); };
        h.loadSpriteSheet = [this](const std::string& path) { sheetsLoaded.push_back(path); };
        h.hostSignState = nullptr;
    }
    void TearDown() override {
        config_.reset();
        Resource::destroyInstance();
        configOutsideHandlers() = ConfigOutsideHandlers();
        store()->close();
        engine::FileUtils::getInstance()->reset();
        engine::setLogEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        std::filesystem::remove_all(data_, ec);
    }

    static engine::SettingsStore* store() { return engine::SettingsStore::getInstance(); }

    // Writes a content file under the resource root (e.g. "res/config").
    void writeRes(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(root_ + name).parent_path());
        std::ofstream(root_ + name, std::ios::binary) << text;
    }

    // Builds the configuration the way the main control does and runs its init.
    GameConfig& load() {
        config_.reset();
        config_ = std::make_unique<GameConfig>();
        GameConfig::setInst(config_.get());
        config_->init();
        return *config_;
    }

    const std::string& dataDir() const { return data_; }

    std::vector<std::pair<int, int>> submitted;              // play-service score submissions
    std::vector<std::pair<std::string, int>> reported;       // community score reports
    std::vector<std::string> sheetsLoaded;                   // sprite sheets handed to the cache

private:
    static std::string makeTemp(const char* prefix) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
        char* made = ::mkdtemp(tmpl.data());
        return made ? std::string(made) + "/" : std::string();
    }
    std::string root_, data_;
    std::unique_ptr<GameConfig> config_;
};

} // namespace config_test
