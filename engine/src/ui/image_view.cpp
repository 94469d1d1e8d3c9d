/*
 * Draws one picture over the widget's whole box, mirrored left to right on request, and nothing
 * while no picture is loaded.
 */
#include "engine/ui/image_view.h"

#include "ui_draw.h"

namespace engine::ui {

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& name, ImageSource source) {
    ImageView* v = create();
    if (v) v->loadTexture(name, source);
    return v;
}

bool ImageView::loadTexture(const std::string& name, ImageSource source) {
    // A failed load returns before the size update, so the view keeps its present size.
    if (!picture_.load({name, source})) return false;
    updateAutoSize();
    return true;
}

Size ImageView::naturalSize() const { return picture_.size(); }

void ImageView::draw(Renderer& renderer, const DrawState& state) {
    if (!picture_.frame) return;
    DrawState s = state;
    // Maps x to width - x: at width 100, 0 goes to 100 and 30 to 70. Without the shift by the
    // width the picture would land left of its box.
    if (flipX_) s.transform = state.transform * AffineTransform{-1, 0, 0, 1, size_.width, 0};
    // An image view looks the same whatever its states: dialogs disable icons only to keep touches away.
    drawFrame(renderer, s, picture_.frame.get(), Rect(0, 0, size_.width, size_.height));
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* from) {
    auto* v = dynamic_cast<const ImageView*>(from);
    if (!v) return;
    picture_ = v->picture_;
    flipX_ = v->flipX_;
}

} // namespace engine::ui
