#include "config/config_outside.h"

#include "engine/sprite_frame_cache.h"

ConfigOutsideHandlers& configOutsideHandlers() {
    static ConfigOutsideHandlers handlers;
    return handlers;
}

int configHostSignState() {
    if (auto& h = configOutsideHandlers().hostSignState) return h();
    // LINK: qdGameJavaCallControl::getInst()->signState once the Java bridge exists.
    // Until the host reports, the player is signed out.
    return 1;
}

void configSubmitLeaderboardScore(int index, int score) {
    if (auto& h = configOutsideHandlers().submitLeaderboardScore) return h(index, score);
    // LINK: qdGamePluginService::getInst()->onGameEvent(PLUGIN_SUBMIT_SCORE, index, score)
    // once the play-service control exists.
}

void configReportCommunityScore(const char* leaderboard, int score) {
    if (auto& h = configOutsideHandlers().reportCommunityScore) return h(leaderboard, score);
    // LINK: KTPlayControl::reportScore(leaderboard, score) once the community facade exists.
}

void configLoadSpriteSheet(const std::string& path) {
    if (auto& h = configOutsideHandlers().loadSpriteSheet) return h(path);
    // A sheet that fails to load is logged by the cache; the loading screen still counts it.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
}
