#include "level/game_layer.h"

#include "config/game_config.h"
#include "config/game_modes.h"
#include "engine/log.h"

GameLayer* GameLayer::create()
{
    auto* layer = new GameLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameLayer::chooseLevel(int levelNumber, const std::string& modeName)
{
    GameConfig* config = GameConfig::getInst();
    if (!config) return false;
    int mode;
    if (modeName == "level") mode = MODE_LEVEL;
    else if (modeName == "contest") mode = MODE_CONTEST;
    else if (modeName == "reward") mode = MODE_REWARD_LEVEL;
    else if (modeName == "endless") mode = MODE_ENDLESS;
    else return false;
    if (mode == MODE_LEVEL && (levelNumber < 1 || levelNumber > GameConfig::kLevelCount)) return false;
    config->gameMode = mode;
    if (mode == MODE_LEVEL) config->setChooseClickInfo(levelNumber - 1);
    config->rewardLevelPending = mode == MODE_REWARD_LEVEL ? 1 : 0;
    return true;
}

bool GameLayer::init()
{
    if (!bwGameLayer::init()) return false;
    engine::log("game layer init fruit");
    return true;
}

void GameLayer::startGame()
{
    bwGameLayer::startGame();
    phase = 2;
    scheduleUpdate();
}

void GameLayer::update(float dt) {}

void GameLayer::describeState(Json::Value& out) const
{
    out["phase"] = phase;
    out["levelIndex"] = levelIndex;
    out["levelKind"] = levelKind;
    out["score"] = score;
    out["shotsLeft"] = shotsLeft;
    out["shotsFired"] = shotsFired;
    out["catsToSave"] = catsToSave;
    out["catsSaved"] = catsSaved;
    out["energy"] = energy;
    out["result"] = result;
    out["finished"] = finished;
    out["paused"] = paused;
    out["comboCount"] = comboCount;
    out["starsLit"] = starsLit;
    out["boardRows"] = 0;
    out["boardCols"] = 0;
    out["rowParity"] = 0;
    out["board"] = Json::Value(Json::arrayValue);
    out["gun"] = -1;
    out["next"] = -1;
}
