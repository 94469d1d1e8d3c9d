#include "config/config_outside.h"

#include "bridge/host_events.h"
#include "bridge/kt_play_control.h"
#include "bridge/qd_game_java_call_control.h"
#include "bridge/qd_game_plugin_service.h"
#include "engine/sprite_frame_cache.h"

ConfigOutsideHandlers& configOutsideHandlers() {
    static ConfigOutsideHandlers handlers;
    return handlers;
}

int configHostSignState() {
    if (auto& h = configOutsideHandlers().hostSignState) return h();
    // Until the host reports, the dispatcher holds 1 (signed out).
    return qdGameJavaCallControl::getInst()->signState;
}

void configSubmitLeaderboardScore(int index, int score) {
    if (auto& h = configOutsideHandlers().submitLeaderboardScore) return h(index, score);
    // Signed out, the play-service control keeps the score waiting until the next sign-in.
    if (qdGamePluginService* plugin = qdGamePluginService::getInst())
        plugin->onGameEvent(PLUGIN_SUBMIT_SCORE, index, score);
}

void configReportCommunityScore(const char* leaderboard, int score) {
    if (auto& h = configOutsideHandlers().reportCommunityScore) return h(leaderboard, score);
    KTPlayControl::getInstance()->reportScore(leaderboard, score);
}

void configLoadSpriteSheet(const std::string& path) {
    if (auto& h = configOutsideHandlers().loadSpriteSheet) return h(path);
    // A sheet that fails to load is logged by the cache; the loading screen still counts it.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
}
