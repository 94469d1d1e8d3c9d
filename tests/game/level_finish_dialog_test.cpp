// The finish dialog: the one-time stamina reward, the lost story level, the endless family and the
// buttons held back during the opening slide.
#include "app/bw_main_control.h"
#include "config/game_config.h"
#include "config/game_modes.h"
#include "engine/ui/text.h"
#include "level/bw_finish_layer.h"
#include "support/spine_fixture.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;
using spine_test::SpineTest;

class FinishDialogTest : public SpineTest {
protected:
    // A finish dialog opened by the main control in the given mode, as the level end opens it.
    bwFinishLayer* open(int mode) {
        GameInit();
        frames(200);
        GameConfig::getInst()->gameMode = mode;
        return bwMainControl::getInst()->addFinishLayer();
    }
    static Widget* w(bwFinishLayer* d, const char* name) { return engine::ui::findWidget(d->getRoot(), name); }
    static std::string text(bwFinishLayer* d, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(w(d, name));
        return t ? t->getString() : "<no label>";
    }
};

TEST_F(FinishDialogTest, OnlyAFirstThreeStarPassGivesAHundredStamina) {
    struct Case { int stars, firstClear, gain; };
    for (const Case c : {Case{3, 1, 100}, Case{3, 0, 0}, Case{2, 1, 0}}) {
        bwFinishLayer* d = open(MODE_LEVEL);
        ASSERT_NE(d, nullptr);
        // Room for the gift and a stamina clock that grows nothing during the test.
        GameConfig* config = GameConfig::getInst();
        config->maxStamina = 1000;
        config->stamina = 10;
        config->lastStaminaTime = 2000000000;
        const int before = bwMainControl::getInst()->getTiliNumber();
        d->setData(true, 0, 5000, c.stars, 0, c.firstClear);
        frames(200);  // the stars and the stamina icon play out
        EXPECT_EQ(bwMainControl::getInst()->getTiliNumber() - before, c.gain)
            << c.stars << " stars, first clear " << c.firstClear;
        TearDown();
        SetUp();
    }
}

TEST_F(FinishDialogTest, ALostStoryLevelShowsTheCatsFreedAndRetryTakesTheNextButtonsPlace) {
    bwFinishLayer* d = open(MODE_LEVEL);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(w(d, "nextBtn"), nullptr);
    const engine::Vec2 nextAt = w(d, "nextBtn")->getPosition();
    d->setData(false, 4, 1200, 0, 7, 0);
    EXPECT_EQ(w(d, "nextBtn"), nullptr);
    ASSERT_NE(w(d, "retryBtn"), nullptr);
    EXPECT_EQ(w(d, "retryBtn")->getPosition(), nextAt);
    EXPECT_TRUE(w(d, "levelprogress")->isVisible());
    EXPECT_EQ(text(d, "progress"), "7");
    for (const char* hidden : {"scoreLabel", "bestScore", "scorepic", "targetpic", "starPic0", "successPic"})
        EXPECT_FALSE(w(d, hidden)->isVisible()) << hidden;
    EXPECT_TRUE(w(d, "failPic")->isVisible());
    EXPECT_NE(w(d, "shopbtn"), nullptr);  // the story levels keep the shop
    EXPECT_FALSE(w(d, "menuBtn")->isVisible());
}

TEST_F(FinishDialogTest, TheEndlessFamilyShowsScoreAndBestContestScoreWithAMenuButtonAndNoShop) {
    bwFinishLayer* d = open(MODE_ENDLESS);
    ASSERT_NE(d, nullptr);
    GameConfig::getInst()->joyScore = 8800;
    d->setData(true, 0, 4321, 0, 0, 0);
    EXPECT_EQ(text(d, "scoreLabel"), "4321");
    EXPECT_EQ(text(d, "bestScore"), "8800");
    EXPECT_TRUE(w(d, "scoreLabel")->isVisible());
    EXPECT_FALSE(w(d, "levelprogress")->isVisible());
    EXPECT_EQ(w(d, "shopbtn"), nullptr);
    EXPECT_EQ(w(d, "nextBtn"), nullptr);
    EXPECT_TRUE(w(d, "menuBtn")->isVisible());
    EXPECT_EQ(w(d, "tocontinue"), nullptr);
}

TEST_F(FinishDialogTest, AButtonDuringTheOpeningSlideIsIgnored) {
    bwFinishLayer* d = open(MODE_ENDLESS);
    ASSERT_NE(d, nullptr);
    d->setData(true, 0, 100, 0, 0, 0);
    d->retain();
    engine::Scene* level = engine::Director::getInstance()->getRunningScene();
    d->menuCallback(nullptr, TouchEventType::ENDED);
    frames(1);
    EXPECT_EQ(d->getParent(), level);  // still up: the touch came while it slid in
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), level);
    frames(30);
    d->menuCallback(nullptr, TouchEventType::ENDED);
    frames(2);
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), level);
    d->release();
}

TEST_F(FinishDialogTest, TheBackKeyLeadsToTheLevelMap) {
    bwFinishLayer* d = open(MODE_LEVEL);
    ASSERT_NE(d, nullptr);
    d->setData(false, 0, 100, 0, 0, 0);
    frames(31);
    engine::Scene* level = engine::Director::getInstance()->getRunningScene();
    d->retain();
    engine::Director::getInstance()->getEventDispatcher()->dispatchKey(engine::KeyCode::KEY_BACK, false);
    frames(2);
    // Not a dead board with no dialog: the player is on the map and can go on from there.
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), level);
    d->release();
}
