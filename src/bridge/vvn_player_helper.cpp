/*
 * Runs one player-account request at a time against the host. Each starter marks the request as
 * pending, ask sends it, and answer ends it, called by ask itself when the bridge reports a
 * failure. Because the host may answer inside that bridge call, requesting and requestType must be
 * set before ask; set afterwards, they would leave a finished request pending.
 */
#include "bridge/vvn_player_helper.h"

#include "bridge/java_bridge.h"
#include "engine/log.h"

vvnPlayerHelper* vvnPlayerHelper::getInst() {
    static vvnPlayerHelper* h = new vvnPlayerHelper();
    return h;
}

void vvnPlayerHelper::login() {
    if (requesting) return;
    requestType = kRequestLogin;
    requesting = true;
    ask(myName.c_str(), myPhone.c_str());
}

void vvnPlayerHelper::login(const std::string& name, const std::string& phone) {
    if (requesting) return;
    requesting = true;
    requestType = kRequestLogin;
    myName = name;
    myPhone = phone;
    ask(name.c_str(), phone.c_str());
}

void vvnPlayerHelper::changePhoneNumber(const std::string& phone) {
    if (requesting) return;
    requesting = true;
    requestType = kRequestPhone;
    ask(nullptr, phone.c_str());
}

void vvnPlayerHelper::answer(int type, int value) {
    // Only a login answer touches loggedIn: value 1 logs in, 0 or -1 logs out, while a failed
    // leaderboard request leaves the login as it was.
    if (type == kRequestLogin) loggedIn = value > 0;
    requesting = false;
    unavailable = value < 0;
}

void vvnPlayerHelper::ask(const char* name, const char* phone) {
    // Cleared before the bridge call, since an answer arriving inside that call may set it again.
    unavailable = false;
    // The host answers through the player-account callback, often before this call returns. With no
    // host to ask nobody ever would: the request ends at once as a service that is not there.
    if (myPlayerJNI(requestType, name, phone) != 0) {
        engine::log("vvnPlayerHelper: no player-account service, request %d not available", requestType);
        answer(requestType, kNotAvailable);
    }
}

void vvnPlayerHelper::showLeaderboard() {
    if (requesting) return;
    requesting = true;
    requestType = kRequestLeaderboard;
    players.clear();
    ask(nullptr, nullptr);
}

void vvnPlayerHelper::sumbitScore(int, int) {}

const vvnPlayerData* vvnPlayerHelper::getPlayerDateByIndex(int i) const {
    if (i < 0 || i >= static_cast<int>(players.size())) return nullptr;
    return &players[i];
}

void vvnPlayerHelper::pushBackPlayerData(const std::string& a, const std::string& b, const std::string& c) {
    players.push_back({a, b, c});
}
