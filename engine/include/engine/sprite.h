#pragma once
// A node that draws a picture (a texture file or a sprite frame), tinted and optionally flipped.
#include "engine/node.h"
#include "engine/renderer.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until it gets a frame or texture).
    static Sprite* create();
    // A sprite of a picture file (found through the search paths); null when it cannot be loaded.
    static Sprite* create(const std::string& filename);
    // A sprite of a named frame of the sprite-frame cache; null when the frame is unknown.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture* texture);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture* texture);

    // Shows another frame; the content size becomes the frame's size.
    void setSpriteFrame(SpriteFrame* frame);
    // Same, by frame name (unknown names are logged and ignored).
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    void setTexture(Texture* texture);
    Texture* getTexture() const;
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const DrawState& state) override;
    std::string getDescription() const override { return "Sprite"; }

protected:
    SpriteFrame* frame_ = nullptr;  // retained
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

} // namespace engine
