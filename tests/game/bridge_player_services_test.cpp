// The desktop's community service (the player's own bests, kept in the data directory) and the
// player-account service's request rules: one request at a time, finished only by the host's answer.
#include "bridge/desktop_scores.h"
#include "bridge/kt_play_control.h"
#include "bridge_host_fixture.h"

#include <filesystem>
#include <fstream>

using bridge_test::BridgeTest;
using bridge_test::Record;

namespace {

class CommunityService : public config_test::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // The scores are cached in memory and the last answer is kept in a singleton. Both would
        // carry over from an earlier test, so they are dropped once the base fixture is set up.
        desktop_scores::forget();
        KTPlayControl::getInstance()->clearLeaderboardData();
    }
    void TearDown() override {
        // Done before the base fixture is taken down, so that nothing cached here reaches the next
        // test.
        desktop_scores::forget();
        KTPlayControl::getInstance()->clearLeaderboardData();
        ConfigTest::TearDown();
    }
    // The rows of a leaderboard answer as "rank name score".
    static std::vector<std::string> answer(const char* board) {
        KTPlayControl* k = KTPlayControl::getInstance();
        k->requestLeaderBoard(0, board);
        std::vector<std::string> rows;
        // A rank of -1 marks an index past the last row, so the loop needs no count. The rows can
        // be read straight after the request because the desktop service answers within the call.
        for (int i = 0; k->getPlayerDataByIndex(i).rank != -1; ++i) {
            playerData p = k->getPlayerDataByIndex(i);
            rows.push_back(std::to_string(p.rank) + " " + p.name + " " + p.score);
        }
        return rows;
    }
};

TEST_F(CommunityService, ALeaderboardHoldsThePlayersOwnBestsKeptInTheDataDirectory) {
    KTPlayControl* k = KTPlayControl::getInstance();
    EXPECT_TRUE(k->isLogin());
    EXPECT_TRUE(answer("zhengbasai_20150312").empty()) << "nothing played yet";
    EXPECT_FALSE(k->hasLeaderboardData());
    EXPECT_EQ(k->getPlayerDataByIndex(0).rank, -1);

    k->reportScore("game_scores_zhengba", 900);
    // The 400 is below the stored 900 and must not replace it, as the rows after the reload show.
    k->reportScore("game_scores_zhengba", 400);  // not a best
    k->reportScore("zhengbasai_20150312", 1500);
    k->reportScore("game_scores_all_stars", 12);
    desktop_scores::forget();  // a later run reads them back from the file
    // This board joins two stored scores: the 1500 reported under its own name as "Endless", and
    // the 900 reported under "game_scores_zhengba" as "Contest".
    EXPECT_EQ(answer("zhengbasai_20150312"),
              (std::vector<std::string>{"1 Endless 1500", "2 Contest 900"}));
    EXPECT_TRUE(k->hasLeaderboardData());
    // Ranks start at 1 and indexes at 0, so rank 2 is the second row.
    EXPECT_EQ(k->getPlayerDataByRank(2).score, "900");
    k->clearLeaderboardData();
    EXPECT_FALSE(k->hasLeaderboardData());
    EXPECT_EQ(k->leaderboardName, "");
    EXPECT_EQ(answer("game_scores_all_stars"), std::vector<std::string>{"1 You 12"});
    EXPECT_TRUE(answer("game_scores_all_level").empty());
    EXPECT_TRUE(std::filesystem::exists(engine::FileUtils::getInstance()->getWritablePath() + desktop_scores::kFileName));
}

TEST_F(CommunityService, ADamagedScoresFileStartsTheLeaderboardsEmptyAndIsWrittenAnew) {
    // The text lacks its closing brace, so it is not valid JSON and even the readable 7 is not
    // kept. The temporary stream closes at the end of this statement, so the file is complete
    // before it is read.
    std::ofstream(engine::FileUtils::getInstance()->getWritablePath() + desktop_scores::kFileName) << "{\"game_scores_zhengba\": 7";
    EXPECT_TRUE(answer("zhengbasai_20150312").empty());
    EXPECT_TRUE(engine::logContains("the leaderboards start empty"));
    KTPlayControl::getInstance()->reportScore("game_scores_zhengba", 50);
    // Dropping the cached scores forces a read from the file, which proves that it was replaced by
    // a readable one.
    desktop_scores::forget();
    EXPECT_EQ(answer("zhengbasai_20150312"), std::vector<std::string>{"1 Contest 50"});
}

