#pragma once
// The layout (panel) widget: a rectangle that groups widgets, with an optional colour or picture
// background and optional clipping of its children to its rectangle.
#include "engine/ui/widget.h"

namespace engine::ui {

// A panel that holds other widgets; the root of most layout files.
class Layout : public Widget {
public:
    // An empty panel (no background, no clipping, anchor at the lower-left corner), auto-released.
    static Layout* create();
    bool init() override;

    // A plain colour behind the children (alpha 0 means none).
    void setBackgroundColor(const Color4B& color) { backgroundColor_ = color; }
    const Color4B& getBackgroundColor() const { return backgroundColor_; }
    // A picture stretched over the panel behind the children; an empty reference removes it.
    // False (logged, the old picture kept) when the picture cannot be found.
    bool setBackgroundImage(const ImageRef& image);
    const ImageRef& getBackgroundImage() const { return background_.ref; }
    // With clipping, children are cut to the panel's rectangle (its window-aligned bounding box when turned)
    // and cannot be touched outside it.
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    void visit(Renderer& renderer, const DrawState& parent) override;
    void draw(Renderer& renderer, const DrawState& state) override;
    std::string getDescription() const override { return "Layout"; }

protected:
    // Cloning: a fresh widget of this kind, then this kind's own fields.
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;

    Color4B backgroundColor_{0, 0, 0, 0};
    Picture background_;
    bool clipping_ = false;
};

} // namespace engine::ui
