// The SDL_mixer device on SDL's silent "dummy" driver, with real MP3 files made by sox and lame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "audio/audio_device.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/storage_test_dir.h"
#include "platform/sdl/sdl_audio.h"

namespace {

using engine::AudioEngine;

// True once `ready` holds, polling for at most `limit` (mixing runs in real time).
bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    // The condition is asked before the clock, so it is tried at least once even with a limit of
    // zero, and a false result always follows a failed try.
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool haveTool(const char* name) {
    // The shell's "command -v" exits with 0 when it finds the tool. Its output is thrown away to
    // keep the test log readable.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The directory and the MP3 are made once for all the tests, while each test opens and closes a
// device of its own.
class SdlAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 leaves a driver already chosen in the environment as it is. This has to
        // happen before the first device is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = new storage_test::TempDir;
        // Leaving early keeps tone_ empty, which SetUp takes as the sign to skip.
        if (!haveTool("sox") || !haveTool("lame")) return;
        // A 0.3 s tone, made the way the game's own sounds are made.
        std::string wav = dir_->path() + "tone.wav";
        // The tone is mono at 880 Hz and fades out over its last 0.1 s. Joined with &&, lame runs
        // only if sox has succeeded, and the paths are quoted for the shell.
        std::string cmd = "sox -n -r 44100 -c 1 '" + wav + "' synth 0.3 sine 880 fade 0 0.3 0.1 && lame --quiet '" +
                          wav + "' '" + dir_->path() + "tone.mp3'";
        if (std::system(cmd.c_str()) == 0) tone_ = dir_->path() + "tone.mp3";
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        // The skip comes before audio is set, so the pointer is still null when TearDown runs.
        if (tone_.empty()) GTEST_SKIP() << "sox and lame are needed to make a test MP3 (apt-get install sox lame)";
        engine::clearLog();
        audio = AudioEngine::getInstance();
        auto device = engine::makeSdlAudioDevice();
        ASSERT_NE(device, nullptr) << "the dummy driver must open without a sound card";
        audio->setDevice(std::move(device));
    }
    void TearDown() override {
        // googletest calls TearDown even after SetUp has skipped, and then there is nothing to
        // undo.
        if (!audio) return;
        audio->stopBackgroundMusic(true);
        // Giving up the device is what allows the next test to open one, as a second is refused
        // while the first is open. The music is stopped before that, while its device is still
        // there.
        audio->setDevice(nullptr);
        audio->clearCalls();
    }

    static storage_test::TempDir* dir_;
    static std::string tone_;
    AudioEngine* audio = nullptr;
};
storage_test::TempDir* SdlAudioTest::dir_ = nullptr;
std::string SdlAudioTest::tone_;

TEST_F(SdlAudioTest, EffectLoadsPlaysAndStops) {
    // Borrowed from the engine, which still owns it. It is used to count sounding voices, which
    // the tests read from the device itself.
    engine::AudioDevice* dev = audio->device();
    EXPECT_TRUE(dev->preloadEffect(tone_));
    EXPECT_NE(audio->playEffect(tone_, true, 1.0f, 0.5f, 0.5f), 0u);
    EXPECT_NE(audio->playEffect(tone_), 0u);
    // Read right after the plays, well within the 0.3 s that the second one lasts. The first loops
    // and would go on until stopped.
    EXPECT_EQ(dev->playingEffects(), 2) << "two plays of one cached sound sound together";
    audio->stopAllEffects();
    EXPECT_EQ(dev->playingEffects(), 0);
    EXPECT_NE(audio->playEffect(tone_), 0u);
    EXPECT_TRUE(waitFor([&] { return dev->playingEffects() == 0; }, std::chrono::seconds(3)))
        << "a 0.3 s effect played once ends by itself";
}

TEST_F(SdlAudioTest, CascadeLongerThanTheVoicesStillPlaysEveryEffect) {
    engine::AudioDevice* dev = audio->device();
    int played = 0;
    // Looping effects do not end by themselves, so the voices stay occupied as the loop goes on.
    // Each id other than 0 adds one to the count.
    for (int i = 0; i < 100; ++i) played += audio->playEffect(tone_, true) != 0;
    EXPECT_EQ(played, 100) << "the oldest voice gives way to a new effect";
    EXPECT_GT(dev->playingEffects(), 0);
    audio->stopAllEffects();
}

