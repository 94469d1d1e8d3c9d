#include "bridge/vvn_player_helper.h"

vvnPlayerHelper* vvnPlayerHelper::getInst() {
    static vvnPlayerHelper* h = new vvnPlayerHelper();
    return h;
}

void vvnPlayerHelper::login() {
    if (requesting) return;
    requestType = kRequestLogin;
    requesting = true;
}

void vvnPlayerHelper::login(const std::string& name, const std::string& phone) {
    if (requesting) return;
    requesting = true;
    requestType = kRequestLogin;
    myName = name;
    myPhone = phone;
}

void vvnPlayerHelper::changePhoneNumber(const std::string&) {
    if (requesting) return;
    requesting = true;
    requestType = kRequestPhone;
}

void vvnPlayerHelper::showLeaderboard() {
    if (requesting) return;
    requesting = true;
    requestType = kRequestLeaderboard;
    players.clear();
}

void vvnPlayerHelper::sumbitScore(int, int) {}

const vvnPlayerData* vvnPlayerHelper::getPlayerDateByIndex(int i) const {
    if (i < 0 || i >= static_cast<int>(players.size())) return nullptr;
    return &players[i];
}

void vvnPlayerHelper::pushBackPlayerData(const std::string& a, const std::string& b, const std::string& c) {
    players.push_back({a, b, c});
}
