// The audio engine without sound: what it records, the music state it keeps, what it hands to
// a device, and how it treats files that are not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "engine/audio.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/storage_test_dir.h"

namespace {

using engine::AudioCall;
using engine::AudioCallKind;
using engine::AudioEngine;
using engine::MusicState;

// A device that remembers what it was asked and answers as told.
struct FakeDevice : engine::AudioDevice {
    // One effect request in the form in which it reached the device, after the engine had resolved
    // the path and limited the levels.
    struct Played {
        std::string path;
        bool loop;
        float pitch, pan, gain;
    };
    // Music calls, preloads and stops as short texts in the order they came. Effect plays are kept
    // apart in effects, so they never appear here.
    std::vector<std::string> events;
    std::vector<Played> effects;
    bool accept = true;       // whether plays succeed
    // What isMusicPlaying answers. A test also writes it directly, to act out music that ends
    // without a call from the engine.
    bool musicSounding = false;

    // The request is noted even when it is refused, so a test can tell a refused play from one
    // that was never asked for.
    bool playMusic(const std::string& p, bool loop) override {
        events.push_back("music " + p + (loop ? " loop" : " once"));
        musicSounding = accept;
        return accept;
    }
    // The two texts let a test see whether the engine passed on the wish to release the music
    // data.
    void stopMusic(bool release) override {
        events.push_back(release ? "stop release" : "stop");
        musicSounding = false;
    }
    void pauseMusic() override { events.push_back("pause"); musicSounding = false; }
    void resumeMusic() override { events.push_back("resume"); musicSounding = true; }
    bool isMusicPlaying() const override { return musicSounding; }
    bool playEffect(const std::string& p, bool loop, float pitch, float pan, float gain) override {
        effects.push_back({p, loop, pitch, pan, gain});
        return accept;
    }
    void stopAllEffects() override { events.push_back("stop effects"); }
    bool preloadEffect(const std::string& p) override {
        events.push_back("preload " + p);
        return accept;
    }
    int playingEffects() const override { return 0; }
};

// The engine looks for the file before it plays, so the file has to exist, but nothing in these
// tests decodes it. The temporary stream closes at the end of the statement, which puts the text
// on disk before the function returns.
void touch(const std::string& path) { std::ofstream(path) << "not really sound"; }

class AudioEngineTest : public ::testing::Test {
protected:
    // The engine is one shared object, so each test first brings it to a known state. The device
    // goes first, the stop with release then forgets the music path, and clearCalls comes last
    // because the stop is itself recorded as a call.
    void SetUp() override {
        audio = AudioEngine::getInstance();
        audio->setDevice(nullptr);
        audio->stopBackgroundMusic(true);
        audio->clearCalls();
        engine::clearLog();
        click = dir.path() + "click.mp3";
        music = dir.path() + "bg.mp3";
        touch(click);
        touch(music);
    }
    void TearDown() override {
        audio->setDevice(nullptr);
        audio->stopBackgroundMusic(true);
        audio->clearCalls();
        // One test changes the search paths of the shared FileUtils, which would otherwise stay in
        // force for later tests.
        engine::FileUtils::getInstance()->reset();
    }
    // Installs a fake device and returns it (the engine owns it).
    FakeDevice* installFake() {
        auto fake = std::make_unique<FakeDevice>();
        // The plain pointer is taken before the move empties fake. It can be used until the engine
        // is given another device, which here happens in TearDown.
        FakeDevice* raw = fake.get();
        audio->setDevice(std::move(fake));
        return raw;
    }

