#include "engine/sprite_frame.h"

#include "engine/texture.h"

namespace engine {

SpriteFrame* SpriteFrame::createLazy(const std::string& imagePath, Size designSize, Rect pixelRect) {
    auto* f = new SpriteFrame();
    f->imagePath_ = imagePath;
    f->designSize_ = designSize;
    f->pixelRect_ = pixelRect;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, Rect pixelRect) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    if (texture) {
        texture->retain();
        f->imagePath_ = texture->getPath();
        if (pixelRect.size.width <= 0)
            pixelRect = Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                             static_cast<float>(texture->getPixelsHigh()));
        // Design size of the piece: the texture's density applies.
        float sx = texture->getContentSize().width / texture->getPixelsWide();
        float sy = texture->getContentSize().height / texture->getPixelsHigh();
        f->designSize_ = Size(pixelRect.size.width * sx, pixelRect.size.height * sy);
    }
    f->pixelRect_ = pixelRect;
    f->loaded_ = true;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

void SpriteFrame::load() {
    if (loaded_) return;
    loaded_ = true;
    // A sub-rectangle of a PNG atlas keeps the atlas at its own size; a whole picture is drawn at the frame size.
    bool part = pixelRect_.size.width > 0;
    Texture* t = TextureCache::getInstance()->addImage(imagePath_, part ? Size() : designSize_);
    if (!t) return;
    texture_ = t;
    t->retain();
    if (!part)
        pixelRect_ = Rect(0, 0, static_cast<float>(t->getPixelsWide()), static_cast<float>(t->getPixelsHigh()));
    if (designSize_.width <= 0) {
        float sx = t->getContentSize().width / t->getPixelsWide();
        float sy = t->getContentSize().height / t->getPixelsHigh();
        designSize_ = Size(pixelRect_.size.width * sx, pixelRect_.size.height * sy);
    }
}

// A sub-rectangle of a PNG atlas keeps the atlas at its own size; a whole picture is drawn at the frame size.
void SpriteFrame::prefetch() const {
    if (loaded_) return;
    TextureCache::getInstance()->prefetch(imagePath_, pixelRect_.size.width > 0 ? Size() : designSize_);
}

bool SpriteFrame::isReady() const {
    return loaded_ || TextureCache::getInstance()->isReady(imagePath_, pixelRect_.size.width > 0 ? Size() : designSize_);
}

Texture* SpriteFrame::getTexture() {
    load();
    return texture_;
}

Rect SpriteFrame::getPixelRect() {
    load();
    return pixelRect_;
}

Size SpriteFrame::getOriginalSize() {
    if (designSize_.width > 0) return designSize_;
    load();
    return designSize_;
}

SpriteFrame* SpriteFrame::clone() const {
    if (texture_) return createWithTexture(texture_, pixelRect_);
    return createLazy(imagePath_, designSize_, pixelRect_);
}

} // namespace engine
