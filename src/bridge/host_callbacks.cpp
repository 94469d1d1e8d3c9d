#include "bridge/host_callbacks.h"

#include "app/bw_main_control.h"
#include "app/qd_game_sound.h"
#include "bridge/qd_game_java_call_control.h"
#include "bridge/vvn_player_helper.h"
#include "engine/log.h"

void onHostGameCall(int type, int value, int extra) {
    // The sign-in state is 0 (signed in) or signed out; any other number from the host counts as 1, so
    // the screens that test for 1 read it the same way.
    if (type == 0 && value != 0) value = 1;
    qdGameJavaCallControl::getInst()->onJavaCall(type, value, extra);
}

void onHostLeaderBoard(const std::string& name, const std::string& url, const std::string& score,
                       const std::string& key, int index) {
    engine::log("qdGameJava: leaderboard name = %s", name.c_str());
    engine::log("qdGameJava: leaderboard url = %s", url.c_str());
    engine::log("qdGameJava: leaderboard score = %s", score.c_str());
    engine::log("qdGameJava: leaderboard index = %d", index);
    if (index < 0) {
        engine::log("qdGameJava: leaderboard neighbour with index %d dropped", index);
        return;
    }
    if (bwMainControl* m = bwMainControl::getInst())
        m->onJavaCallLeaderBoard(name.c_str(), url.c_str(), score.c_str(), key.c_str(), index);
}

void onHostProductCall(int type, const std::string&, int value) {
    if (type != kHostSoundSwitch) return;
    // Both switches follow the host: on for a positive value, off for 0 or less.
    qdGameSound::getInst()->setHostSoundState(value > 0 ? 1 : 0);
}

void onHostPlayerData(const std::string& a, const std::string& b, const std::string& c) {
    vvnPlayerHelper::getInst()->pushBackPlayerData(a, b, c);
}

void onHostPlayerRequest(int type, const std::string& text, int value) {
    vvnPlayerHelper* p = vvnPlayerHelper::getInst();
    switch (type) {
    case 1:
    case 3:
    case 4:
        p->answer(type, value);
        break;
    case 12:
    case 15:
        p->setMyName(text);
        break;
    case 16:
        p->setMyPhone(text);
        break;
    default:
        break;
    }
}
