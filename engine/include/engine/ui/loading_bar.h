#pragma once
// The loading bar widget: a picture shown in part, from 0 to 100 percent, filling from the left or the right.
#include "engine/ui/widget.h"

namespace engine::ui {

// Which end of the bar the filled part grows from.
enum class BarDirection { LEFT, RIGHT };

// A progress bar (energy, score, time, growth).
class LoadingBar : public Widget {
public:
    // An empty bar at 100 percent filling from the left, auto-released.
    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, ImageSource source = ImageSource::FRAME, float percent = 100);

    // The bar picture; false (logged, the old one kept) when it cannot be found.
    bool loadTexture(const std::string& name, ImageSource source = ImageSource::FRAME);
    bool loadTexture(const ImageRef& image) { return loadTexture(image.name, image.source); }
    const ImageRef& getImage() const { return picture_.ref; }
    // How full the bar is; values outside 0..100 are held at the ends (not-a-number counts as 0).
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(BarDirection d) { direction_ = d; }
    BarDirection getDirection() const { return direction_; }

    void draw(Renderer& renderer, const DrawState& state) override;
    std::string getDescription() const override { return "LoadingBar"; }

protected:
    // Cloning: a fresh widget of this kind, then this kind's own fields.
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    Size naturalSize() const override;

    Picture picture_;
    float percent_ = 100;
    BarDirection direction_ = BarDirection::LEFT;
};

} // namespace engine::ui
