#pragma once
// The leaderboard board's data: the community leaderboards behind its pages and the queue of
// player pictures to fetch. The board itself is PUBLIC_UI_PAIHANGBANG of the public dialog.
#include <string>

namespace leaderboard {

// Pages of the board (0 the contest ranking, 1 the ranking by total stars).
inline constexpr int kPageCount = 2;
// Rows filled per page.
inline constexpr int kRowsPerPage = 50;
// Distance between two tabs of the tab strip, in design units.
inline constexpr float kTabSpacing = 120;

// The community leaderboard of a page (0..3), or null for a page without one.
const char* nameOfPage(int page);
// The tag of a picture request: page × 1000 + row.
inline int iconTag(int page, int row) { return page * 1000 + row; }

} // namespace leaderboard

// One player picture waiting to be fetched.
struct headiconRequest {
    std::string url;       // where the picture is
    std::string fileName;  // the player's user id (the picture's file name)
    int tag = 0;           // page × 1000 + row
};
