// Movement playback. The frame position advances by frameRate × speed × speedScale frames a second; a
// movement of N frames runs from frame 0 to frame N-1; looping ones jump back to 0 from there. Events are
// collected while the state changes and reported afterwards, so a callback may play, stop or remove freely.
#include "engine/armature_animation.h"

#include "engine/armature.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kFrameEpsilon = 1e-3f;  // frame positions this close to a whole frame count as reached

float lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

// The pointer is not retained: the armature owns this object, and a reference back would keep both
// alive for good.
ArmatureAnimation::ArmatureAnimation(Armature* armature) : armature_(armature) {}

// A negative durationTo or loop takes the movement's own setting; otherwise loop 0 plays once and
// a positive value repeats. An unknown name is logged and leaves the current movement running.
void ArmatureAnimation::play(const std::string& name, int durationTo, int loop) {
    const MovementData* m = armature_->getArmatureData().movement(name);
    if (!m) {
        log("armature %s has no movement %s", armature_->getArmatureName().c_str(), name.c_str());
        return;
    }
    // The present pose is saved as the start of the blend, even if an earlier blend was still
    // under way.
    from_.clear();
    for (const Bone& b : armature_->getBones()) from_.push_back(b.getPose());
    movement_ = m;
    position_ = 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    loop_ = loop < 0 ? m->loop : loop > 0;
    blendFrames_ = static_cast<float>(durationTo < 0 ? m->durationTo : durationTo);
    blendElapsed_ = 0;
    // START is queued and reported by the next update(), not from inside play(). Two plays before
    // that update report two STARTs.
    pending_.emplace_back(MovementEventType::START, m->name);
    // Without a blend, frame 0 shows at once. With one, the bones hold their pose until update()
    // moves them.
    if (blendFrames_ <= 0) applyAt(0);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const auto& moves = armature_->getArmatureData().movements;
    if (index < 0 || static_cast<size_t>(index) >= moves.size()) {
        log("armature %s has no movement number %d", armature_->getArmatureName().c_str(), index);
        return;
    }
    play(moves[index].name, durationTo, loop);
}

// The movement stays selected, so its name and frame can still be read, but resume() alone will
// not restart it; play() or gotoAndPlay() will.
void ArmatureAnimation::stop() {
    playing_ = false;
    paused_ = false;
    blendFrames_ = 0;
}

void ArmatureAnimation::pause() { paused_ = true; }

void ArmatureAnimation::resume() { paused_ = false; }

void ArmatureAnimation::gotoAndPause(int frame) {
    gotoAndPlay(frame);
    // gotoAndPlay() has just cleared the pause, so it is set again afterwards. Playback remains
    // on, and resume() continues from this frame.
    if (movement_) paused_ = true;
}

void ArmatureAnimation::gotoAndPlay(int frame) {
    if (!movement_) {
        log("armature %s: no movement to go to frame %d in", armature_->getArmatureName().c_str(), frame);
        return;
    }
    // In a movement of 20 frames, 99 becomes 19 and -3 becomes 0. The range needs a frameCount of
    // at least 1.
    position_ = static_cast<float>(std::clamp(frame, 0, movement_->frameCount - 1));
    blendFrames_ = 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    applyAt(position_);
}

std::string ArmatureAnimation::getCurrentMovementID() const { return movement_ ? movement_->name : std::string(); }

int ArmatureAnimation::getCurrentFrameIndex() const {
    if (!movement_) return 0;
    // The epsilon absorbs rounding from many small steps, so a position of 2.9995 reads as frame
    // 3.
    return std::clamp(static_cast<int>(std::floor(position_ + kFrameEpsilon)), 0, movement_->frameCount - 1);
}

int ArmatureAnimation::getRawDuration() const { return movement_ ? movement_->frameCount : 0; }

std::vector<std::string> ArmatureAnimation::getMovementNames() const {
    std::vector<std::string> names;
    for (const MovementData& m : armature_->getArmatureData().movements) names.push_back(m.name);
    return names;
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(armature_->getArmatureData().movements.size());
}

