// The community façade's fixed answers and the player-account service's request rules: one request
// at a time, finished only by the host's answer.
#include "bridge/kt_play_control.h"
#include "bridge_host_fixture.h"

using bridge_test::BridgeTest;

namespace {

TEST(CommunityService, EveryPlayerRecordIsEmptyWithRankMinusOneAndRequestsKeepOnlyTheName) {
    engine::setLogEcho(false);
    engine::clearLog();
    KTPlayControl* k = KTPlayControl::getInstance();
    k->players.push_back(playerData{"x", "1", "u", "id", 1});
    k->requestLeaderBoard(0, "zhengbasai_20150312");
    EXPECT_EQ(k->leaderboardName, "zhengbasai_20150312");
    EXPECT_TRUE(k->players.empty());
    for (int i : {0, 49, -1}) {
        playerData p = k->getPlayerDataByIndex(i);
        EXPECT_EQ(p.rank, -1) << i;
        EXPECT_TRUE(p.name.empty() && p.score.empty() && p.iconUrl.empty() && p.userId.empty()) << i;
        EXPECT_EQ(k->getPlayerDataByRank(i + 1).rank, -1) << i;
    }
    EXPECT_TRUE(engine::logContains("playdata: rank:-1,name:,score:,iconurl:"));
    EXPECT_FALSE(k->hasLeaderboardData());
    EXPECT_TRUE(k->isLogin());
    EXPECT_TRUE(k->isKTPlayEnabled());
    k->clearLeaderboardData();
    EXPECT_EQ(k->leaderboardName, "");
    k->requestLeaderBoard(1, nullptr);
    EXPECT_EQ(k->leaderboardName, "");
    engine::setLogEcho(true);
}

TEST_F(BridgeTest, ASecondLoginWhilePendingChangesNothingUntilTheHostAnswers) {
    vvnPlayerHelper* p = vvnPlayerHelper::getInst();
    p->login("Mimi", "555-0101");
    EXPECT_TRUE(p->getIsRequest());
    EXPECT_EQ(p->requestType, vvnPlayerHelper::kRequestLogin);
    p->login("Tom", "555-0202");
    p->changePhoneNumber("555-0303");
    p->showLeaderboard();
    EXPECT_EQ(p->getMyName(), "Mimi");
    EXPECT_EQ(p->getRandomName(), "Mimi");
    EXPECT_EQ(p->getMyPhone(), "555-0101");
    EXPECT_EQ(p->requestType, vvnPlayerHelper::kRequestLogin);

    callJava("org/GamePlayerHelper", "onvvnPlayerRequestCall", "(ILjava/lang/String;I)V", 1, (jstring) nullptr, 1);
    EXPECT_FALSE(p->getIsRequest());
    EXPECT_TRUE(p->isLogin());
    p->changePhoneNumber("555-0303");
    EXPECT_EQ(p->requestType, vvnPlayerHelper::kRequestPhone);
    EXPECT_EQ(p->getMyPhone(), "555-0101") << "the new number is the service's to keep";
}

TEST_F(BridgeTest, ShowingTheLeaderboardEmptiesThePlayerListOnlyWhenNoRequestIsPending) {
    vvnPlayerHelper* p = vvnPlayerHelper::getInst();
    p->pushBackPlayerData("u1", "Ann", "300");
    p->login();
    p->showLeaderboard();
    ASSERT_NE(p->getPlayerDateByIndex(0), nullptr) << "pending login: the list stays";
    EXPECT_EQ(p->requestType, vvnPlayerHelper::kRequestLogin);
    callJava("org/GamePlayerHelper", "onvvnPlayerRequestCall", "(ILjava/lang/String;I)V", 1, (jstring) nullptr, 0);
    EXPECT_FALSE(p->isLogin());
    p->showLeaderboard();
    EXPECT_EQ(p->getPlayerDateByIndex(0), nullptr);
    EXPECT_EQ(p->requestType, vvnPlayerHelper::kRequestLeaderboard);
    EXPECT_TRUE(p->getIsRequest());
}

} // namespace
