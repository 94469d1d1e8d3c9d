// Declining the continue after an endless or contest run: the leaderboard opens over the finish
// dialog for a player signed in to the community service, the invitation to sign in otherwise (a
// contest score then kept as the continue score); a story level opens neither.
#include "level/game_layer.h"
#include "menus_fixture.h"
#include "meta/bw_public_layer.h"
#include "meta/meta_outside.h"

namespace {

class DeclineRankingTest : public menus_test::MenusTest {
protected:
    void TearDown() override {
        metaOutsideHandlers() = MetaOutsideHandlers();
        MenusTest::TearDown();
    }
    // Plays a run of `mode` until the continue offer, with `score` points, and declines it.
    void declineIn(int mode, int score) {
        launch();
        config()->gameMode = mode;
        bwMainControl::getInst()->toGameScene();
        frames(240);
        auto* game = dynamic_cast<GameLayer*>(bwMainControl::getInst()->getGameLayer());
        ASSERT_NE(game, nullptr);
        game->score = score;
        game->updateFinishCheck(0, 0);
        ASSERT_TRUE(game->finished);
        game->closeContinueUI(nullptr, 2);
        frames(30);
    }
    static bwPublicLayer* board() {
        for (engine::Node* n : scene()->getChildren())
            if (auto* p = dynamic_cast<bwPublicLayer*>(n)) return p;
        return nullptr;
    }
};

TEST_F(DeclineRankingTest, ASignedInPlayerSeesTheLeaderboardOverTheFinishDialog) {
    declineIn(MODE_ENDLESS, 4200);
    bwPublicLayer* b = board();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, PUBLIC_UI_PAIHANGBANG);
    EXPECT_EQ(b->extra, 4);
    EXPECT_EQ(b->getLocalZOrder(), 13);
    EXPECT_NE(scene()->getChildByTag(TAG_FINISH), nullptr);
    EXPECT_EQ(config()->continueScore, 0);
}

TEST_F(DeclineRankingTest, WithoutASignInTheContestScoreIsKeptAndTheInvitationOpens) {
    metaOutsideHandlers().communityIsLogin = [] { return false; };
    declineIn(MODE_CONTEST, 3100);
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->type, PUBLIC_UI_GULIDENGLU);
    EXPECT_EQ(config()->continueScore, 3100);
}

TEST_F(DeclineRankingTest, AStoryLevelOpensNoBoard) {
    declineIn(MODE_LEVEL, 500);
    EXPECT_EQ(board(), nullptr);
    EXPECT_NE(scene()->getChildByTag(TAG_FINISH), nullptr);
}

} // namespace
