/*
 * Draws a picture as a horizontal gauge: loadTexture() supplies the picture and its natural size,
 * setPercent() keeps the fill within 0 to 100, and draw() shows that share of the picture from one
 * end.
 */
#include "engine/ui/loading_bar.h"

#include "ui_draw.h"

#include <cmath>

namespace engine::ui {

LoadingBar* LoadingBar::create() { return createAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& name, ImageSource source, float percent) {
    LoadingBar* b = create();
    if (!b) return nullptr;
    b->loadTexture(name, source);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::loadTexture(const std::string& name, ImageSource source) {
    // A failed load returns before the size is touched, so the earlier picture and size both stay.
    if (!picture_.load({name, source})) return false;
    updateAutoSize();
    return true;
}

void LoadingBar::setPercent(float percent) {
    // NaN fails both comparisons below and would pass through the clamp; 130 becomes 100 and -5
    // becomes 0.
    if (std::isnan(percent)) percent = 0;
    percent_ = percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

Size LoadingBar::naturalSize() const { return picture_.size(); }

void LoadingBar::draw(Renderer& renderer, const DrawState& state) {
    SpriteFrame* frame = picture_.frame.get();
    if (!frame || percent_ <= 0) return;
    // At 25 percent on a bar 200 wide, LEFT draws x 0 to 50 and the other direction x 150 to 200.
    float f = percent_ / 100.f;
    Rect all(0, 0, size_.width, size_.height);
    // The picture is not squeezed: the part beyond the fill is cut off.
    if (direction_ == BarDirection::LEFT) drawFrame(renderer, state, frame, all, Color3B::WHITE, 0, f);
    else drawFrame(renderer, state, frame, all, Color3B::WHITE, 1 - f, 1);
}

Widget* LoadingBar::createCloneInstance() const { return LoadingBar::create(); }

void LoadingBar::copySpecialProperties(const Widget* from) {
    auto* b = dynamic_cast<const LoadingBar*>(from);
    if (!b) return;
    picture_ = b->picture_;
    percent_ = b->percent_;
    direction_ = b->direction_;
}

} // namespace engine::ui
