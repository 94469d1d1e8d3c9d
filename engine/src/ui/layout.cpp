/*
 * Draws a panel's background colour and picture, and can clip the panel's whole visit to its box.
 */
#include "engine/ui/layout.h"

#include "engine/renderer.h"
#include "ui_draw.h"

namespace engine::ui {

Layout* Layout::create() { return createAutoreleased<Layout>(); }

bool Layout::init() {
    Widget::init();
    anchor_ = Vec2(0, 0);
    autoSize_ = false;  // a panel has the size it is given
    return true;
}

bool Layout::setBackgroundImage(const ImageRef& image) { return background_.load(image); }

void Layout::visit(Renderer& renderer, const DrawState& parent) {
    if (!visible_) return;
    if (!clipping_) {
        Widget::visit(renderer, parent);
        return;
    }
    // Worked out here just to place the clip window; Widget::visit still gets the parent's state,
    // as on the unclipped path.
    DrawState mine = childState(parent);
    Rect window = mine.transform.applyRect(Rect(0, 0, size_.width, size_.height));
    // Push and pop must stay paired, or the window would go on clipping whatever is drawn later.
    renderer.pushClip(window);
    Widget::visit(renderer, parent);
    renderer.popClip();
}

void Layout::draw(Renderer& renderer, const DrawState& state) {
    Rect all(0, 0, size_.width, size_.height);
    // Alpha 0 means no fill. The picture is drawn second so that it lies over the colour.
    if (backgroundColor_.a > 0) drawFill(renderer, state, all, backgroundColor_);
    if (background_.frame) drawFrame(renderer, state, background_.frame.get(), all);
}

Widget* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget* from) {
    auto* l = dynamic_cast<const Layout*>(from);
    if (!l) return;
    backgroundColor_ = l->backgroundColor_;
    background_ = l->background_;
    clipping_ = l->clipping_;
}

} // namespace engine::ui
