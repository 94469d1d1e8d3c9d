// Particle emitter plists: read into an emitter that then runs for a second of frames.
#include "engine/particle_system.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ParticleConfig config;
    if (engine::loadParticleConfig(fuzz::writeInput("fx.plist", data, size), config)) {
        engine::RefPtr<engine::ParticleSystem> p(engine::ParticleSystem::createWithConfig(config));
        for (int i = 0; i < 60; ++i) p->update(1.0f / 60.0f);
    }
    fuzz::endRun();
    return 0;
}
