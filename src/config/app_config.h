#pragma once
// The board grid of "res/config" on top of the application configuration.
#include "config/bw_config.h"

class AppConfig : public bwConfig {
public:
    // bwConfig::init, then the grid: defaults, overwritten from the document when it loaded.
    int init() override;
    // Most rows or columns a board grid may have; beyond it a value is a broken file.
    static constexpr int kMaxGridSide = 40;

    int rows = 7;               // "row": grid rows (arcade grids have this many)
    int cols = 7;               // "col": cells per board row
    float offsetX = 25.0f;      // "OffsetX"
    float offsetY = 150.0f;     // "OffsetY"
    float elementWidth = 0.0f;  // "elementWidth"
    float elementHeight = 0.0f; // "elementHeight"
};
