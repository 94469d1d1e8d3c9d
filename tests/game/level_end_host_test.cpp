// What the Java host hears when a level ends: the pass or failure statistics with their counters, a
// bought continue, the start of an endless run and the back key during a level.
#include "board_fixture.h"
#include "desktop_java_host.h"

#include "config/resource.h"

#include <string>
#include <vector>

using board_test::BoardTest;
using Heard = std::vector<std::string>;

namespace {

class LevelEndHostTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        host.install();
    }
    void TearDown() override {
        host.uninstall();
        BoardTest::TearDown();
    }
    // Runs out of shots on a board with bubbles left: the continue offer.
    void runOutOfShots() {
        layer->shotsLeft = 0;
        frames(1);
        ASSERT_TRUE(layer->finished);
    }
    bridge_test::DesktopJavaHost host;
};

TEST_F(LevelEndHostTest, AWonLevelSendsItsStarsShotsPassAndEnd) {
    play({"1 1 0 0 0 0 0 0 0"}, 2);  // the third level
    layer->shotsLeft = 6;
    layer->shotsFired = 4;
    land(1, at(1, 0));
    for (int i = 0; i < 900 && !layer->finishPanel(); ++i) frames(1);
    ASSERT_NE(layer->finishPanel(), nullptr);
    const int stars = config().levels[2].stars;
    ASSERT_GE(stars, 1);
    const int shots = layer->shotsFired;
    EXPECT_EQ(host.record(), (Heard{"ad 3", "stat 5 761 " + std::to_string(30 + stars),
                                    "stat 5 762 " + std::to_string(300 + shots), "stat 0 unlocklevel 3",
                                    "stat 5 997 31"}));
}

TEST_F(LevelEndHostTest, ABoughtContinueThenADeclinedOneSendTheContinueAndTheFailure) {
    play({"1 2 3"}, 6);
    Resource::getInstance()->addGold(1000);
    runOutOfShots();
    layer->continuiCallBack(nullptr, 2);
    EXPECT_EQ(host.record(), Heard{"stat 5 757 7"});
    runOutOfShots();
    layer->closeContinueUI(nullptr, 2);
    EXPECT_EQ(host.record(), (Heard{"ad 4", "stat 4 faildlevel 7", "stat 5 997 72"}));
}

TEST_F(LevelEndHostTest, TheBackKeyInALevelIsAnAdvertisementMomentUntilTheLevelEnds) {
    play({"1 2 3"});
    layer->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);  // pauses
    layer->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);  // resumes
    EXPECT_EQ(host.record(), (Heard{"ad 2", "ad 2"}));
    runOutOfShots();
    layer->onKeyReleased(engine::KeyCode::KEY_BACK, nullptr);
    EXPECT_EQ(host.record(), Heard{}) << "the continue offer is up: the level layer ignores the key";
}

TEST_F(LevelEndHostTest, AnEndlessOrContestRunSendsItsStartOnce) {
    for (int mode : {MODE_CONTEST, MODE_ENDLESS, MODE_LEVEL}) {
        config().gameMode = mode;
        layer->startGame();
        EXPECT_EQ(host.record(), mode == MODE_LEVEL ? Heard{} : Heard{"stat 5 751 1"}) << "mode " << mode;
    }
}

} // namespace
