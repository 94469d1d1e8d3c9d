/*
 * Supplies a wrapping millisecond stamp and builds animations from numbered cached frames, with
 * createAnimation() adding a reference to what animationWithFrame() makes.
 */
#include "app/bw_util.h"

#include "engine/clock.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"

#include <cstdio>
#include <vector>

int bwUtil::millisecondNow() {
    // Wraps like the 32-bit product it is; callers only compare nearby stamps.
    return static_cast<int>(static_cast<uint32_t>(engine::clock::deviceMillis()));
}

engine::Animation* bwUtil::animationWithFrame(const char* prefix, int count, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    auto* cache = engine::SpriteFrameCache::getInstance();
    char name[256];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "%s%d.png", prefix, i);
        // A missing frame is logged and left out, so the animation gets shorter: five asked for
        // with one missing gives four.
        if (engine::SpriteFrame* f = cache->getSpriteFrameByName(name)) frames.push_back(f);
        else engine::log("animation frame missing: %s", name);
    }
    return engine::Animation::create(frames, delay, 1);
}

engine::Animation* bwUtil::createAnimation(const char* prefix, int count, float delay) {
    engine::Animation* a = animationWithFrame(prefix, count, delay);
    // Keeps the animation alive past the autorelease; the caller must release it.
    a->retain();
    return a;
}
