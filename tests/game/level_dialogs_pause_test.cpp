// The pause dialog over a running level: the sound switches, resume (not while it still slides in),
// restart through the level map and its pre-level dialog, and menu back to the map.
#include "level_dialogs_fixture.h"

#include "bridge/host_events.h"
#include "engine/audio.h"
#include "engine/ui/text.h"
#include "level/bw_pause_layer.h"
#include "level/game_layer.h"
#include "menus/bw_select_layer.h"

using engine::ui::Widget;
using level_dialogs_test::LevelDialogsTest;

// Plays a real level and drives its pause dialog through taps, the back key or, in the menu test,
// the button's handler. The tests look the dialog up by tag again after it may have closed,
// because a pointer taken earlier is not valid once the dialog has left the scene.
class PauseDialogTest : public LevelDialogsTest {
protected:
    // Story level `level` (0-based) running, entered as the pre-level dialog enters it.
    GameLayer* playLevel(int level) {
        openMap(10, 0);
        // The level and mode go into the config before toGameScene, so that the scene is entered
        // with them. The index is 0-based: 4 is the level shown as "5".
        config()->setChooseClickInfo(level);
        config()->gameMode = MODE_LEVEL;
        bwMainControl::getInst()->toGameScene();
        frames(120);
        // The cast gives null when the current layer is not a GameLayer, so the tests assert on
        // the result before using it.
        return dynamic_cast<GameLayer*>(bwMainControl::getInst()->getGameLayer());
    }
    static bwPauseLayer* pauseDialog() { return dynamic_cast<bwPauseLayer*>(scene()->getChildByTag(TAG_PAUSE)); }
    // The HUD's pause button, then the slide-in.
    bwPauseLayer* pauseLevel(int framesAfter = 40) {
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value. After a failed press the caller's own null check ends the test.
        EXPECT_TRUE(press("pauseBtn"));
        frames(framesAfter);
        return pauseDialog();
    }
    // Counts the calls still in the audio engine's list, so a test clears the list first to
    // measure one action.
    static int audioCalls(engine::AudioCallKind kind) {
        int n = 0;
        for (const auto& c : engine::AudioEngine::getInstance()->calls()) n += c.kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(PauseDialogTest, SwitchesShowTheSoundStateAndFlipIt) {
    struct Case {
        int musicOff, effectsOff;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        SCOPED_TRACE(testing::Message() << "music off " << c.musicOff << " effects off " << c.effectsOff);
        GameLayer* level = playLevel(0);
        ASSERT_NE(level, nullptr);
        qdGameSound* sound = qdGameSound::getInst();
        // The flags are set before the dialog opens, because the first checks are about what the
        // buttons show on opening: bright for 0 (sound on), dark for 1 (off).
        sound->musicOff = c.musicOff;
        sound->effectsOff = c.effectsOff;
        bwPauseLayer* d = pauseLevel();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->bgSoundBtn->isBright(), c.musicOff == 0);
        EXPECT_EQ(d->effectSoundBtn->isBright(), c.effectsOff == 0);

        engine::AudioEngine::getInstance()->clearCalls();
        ASSERT_TRUE(tapIn(d->root, "bgSoundBtn"));
        const int musicNow = 1 - c.musicOff;
        EXPECT_EQ(sound->musicOff, musicNow);
        EXPECT_EQ(d->bgSoundBtn->isBright(), musicNow == 0);
        // The fallback -1 is neither switch state, so a tap that stored nothing fails here instead
        // of passing as 0.
        EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("bgSound", -1), musicNow);
        // Off stops the music at once; on starts it again.
        EXPECT_EQ(audioCalls(engine::AudioCallKind::StopMusic), musicNow == 1 ? 1 : 0);
        EXPECT_EQ(audioCalls(engine::AudioCallKind::PlayMusic), musicNow == 0 ? 1 : 0);

        ASSERT_TRUE(tapIn(d->root, "effectSoundBtn"));
        const int effectsNow = 1 - c.effectsOff;
        EXPECT_EQ(sound->effectsOff, effectsNow);
        EXPECT_EQ(d->effectSoundBtn->isBright(), effectsNow == 0);
        EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("effectSound", -1), effectsNow);
        if (effectsNow) {
            EXPECT_GE(audioCalls(engine::AudioCallKind::StopAllEffects), 1);
        }
        EXPECT_TRUE(level->paused) << "the switches leave the level paused";
        // Rebuilds the game by hand so that the next case starts fresh. The framework's own
        // TearDown then pairs with the last SetUp, also when an ASSERT leaves the loop early.
        TearDown();
        SetUp();
    }
}