    AudioEngine* audio = nullptr;
    storage_test::TempDir dir;
    std::string click, music;
};

// No device is installed here, yet found effects still get ids and every call is recorded.
TEST_F(AudioEngineTest, RecordsEveryCallInOrderWithItsParameters) {
    const std::string missing = dir.path() + "record-missing.mp3";
    audio->playBackgroundMusic(music, true);
    audio->preloadEffect(click);
    unsigned first = audio->playEffect(click);
    // Each value differs from the defaults, so a parameter that is dropped or swapped shows up in
    // the record.
    unsigned second = audio->playEffect(click, true, 1.5f, -0.5f, 0.25f);
    unsigned none = audio->playEffect(missing);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();

    EXPECT_GT(first, 0u);
    // Ids are handed out one after another, and 0 is kept to mean that nothing was played.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(none, 0u) << "a missing effect plays nothing";

    struct Want {
        AudioCallKind kind;
        std::string path;
        bool loop;
        float pitch, pan, gain;
        bool release;
        unsigned id;
    };
    // Calls that take no levels are recorded with pitch 1, pan 0 and gain 1, and those without a
    // file have an empty path. Apart from effects that play, the id is 0.
    const std::vector<Want> want = {
        {AudioCallKind::PlayMusic, music, true, 1, 0, 1, false, 0},
        {AudioCallKind::PreloadEffect, click, false, 1, 0, 1, false, 0},
        {AudioCallKind::PlayEffect, click, false, 1, 0, 1, false, first},
        {AudioCallKind::PlayEffect, click, true, 1.5f, -0.5f, 0.25f, false, second},
        {AudioCallKind::PlayEffect, missing, false, 1, 0, 1, false, 0},
        {AudioCallKind::PauseMusic, "", false, 1, 0, 1, false, 0},
        {AudioCallKind::ResumeMusic, "", false, 1, 0, 1, false, 0},
        {AudioCallKind::StopAllEffects, "", false, 1, 0, 1, false, 0},
        {AudioCallKind::StopMusic, "", false, 1, 0, 1, false, 0},
    };
    const auto& got = audio->calls();
    // Stops the test on a wrong count, because the loop indexes both lists by the same number.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i) + " " + engine::audioCallKindName(want[i].kind));
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].path, want[i].path);
        EXPECT_EQ(got[i].loop, want[i].loop);
        EXPECT_FLOAT_EQ(got[i].pitch, want[i].pitch);
        EXPECT_FLOAT_EQ(got[i].pan, want[i].pan);
        EXPECT_FLOAT_EQ(got[i].gain, want[i].gain);
        EXPECT_EQ(got[i].releaseData, want[i].release);
        EXPECT_EQ(got[i].id, want[i].id);
    }
}

TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseResumeStop) {
    struct Step {
        const char* what;
        MusicState state;
    };
    // Checks the state and the yes or no answer together, since the two must agree: Paused counts
    // as not playing, just like Stopped.
    auto check = [&](const Step& s) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(audio->backgroundMusicState(), s.state);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), s.state == MusicState::Playing);
    };
    check({"at start", MusicState::Stopped});
    audio->pauseBackgroundMusic();
    check({"pause while stopped", MusicState::Stopped});
    audio->resumeBackgroundMusic();
    check({"resume while stopped does not start music", MusicState::Stopped});
    audio->playBackgroundMusic(music);
    check({"play", MusicState::Playing});
    audio->pauseBackgroundMusic();
    check({"pause", MusicState::Paused});
    audio->resumeBackgroundMusic();
    check({"resume", MusicState::Playing});
    audio->pauseBackgroundMusic();
    audio->stopBackgroundMusic();
    check({"stop while paused", MusicState::Stopped});
    // The path is still remembered after a plain stop, but that alone must not let resume bring
    // the music back.
    audio->resumeBackgroundMusic();
    check({"resume after stop", MusicState::Stopped});
    EXPECT_EQ(audio->backgroundMusicPath(), music) << "a stop without release keeps the music";
    audio->stopBackgroundMusic(true);
    EXPECT_EQ(audio->backgroundMusicPath(), "");
}

