// The start scene: the once-per-run sign-in, the mode buttons, the sound switches and the exit request.
#include "menus_fixture.h"

#include "bridge/host_events.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"

using menus_test::MenusTest;

// Drives the start scene through a launched app: widgets are pressed by name or the back key is
// sent, and the outcome is read from the config, the sound singleton, the settings store, the log
// and the host calls the fixture counts. State that the scene shows when it is built, such as a
// muted sound, has to be set before launch(). A test that launches repeatedly runs GameUnit() and
// then resets the director between rounds.
class StartSceneTest : public MenusTest {};

TEST_F(StartSceneTest, OnlyTheFirstStartSceneOfARunSendsTheSignIn) {
    launch();
    ASSERT_EQ(topLayer(), "bwStartScene");
    // Pins the count at 1 before leaving, so the same count after the return shows that the second
    // start scene added nothing.
    ASSERT_EQ(host.count("onPlayEvent", PLUGIN_SIGN_IN), 1);
    bwMainControl::getInst()->toChooseScene();
    frames(2);
    bwMainControl::getInst()->toStartScene();
    frames(2);
    EXPECT_EQ(topLayer(), "bwStartScene");
    EXPECT_EQ(host.count("onPlayEvent", PLUGIN_SIGN_IN), 1);
}

TEST_F(StartSceneTest, ModeButtonsStartTheGameInTheirMode) {
    struct Case {
        const char* button;
        int mode;
    };
    // Two buttons, normalBtn and accradeBtn, lead to the same mode.
    for (Case c : {Case{"easyBtn", MODE_LEVEL}, Case{"normalBtn", MODE_CONTEST}, Case{"accradeBtn", MODE_CONTEST},
                   Case{"hardBtn", MODE_REWARD_LEVEL}}) {
        SCOPED_TRACE(c.button);
        launch();
        // Overwritten before each press because neighbouring cases can expect the same mode; a
        // value left by the previous round could otherwise satisfy the check.
        config()->gameMode = 4;
        ASSERT_TRUE(press(c.button));
        frames(1);
        EXPECT_EQ(config()->gameMode, c.mode);
        EXPECT_EQ(topLayer(), "GameLayer");
        GameUnit();
        engine::Director::getInstance()->reset();
    }
}

TEST_F(StartSceneTest, ThePlayButtonOpensTheMapOnceInStoryMode) {
    launch();
    // Starting from another mode makes the later MODE_LEVEL the button's own work.
    config()->gameMode = MODE_CONTEST;
    auto* puzzle = widget("puzzleBtn");
    ASSERT_NE(puzzle, nullptr);
    EXPECT_GT(puzzle->getNumberOfRunningActions(), 0u);  // it breathes
    ASSERT_TRUE(press("puzzleBtn"));
    EXPECT_EQ(config()->gameMode, MODE_LEVEL);
    EXPECT_EQ(topLayer(), "bwSelectLayer");
}

TEST_F(StartSceneTest, SwitchesShowTheStoredSoundStateAndFlipIt) {
    // Set before launch() so the scene is built with music muted and effects on. 1 means off, and
    // an off switch is drawn not bright.
    qdGameSound::getInst()->musicOff = 1;
    launch();
    auto* music = dynamic_cast<engine::ui::Button*>(widget("bgSoundBtn"));
    auto* effects = dynamic_cast<engine::ui::Button*>(widget("effectSoundBtn"));
    ASSERT_NE(music, nullptr);
    ASSERT_NE(effects, nullptr);
    EXPECT_FALSE(music->isBright());
    EXPECT_TRUE(effects->isBright());
    ASSERT_TRUE(press("bgSoundBtn"));
    EXPECT_TRUE(music->isBright());
    EXPECT_EQ(qdGameSound::getInst()->musicOff, 0);
    ASSERT_TRUE(press("effectSoundBtn"));
    EXPECT_FALSE(effects->isBright());
    EXPECT_EQ(qdGameSound::getInst()->effectsOff, 1);
    // The default of 0 means a missing key cannot pass for the stored 1.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("effectSound", 0), 1);
}

TEST_F(StartSceneTest, TheBuildRemovesTheUnusedButtonsAndSwapsTheTitle) {
    launch();
    // These widgets must be gone from the tree, while rewardlist stays in it and is only hidden.
    for (const char* gone : {"googlePlusBtn", "leaderboardBtn", "bangzhu", "guanyu"})
        EXPECT_EQ(widget(gone), nullptr) << gone;
    ASSERT_NE(widget("rewardlist"), nullptr);
    EXPECT_FALSE(widget("rewardlist")->isVisible());
    auto* start = dynamic_cast<bwStartScene*>(scene()->getChildByTag(TAG_START));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->rewardDays, 7);
    auto* title = dynamic_cast<engine::ui::ImageView*>(widget("titlePic"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getImage().name, "res/yinxiaoui-7.png");
    EXPECT_GT(title->getNumberOfRunningActions(), 0u);
}

TEST_F(StartSceneTest, BackKeyStaysWhenTheHostTakesTheExitAndEndsOtherwise) {
    launch();
    backKey();
    EXPECT_EQ(host.count("onAdEvent", AD_EXIT), 1);
    EXPECT_TRUE(engine::logContains("close step 4"));
    EXPECT_EQ(topLayer(), "bwStartScene");
    // With the host method absent the same key press has nobody to hand the exit to, so the game
    // ends itself and no scene is left.
    host.adMethodPresent = false;
    backKey();
    EXPECT_TRUE(engine::logContains("close step 7"));
    EXPECT_EQ(scene(), nullptr);
}

TEST_F(StartSceneTest, ShareButtonsReachTheHost) {
    launch();
    ASSERT_TRUE(press("likeBtn"));
    ASSERT_TRUE(press("shareBtn"));
    ASSERT_TRUE(press("gengduo"));
    // Counted after all three presses, so a button sending another's event would show up as a 2
    // and a 0.
    for (int event : {AD_RATE, AD_SHARE, AD_MORE_GAMES}) EXPECT_EQ(host.count("onAdEvent", event), 1) << event;
}

// A save folder that takes no files is told on the start screen (a strip near the bottom), and only
// then: a game that saves shows no strip.
TEST_F(StartSceneTest, AnUnwritableSaveFolderIsToldOnTheStartScreen) {
    // Searches every layer of the current scene and gives the strip's first text, or null when
    // there is no strip or it holds no text.
    auto warning = [] () -> engine::ui::Text* {
        for (engine::Node* layer : scene()->getChildren())
            if (engine::Node* strip = layer->getChildByName("saveWarning"))
                for (engine::Node* child : strip->getChildren())
                    if (auto* text = dynamic_cast<engine::ui::Text*>(child)) return text;
        return nullptr;
    };
    launch();
    ASSERT_EQ(topLayer(), "bwStartScene");
    EXPECT_EQ(warning(), nullptr);

    auto* files = engine::FileUtils::getInstance();
    const std::string kept = files->getWritablePath();
    files->setWritablePath("/proc/self");  // no folder can be made or written there, even by root
    bwMainControl::getInst()->toStartScene();
    frames(2);
    // Restored before the assertions, because a failed ASSERT leaves the test at once and would
    // keep the bad path in place.
    files->setWritablePath(kept);
    ASSERT_EQ(topLayer(), "bwStartScene");
    engine::ui::Text* text = warning();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->getString().find("cannot be written"), std::string::npos) << text->getString();
}
