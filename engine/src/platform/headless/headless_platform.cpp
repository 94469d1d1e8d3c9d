// The headless platform: a simulated screen with no window. Input comes from scripts through the
// director's event dispatcher; a frame is drawn by the software renderer only when a picture is asked for.
#include "engine/log.h"
#include "engine/platform.h"
#include "platform/canvas.h"

namespace engine {
namespace {

class HeadlessPlatform : public Platform {
public:
    bool open(const std::string&, int width, int height) override {
        width_ = width;
        height_ = height;
        open_ = true;
        return true;
    }
    bool isOpen() const override { return open_; }
    Size frameSize() const override { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    PlatformEvents pumpEvents() override { return {}; }
    Renderer* beginDraw() override {
        if (!canvas_ || canvas_->size().width != width_ || canvas_->size().height != height_)
            canvas_ = makeSoftwareCanvas(width_, height_);
        if (!canvas_) return nullptr;
        canvas_->clear({0, 0, 0, 255});
        return canvas_.get();
    }
    void endDraw() override {}
    bool saveScreenshot(const std::string& path) override {
        Image img;
        if (!canvas_ || !canvas_->readPixels(img)) {
            log("screenshot failed: nothing drawn");
            return false;
        }
        makeOpaque(img);
        return writePng(path, img);
    }
    bool isHeadless() const override { return true; }

private:
    int width_ = 480, height_ = 800;
    bool open_ = false;
    std::unique_ptr<Canvas> canvas_;
};

} // namespace

std::unique_ptr<Platform> makeHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

} // namespace engine
