// Installs the SDL_mixer device into the audio engine for window runs.
#include "engine/audio.h"
#include "engine/platform.h"
#include "platform/sdl/sdl_audio.h"

namespace engine {

bool installSdlAudioDevice() {
    auto device = makeSdlAudioDevice();
    if (!device) return false;
    AudioEngine::getInstance()->setDevice(std::move(device));
    return true;
}

void removeAudioDevice() { AudioEngine::getInstance()->setDevice(nullptr); }

} // namespace engine
