#pragma once
// The audio engine: background music and short sound effects by resource name.
// Every call is recorded in order (tests and state dumps read it back); the sound itself
// comes from an optional device backend, so a headless run records and stays silent.
// Game thread only: nothing here is locked.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;

// What one recorded audio call asked for.
enum class AudioCallKind {
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    PlayEffect,
    StopAllEffects,
    PreloadEffect,
};

// Stable lower-case name of a call kind ("play_effect"…), for dumps and test messages.
const char* audioCallKindName(AudioCallKind kind);

// One call as the game made it; fields a kind does not use keep their defaults.
struct AudioCall {
    AudioCallKind kind = AudioCallKind::PlayEffect;  // which operation
    std::string path;                                // resource name as given ("res/music/click.mp3")
    bool loop = false;                               // PlayMusic, PlayEffect
    float pitch = 1.0f;                              // PlayEffect (recorded; the SDL device ignores it)
    float pan = 0.0f;                                // PlayEffect, -1 left … 1 right
    float gain = 1.0f;                               // PlayEffect, 0 … 1
    bool releaseData = false;                        // StopMusic: the music data is freed too
    unsigned id = 0;                                 // PlayEffect: the id returned, 0 when nothing played
};

// Whether background music is running, held or off.
enum class MusicState { Stopped, Playing, Paused };

// The one audio engine of the process.
class AudioEngine {
public:
    // The engine, created on first use.
    static AudioEngine* getInstance();

    // Installs the device that makes the sound (nullptr: record only). The engine owns it;
    // music that is already playing is not restarted on the new device.
    void setDevice(std::unique_ptr<AudioDevice> device);
    // The installed device, or nullptr while the engine only records.
    AudioDevice* device() const { return device_.get(); }

    // Starts the music at `path` from its beginning (replacing any other), forever when `loop`.
    void playBackgroundMusic(const std::string& path, bool loop = true);
    // Stops the music; `releaseData` also frees its decoded data (the game keeps it).
    void stopBackgroundMusic(bool releaseData = false);
    // Holds the music where it is (the application went to the background).
    void pauseBackgroundMusic();
    // Continues held music (the application came back).
    void resumeBackgroundMusic();
    // True while music plays and is not paused; with a device, what the device reports
    // (a music that was played once and has ended is no longer playing).
    bool isBackgroundMusicPlaying() const;
    // Stopped, playing or paused as the calls left it (the device is not asked).
    MusicState backgroundMusicState() const { return musicState_; }
    // Path of the last music started, empty after a stop that released it.
    const std::string& backgroundMusicPath() const { return musicPath_; }

    // Plays the effect at `path` once (or forever when `loop`) and returns its id, counting
    // from 1; 0 when the file is missing or the device could not play it.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    // Stops every effect that is sounding.
    void stopAllEffects();
    // Loads an effect ahead of its first play, so the first play does not stall a frame.
    void preloadEffect(const std::string& path);

    // Every call since start (or clearCalls), oldest first; keeps the newest kMaxAudioCalls.
    const std::vector<AudioCall>& calls() const { return calls_; }
    // Forgets the recorded calls (state and device are untouched).
    void clearCalls() { calls_.clear(); }

    // Releases the device (and with it the audio output).
    ~AudioEngine();

    // How many calls are kept; older ones are dropped a quarter at a time, as the log does.
    static constexpr std::size_t kMaxAudioCalls = 20000;

private:
    AudioEngine();  // only getInstance() makes one
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Appends one call to the record, dropping the oldest quarter when it is full.
    void record(AudioCall call);
    // Full path of an existing sound file, or empty (and one logged line per name) when missing.
    std::string locate(const std::string& path);

    std::unique_ptr<AudioDevice> device_;       // what makes the sound; nullptr records only
    std::vector<AudioCall> calls_;              // the record, oldest first
    std::vector<std::string> reportedMissing_;  // missing names already logged
    MusicState musicState_ = MusicState::Stopped;
    std::string musicPath_;                     // the last music started
    unsigned nextEffectId_ = 1;                 // id of the next effect that plays
};

} // namespace engine
