// The armature node: bone transforms from poses (parent first), drawing bone images in z order.
#include "engine/armature.h"

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"

#include <algorithm>
#include <numeric>

namespace engine {

// A failed init() is answered with a plain delete, since the object has not been autoreleased yet.
// The caller gets null for an unknown name.
Armature* Armature::create(const std::string& name) {
    auto* a = new Armature();
    if (!a->init(name)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

Armature::~Armature() = default;

bool Armature::init(const std::string& name) {
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data_) {
        log("armature not found: %s", name.c_str());
        return false;
    }
    bones_.resize(data_->bones.size());
    // Bones point into data_->bones, so that list must stay in place as long as the armature
    // lives.
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data_ = &data_->bones[i];
    // Drawing order is kept apart from bones_, whose order must keep parents before children.
    // Bones with equal z are drawn in data order.
    drawOrder_.resize(bones_.size());
    std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [&](int a, int b) { return data_->bones[a].z < data_->bones[b].z; });
    const Rect& box = data_->box;
    setContentSize(box.size);
    // By default the armature's origin sits on the node's position.
    anchor_ = Vec2(box.size.width > 0 ? -box.origin.x / box.size.width : 0,
                   box.size.height > 0 ? -box.origin.y / box.size.height : 0);
    for (const BoneData& b : data_->bones)
        if (!b.rest.image.empty() && !SpriteFrameCache::getInstance()->hasSpriteFrame(b.rest.image))
            log("armature %s: bone %s image not found: %s", name.c_str(), b.name.c_str(), b.rest.image.c_str());
    // An empty list puts the bones in their rest pose, so transforms are valid before any movement
    // plays.
    applyPose({});
    animation_ = std::make_unique<ArmatureAnimation>(this);
    return true;
}

const Bone* Armature::getBone(const std::string& name) const {
    int i = data_->boneIndex(name);
    return i < 0 ? nullptr : &bones_[i];
}

// Poses are matched to bones by index, and a bone beyond the end of the list falls back to its
// rest pose.
void Armature::applyPose(const std::vector<BonePose>& poses) {
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        b.pose_ = i < poses.size() ? poses[i] : b.data_->rest;
        const BonePose& p = b.pose_;
        // Read from right to left: the image is scaled, then turned, then moved, so a bone's
        // offset is not affected by its own scale or rotation.
        AffineTransform local = AffineTransform::translation(p.x, p.y) * AffineTransform::rotationClockwise(p.rotation) *
                                AffineTransform::scaling(p.scaleX, p.scaleY);
        int parent = b.data_->parent;  // listed earlier, so already computed
        b.transform_ = parent >= 0 ? bones_[parent].transform_ * local : local;
        b.worldRotation_ = (parent >= 0 ? bones_[parent].worldRotation_ : 0) + p.rotation;
    }
}

// Updates are scheduled only between onEnter() and onExit(), so a movement stands still while the
// armature is out of the scene.
void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) { animation_->update(dt); }

void Armature::draw(Renderer& renderer, const DrawState& state) {
    if (state.opacity == 0) return;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Armature space → node space: the content box's lower-left is the node's (0, 0).
    AffineTransform base = state.transform * AffineTransform::translation(-data_->box.origin.x, -data_->box.origin.y);
    for (int i : drawOrder_) {
        const Bone& b = bones_[i];
        const BonePose& p = b.pose_;
        // A bone without an image still moves its children; it just draws nothing.
        if (p.image.empty() || p.opacity <= 0) continue;
        SpriteFrame* frame = cache->getSpriteFrameByName(p.image);
        if (!frame) continue;
        Texture* tex = frame->getTexture();
        if (!tex) continue;
        Size s = frame->getOriginalSize();
        Rect r = frame->getPixelRect();
        float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
        // The pivot is a fraction of the image size and lands on the bone's origin: (0.5, 0.5) on
        // a 40 by 20 image puts the first corner at (-20, -10).
        float x0 = -b.data_->pivot.x * s.width, y0 = -b.data_->pivot.y * s.height;
        AffineTransform t = base * b.transform_;
        Vec2 corners[4] = {t.apply({x0, y0}), t.apply({x0 + s.width, y0}), t.apply({x0 + s.width, y0 + s.height}),
                           t.apply({x0, y0 + s.height})};
        // Node and bone opacity multiply: 128 with 127.5 gives 64. Clamping keeps a pose outside 0
        // to 255 from wrapping round in the 8-bit result.
        auto alpha = static_cast<uint8_t>(std::lround(state.opacity * std::clamp(p.opacity, 0.f, 255.f) / 255.f));
        // Pixel edges are divided by the texture size to give fractions: pixel 64 of 256 becomes
        // 0.25.
        renderer.drawQuad(tex, corners, r.getMinX() / tw, r.getMinY() / th, r.getMaxX() / tw, r.getMaxY() / th,
                          {state.color.r, state.color.g, state.color.b, alpha}, BlendMode::Normal);
    }
}

} // namespace engine
