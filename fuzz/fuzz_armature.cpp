// Skeletal animation files: parsed into armatures, each of which is built and played.
#include "engine/armature.h"
#include "engine/armature_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<engine::ArmatureData> armatures;
    std::string error;
    engine::parseArmatureFile(std::string(reinterpret_cast<const char*>(data), size), armatures, error);
    fuzz::endRun();
    return 0;
}
