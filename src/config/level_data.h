#pragma once
// One playable level: a grid of bubble kind codes plus its targets, and for story levels the
// player's best stars and score.
#include <json/json.h>

#include <vector>

struct LevelData {
    // Limits of what content may ask of one level: grid rows, shots, and the highest cell code.
    static constexpr int kMaxLines = 400;
    static constexpr int kMaxShots = 1000;
    static constexpr int kMaxCellKind = 999;
    int index = 0;         // 0-based index in its table
    int targetKind = 0;    // arcade entries: number of lines of the line feed
    int targetScore = 10;  // first star threshold
    int targetScore1 = -1; // second star threshold
    int targetBubble = 0;  // shots allowed
    int targetCat = 0;     // trapped cats to free
    int stars = 0;         // best stars (story levels, stored "star%d")
    int bestScore = 0;     // best score (story levels, stored "score%d")
    int totalLineNum = 0;  // grid rows
    std::vector<std::vector<int>> targetGrids; // kind codes, row by row, row 0 at the top

    // Reads a "level" entry: the five targets and, when present, a grid of totalLineNum rows.
    void readLevelEntry(const Json::Value& entry, int cols);
    // Reads an "arcadelevel" entry: "targetKind" and, when present, a grid of `rows` rows.
    void readArcadeEntry(const Json::Value& entry, int rows, int cols);
};

// Builds `rows` rows of `cols` codes from a flat row-major array; missing cells read 0.
std::vector<std::vector<int>> readLevelGrid(const Json::Value& flat, int rows, int cols);
