#pragma once
// Sprites of one picture kept for reuse: a burst shows its star and ring for half a second, and a big
// drop bursts hundreds of bubbles, so the sprites whose animation ended wait here for the next burst
// instead of being built again.
#include "engine/sprite.h"

#include <string>
#include <vector>

class SpritePool {
public:
    explicit SpritePool(std::string frame) : frame_(std::move(frame)) {}
    ~SpritePool();
    SpritePool(const SpritePool&) = delete;
    SpritePool& operator=(const SpritePool&) = delete;

    // A sprite of the picture on `parent` at z-order `z`: one waiting here, fully opaque, upright, at
    // scale 1 and shown, or a new one when none waits.
    engine::Sprite* take(engine::Node* parent, int z);
    // A sprite whose animation has ended leaves its parent and waits here.
    void give(engine::Sprite* sprite);
    size_t waiting() const { return free_.size(); }

private:
    std::string frame_;
    std::vector<engine::Sprite*> free_;  // retained, off every parent
};
