#pragma once
// Skeletal-animation data: armatures (bones with images and pivots) and their movements (per-bone keyframes),
// read from JSON files (format in res/anim/README.md), and the manager that registers those files.
#include "engine/math.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// How a keyframe eases towards the next one.
enum class TweenType { LINEAR, STEP, SINE_IN, SINE_OUT, SINE_IN_OUT, QUAD_IN, QUAD_OUT, QUAD_IN_OUT, BACK_OUT };

// Eases t in [0, 1] by a tween (STEP holds 0 until the next keyframe).
float applyTween(TweenType type, float t);

// A bone's pose: position and rotation relative to its parent bone, scale, opacity and image.
struct BonePose {
    float x = 0, y = 0;            // position in the parent bone's space
    float rotation = 0;            // degrees, clockwise
    float scaleX = 1, scaleY = 1;  // scale of the bone and its children
    float opacity = 255;           // 0-255, of this bone's picture only
    std::string image;  // sprite-frame name; empty shows nothing
};

// A bone of an armature at rest.
struct BoneData {
    std::string name;      // unique within the armature
    int parent = -1;       // index of the parent bone (listed earlier), -1 for a root
    BonePose rest;         // the pose when no movement says otherwise
    Vec2 pivot{0.5f, 0.5f};  // point of the image (0-1, from its lower-left) that sits on the bone's origin
    int z = 0;             // drawing order among all bones (ties: file order)
};

// One keyframe of one bone: offsets from the bone's rest pose.
struct BoneKeyframe {
    int frame = 0;                       // frame of the movement it sits on
    float dx = 0, dy = 0, rotation = 0;  // added to the rest pose
    float scaleX = 1, scaleY = 1;        // multiply the rest scale
    float opacity = 255;                 // replaces the rest opacity
    std::string image;                   // when not empty: shown from this frame on (until another says otherwise)
    bool hasOpacity = false;             // whether the file gave an opacity
    TweenType tween = TweenType::LINEAR;  // easing towards the next keyframe
};

// A named animation of an armature.
struct MovementData {
    std::string name;    // unique within the armature
    int frameCount = 1;  // frames 0 .. frameCount-1; the movement lasts frameCount-1 frame times
    bool loop = false;   // jumps back to frame 0 at the end (unless play() says otherwise)
    float speed = 1;     // playback rate multiplier
    int durationTo = 0;  // default blend-in from the previous pose, in frames
    std::map<int, std::vector<BoneKeyframe>> bones;  // bone index → keyframes sorted by frame
};

// An armature: bones in parent-first order, movements in file order, and its content box.
struct ArmatureData {
    std::string name;                    // what Armature::create takes
    std::vector<BoneData> bones;         // parents before children
    std::vector<MovementData> movements;  // in file order
    Rect box;             // content box in armature space (the node's content size and anchor refer to it)
    float frameRate = 60;  // frames a second at speed 1
    std::string file;      // the file it came from
    // Index of a bone by name, or -1.
    int boneIndex(const std::string& name) const;
    // A movement by name, or null.
    const MovementData* movement(const std::string& name) const;
};

// Parses an armature file's JSON text; false with the reason in `error` (nothing is kept then).
bool parseArmatureFile(const std::string& text, std::vector<ArmatureData>& out, std::string& error);

// Keeps the armatures of every registered file by name.
class ArmatureDataManager {
public:
    // The one manager of the process.
    static ArmatureDataManager* getInstance();
    // Registers the armatures of a file (once per path); false, logged, when missing or malformed.
    // An armature name registered again by another file is replaced.
    bool addArmatureFileInfo(const std::string& path);
    // Forgets the armatures a file registered.
    void removeArmatureFileInfo(const std::string& path);
    // The armature of that name, or null. Shared, so that living armatures keep their data when a file goes.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    // True once the file was registered.
    bool isFileRegistered(const std::string& path) const;
    // Forgets everything (tests).
    void clear();

private:
    std::map<std::string, std::shared_ptr<const ArmatureData>> armatures_;  // by armature name
    std::map<std::string, std::vector<std::string>> files_;  // path → armature names
};

} // namespace engine
