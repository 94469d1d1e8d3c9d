#pragma once
// Playback of an armature's movements: play with blend-in and loop choice, pause, go to a frame, events.
#include "engine/armature_data.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Armature;

// What happened to a movement (reported to the movement event callback).
enum class MovementEventType {
    START = 0,          // the movement began
    COMPLETE = 1,       // a movement that does not loop reached its last frame
    LOOP_COMPLETE = 2,  // a looping movement went round once
};

// Called with the armature, the event and the movement's name.
using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;

class ArmatureAnimation {
public:
    // Playback for one armature (which owns it).
    explicit ArmatureAnimation(Armature* armature);
    // Plays a movement from frame 0. `durationTo`: frames to blend in from the current pose (-1: the
    // movement's own default). `loop`: -1 the movement's own flag, 0 once, > 0 looping. Unknown names are
    // logged and change nothing.
    void play(const std::string& movement, int durationTo = -1, int loop = -1);
    // Plays the i-th movement in file order (out of range: logged, nothing changes).
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Stops playback where it is (the pose stays, the movement stays current).
    void stop();
    // Holds playback where it is, and goes on from there.
    void pause();
    void resume();
    // Shows a frame of the current movement (clamped to its range) and pauses there.
    void gotoAndPause(int frame);
    // Jumps to a frame of the current movement and plays on from there.
    void gotoAndPlay(int frame);
    // The current movement's name ("" before the first play).
    std::string getCurrentMovementID() const;
    // The frame shown now (0 before the first play).
    int getCurrentFrameIndex() const;
    // Frames of the current movement (0 before the first play).
    int getRawDuration() const;
    // True while a movement advances (not stopped, paused or finished).
    bool isPlaying() const { return playing_ && !paused_; }
    // True after pause() or gotoAndPause().
    bool isPaused() const { return paused_; }
    // True once a movement that does not loop has reached its end.
    bool isComplete() const { return complete_; }
    // Playback rate on top of each movement's own speed.
    void setSpeedScale(float s) { speedScale_ = s < 0 ? 0 : s; }
    float getSpeedScale() const { return speedScale_; }
    // Where START, COMPLETE and LOOP_COMPLETE go.
    void setMovementEventCallFunc(MovementEventCallback fn) { callback_ = std::move(fn); }
    // Movement names in file order.
    std::vector<std::string> getMovementNames() const;
    // Number of movements.
    int getMovementCount() const;
    // Advances playback by dt seconds and reports events (the armature calls it every frame).
    void update(float dt);

private:
    // The movement's pose at frame position `p` for every bone.
    std::vector<BonePose> poseAt(float p) const;
    // Poses the armature at frame position p.
    void applyAt(float p);
    // Reports the collected events to the callback.
    void dispatch();

    Armature* armature_;
    const MovementData* movement_ = nullptr;
    float position_ = 0;  // frame position within the movement
    bool playing_ = false, paused_ = false, complete_ = false, loop_ = false;
    float speedScale_ = 1;
    // Blend-in from the pose at play time.
    std::vector<BonePose> from_;
    float blendFrames_ = 0, blendElapsed_ = 0;
    MovementEventCallback callback_;
    std::vector<std::pair<MovementEventType, std::string>> pending_;
};

} // namespace engine