TEST_F(BridgeTest, SignInAndPhoneChangeReachTheHostWhichAnswersNotAvailable) {
    vvnPlayerHelper* p = vvnPlayerHelper::getInst();
    p->login("Mimi", "555-0101");
    EXPECT_EQ(hostRecord(), Record{"player 1"}) << "the name and number are not recorded";
    // The request is opened and finished inside login(), because the host answers during the call.
    // That also lets the phone change below start at once.
    EXPECT_FALSE(p->getIsRequest()) << "answered at once";
    EXPECT_FALSE(p->isLogin());
    EXPECT_TRUE(p->isUnavailable());
    p->changePhoneNumber("555-0202");
    EXPECT_EQ(hostRecord(), Record{"player 4"});
    EXPECT_FALSE(p->getIsRequest());
    // Both numbers used so far begin with "555-0", so one search covers them.
    EXPECT_FALSE(engine::logContains("555-0")) << "the phone number stays out of the log";

    // With no host at all nobody could answer: the request ends at once, not available.
    setJavaHost(nullptr);
    *p = vvnPlayerHelper();
    // The helper was reset just before, so the flag checked below comes from this login and not
    // from the host's earlier answer.
    p->login("Mimi", "555-0101");
    EXPECT_FALSE(p->getIsRequest());
    EXPECT_TRUE(p->isUnavailable());
    // A real answer later clears it.
    setJavaHost(host_);
    // With the automatic answer off, the request stays open until the test sends one. The flag is
    // already down at the first check, before any answer, because a new request begins without it.
    callJava("org/GameJavaHelper", "setAnswerPlayerRequests", "(Z)V", JNI_FALSE);
    p->login("Mimi", "555-0101");
    EXPECT_FALSE(p->isUnavailable());
    // Type 1 is the login answer and value 1 means success.
    callJava("org/GamePlayerHelper", "onvvnPlayerRequestCall", "(ILjava/lang/String;I)V", 1, (jstring) nullptr, 1);
    EXPECT_TRUE(p->isLogin());
    EXPECT_FALSE(p->isUnavailable());
}

TEST_F(BridgeTest, ASecondLoginWhilePendingChangesNothingUntilTheHostAnswers) {
    callJava("org/GameJavaHelper", "setAnswerPlayerRequests", "(Z)V", JNI_FALSE);  // the answer comes later
    vvnPlayerHelper* p = vvnPlayerHelper::getInst();
    p->login("Mimi", "555-0101");
    EXPECT_TRUE(p->getIsRequest());
    EXPECT_EQ(p->requestType, vvnPlayerHelper::kRequestLogin);
    // The first request is still open, so this login and the two calls after it are ignored. Name,
    // phone and request type all keep the values of the first login.
    p->login("Tom", "555-0202");
    p->changePhoneNumber("555-0303");
    p->showLeaderboard();
    EXPECT_EQ(p->getMyName(), "Mimi");
    EXPECT_EQ(p->getRandomName(), "Mimi");
    EXPECT_EQ(p->getMyPhone(), "555-0101");
    EXPECT_EQ(p->requestType, vvnPlayerHelper::kRequestLogin);

    // Only the host's answer ends the request. The phone change refused above is accepted once it
    // has arrived.
    callJava("org/GamePlayerHelper", "onvvnPlayerRequestCall", "(ILjava/lang/String;I)V", 1, (jstring) nullptr, 1);
    EXPECT_FALSE(p->getIsRequest());
    EXPECT_TRUE(p->isLogin());
    p->changePhoneNumber("555-0303");
    EXPECT_EQ(p->requestType, vvnPlayerHelper::kRequestPhone);
    EXPECT_EQ(p->getMyPhone(), "555-0101") << "the new number is the service's to keep";
}

TEST_F(BridgeTest, ShowingTheLeaderboardEmptiesThePlayerListOnlyWhenNoRequestIsPending) {
    callJava("org/GameJavaHelper", "setAnswerPlayerRequests", "(Z)V", JNI_FALSE);  // the answer comes later
    vvnPlayerHelper* p = vvnPlayerHelper::getInst();
    // Put in directly, without a request, so that the test can see when the list is emptied.
    p->pushBackPlayerData("u1", "Ann", "300");
    p->login();
    p->showLeaderboard();
    ASSERT_NE(p->getPlayerDateByIndex(0), nullptr) << "pending login: the list stays";
    EXPECT_EQ(p->requestType, vvnPlayerHelper::kRequestLogin);
    // Value 0 is a failed login. It still finishes the request, so the leaderboard can be asked
    // for although the player is not logged in.
    callJava("org/GamePlayerHelper", "onvvnPlayerRequestCall", "(ILjava/lang/String;I)V", 1, (jstring) nullptr, 0);
    EXPECT_FALSE(p->isLogin());
    p->showLeaderboard();
    // The old rows go when the request starts, not when the answer comes: the list is empty while
    // the request is still open.
    EXPECT_EQ(p->getPlayerDateByIndex(0), nullptr);
    EXPECT_EQ(p->requestType, vvnPlayerHelper::kRequestLeaderboard);
    EXPECT_TRUE(p->getIsRequest());
}

} // namespace
