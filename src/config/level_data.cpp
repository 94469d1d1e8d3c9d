#include "config/level_data.h"

#include "config/json_read.h"

#include "engine/log.h"

using namespace config_json;

std::vector<std::vector<int>> readLevelGrid(const Json::Value& flat, int rows, int cols) {
    std::vector<std::vector<int>> grid;
    if (rows <= 0 || cols <= 0) return grid;
    // No board holds a million cells: a size like that is a broken file, not a level.
    if (static_cast<long long>(rows) * cols > 1000000) {
        engine::log("config level grid of %d x %d cells is too large; the level gets an empty grid", rows, cols);
        return grid;
    }
    grid.assign(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(cols), 0));
    if (!flat.isArray()) {
        if (!flat.isNull()) engine::log("config value targetGrids is not an array; the level grid stays empty");
        return grid;
    }
    // Walk the array in order rather than indexing it: the parsed array is a tree, and a lookup
    // per cell would cost a search each.
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(cols);
    size_t k = 0;
    int outside = 0;
    for (auto it = flat.begin(); it != flat.end() && k < cells; ++it, ++k) {
        int kind = toInt(*it, "targetGrids");
        // A cell holds a bubble kind code; anything else is an empty cell.
        if (kind < 0 || kind > LevelData::kMaxCellKind) {
            if (outside++ == 0) engine::log("config level grid cell %d is outside 0..%d; the cell is empty", kind,
                                     LevelData::kMaxCellKind);
            kind = 0;
        }
        grid[k / static_cast<size_t>(cols)][k % static_cast<size_t>(cols)] = kind;
    }
    return grid;
}

void LevelData::readLevelEntry(const Json::Value& entry, int cols) {
    targetKind = 0;
    // An absent key reads 0; a present one must suit its use. The board is as tall as the grid
    // plus the shots, so both stay within what a board can hold.
    auto number = [&entry](const char* key, int lo, int hi) { return readIntIfPresent(entry, key, lo, hi, 0); };
    targetScore = number("targetScore", -1, 1000000000);
    targetScore1 = number("targetScore1", -1, 1000000000);  // -1: no second threshold
    totalLineNum = number("totalLineNum", 0, kMaxLines);
    targetBubble = number("targetbubble", 0, kMaxShots);
    targetCat = number("targetcat", 0, 1000);
    if (has(entry, "targetGrids")) targetGrids = readLevelGrid(member(entry, "targetGrids"), totalLineNum, cols);
}

void LevelData::readArcadeEntry(const Json::Value& entry, int rows, int cols) {
    targetKind = readIntIfPresent(entry, "targetKind", 0, 1000, 0);
    if (has(entry, "targetGrids")) targetGrids = readLevelGrid(member(entry, "targetGrids"), rows, cols);
}