TEST_F(AudioEngineTest, DeviceGetsResolvedPathsAndSafeLevels) {
    // The game names sounds relative to its resource root.
    std::filesystem::create_directories(dir.path() + "res/music");
    touch(dir.path() + "res/music/click.mp3");
    // With the temporary directory as search path, the relative name resolves to the file just
    // made. The device must see the full path, the record what the caller passed.
    engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    FakeDevice* fake = installFake();

    // The first call is within range, the second exceeds the limits of both pan and gain, the
    // third passes values that are not numbers, and the last names a file that does not exist.
    audio->playEffect("res/music/click.mp3", false, 2.0f, 0.3f, 0.5f);
    audio->playEffect("res/music/click.mp3", true, 1.0f, -7.0f, 3.0f);
    audio->playEffect("res/music/click.mp3", false, 1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::quiet_NaN());
    audio->playEffect("res/music/gone-device.mp3");

    ASSERT_EQ(fake->effects.size(), 3u) << "a missing file never reaches the device";
    const std::string full = dir.path() + "res/music/click.mp3";
    for (const auto& e : fake->effects) EXPECT_EQ(e.path, full);
    EXPECT_FLOAT_EQ(fake->effects[0].pitch, 2.0f) << "pitch is handed on; the device decides";
    EXPECT_FLOAT_EQ(fake->effects[0].pan, 0.3f);
    EXPECT_FLOAT_EQ(fake->effects[0].gain, 0.5f);
    EXPECT_TRUE(fake->effects[1].loop);
    EXPECT_FLOAT_EQ(fake->effects[1].pan, -1.0f) << "pan is kept in -1..1";
    EXPECT_FLOAT_EQ(fake->effects[1].gain, 1.0f) << "gain is kept in 0..1";
    EXPECT_FLOAT_EQ(fake->effects[2].pan, 0.0f) << "a pan that is not a number is centred";
    // A gain that is not a number becomes full volume, not silence.
    EXPECT_FLOAT_EQ(fake->effects[2].gain, 1.0f);
    // Index 1 is the second play above, whose pan the device got as -1.
    EXPECT_EQ(audio->calls()[1].pan, -7.0f) << "the record keeps what the game asked for";
}

TEST_F(AudioEngineTest, DeviceDecidesWhetherMusicIsPlaying) {
    FakeDevice* fake = installFake();
    audio->playBackgroundMusic(music, false);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();
    // Comparing the whole list also shows that the engine sent nothing extra, and that a stop
    // without an argument does not release.
    EXPECT_EQ(fake->events,
              (std::vector<std::string>{"music " + music + " once", "pause", "resume", "stop"}));

    audio->playBackgroundMusic(music);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    fake->musicSounding = false;  // a music played once has come to its end
    // The engine is not told about the end, so the answer has to come from asking the device at
    // this moment and not from a remembered state.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // From here on the device refuses both effects and music. The engine must then give id 0 and
    // fall back to Stopped, although both files exist.
    fake->accept = false;
    EXPECT_EQ(audio->playEffect(click), 0u) << "an effect the device cannot play has no id";
    audio->playBackgroundMusic(music);
    EXPECT_EQ(audio->backgroundMusicState(), MusicState::Stopped);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MissingFileIsLoggedOnceAndStopsOldMusic) {
    FakeDevice* fake = installFake();
    audio->playBackgroundMusic(music);
    audio->playBackgroundMusic("res/music/no-such-song.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // As the last event is the stop, no music request for the unknown song followed it.
    EXPECT_EQ(fake->events.back(), "stop") << "the previous music must not go on under the new name";

    audio->playEffect("res/music/no-such-effect.mp3");
    audio->playEffect("res/music/no-such-effect.mp3");
    audio->preloadEffect("res/music/no-such-effect.mp3");
    int lines = 0;
    // The text searched for includes the path, so the line about the song is not counted.
    for (const auto& l : engine::logLines())
        if (l.find("cannot find sound file \"res/music/no-such-effect.mp3\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "a missing effect is reported once, not on every play";
    EXPECT_TRUE(engine::logContains("cannot find sound file \"res/music/no-such-song.mp3\""));
    // Two music plays, two effect plays and one preload make five. Installing the device is not
    // recorded.
    EXPECT_EQ(audio->calls().size(), 5u) << "missing files are still recorded as the game's calls";
}

} // namespace
