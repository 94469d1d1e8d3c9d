// Sprite sheets: the frame cache reads the sheet and its frames are looked up.
#include "engine/sprite_frame_cache.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(fuzz::writeInput("sheet.json", data, size));
    (void)cache->getSpriteFrameByName("bubble_1.png");
    cache->removeSpriteFrames();
    fuzz::endRun();
    return 0;
}
