// A plain finish panel shown over the level until the full finish dialog arrives: the result,
// the stars, the score and the retry and next buttons.
#pragma once
#include "engine/ui/layout.h"

class GameLayer;

class LevelResultPanel : public engine::ui::Layout {
public:
    // Tag of the panel on the level layer (the main control's finish-dialog tag).
    static constexpr int kTag = 113;
    // A panel for a result; `retry` and `next` are the level layer's restart and next operations.
    static LevelResultPanel* create(GameLayer* layer, bool won, int level, int score, int stars);
    std::string getDescription() const override { return "LevelResultPanel"; }

    bool won = false;  // the level was won
    int level = 0;     // 0-based level
    int score = 0;     // final score
    int stars = 0;     // stars given
};
