#include "engine/ui/image_view.h"

#include "engine/sprite_frame.h"
#include "ui_draw.h"

namespace engine::ui {

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& name, ImageSource source) {
    ImageView* v = create();
    if (v) v->loadTexture(name, source);
    return v;
}

ImageView::~ImageView() {
    if (frame_) frame_->release();
}

bool ImageView::loadTexture(const std::string& name, ImageSource source) {
    ImageRef ref{name, source};
    SpriteFrame* f = resolveImage(ref);
    if (!f) return false;
    f->retain();
    if (frame_) frame_->release();
    frame_ = f;
    image_ = ref;
    updateAutoSize();
    return true;
}

Size ImageView::naturalSize() const { return frame_ ? frame_->getOriginalSize() : Size(); }

void ImageView::draw(Renderer& renderer, const DrawState& state) {
    if (!frame_) return;
    DrawState s = state;
    if (flipX_) s.transform = state.transform * AffineTransform{-1, 0, 0, 1, size_.width, 0};
    // An image view looks the same whatever its states: dialogs disable icons only to keep touches away.
    drawFrame(renderer, s, frame_, Rect(0, 0, size_.width, size_.height));
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* from) {
    auto* v = dynamic_cast<const ImageView*>(from);
    if (!v) return;
    if (v->frame_) v->frame_->retain();
    if (frame_) frame_->release();
    frame_ = v->frame_;
    image_ = v->image_;
    flipX_ = v->flipX_;
}

} // namespace engine::ui
