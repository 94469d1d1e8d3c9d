#pragma once
// The desktop's community service: no community SDK runs on a desktop, so the leaderboards hold the
// one local player. Each reported score keeps the player's best on that leaderboard in
// "community.json" in the data directory, and a leaderboard request is answered from there at once.
#include <string>
#include <vector>

// One row of a leaderboard answer.
struct DesktopScoreRow {
    std::string name;  // what the row shows as the player's name
    int score = 0;
    int rank = 0;      // 1 for the best row
};

namespace desktop_scores {

// The file in the data directory that keeps the bests.
inline constexpr const char* kFileName = "community.json";

// Keeps `score` as the best of `leaderboard` when it beats the stored one (written at once).
void report(const std::string& leaderboard, int score);
// The stored best of a leaderboard, or 0.
int best(const std::string& leaderboard);
// The rows that answer a request for `leaderboard`, best first. The contest board lists the
// player's best contest and endless scores, each in a row of its own; every other board one row.
std::vector<DesktopScoreRow> rowsFor(const std::string& leaderboard);
// Forgets what was read, so the next call reads the data directory again (a new data directory).
void forget();

} // namespace desktop_scores
