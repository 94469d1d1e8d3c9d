#pragma once
// The layer of the game scene: runs one level session from set-up to result, and is reused in
// place for retry and next level.
#include "level/bw_game_layer.h"

#include <json/json.h>

#include <string>

class GameLayer : public bwGameLayer {
public:
    // Allocates and initialises a layer; null when init fails, else auto-released.
    static GameLayer* create();
    // Sets the configuration's level and mode the way the level map does before it enters the game
    // scene: `levelNumber` is 1-based, `modeName` one of "level", "contest", "reward", "endless".
    // False (nothing changed) for an unknown mode or a level out of range.
    static bool chooseLevel(int levelNumber, const std::string& modeName);

    // Head-up display, physics world, launcher; see the session set-up.
    bool init() override;
    // (Re)starts the session for the configuration's mode and level.
    void startGame() override;
    // The per-frame step.
    void update(float dt) override;
    // Fills the session fields, the board kinds and the launcher kinds for the state dump.
    void describeState(Json::Value& out) const;

    int phase = 1;        // session phase (PHASE_*)
    int levelIndex = 0;   // 0-based level number
    int levelKind = 0;    // KIND_SHOTS, KIND_TIMED or KIND_ADVANCING
    int score = 0;        // running score
    int shotsLeft = 0;    // shot allowance, counting the loaded bubble
    int shotsFired = 0;   // shots fired this session
    int catsToSave = 0;   // trapped cats to free
    int catsSaved = 0;    // cats freed so far
    float energy = 1.0f;  // launcher-cat energy 0..100
    int result = 0;       // 0 none, 1 won, 2 lost
    int comboCount = 0;   // consecutive bursting shots
    int starsLit = 0;     // stars lit on the score bar
};
