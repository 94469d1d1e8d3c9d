#pragma once
// A named piece of a picture, as sprite sheets list them.
#include "engine/math.h"
#include "engine/ref.h"

#include <string>

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // A frame that loads `imagePath` when first drawn, at `designSize` (natural size when zero);
    // `pixelRect` picks part of the image (all of it when empty).
    static SpriteFrame* createLazy(const std::string& imagePath, Size designSize, Rect pixelRect = {});
    // A frame of an already loaded texture; `pixelRect` empty means the whole texture.
    static SpriteFrame* createWithTexture(Texture* texture, Rect pixelRect = {});
    ~SpriteFrame() override;
    // The texture, loaded on first use; null if the picture cannot be read.
    Texture* getTexture();
    // Rectangle within the texture, in texture pixels.
    Rect getPixelRect();
    // Size the frame is drawn at, in design units.
    Size getOriginalSize();
    const std::string& getImagePath() const { return imagePath_; }
    SpriteFrame* clone() const;
    // Loads the picture now (a loading screen does this ahead of the first drawing).
    void load();
    bool isLoaded() const { return loaded_; }
    // Starts decoding its picture on the loading thread (TextureCache::prefetch).
    void prefetch() const;
    // True when load() would not decode the picture: it is loaded or decoded already.
    bool isReady() const;

private:
    SpriteFrame() = default;
    std::string imagePath_;
    Texture* texture_ = nullptr;  // retained
    Size designSize_;
    Rect pixelRect_;
    bool loaded_ = false;
};

} // namespace engine