TEST_F(PauseDialogTest, ResumeWaitsForTheSlideThenClosesAndResumes) {
    GameLayer* level = playLevel(0);
    ASSERT_NE(level, nullptr);
    // Five frames, about 0.08 s, leave the dialog still sliding in; the 30 frames further down let
    // it come to rest.
    bwPauseLayer* d = pauseLevel(5);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(level->paused);
    ASSERT_TRUE(tapIn(d->root, "resumeBtn"));
    EXPECT_EQ(pauseDialog(), d) << "a tap while the dialog slides in is ignored";
    EXPECT_TRUE(level->paused);
    frames(30);
    ASSERT_TRUE(tapIn(d->root, "resumeBtn"));
    EXPECT_FALSE(level->paused);
    // The level already runs here while the dialog is still sliding away, so d can be used for
    // this check and the second tap, but not after the 40 frames that follow.
    EXPECT_EQ(d->showState, 0);
    // A second tap while it slides away changes nothing.
    tapIn(d->root, "resumeBtn");
    frames(40);
    EXPECT_EQ(pauseDialog(), nullptr);
    EXPECT_TRUE(engine::logContains("bwPauseLayer::removeAnimEnd"));
    EXPECT_TRUE(engine::logContains("bwPauseLayer delete!!"));
    EXPECT_EQ(topLayer(), "GameLayer");
    // The level can be paused again.
    ASSERT_NE(pauseLevel(), nullptr);
}

TEST_F(PauseDialogTest, RestartGoesToTheMapAndOpensThePreLevelDialog) {
    GameLayer* level = playLevel(4);
    ASSERT_NE(level, nullptr);
    bwPauseLayer* d = pauseLevel();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(tapIn(d->root, "restartBtn"));
    frames(40);
    auto* map = dynamic_cast<bwSelectLayer*>(scene()->getChildByTag(TAG_LEVEL_MAP));
    ASSERT_NE(map, nullptr);
    bwStartGameLayer* pre = dialog();
    ASSERT_NE(pre, nullptr);
    EXPECT_EQ(pre->gameMode, MODE_LEVEL);
    Widget* title = engine::ui::findWidget(pre->root, "level");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(engine::ui::findWidgetAs<engine::ui::Text>(title, "leveltext")->getString(), "5");
    // The value is the 0-based level times 10 plus 13, here 4 * 10 + 13 = 53. Expecting exactly 1
    // also catches a level end that is reported twice.
    EXPECT_EQ(counterHost.sent(TONGJI_LEVEL_END, 4 * 10 + 13), 1);
}

TEST_F(PauseDialogTest, MenuGoesToTheMapAtOnce) {
    GameLayer* level = playLevel(2);
    ASSERT_NE(level, nullptr);
    bwPauseLayer* d = pauseLevel(5);
    ASSERT_NE(d, nullptr);
    // The menu button does not wait for the slide (a finger could not hold the moving button, so the
    // touch end is handed to the handler itself).
    d->menuCallback(engine::ui::findWidget(d->root, "menuBtn"), engine::ui::TouchEventType::ENDED);
    // No frame runs between the handler and this lookup, so the dialog has to be gone by the time
    // the handler returns. From here on d must not be used.
    EXPECT_EQ(pauseDialog(), nullptr) << "removed at once";
    frames(2);
    EXPECT_NE(scene()->getChildByTag(TAG_LEVEL_MAP), nullptr);
    // Unlike restart, the menu button leaves the map without a pre-level dialog on it.
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(counterHost.sent(TONGJI_LEVEL_END, 2 * 10 + 13), 1);
}

TEST_F(PauseDialogTest, TheBackKeyPausesAndResumesThroughTheLevel) {
    GameLayer* level = playLevel(0);
    ASSERT_NE(level, nullptr);
    backKey();
    frames(40);
    ASSERT_NE(pauseDialog(), nullptr);
    EXPECT_TRUE(level->paused);
    backKey();
    frames(40);
    EXPECT_EQ(pauseDialog(), nullptr);
    EXPECT_FALSE(level->paused);
}

TEST_F(PauseDialogTest, WithoutItsLayoutThePauseDialogStillLeavesByTheBackKey) {
    // The alias points the layout at a path that does not exist, and it is set before the dialog
    // is opened so that loading the layout fails.
    engine::FileUtils::getInstance()->addFilenameAlias("res/ui/pauseLayer.ExportJson", "/nonexistent/pauseLayer.json");
    GameLayer* level = playLevel(0);
    ASSERT_NE(level, nullptr);
    backKey();
    frames(40);
    ASSERT_NE(pauseDialog(), nullptr);
    EXPECT_TRUE(engine::logContains("bwPauseLayer: no layout"));
    backKey();
    frames(40);
    EXPECT_EQ(pauseDialog(), nullptr);
    EXPECT_FALSE(level->paused);
}

TEST_F(PauseDialogTest, ABackKeyWhileThePauseDialogSlidesOutIsDroppedAndNeverPausesWithoutTheDialog) {
    GameLayer* level = playLevel(0);
    ASSERT_NE(level, nullptr);
    // The gaps, in frames, put the second key early, a little later and well into the slide-out,
    // which lasts about 30 frames. The same level serves all three rounds, so a round that left it
    // paused would upset the next.
    for (int gap : {1, 5, 20}) {
        SCOPED_TRACE(gap);
        backKey();
        frames(40);
        ASSERT_NE(pauseDialog(), nullptr);
        backKey();  // resume: the dialog slides out for 0.5 s
        frames(gap);
        backKey();  // falls on the leaving dialog
        frames(40);
        // Both checks are needed: a late key that paused the level again with no dialog on screen
        // would pass the first and fail the second.
        EXPECT_EQ(pauseDialog(), nullptr);
        EXPECT_FALSE(level->paused);
    }
}
