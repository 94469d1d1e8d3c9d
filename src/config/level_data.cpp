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
    for (auto it = flat.begin(); it != flat.end() && k < cells; ++it, ++k)
        grid[k / static_cast<size_t>(cols)][k % static_cast<size_t>(cols)] = toInt(*it, "targetGrids");
    return grid;
}

void LevelData::readLevelEntry(const Json::Value& entry, int cols) {
    targetKind = 0;
    targetScore = readInt(entry, "targetScore");
    targetScore1 = readInt(entry, "targetScore1");
    totalLineNum = readInt(entry, "totalLineNum");
    targetBubble = readInt(entry, "targetbubble");
    targetCat = readInt(entry, "targetcat");
    if (has(entry, "targetGrids")) targetGrids = readLevelGrid(member(entry, "targetGrids"), totalLineNum, cols);
}

void LevelData::readArcadeEntry(const Json::Value& entry, int rows, int cols) {
    targetKind = readInt(entry, "targetKind");
    if (has(entry, "targetGrids")) targetGrids = readLevelGrid(member(entry, "targetGrids"), rows, cols);
}
