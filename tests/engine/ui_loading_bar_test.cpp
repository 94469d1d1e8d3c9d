// A loading bar shows the part of its picture its percent says, from the side its direction says;
// percents outside 0..100 are held to the ends.
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/ui/loading_bar.h"
#include "platform/canvas.h"
#include "support/engine_fixture.h"

#include <cmath>
#include <limits>

using namespace engine;
using namespace engine::ui;

class UiLoadingBarTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A 100 x 10 picture whose columns grow brighter to the right (column x has grey 55 + 2x).
        Image img;
        img.width = 100;
        img.height = 10;
        img.pixels.resize(100 * 10 * 4);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 100; ++x) {
                uint8_t* p = &img.pixels[static_cast<size_t>(y * 100 + x) * 4];
                p[0] = p[1] = p[2] = static_cast<uint8_t>(55 + 2 * x);
                p[3] = 255;
            }
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::createWithTexture(Texture::createWithImage(std::move(img))), "t_ramp");
    }
    // Draws the scene and returns the grey of the window row through y = 100 (design), at each x.
    std::vector<int> row() {
        auto canvas = makeSoftwareCanvas(480, 800);
        canvas->clear({0, 0, 0, 255});
        Director::getInstance()->drawScene(*canvas);
        Image img;
        canvas->readPixels(img);
        std::vector<int> out(480);
        int y = 800 - 1 - 104;
        for (int x = 0; x < 480; ++x) out[x] = img.pixels[static_cast<size_t>(y * 480 + x) * 4];
        return out;
    }
};

TEST_F(UiLoadingBarTest, PercentIsHeldToZeroToHundred) {
    LoadingBar* bar = LoadingBar::create("t_ramp");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.f);
    EXPECT_EQ(bar->getContentSize(), Size(100, 10));
    const std::pair<float, float> cases[] = {{42.5f, 42.5f}, {-5.f, 0.f}, {150.f, 100.f}, {0.f, 0.f},
                                             {100.f, 100.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    for (auto [in, want] : cases) {
        bar->setPercent(in);
        EXPECT_FLOAT_EQ(bar->getPercent(), want) << in;
    }
}

TEST_F(UiLoadingBarTest, FillCutsThePictureFromItsDirection) {
    LoadingBar* bar = LoadingBar::create("t_ramp", ImageSource::FRAME, 60);
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setPosition(100, 100);  // x 100..200
    scene->addChild(bar);

    std::vector<int> g = row();
    // From the left: the first 60 columns of the picture, unsqueezed (column 10 keeps its grey 75).
    EXPECT_NEAR(g[110], 75, 3);
    EXPECT_NEAR(g[155], 165, 3);
    EXPECT_GT(g[158], 0);
    EXPECT_EQ(g[162], 0);
    EXPECT_EQ(g[190], 0);

    bar->setDirection(BarDirection::RIGHT);
    g = row();
    // From the right: columns 40..99 in their own places.
    EXPECT_EQ(g[138], 0);
    EXPECT_NEAR(g[145], 55 + 2 * 45, 3);
    EXPECT_NEAR(g[195], 55 + 2 * 95, 3);

    bar->setPercent(0);
    g = row();
    for (int x = 95; x < 205; ++x) ASSERT_EQ(g[x], 0) << x;

    // A clone keeps percent and direction.
    bar->setPercent(25);
    auto* copy = dynamic_cast<LoadingBar*>(bar->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getPercent(), 25.f);
    EXPECT_EQ(copy->getDirection(), BarDirection::RIGHT);
}
