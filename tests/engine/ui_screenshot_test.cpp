// The fixture layout with every widget kind, drawn headless: the picture is written for a person to look at,
// and a few pixels are checked where the layout says what must be there.
#include "engine/event.h"
#include "engine/platform.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/text_field.h"
#include "engine/ui/widget.h"
#include "platform/canvas.h"
#include "support/engine_fixture.h"

#include <cstdlib>

using namespace engine;

namespace {
const char* kFixture = PAWPOP_SOURCE_DIR "/tests/engine/fixtures/ui/all_widgets.ExportJson";

struct Pixel {
    int r, g, b;
};
// A pixel at design point (x, y) of a 480 x 800 picture (y up).
Pixel at(const Image& img, int x, int y) {
    int row = img.height - 1 - y;
    const uint8_t* p = &img.pixels[static_cast<size_t>(row * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}
} // namespace

class UiScreenshotTest : public enginetest::EngineTest {
protected:
    // Loads the fixture onto the running scene, its list scrolled a little so that clipping shows at both ends.
    ui::Widget* loadFixture() {
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/sheets/ui.json")) return nullptr;
        ui::Widget* root = ui::LayoutReader::load(kFixture);
        if (!root) return nullptr;
        scene->addChild(root);
        if (auto* list = ui::findWidgetAs<ui::ListView>(root, "proplist")) list->setScrollOffset(40);
        return root;
    }
    // Draws the running scene headless into a picture.
    static Image draw() {
        auto canvas = makeSoftwareCanvas(480, 800);
        Image img;
        if (!canvas) return img;
        canvas->clear({0, 0, 0, 255});
        Director::getInstance()->drawScene(*canvas);
        canvas->readPixels(img);
        return img;
    }
};

TEST_F(UiScreenshotTest, EveryWidgetKindDraws) {
    ui::Widget* root = loadFixture();
    ASSERT_NE(root, nullptr);

    Image img = draw();
    ASSERT_EQ(img.width, 480);
    std::string out = std::getenv("PAWPOP_UI_PNG") ? std::getenv("PAWPOP_UI_PNG")
                                                   : std::string(PAWPOP_BINARY_DIR) + "/ui_all_widgets.png";
    EXPECT_TRUE(writePng(out, img));

    // The root panel's colour fills the corners.
    Pixel corner = at(img, 5, 5);
    EXPECT_EQ(corner.r, 40);
    EXPECT_EQ(corner.g, 60);
    EXPECT_EQ(corner.b, 90);
    // The energy bar is 60 percent full: its picture covers the left part of the track, not the right end.
    auto* bar = ui::findWidgetAs<ui::LoadingBar>(root, "energyBar");
    ASSERT_NE(bar, nullptr);
    Vec2 c = bar->getWorldPosition();
    Pixel filled = at(img, static_cast<int>(c.x - 80), static_cast<int>(c.y));
    Pixel empty = at(img, static_cast<int>(c.x + 90), static_cast<int>(c.y));
    EXPECT_NE(filled.g, empty.g);
    // The list is clipped: nothing of its items is drawn right of its panel (x 440..460 shows the board).
    Pixel insideList = at(img, 435, 440), beyond = at(img, 445, 440);
    EXPECT_FALSE(insideList.r == beyond.r && insideList.g == beyond.g && insideList.b == beyond.b);
}

TEST_F(UiScreenshotTest, TheWindowDrawsTheSameLayout) {
    // The window backend (SDL's dummy video driver in tests) draws through the same widgets.
    auto window = makeSdlWindowPlatform();
    if (!window->open("ui test", 480, 800)) GTEST_SKIP() << "no SDL window can be opened here";
    ASSERT_NE(loadFixture(), nullptr);
    Renderer* r = window->beginDraw();
    ASSERT_NE(r, nullptr);
    Director::getInstance()->drawScene(*r);
    window->endDraw();
    std::string out = std::string(PAWPOP_BINARY_DIR) + "/ui_all_widgets_window.png";
    ASSERT_TRUE(window->saveScreenshot(out));
    Image shot;
    ASSERT_TRUE(decodeImageFile(out, 0, 0, shot));
    ASSERT_EQ(shot.width, 480);
    ASSERT_EQ(shot.height, 800);
    Pixel corner = at(shot, 5, 5);
    EXPECT_EQ(corner.r, 40);
    EXPECT_EQ(corner.g, 60);
    EXPECT_EQ(corner.b, 90);
    // The green button's middle is green in the window too.
    Pixel ok = at(shot, 130, 630);
    EXPECT_GT(ok.g, ok.r + 40);
}

TEST_F(UiScreenshotTest, TouchedStatesDraw) {
    // The same layout after a player used it: the field holds typed text, the second page is shown and
    // the OK button is held down.
    ui::Widget* root = loadFixture();
    ASSERT_NE(root, nullptr);
    auto* events = Director::getInstance()->getEventDispatcher();
    events->dispatchTouch(TouchPhase::Began, 0, {240, 172});
    events->dispatchTouch(TouchPhase::Ended, 0, {240, 172});
    events->dispatchText("Pawpop");
    auto* field = ui::findWidgetAs<ui::TextField>(root, "name");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getString(), "Pawpop");
    events->dispatchTouch(TouchPhase::Began, 1, {330, 290});
    for (int i = 1; i <= 12; ++i) events->dispatchTouch(TouchPhase::Moved, 1, {330.f - 10 * i, 290});
    events->dispatchTouch(TouchPhase::Ended, 1, {210, 290});
    frames(30);
    EXPECT_EQ(ui::findWidgetAs<ui::PageView>(root, "catPages")->getCurrentPageIndex(), 1);
    events->dispatchTouch(TouchPhase::Began, 2, {130, 640});
    EXPECT_TRUE(ui::findWidget(root, "okBtn")->isPressed());

    Image img = draw();
    ASSERT_EQ(img.width, 480);
    EXPECT_TRUE(writePng(std::string(PAWPOP_BINARY_DIR) + "/ui_all_widgets_touched.png", img));
}
