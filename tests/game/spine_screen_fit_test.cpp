// Screen fitting: the design resolution, the centre offset and the extension type per fit mode.
#include "app/qd_auto_fit_control.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"

#include <cmath>
#include "support/spine_fixture.h"

using spine_test::SpineTest;

class ScreenFitTest : public SpineTest {};

TEST_F(ScreenFitTest, ModesOnThreeScreenShapes) {
    struct Case {
        float w, h;
        int mode;
        float scale, roomX, roomY, centerX, centerY;
        int extension;
        engine::Size design;
    };
    const Case cases[] = {
        {720, 1280, 1, 1.0667f, 16, 0, 16, 26.667f, 2, {512, 853.33f}},
        {1200, 1600, 1, 1.25f, 0, 100, 60, 100, 1, {600, 1000}},
        {480, 800, 1, 1, 0, 0, 0, 0, 3, {480, 800}},
        {960, 1600, 2, 1, 0, 0, 0, 0, 3, {480, 800}},
        {720, 1280, 3, 1, 0, 0, 0, 0, 3, {480, 853.33f}},
        {1080, 2400, 3, 1, 0, 0, 0, 0, 3, {480, 1066.67f}},
        // Wider than the design aspect the fixed width would lay out fewer than 800 units and cut the
        // board: the design height stays 800 and the window shows it whole.
        {1200, 1600, 3, 1, 0, 0, 0, 0, 3, {480, 800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << c.mode);
        setScreen(c.w, c.h);
        qdAutoFitControl fit;
        fit.setMode(c.mode);
        EXPECT_NEAR(fit.scale, c.scale, 1e-3);
        EXPECT_NEAR(fit.offsetX, c.roomX, 1e-2);
        EXPECT_NEAR(fit.offsetY, c.roomY, 1e-2);
        EXPECT_NEAR(fit.getScreenCenterOffset().x, c.centerX, 1e-2);
        EXPECT_NEAR(fit.getScreenCenterOffset().y, c.centerY, 1e-2);
        EXPECT_EQ(fit.getExtensionType(), c.extension);
        engine::Size d = engine::Director::getInstance()->getWinSize();
        EXPECT_NEAR(d.width, c.design.width, 0.05);
        EXPECT_NEAR(d.height, c.design.height, 0.05);
    }
}

// Where a design rectangle lies in the window, in pixels.
engine::Rect inWindow(const qdAutoFitControl& fit) {
    return engine::Director::getInstance()->getView()->designRectInWindow(fit.getDesignArea());
}

// Every window shape shows the whole area the layers are laid out in, centred; phone shapes fill the
// window as before, others get room around it. A window that changes shape later keeps the area whole.
TEST_F(ScreenFitTest, EveryWindowShapeShowsTheWholeDesignAreaCentred) {
    struct Case {
        float w, h;
        int mode;
        engine::Rect area;  // expected, in window pixels from the top-left
    };
    const Case cases[] = {
        {480, 800, 3, {0, 0, 480, 800}},
        {720, 1280, 3, {0, 0, 720, 1280}},
        {1200, 600, 3, {420, 0, 360, 600}},          // wide: the 480 x 800 level, room left and right
        {400, 1000, 3, {0, 55.56f, 400, 888.89f}},   // taller than 9:20: room above and below
        {160, 200, 3, {20, 0, 120, 200}},
        {1200, 600, 1, {420, 0, 360, 600}},          // the design area in a 3:4 band, room beyond it
        {720, 1280, 1, {0, 40, 720, 1200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << c.mode);
        setScreen(c.w, c.h);
        qdAutoFitControl fit;
        fit.setMode(c.mode);
        engine::Rect r = inWindow(fit);
        EXPECT_NEAR(r.origin.x, c.area.origin.x, 0.05);
        EXPECT_NEAR(r.origin.y, c.area.origin.y, 0.05);
        EXPECT_NEAR(r.size.width, c.area.size.width, 0.05);
        EXPECT_NEAR(r.size.height, c.area.size.height, 0.05);
    }
    // A level laid out in a 480 x 800 window that is then made wide, tall or tiny.
    setScreen(480, 800);
    qdAutoFitControl fit;
    fit.setMode(3);
    for (engine::Size s : {engine::Size(1200, 600), engine::Size(400, 1000), engine::Size(160, 200)}) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " after 480x800");
        engine::View* view = engine::Director::getInstance()->getView();
        view->setFrameSize(s.width, s.height);
        engine::Rect r = inWindow(fit);
        EXPECT_GE(r.origin.x, -0.01f);
        EXPECT_GE(r.origin.y, -0.01f);
        EXPECT_LE(r.getMaxX(), s.width + 0.01f);
        EXPECT_LE(r.getMaxY(), s.height + 0.01f);
        EXPECT_TRUE(std::fabs(r.size.width - s.width) < 0.05f || std::fabs(r.size.height - s.height) < 0.05f);
        EXPECT_NEAR(r.getMidX(), s.width / 2, 0.05);
        EXPECT_NEAR(r.getMidY(), s.height / 2, 0.05);
        // A click on the window's centre lands on the design area's centre.
        engine::Vec2 p = view->windowToDesign({s.width / 2, s.height / 2});
        EXPECT_NEAR(p.x, 240, 0.05);
        EXPECT_NEAR(p.y, 400, 0.05);
    }
}

