// Screen fitting: the design resolution, the centre offset and the extension type per fit mode.
#include "app/qd_auto_fit_control.h"
#include "engine/sprite.h"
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
        {1200, 1600, 3, 1, 0, 0, 0, 0, 3, {480, 640}},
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
}
