/*
 * Records each request for sound as an AudioCall and passes it to a device when one is set. Files
 * are first resolved to a full path through the search paths, and one that is not found is neither
 * played nor loaded. Without a device the engine still tracks the music state and hands out effect
 * ids, so callers go through the same steps as with sound. Pause acts only on playing music and
 * resume only on paused music.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_device.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// The search paths joined for a log line, so a missing sound says where it was looked for.
std::string searchPathList() {
    std::string out;
    for (const auto& dir : FileUtils::getInstance()->getSearchPaths()) {
        if (!out.empty()) out += ", ";
        out += dir;
    }
    return out.empty() ? "no search paths" : out;
}

// Keeps a pan or gain inside its range; a value that is not a number becomes `fallback`.
float clampOr(float value, float lo, float hi, float fallback) {
    // Comparisons with NaN are false, so clamp alone would hand it on. Infinities take the
    // fallback too, not the nearer limit.
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

// A call of `kind` with every parameter at its default.
AudioCall callOf(AudioCallKind kind) {
    AudioCall call;
    call.kind = kind;
    return call;
}

} // namespace

const char* audioCallKindName(AudioCallKind kind) {
    switch (kind) {
    case AudioCallKind::PlayMusic: return "play_music";
    case AudioCallKind::StopMusic: return "stop_music";
    case AudioCallKind::PauseMusic: return "pause_music";
    case AudioCallKind::ResumeMusic: return "resume_music";
    case AudioCallKind::PlayEffect: return "play_effect";
    case AudioCallKind::StopAllEffects: return "stop_all_effects";
    case AudioCallKind::PreloadEffect: return "preload_effect";
    }
    return "unknown";
}

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine engine;
    return &engine;
}

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) { device_ = std::move(device); }

void AudioEngine::record(AudioCall call) {
    // A full record loses its oldest quarter at once, so the cost of shifting the rest is paid
    // once in many calls instead of on each one.
    if (calls_.size() >= kMaxAudioCalls)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<long>(kMaxAudioCalls / 4));
    calls_.push_back(std::move(call));
}

// Returns an empty string when the path is empty or not found. A missing path is logged the first
// time only and then remembered, so a sound asked for again and again does not flood the log.
std::string AudioEngine::locate(const std::string& path) {
    std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    if (!full.empty()) return full;
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), path) == reportedMissing_.end()) {
        reportedMissing_.push_back(path);
        log("audio: cannot find sound file \"%s\" (searched %s)", path.c_str(), searchPathList().c_str());
    }
    return {};
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record({.kind = AudioCallKind::PlayMusic, .path = path, .loop = loop});

    musicPath_ = path;
    // Stopped holds until the device has taken the file, so both early returns below leave the
    // music marked as not playing, though musicPath_ already names the new file.
    musicState_ = MusicState::Stopped;
    std::string full = locate(path);
    if (full.empty()) {
        if (device_) device_->stopMusic(false);  // the old music does not play on under the new name
        return;
    }
    if (device_ && !device_->playMusic(full, loop)) return;
    musicState_ = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    AudioCall call = callOf(AudioCallKind::StopMusic);
    call.releaseData = releaseData;
    record(call);

    if (device_) device_->stopMusic(releaseData);
    musicState_ = MusicState::Stopped;
    if (releaseData) musicPath_.clear();
}

void AudioEngine::pauseBackgroundMusic() {
    record(callOf(AudioCallKind::PauseMusic));

    // The request is already recorded at this point, even when it changes nothing.
    if (musicState_ != MusicState::Playing) return;
    if (device_) device_->pauseMusic();
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    record(callOf(AudioCallKind::ResumeMusic));

    if (musicState_ != MusicState::Paused) return;
    if (device_) device_->resumeMusic();
    musicState_ = MusicState::Playing;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (musicState_ != MusicState::Playing) return false;
    // Music that ends by itself does not change musicState_, so the device has the last word;
    // without one the state alone decides.
    return device_ ? device_->isMusicPlaying() : true;
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                 float gain) {
    // The record keeps pan and gain as the caller gave them, while the device gets them clamped.
    AudioCall call{.kind = AudioCallKind::PlayEffect, .path = path, .loop = loop, .pitch = pitch, .pan = pan, .gain = gain};

    std::string full = locate(path);
    bool played = !full.empty() &&
                  (!device_ || device_->playEffect(full, loop, pitch, clampOr(pan, -1.0f, 1.0f, 0.0f),
                                                   clampOr(gain, 0.0f, 1.0f, 1.0f)));
    // Only an effect that played uses up an id. A failed one keeps the default id of AudioCall,
    // and the caller gets that same value.
    if (played) call.id = nextEffectId_++;
    unsigned id = call.id;
    // Recorded after the attempt, unlike the other calls, because the entry carries the resulting
    // id. The id is copied out first since the call is moved away here.
    record(std::move(call));
    return id;
}

void AudioEngine::stopAllEffects() {
    record(callOf(AudioCallKind::StopAllEffects));
    if (device_) device_->stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& path) {
    record({.kind = AudioCallKind::PreloadEffect, .path = path});

    std::string full = locate(path);
    if (!full.empty() && device_) device_->preloadEffect(full);
}

} // namespace engine
