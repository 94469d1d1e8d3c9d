#pragma once
// The seam between the audio engine and whatever makes sound. The engine hands a device
// full paths of files it has already found on disk; the device loads, caches and plays them.
// The SDL_mixer device lives in platform/sdl (makeSdlAudioDevice); headless runs have none.
#include <string>

namespace engine {

// A backend that plays music and effects. Called on the game thread only.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts the music file from its beginning, replacing any other; false when it cannot play.
    virtual bool playMusic(const std::string& fullPath, bool loop) = 0;
    // Halts the music; `releaseData` frees the loaded music as well.
    virtual void stopMusic(bool releaseData) = 0;
    // Holds the music where it is.
    virtual void pauseMusic() = 0;
    // Continues held music.
    virtual void resumeMusic() = 0;
    // True while music is sounding (started, not paused, not ended).
    virtual bool isMusicPlaying() const = 0;

    // Plays one effect; pitch may be ignored by a device that cannot shift it. False when
    // the file cannot be loaded or played.
    virtual bool playEffect(const std::string& fullPath, bool loop, float pitch, float pan,
                            float gain) = 0;
    // Halts every sounding effect.
    virtual void stopAllEffects() = 0;
    // Loads and caches an effect without playing it; false when it cannot be loaded.
    virtual bool preloadEffect(const std::string& fullPath) = 0;
    // How many effects are sounding right now.
    virtual int playingEffects() const = 0;
};

} // namespace engine