TEST_F(ScreenFitTest, TouchOffsetsTruncateOnlyWithRoom) {
    setScreen(720, 1280);
    qdAutoFitControl fit;
    fit.setMode(3);
    engine::Vec2 p(100.7f, 200.9f);
    fit.getScreenXYByOffset(p);
    EXPECT_FLOAT_EQ(p.x, 100.7f);  // no horizontal room: x − centerX, unchanged here
    EXPECT_FLOAT_EQ(p.y, 200.f);   // y is truncated
    fit.setMode(1);                // 16 units of room left and right
    engine::Vec2 q(100.7f, 200.9f);
    fit.getScreenXYByOffset(q);
    EXPECT_FLOAT_EQ(q.x, 84.f);
    EXPECT_FLOAT_EQ(q.y, 200.f);
}

TEST_F(ScreenFitTest, BackgroundSpritesCoverTheWindow) {
    setScreen(720, 1280);
    qdAutoFitControl fit;
    fit.setMode(1);
    engine::Sprite* s = engine::Sprite::create();
    s->setContentSize({480, 800});
    bwAutoFitBgLayer::adjustScreenBgSpriteEx(s);
    EXPECT_NEAR(s->getScale(), 1.0667f, 1e-3);
    EXPECT_FLOAT_EQ(s->getPositionX(), 256);
    engine::Sprite* t = engine::Sprite::create();
    t->setContentSize({480, 800});
    bwAutoFitBgLayer::adjustScreenBgSprite(t);
    EXPECT_NEAR(t->getScaleY(), 1.0667f, 1e-3);
    EXPECT_FLOAT_EQ(t->getScaleX(), 1.f);
    EXPECT_EQ(bwAutoFitBgLayer::adjustScreenBgSprite(nullptr), nullptr);
    // A picture larger than the design area (the 720 x 1200 loading picture) is scaled by its own size.
    engine::Sprite* big = engine::Sprite::create();
    big->setContentSize({720, 1200});
    bwAutoFitBgLayer::adjustScreenBgSpriteEx(big);
    EXPECT_NEAR(big->getScale(), 0.7111f, 1e-3);  // covers 480 x 853
    bwAutoFitBgLayer::showWholePicture(big);
    EXPECT_NEAR(big->getScale(), 0.6667f, 1e-3);  // all of it inside 480 x 853
}