// Works out one pose per bone at frame position p. Keyframes are relative to the rest pose:
// offsets and rotations are added, scales multiplied. A bone the movement does not mention stays
// at rest. Key lists must be non-empty and sorted by frame.
std::vector<BonePose> ArmatureAnimation::poseAt(float p) const {
    const ArmatureData& data = armature_->getArmatureData();
    std::vector<BonePose> poses;
    poses.reserve(data.bones.size());
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const BonePose& rest = data.bones[i].rest;
        BonePose pose = rest;
        const std::vector<BoneKeyframe>* keyList = nullptr;
        if (movement_) {
            auto it = movement_->bones.find(static_cast<int>(i));
            if (it != movement_->bones.end()) keyList = &it->second;
        }
        if (keyList) {
            const std::vector<BoneKeyframe>& keys = *keyList;
            size_t k = 0;
            while (k + 1 < keys.size() && keys[k + 1].frame <= p + kFrameEpsilon) ++k;
            const BoneKeyframe& a = keys[k];
            // Before the first keyframe or after the last, both ends are the same key, so its
            // values are held.
            const BoneKeyframe& b = k + 1 < keys.size() && p > a.frame ? keys[k + 1] : a;
            // Between keys at frames 0 and 10, p = 4 gives 0.4, which the tween of the earlier key
            // then shapes. The test avoids dividing by zero when both ends are one key.
            float t = b.frame > a.frame ? applyTween(a.tween, (p - a.frame) / static_cast<float>(b.frame - a.frame)) : 0;
            pose.x = rest.x + lerp(a.dx, b.dx, t);
            pose.y = rest.y + lerp(a.dy, b.dy, t);
            pose.rotation = rest.rotation + lerp(a.rotation, b.rotation, t);
            pose.scaleX = rest.scaleX * lerp(a.scaleX, b.scaleX, t);
            pose.scaleY = rest.scaleY * lerp(a.scaleY, b.scaleY, t);
            // A keyframe without an opacity of its own stands for the rest opacity, so fades to
            // and from such keys still work.
            pose.opacity = lerp(a.hasOpacity ? a.opacity : rest.opacity, b.hasOpacity ? b.opacity : rest.opacity, t);
            // The picture is the one the latest keyframe so far names (the rest picture until one does).
            for (size_t j = k + 1; j-- > 0;) {
                // The search runs back from key k to key 0. The frame test matters before the
                // first key, whose picture must not show early.
                if (keys[j].frame <= p + kFrameEpsilon && !keys[j].image.empty()) {
                    pose.image = keys[j].image;
                    break;
                }
            }
        }
        poses.push_back(std::move(pose));
    }
    return poses;
}

void ArmatureAnimation::applyAt(float p) { armature_->applyPose(poseAt(p)); }

void ArmatureAnimation::update(float dt) {
    if (!movement_ || !playing_ || paused_) {
        // Queued events go out even when nothing advances, so a START followed at once by stop()
        // or pause() is still reported.
        dispatch();
        return;
    }
    // At 24 frames a second, with both speeds 1, a step of 1/60 s advances 0.4 frames.
    float advance = dt * armature_->getArmatureData().frameRate * movement_->speed * speedScale_;
    if (blendFrames_ > 0) {
        blendElapsed_ += advance;
        if (blendElapsed_ < blendFrames_) {
            // Blend from the pose at play time towards the movement's first frame.
            std::vector<BonePose> to = poseAt(0);
            // Only the numbers are blended; images switch to those of the movement's first frame
            // straight away. After 3 of 6 blend frames, t is 0.5.
            float t = blendElapsed_ / blendFrames_;
            for (size_t i = 0; i < to.size() && i < from_.size(); ++i) {
                BonePose& o = to[i];
                const BonePose& f = from_[i];
                o.x = lerp(f.x, o.x, t);
                o.y = lerp(f.y, o.y, t);
                o.rotation = lerp(f.rotation, o.rotation, t);
                o.scaleX = lerp(f.scaleX, o.scaleX, t);
                o.scaleY = lerp(f.scaleY, o.scaleY, t);
                o.opacity = lerp(f.opacity, o.opacity, t);
            }
            armature_->applyPose(to);
            dispatch();
            return;
        }
        // A blend of 6 frames that has reached 6.4 passes 0.4 on, so no time is lost at the
        // changeover.
        advance = blendElapsed_ - blendFrames_;  // what is left of this frame plays the movement
        blendFrames_ = 0;
    }
    position_ += advance;
    float last = static_cast<float>(movement_->frameCount - 1);
    if (position_ + kFrameEpsilon >= last) {
        if (loop_) {
            // With 20 frames, last is 19 and a position of 19.4 wraps to about 0.4. The epsilon
            // makes 18.9995 wrap as well, and the next line snaps such a tiny rest to 0. However
            // many rounds one step covers, one LOOP_COMPLETE is queued. A movement of one frame
            // stays at 0, as fmod by zero has no usable result.
            position_ = last > 0 ? std::fmod(position_ + kFrameEpsilon, last) : 0;
            if (position_ < kFrameEpsilon) position_ = 0;
            pending_.emplace_back(MovementEventType::LOOP_COMPLETE, movement_->name);
        } else {
            // The last pose is held, and movement_ stays set so the finished movement can still be
            // queried.
            position_ = last;
            playing_ = false;
            complete_ = true;
            pending_.emplace_back(MovementEventType::COMPLETE, movement_->name);
        }
    }
    applyAt(position_);
    dispatch();
}

void ArmatureAnimation::dispatch() {
    if (pending_.empty()) return;
    std::vector<std::pair<MovementEventType, std::string>> events;
    // Swapping first means that events queued by a callback, such as the START of a new play(),
    // wait for the next dispatch. Without a callback the events are dropped.
    events.swap(pending_);
    if (!callback_) return;
    // The callback may remove the armature: keep it (and so this animation) alive until the frame ends.
    Armature* armature = armature_;
    armature->retain();
    // A copy is called, since the callback may install another one and so destroy the function
    // being run.
    MovementEventCallback fn = callback_;
    for (const auto& [type, name] : events) fn(armature, type, name);
    // A plain release() could destroy the armature, and this object with it, while update() is
    // still on the stack.
    armature->autorelease();
}

} // namespace engine
