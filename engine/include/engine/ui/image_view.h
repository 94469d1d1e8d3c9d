#pragma once
// The image view widget: one picture (a sprite frame or a file) that can be swapped at run time.
#include "engine/ui/widget.h"

namespace engine::ui {

// A picture widget (icons, boards, stars) whose picture code can swap.
class ImageView : public Widget {
public:
    // An image view without a picture, auto-released.
    static ImageView* create();
    // An image view of a picture; an unknown picture leaves it empty (logged).
    static ImageView* create(const std::string& name, ImageSource source = ImageSource::FRAME);

    // Shows another picture; with auto size the view takes its size. False (logged, the old picture kept)
    // when the picture cannot be found.
    bool loadTexture(const std::string& name, ImageSource source = ImageSource::FRAME);
    bool loadTexture(const ImageRef& image) { return loadTexture(image.name, image.source); }
    const ImageRef& getImage() const { return picture_.ref; }
    // The frame shown, or null.
    SpriteFrame* getSpriteFrame() const { return picture_.frame.get(); }
    void setFlippedX(bool f) { flipX_ = f; }
    bool isFlippedX() const { return flipX_; }

    void draw(Renderer& renderer, const DrawState& state) override;
    std::string getDescription() const override { return "ImageView"; }

protected:
    // Cloning: a fresh widget of this kind, then this kind's own fields.
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    Size naturalSize() const override;

    Picture picture_;
    bool flipX_ = false;
};

} // namespace engine::ui
