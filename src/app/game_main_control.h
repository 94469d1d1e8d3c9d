#pragma once
// The concrete main control created at start-up.
#include "app/main_control.h"

class GameMainControl : public MainControl {
public:
    // Makes a GameConfig, the GameConfig singleton, and initialises it.
    bwConfig* createConfig() override;
    // The game's own finish dialog.
    bwFinishLayer* createFinishLayer() override;
    // The game's level layer.
    bwGameLayer* createGameLayer() override;
    // No editor layer exists.
    engine::Node* createGameEditorLayer() override { return nullptr; }
};
