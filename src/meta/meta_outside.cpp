/*
 * Sends each call either to a handler from one shared table or, when that member is empty, to the
 * bridge object that does the work. The table is consulted on every call, so a change takes effect
 * from the next one. A handler replaces the bridge call entirely. Members are independent: when
 * only the leaderboard request is replaced, the records are still read from KTPlayControl, so
 * related handlers belong together.
 */
#include "meta/meta_outside.h"

#include "bridge/host_events.h"
#include "bridge/kt_play_control.h"
#include "bridge/qd_game_ad_control.h"
#include "bridge/vvn_player_helper.h"

MetaOutsideHandlers& metaOutsideHandlers() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation. Callers share this one object, and a handler set here stays until it is
    // cleared.
    static MetaOutsideHandlers handlers;
    return handlers;
}

bool metaCommunityIsLogin() {
    if (auto& h = metaOutsideHandlers().communityIsLogin) return h();
    return KTPlayControl::getInstance()->isLogin();
}

void metaCommunityShowLoginView() {
    // Returning a void call is legal in a void function; here it also skips the bridge.
    if (auto& h = metaOutsideHandlers().communityShowLoginView) return h();
    KTPlayControl::getInstance()->showLoginView();
}

void metaCommunityRequestLeaderBoard(int kind, const char* name) {
    if (auto& h = metaOutsideHandlers().communityRequestLeaderBoard) return h(kind, name);
    KTPlayControl::getInstance()->requestLeaderBoard(kind, name);
}

bool metaCommunityHasLeaderboardData() {
    if (auto& h = metaOutsideHandlers().communityHasLeaderboardData) return h();
    return KTPlayControl::getInstance()->hasLeaderboardData();
}

MetaRankRecord metaCommunityPlayerByIndex(int i) {
    if (auto& h = metaOutsideHandlers().communityPlayerByIndex) return h(i);
    // Copies the bridge's record field by field, so callers need only MetaRankRecord. A
    // replacement handler has to supply rank -1 past the end itself.
    const playerData p = KTPlayControl::getInstance()->getPlayerDataByIndex(i);
    MetaRankRecord r;
    r.nickname = p.name;
    r.userId = p.userId;
    r.score = p.score;
    r.iconUrl = p.iconUrl;
    r.rank = p.rank;
    return r;
}

void metaCommunityClearLeaderboardData() {
    if (auto& h = metaOutsideHandlers().communityClearLeaderboardData) return h();
    KTPlayControl::getInstance()->clearLeaderboardData();
}

std::string metaPlayerRandomName() {
    if (auto& h = metaOutsideHandlers().playerRandomName) return h();
    return vvnPlayerHelper::getInst()->getRandomName();
}

std::string metaPlayerMyPhone() {
    if (auto& h = metaOutsideHandlers().playerMyPhone) return h();
    return vvnPlayerHelper::getInst()->getMyPhone();
}

void metaPlayerLogin(const std::string& name, const std::string& phone) {
    if (auto& h = metaOutsideHandlers().playerLogin) return h(name, phone);
    vvnPlayerHelper::getInst()->login(name, phone);
}

void metaPlayerChangePhone(const std::string& phone) {
    if (auto& h = metaOutsideHandlers().playerChangePhone) return h(phone);
    vvnPlayerHelper::getInst()->changePhoneNumber(phone);
}

bool metaPlayerIsRequesting() {
    if (auto& h = metaOutsideHandlers().playerIsRequesting) return h();
    return vvnPlayerHelper::getInst()->getIsRequest();
}

bool metaPlayerIsLogin() {
    if (auto& h = metaOutsideHandlers().playerIsLogin) return h();
    return vvnPlayerHelper::getInst()->isLogin();
}

bool metaPlayerIsUnavailable() {
    if (auto& h = metaOutsideHandlers().playerIsUnavailable) return h();
    return vvnPlayerHelper::getInst()->isUnavailable();
}

void metaStatisticsEvent(int type, const char* name, int value) {
    if (auto& h = metaOutsideHandlers().statisticsEvent) return h(type, name, value);
    // The number is cast without a range check, so callers must pass a GAME_STATISTICS value.
    qdGameAdControl::getInst()->onStatisticsEvent(static_cast<GAME_STATISTICS>(type), name, value);
}

void metaCustomerServiceCall() {
    if (auto& h = metaOutsideHandlers().customerServiceCall) return h();
    qdGameAdControl::getInst()->onAdEvent(AD_CUSTOMER_SERVICE_CALL);
}
