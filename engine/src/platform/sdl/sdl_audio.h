#pragma once
// The SDL_mixer audio device: the sound of the window build.
#include <memory>

#include "audio/audio_device.h"

namespace engine {

// Opens the audio output (falling back to SDL's silent "dummy" driver when there is no sound
// card) and returns a device for AudioEngine::setDevice; nullptr, with a logged reason, when
// even that fails. SDL_mixer cannot shift pitch: the device ignores the pitch of an effect.
// One device at a time (SDL_mixer has one output): while one lives, this logs and returns
// nullptr, so release the old one (AudioEngine::setDevice(nullptr)) before making a new one,
// and before SDL_Quit.
std::unique_ptr<AudioDevice> makeSdlAudioDevice();

} // namespace engine
