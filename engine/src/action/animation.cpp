/*
 * Plays a list of sprite frames on a sprite. An Animation keeps a reference on each of its frames,
 * and an Animate keeps one on its Animation and turns the action's progress from 0 to 1 into a
 * frame index. Starting remembers the frame the sprite had, so that stop can put it back when the
 * animation asks for that.
 */
#include "engine/animation.h"

#include "engine/sprite.h"
#include "engine/sprite_frame.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops) {
    auto* a = new Animation();
    for (SpriteFrame* f : frames) {
        if (!f) continue;
        f->retain();
        a->frames_.push_back(f);
    }
    a->delay_ = delay;
    a->loops_ = loops ? loops : 1;
    a->autorelease();
    return a;
}

Animation::~Animation() {
    for (auto* f : frames_) f->release();
}

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    a->animation_ = animation;
    if (animation) animation->retain();
    a->initWithDuration(animation ? animation->getDuration() : 0);
    a->autorelease();
    return a;
}

Animate::~Animate() {
    if (animation_) animation_->release();
    if (original_) original_->release();
}

void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // -1 matches no index, so update(0) below sets a frame even when the action is started again.
    lastIndex_ = -1;
    if (original_) original_->release();
    original_ = nullptr;
    if (auto* s = dynamic_cast<Sprite*>(t)) {
        original_ = s->getSpriteFrame();
        if (original_) original_->retain();
    }
    update(0);
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_) return;
    const auto& frames = animation_->getFrames();
    if (frames.empty()) return;
    // Frame i shows from i/n of a loop on; the last frame stays at the end.
    size_t n = frames.size();
    float loops = static_cast<float>(animation_->getLoops());
    float pos = t * loops;
    float within = pos - std::floor(pos);
    if (t >= 1.f) within = 1.f;
    // The small addend keeps a product just under a whole number from showing the previous frame.
    // With 4 frames and 2 loops, t = 0.625 gives pos 1.25, within 0.25 and index 1; at t = 1 the
    // product is 4 and the minimum holds it at 3.
    int index = std::min(static_cast<int>(n) - 1, static_cast<int>(std::floor(within * n + 1e-4f)));
    if (index != lastIndex_) {
        sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
        lastIndex_ = index;
    }
}

void Animate::stop() {
    if (animation_ && animation_->getRestoreOriginalFrame() && original_)
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setSpriteFrame(original_);
    ActionInterval::stop();
}

Animate* Animate::clone() const { return create(animation_); }

} // namespace engine
