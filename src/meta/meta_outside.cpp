#include "meta/meta_outside.h"

#include "bridge/host_events.h"
#include "bridge/qd_game_ad_control.h"
#include "engine/log.h"

MetaOutsideHandlers& metaOutsideHandlers() {
    static MetaOutsideHandlers handlers;
    return handlers;
}

// Until the community facade is linked, the built-in answers are its fixed neutral ones: logged in,
// no leaderboard data, empty records.
bool metaCommunityIsLogin() {
    if (auto& h = metaOutsideHandlers().communityIsLogin) return h();
    // LINK: KTPlayControl::getInstance()->isLogin()
    return true;
}

void metaCommunityShowLoginView() {
    if (auto& h = metaOutsideHandlers().communityShowLoginView) return h();
    // LINK: KTPlayControl::getInstance()->showLoginView()
}

void metaCommunityRequestLeaderBoard(int kind, const char* name) {
    if (auto& h = metaOutsideHandlers().communityRequestLeaderBoard) return h(kind, name);
    // LINK: KTPlayControl::getInstance()->requestLeaderBoard(kind, name, 0, 50)
}

bool metaCommunityHasLeaderboardData() {
    if (auto& h = metaOutsideHandlers().communityHasLeaderboardData) return h();
    // LINK: KTPlayControl::getInstance()->hasLeaderboardData()
    return false;
}

MetaRankRecord metaCommunityPlayerByIndex(int i) {
    if (auto& h = metaOutsideHandlers().communityPlayerByIndex) return h(i);
    // LINK: KTPlayControl::getInstance()->getPlayerDataByIndex(i)
    return MetaRankRecord();
}

void metaCommunityClearLeaderboardData() {
    if (auto& h = metaOutsideHandlers().communityClearLeaderboardData) return h();
    // LINK: KTPlayControl::getInstance()->clearLeaderboardData()
}

// Until the player service is linked, nothing is ever pending and nobody signs in.
std::string metaPlayerRandomName() {
    if (auto& h = metaOutsideHandlers().playerRandomName) return h();
    // LINK: vvnPlayerHelper::getInst()->getRandomName()
    return "";
}

std::string metaPlayerMyPhone() {
    if (auto& h = metaOutsideHandlers().playerMyPhone) return h();
    // LINK: vvnPlayerHelper::getInst()->getMyPhone()
    return "";
}

void metaPlayerLogin(const std::string& name, const std::string& phone) {
    if (auto& h = metaOutsideHandlers().playerLogin) return h(name, phone);
    // LINK: vvnPlayerHelper::getInst()->login(name, phone)
}

void metaPlayerChangePhone(const std::string& phone) {
    if (auto& h = metaOutsideHandlers().playerChangePhone) return h(phone);
    // LINK: vvnPlayerHelper::getInst()->changePhoneNumber(phone)
}

bool metaPlayerIsRequesting() {
    if (auto& h = metaOutsideHandlers().playerIsRequesting) return h();
    // LINK: vvnPlayerHelper::getInst()->getIsRequest()
    return false;
}

bool metaPlayerIsLogin() {
    if (auto& h = metaOutsideHandlers().playerIsLogin) return h();
    // LINK: vvnPlayerHelper::getInst()->isLogin()
    return false;
}

void metaStatisticsEvent(int type, const char* name, int value) {
    if (auto& h = metaOutsideHandlers().statisticsEvent) return h(type, name, value);
    // LINK: qdGameAdControl::getInst()->onStatisticsEvent(type, name, value)
    engine::log("statistics event %d %s %d", type, name ? name : "", value);
}

void metaCustomerServiceCall() {
    if (auto& h = metaOutsideHandlers().customerServiceCall) return h();
    qdGameAdControl::getInst()->onAdEvent(AD_CUSTOMER_SERVICE_CALL);
}
