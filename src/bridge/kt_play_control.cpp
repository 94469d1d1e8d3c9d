#include "bridge/kt_play_control.h"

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
void KTPlayControl::reportScore(const char*, int) {}
bool KTPlayControl::hasLeaderboardData() { return false; }

playerData KTPlayControl::getPlayerDataByIndex(int) {
    playerData p;
    engine::log("playdata: rank:%d,name:%s,score:%s,iconurl:%s", p.rank, p.name.c_str(), p.score.c_str(),
                p.iconUrl.c_str());
    return p;
}

playerData KTPlayControl::getPlayerDataByRank(int) {
    playerData p;
    engine::log("playdata: rank:%d,name:%s,score:%s", p.rank, p.name.c_str(), p.score.c_str());
    return p;
}

void KTPlayControl::requestLeaderBoard(int, const char* name, int, int) {
    leaderboardName = name ? name : "";
    players.clear();
}

void KTPlayControl::clearLeaderboardData() {
    leaderboardName.clear();
    players.clear();
}
