#pragma once
// A node that draws a skeletal animation: bones posed by the armature's movements, each showing a sprite frame.
#include "engine/armature_animation.h"
#include "engine/armature_data.h"
#include "engine/node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A bone of a living armature: its current pose and its transform in armature space.
class Bone {
public:
    // The bone's name in the file.
    const std::string& getName() const { return data_->name; }
    // The parent bone's index in the armature, -1 for a root.
    int getParentIndex() const { return data_->parent; }
    // The current pose (rest pose plus the movement's offsets).
    const BonePose& getPose() const { return pose_; }
    // Bone space → armature space, after the last pose update.
    const AffineTransform& getArmatureTransform() const { return transform_; }
    // Rotation in armature space (degrees clockwise), summed up the parent chain.
    float getWorldRotation() const { return worldRotation_; }
    // The bone as the file describes it.
    const BoneData& getData() const { return *data_; }

private:
    friend class Armature;
    const BoneData* data_ = nullptr;
    BonePose pose_;
    AffineTransform transform_;
    float worldRotation_ = 0;
};

class Armature : public Node {
public:
    // An armature registered with the ArmatureDataManager; null, with a log line, when the name is unknown.
    static Armature* create(const std::string& name);
    ~Armature() override;

    // Takes the registered armature of that name; false (logged) when there is none.
    bool init(const std::string& name);
    // The armature's name.
    const std::string& getArmatureName() const { return data_->name; }
    // Plays, pauses and poses the movements.
    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    // A bone by name, or null.
    const Bone* getBone(const std::string& name) const;
    // Every bone, in file order.
    const std::vector<Bone>& getBones() const { return bones_; }
    // The armature's data (shared with the manager).
    const ArmatureData& getArmatureData() const { return *data_; }
    // Sets every bone's pose (one per bone index; bones past the end take their rest pose) and
    // recomputes the bone transforms. Used by the animation.
    void applyPose(const std::vector<BonePose>& poses);

    // Starts and stops the per-frame update with the scene.
    void onEnter() override;
    void onExit() override;
    // Advances the animation.
    void update(float dt) override;
    // Draws the bones' pictures in z order.
    void draw(Renderer& renderer, const DrawState& state) override;
    // "Armature" in dumps.
    std::string getDescription() const override { return "Armature"; }

private:
    std::shared_ptr<const ArmatureData> data_;
    std::vector<Bone> bones_;
    std::vector<int> drawOrder_;  // bone indices by z, then file order
    std::unique_ptr<ArmatureAnimation> animation_;
};

} // namespace engine
