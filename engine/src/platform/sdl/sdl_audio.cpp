#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/log.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSamples = 1024;
// Enough voices for a cascade of bursts and falls on one shot.
constexpr int kEffectVoices = 32;

// SDL_mixer has one output per process: two devices would close it under each other.
bool g_deviceAlive = false;

// Mix_SetPanning takes a loudness per side: the centre is full on both, a hard pan silences
// the other side. pan is -1 (left) … 1 (right).
void panVoice(int voice, float pan) {
    auto side = [](float v) { return static_cast<Uint8>(std::lround(255.0f * std::clamp(v, 0.0f, 1.0f))); };
    Mix_SetPanning(voice, side(1.0f - pan), side(1.0f + pan));
}

class SdlAudioDevice final : public AudioDevice {
public:
    // Opens the output; false (logged) when no driver, not even "dummy", can be opened.
    bool open();
    ~SdlAudioDevice() override;

    bool playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    bool isMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

    bool playEffect(const std::string& fullPath, bool loop, float pitch, float pan,
                    float gain) override;
    void stopAllEffects() override { Mix_HaltChannel(-1); }
    bool preloadEffect(const std::string& fullPath) override { return chunk(fullPath) != nullptr; }
    int playingEffects() const override { return Mix_Playing(-1); }

private:
    // The cached effect for a path, loading it on first use; nullptr when it cannot load
    // (reported once, then remembered so a broken file does not stall every play).
    Mix_Chunk* chunk(const std::string& fullPath);
    bool openMixer();

    bool subsystemUp_ = false;   // SDL_InitSubSystem(AUDIO) succeeded
    bool mixerOpen_ = false;
    int mixInitFlags_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
};

// The sound system's drivers print their own complaints (ALSA without a card); with a quiet terminal
// they go to the log file instead.
bool SdlAudioDevice::openMixer() {
    bool ok = false;
    withQuietStderr([](void* r) { *static_cast<bool*>(r) = Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kChannels,
                                                                         kChunkSamples) == 0; },
                    &ok);
    return ok;
}

namespace {
bool startAudioSubsystem() {
    bool ok = false;
    withQuietStderr([](void* r) { *static_cast<bool*>(r) = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }, &ok);
    return ok;
}
} // namespace

bool SdlAudioDevice::open() {
    g_deviceAlive = true;
    subsystemUp_ = startAudioSubsystem();
    if (!subsystemUp_) {
        // The chosen driver does not exist here: start the audio layer on the silent one.
        log("audio: SDL audio did not start (%s); trying the silent driver", SDL_GetError());
        notice("no sound device found: the game plays without sound");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        subsystemUp_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!subsystemUp_) {
            log("audio: the silent audio driver did not start either (%s); no sound", SDL_GetError());
            return false;
        }
    }
    mixerOpen_ = openMixer();
    if (!mixerOpen_) {
        // No sound card: SDL started its driver but the output does not open, and SDL does not
        // fall back by itself. Restart the audio layer on the silent driver; the game then runs
        // exactly as with sound.
        log("audio: cannot open the audio output (%s); using the silent driver", Mix_GetError());
        notice("no sound device found: the game plays without sound");
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") != 0) {
            log("audio: the silent audio driver did not start either (%s); no sound", SDL_GetError());
            return false;
        }
        mixerOpen_ = openMixer();
        if (!mixerOpen_) {
            log("audio: cannot open the silent audio output (%s); no sound", Mix_GetError());
            return false;
        }
    }
    mixInitFlags_ = Mix_Init(MIX_INIT_MP3);
    if (!(mixInitFlags_ & MIX_INIT_MP3)) log("audio: MP3 decoding is not available (%s)", Mix_GetError());
    Mix_AllocateChannels(kEffectVoices);
    log("audio: output open on driver %s", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return true;
}

SdlAudioDevice::~SdlAudioDevice() {
    g_deviceAlive = false;
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (music_) Mix_FreeMusic(music_);
    if (mixerOpen_) Mix_CloseAudio();
    if (mixInitFlags_) Mix_Quit();
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::playMusic(const std::string& fullPath, bool loop) {
    if (!music_ || musicFile_ != fullPath) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        musicFile_.clear();
        music_ = Mix_LoadMUS(fullPath.c_str());
        if (!music_) {
            log("audio: cannot load music %s (%s)", fullPath.c_str(), Mix_GetError());
            return false;
        }
        musicFile_ = fullPath;
    }
    // Mix_PlayMusic counts plays: -1 is forever, 1 is once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        log("audio: cannot play music %s (%s)", fullPath.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioDevice::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_.clear();
    }
}

Mix_Chunk* SdlAudioDevice::chunk(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(fullPath.c_str());
    if (!c) log("audio: cannot load effect %s (%s)", fullPath.c_str(), Mix_GetError());
    chunks_.emplace(fullPath, c);
    return c;
}

bool SdlAudioDevice::playEffect(const std::string& fullPath, bool loop, float /*pitch*/, float pan,
                                float gain) {
    // Pitch is not applied: SDL_mixer plays a chunk only at its own rate.
    Mix_Chunk* c = chunk(fullPath);
    if (!c) return false;
    // Take a silent voice and set its level and pan before it starts, so no mixed buffer
    // goes out at the previous sound's settings. Gain goes on the voice, not on the chunk,
    // so two plays of one sound keep their own levels.
    // When every voice sounds (a big cascade), the one playing longest gives way.
    int voice = -1;
    for (int v = 0; v < kEffectVoices && voice < 0; ++v)
        if (!Mix_Playing(v)) voice = v;
    if (voice < 0) {
        voice = Mix_GroupOldest(-1);
        if (voice < 0) voice = 0;
        Mix_HaltChannel(voice);
    }
    Mix_Volume(voice, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    panVoice(voice, pan);
    if (Mix_PlayChannel(voice, c, loop ? -1 : 0) < 0) {
        log("audio: cannot play effect %s (%s)", fullPath.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<AudioDevice> makeSdlAudioDevice() {
    if (g_deviceAlive) {
        log("audio: an SDL audio device is already open; release it before making another");
        return nullptr;
    }
    auto device = std::make_unique<SdlAudioDevice>();
    if (!device->open()) return nullptr;
    return device;
}

} // namespace engine
