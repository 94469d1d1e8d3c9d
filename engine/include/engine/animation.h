#pragma once
// Frame animations: a list of sprite frames shown one after the other on a sprite.
#include "engine/actions.h"

#include <vector>

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    // An animation of frames with `delay` seconds per frame, played `loops` times.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops = 1);
    ~Animation() override;
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    unsigned getLoops() const { return loops_; }
    // Whether the sprite gets its first frame back when the animation ends.
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    float getDuration() const { return delay_ * frames_.size() * loops_; }

private:
    std::vector<SpriteFrame*> frames_;  // retained
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Plays an animation on a sprite.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    Animation* getAnimation() const { return animation_; }

private:
    Animation* animation_ = nullptr;  // retained
    SpriteFrame* original_ = nullptr; // retained while running
    int lastIndex_ = -1;
};

} // namespace engine
