/*
 * Answers the game's community calls from the desktop's local scores. A leaderboard request fills
 * the player list before it returns, so the game can read the entries by index or rank straight
 * afterwards, until the list is cleared or replaced by the next request.
 */
#include "bridge/kt_play_control.h"

#include "bridge/desktop_scores.h"
#include "engine/log.h"

KTPlayControl* KTPlayControl::getInstance() {
    static KTPlayControl* k = new KTPlayControl();
    return k;
}

void KTPlayControl::update() {}
void KTPlayControl::showKTPlay() {}
void KTPlayControl::showLoginView() {}
void KTPlayControl::logout() {}
void KTPlayControl::showFriendRequestView() {}
bool KTPlayControl::isKTPlayEnabled() { return true; }
bool KTPlayControl::isLogin() { return true; }
void KTPlayControl::reportScore(const char* leaderboard, int score) {
    if (leaderboard) desktop_scores::report(leaderboard, score);
}
bool KTPlayControl::hasLeaderboardData() { return !players.empty(); }

playerData KTPlayControl::getPlayerDataByIndex(int index) {
    playerData p;
    // Any index outside the list, including a negative one, leaves the default record with rank
    // -1.
    if (index >= 0 && index < static_cast<int>(players.size())) p = players[static_cast<size_t>(index)];
    engine::log("playdata: rank:%d,name:%s,score:%s,iconurl:%s", p.rank, p.name.c_str(), p.score.c_str(),
                p.iconUrl.c_str());
    return p;
}

playerData KTPlayControl::getPlayerDataByRank(int rank) {
    playerData p;
    // The loop does not stop at a match, so if two entries share a rank the later one is returned.
    for (const playerData& q : players)
        if (q.rank == rank) p = q;
    engine::log("playdata: rank:%d,name:%s,score:%s", p.rank, p.name.c_str(), p.score.c_str());
    return p;
}

// Kind, start and count are ignored: the list takes every row the desktop service returns for the
// name. A null name is looked up as "".
void KTPlayControl::requestLeaderBoard(int, const char* name, int, int) {
    leaderboardName = name ? name : "";
    players.clear();
    // The desktop's service answers at once from the player's own bests.
    for (const DesktopScoreRow& r : desktop_scores::rowsFor(leaderboardName))
        players.push_back(playerData{r.name, std::to_string(r.score), "", "", r.rank});
}

void KTPlayControl::clearLeaderboardData() {
    leaderboardName.clear();
    players.clear();
}
