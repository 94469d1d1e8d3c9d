// The fixture layout with every widget kind, drawn headless: the picture is written for a person to look at,
// and a few pixels are checked where the layout says what must be there.
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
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

class UiScreenshotTest : public enginetest::EngineTest {};

TEST_F(UiScreenshotTest, EveryWidgetKindDraws) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/sheets/ui.json"));
    ui::Widget* root = ui::LayoutReader::load(kFixture);
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // Scroll the prop list a little so that clipping shows on both ends.
    auto* list = ui::findWidgetAs<ui::ListView>(root, "proplist");
    ASSERT_NE(list, nullptr);
    list->setScrollOffset(40);

    auto canvas = makeSoftwareCanvas(480, 800);
    ASSERT_TRUE(canvas);
    canvas->clear({0, 0, 0, 255});
    Director::getInstance()->drawScene(*canvas);
    Image img;
    ASSERT_TRUE(canvas->readPixels(img));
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