// A scene picture on a screen taller than it: shown whole at the screen's width, with its own top and
// bottom rows stretched over the rest, and nothing of what is drawn in it cut off.
TEST_F(ScreenFitTest, APictureOnATallScreenShowsWholeAndItsEdgeRowsFillTheRoom) {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "tall_bg.png";
    engine::Image img;  // 48 x 80: a red top row band, a green bottom band
    img.width = 48;
    img.height = 80;
    img.pixels.assign(48 * 80 * 4, 255);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 48; ++x) {
            unsigned char* p = &img.pixels[static_cast<size_t>((y * 48 + x) * 4)];
            p[0] = y < 40 ? 255 : 0;
            p[1] = y < 40 ? 0 : 255;
            p[2] = 0;
        }
    ASSERT_TRUE(engine::writePng(path, img));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::createLazy(path, {480, 800}), "tall_bg.png");
    struct Case {
        float w, h;
        bool onBottom;
        float pictureBottom, gapAbove, gapBelow;
    } cases[] = {
        {1080, 2400, true, 0, 266.67f, 0},           // the level: standing on the bottom, sky above
        {1080, 2400, false, 133.33f, 133.33f, 133.33f},  // a screen: centred, sky above and meadow below
        {480, 800, false, 0, 0, 0},                  // the design shape: the picture alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.onBottom ? " on the bottom" : " centred"));
        setScreen(c.w, c.h);
        qdAutoFitControl fit;
        fit.setMode(3);
        engine::Node* bg = bwAutoFitBgLayer::getFittedBg("tall_bg.png", c.onBottom);
        ASSERT_NE(bg, nullptr);
        engine::Sprite* picture = nullptr;
        float top = -1, bottom = 1e9f;
        for (engine::Node* n : bg->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            ASSERT_NE(s, nullptr);
            const engine::Size size(s->getContentSize().width * s->getScaleX(), s->getContentSize().height * s->getScaleY());
            const float low = s->getPositionY() - s->getAnchorPoint().y * size.height;
            EXPECT_NEAR(size.width, 480, 0.5f);
            if (s->getLocalZOrder() == 0) {
                picture = s;
                EXPECT_NEAR(s->getScale(), 1.0f, 1e-3) << "the picture is not stretched";
                EXPECT_NEAR(low, c.pictureBottom, 0.5f);
            } else {
                // A strip of two texture rows from inside the picture's own top or bottom edge.
                ASSERT_NE(s->getSpriteFrame(), nullptr);
                const engine::Rect rows = s->getSpriteFrame()->getPixelRect();
                EXPECT_FLOAT_EQ(rows.size.height, 2);
                EXPECT_FLOAT_EQ(rows.origin.y, low > c.pictureBottom ? 1 : 77);
            }
            top = std::max(top, low + size.height);
            bottom = std::min(bottom, low);
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(bg->getChildrenCount(), 1u + (c.gapAbove > 0) + (c.gapBelow > 0));
        EXPECT_NEAR(top, std::max(800.0f, c.h * 480 / c.w), 0.5f);  // up to the top of the screen
        EXPECT_NEAR(bottom, 0, 0.5f);
    }
}

TEST_F(ScreenFitTest, ALoadingPictureOfItsOwnFileFillsATallScreenTheSameWay) {
    // 72 x 120 pixels, the design shape at another size (as the loading picture is 720 x 1200).
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "tall_file.png";
    engine::Image img;
    img.width = 72;
    img.height = 120;
    img.pixels.assign(72 * 120 * 4, 255);
    ASSERT_TRUE(engine::writePng(path, img));
    setScreen(1080, 2400);
    qdAutoFitControl fit;
    fit.setMode(3);
    EXPECT_EQ(bwAutoFitBgLayer::getFittedBgFile("/nonexistent/picture.png"), nullptr);
    engine::Node* bg = bwAutoFitBgLayer::getFittedBgFile(path.c_str());
    ASSERT_NE(bg, nullptr);
    ASSERT_EQ(bg->getChildrenCount(), 3u) << "the picture and a strip above and below it";
    float top = -1, bottom = 1e9f;
    for (engine::Node* n : bg->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        ASSERT_NE(s, nullptr);
        const float h = s->getContentSize().height * s->getScaleY();
        const float low = s->getPositionY() - s->getAnchorPoint().y * h;
        EXPECT_NEAR(s->getContentSize().width * s->getScaleX(), 480, 0.5f);
        if (s->getLocalZOrder() == 0) {
            EXPECT_NEAR(s->getScale(), 480.0f / 72, 1e-3) << "shown whole at the screen's width";
            EXPECT_NEAR(low, 133.33f, 0.5f);
        } else {
            EXPECT_FLOAT_EQ(s->getSpriteFrame()->getPixelRect().origin.y, low > 133.33f ? 1 : 117);
        }
        top = std::max(top, low + h);
        bottom = std::min(bottom, low);
    }
    EXPECT_NEAR(top, 1066.67f, 0.5f);
    EXPECT_NEAR(bottom, 0, 0.5f);
}