TEST_F(SdlAudioTest, MusicPlayPauseResumeStop) {
    audio->playBackgroundMusic(tone_, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "paused music is not playing";
    // 400 ms is longer than the 300 ms tone, so music that secretly ran on during the pause would
    // have passed its end.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "looping music resumes after a pause longer than the file";
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic(tone_, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "music stopped without release plays again";
}

TEST_F(SdlAudioTest, MusicPlayedOnceEnds) {
    audio->playBackgroundMusic(tone_, false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The 3 s limit is ten times the length of the tone, which leaves room for a slow machine.
    EXPECT_TRUE(waitFor([&] { return !audio->isBackgroundMusicPlaying(); }, std::chrono::seconds(3)));
}

TEST_F(SdlAudioTest, BrokenFileIsLoggedAndPlaysNothing) {
    std::string broken = dir_->path() + "broken.mp3";
    // The file exists, so the failure comes from loading it and not from looking it up.
    std::ofstream(broken) << "this is no sound";
    EXPECT_EQ(audio->playEffect(broken), 0u);
    EXPECT_EQ(audio->playEffect(broken), 0u);
    EXPECT_TRUE(engine::logContains("cannot load effect " + broken));
    EXPECT_EQ(audio->device()->playingEffects(), 0);

    // Good music is started first, so that the failed load has something to replace.
    audio->playBackgroundMusic(tone_, true);
    audio->playBackgroundMusic(broken, true);
    EXPECT_TRUE(engine::logContains("cannot load music " + broken));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "the old music must not play on";
    audio->playBackgroundMusic(tone_, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "a good file plays after a broken one";
}

TEST_F(SdlAudioTest, OneDeviceAtATime) {
    // SetUp has already opened a device, so this second request must give null and leave the first
    // one working.
    EXPECT_EQ(engine::makeSdlAudioDevice(), nullptr);
    EXPECT_TRUE(engine::logContains("already open"));
    EXPECT_NE(audio->playEffect(tone_), 0u) << "the open device is untouched";
}

// Opens a device with SDL_AUDIODRIVER set to `driver` and puts the variable back.
std::unique_ptr<engine::AudioDevice> openWithDriver(const char* driver) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The text is copied because setenv may invalidate the pointer getenv returned. Below, before
    // is merely tested for null, which tells an unset variable from an empty one.
    std::string saved = before ? before : "";
    // The final 1 overwrites a value that is already there, unlike in the fixture, since the test
    // needs exactly this driver.
    setenv("SDL_AUDIODRIVER", driver, 1);
    engine::clearLog();
    auto device = engine::makeSdlAudioDevice();
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else unsetenv("SDL_AUDIODRIVER");
    return device;
}

TEST(SdlAudioFallback, UnknownDriverFallsBackToTheSilentOne) {
    // The device is held by the test itself and not given to the engine. It goes away at the end
    // of the test, which leaves the next one free to open its own.
    auto device = openWithDriver("no-such-driver");
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(engine::logContains("audio: output open on driver dummy"));
    EXPECT_FALSE(device->isMusicPlaying());
}

TEST(SdlAudioFallback, DriverWithoutSoundCardFallsBackToTheSilentOne) {
    // ALSA starts on a machine without a sound card, but its output does not open.
    auto device = openWithDriver("alsa");
    ASSERT_NE(device, nullptr);
    // The log names the driver that really opened. Where ALSA works, the fallback cannot be
    // observed, so the test is skipped, not failed.
    if (engine::logContains("audio: output open on driver alsa"))
        GTEST_SKIP() << "this machine has a working ALSA output: there is nothing to fall back from";
    EXPECT_TRUE(engine::logContains("using the silent driver"));
    EXPECT_TRUE(engine::logContains("audio: output open on driver dummy"));
}

} // namespace
