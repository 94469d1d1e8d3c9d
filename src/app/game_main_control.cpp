/*
 * Supplies the game's own config, finish dialog and level layer to the control's factories.
 */
#include "app/game_main_control.h"

#include "config/game_config.h"
#include "level/bw_finish_layer.h"
#include "level/game_layer.h"

// The singleton is set before init(), so the config is already registered while it loads.
bwConfig* GameMainControl::createConfig() {
    auto* c = new GameConfig();
    GameConfig::setInst(c);
    c->init();
    return c;
}

bwFinishLayer* GameMainControl::createFinishLayer() { return GameFinishLayer::create(); }

bwGameLayer* GameMainControl::createGameLayer() { return GameLayer::create(); }
