// Drawing through the software renderer puts every pixel where the node transforms say.
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "platform/canvas.h"
#include "support/engine_fixture.h"

#include <cstdio>

using namespace engine;

namespace {
// A 10×20 picture: the top half white, the bottom half mid grey.
Texture* halves() {
    Image img;
    img.width = 10;
    img.height = 20;
    img.pixels.resize(10 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) {
            uint8_t v = y < 10 ? 255 : 128;
            uint8_t* p = &img.pixels[static_cast<size_t>(y * 10 + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return Texture::createWithImage(std::move(img));
}

Texture* whiteSquare() {
    Image img;
    img.width = img.height = 20;
    img.pixels.assign(20 * 20 * 4, 255);
    return Texture::createWithImage(std::move(img));
}

struct Pixel {
    int r, g, b;
};
Pixel at(const Image& img, int x, int y) {
    const uint8_t* p = &img.pixels[static_cast<size_t>(y * img.width + x) * 4];
    return {p[0], p[1], p[2]};
}
} // namespace

class RenderTest : public enginetest::EngineTest {};

TEST_F(RenderTest, RotatedScaledTintedSpriteInScaledParentLandsWhereItShould) {
    Node* parent = Node::create();
    parent->setPosition(240, 400);
    parent->setScale(2.f);
    scene->addChild(parent);
    Sprite* s = Sprite::createWithTexture(halves());
    ASSERT_NE(s, nullptr);
    s->setScaleX(1.5f);
    s->setRotation(90);  // clockwise: the picture's top now faces right
    s->setColor({255, 0, 0});
    parent->addChild(s);

    Sprite* flipped = Sprite::createWithTexture(halves());
    flipped->setPosition(100, 700);
    flipped->setFlippedY(true);
    scene->addChild(flipped);

    auto canvas = makeSoftwareCanvas(480, 800);
    ASSERT_TRUE(canvas);
    canvas->clear({0, 0, 0, 255});
    Director::getInstance()->drawScene(*canvas);
    Image img;
    ASSERT_TRUE(canvas->readPixels(img));

    // The tinted sprite covers x 220..260, y 385..415 (window pixels); its right half is the picture's top.
    Pixel right = at(img, 250, 400), left = at(img, 230, 400);
    EXPECT_EQ(right.r, 255);
    EXPECT_EQ(right.g, 0);
    EXPECT_NEAR(left.r, 128, 2);
    EXPECT_EQ(left.b, 0);
    EXPECT_EQ(at(img, 240, 388).r > 100, true);
    EXPECT_EQ(at(img, 265, 400).r, 0);  // outside, right
    EXPECT_EQ(at(img, 240, 419).r, 0);  // outside, below
    EXPECT_EQ(at(img, 240, 381).r, 0);  // outside, above

    // The flipped sprite at design (100, 700) spans window y 90..110 with its grey half on top.
    EXPECT_NEAR(at(img, 100, 94).g, 128, 2);
    EXPECT_EQ(at(img, 100, 106).g, 255);
    EXPECT_EQ(at(img, 100, 114).g, 0);
    if (const char* out = std::getenv("PAWPOP_TEST_PNG")) writePng(out, img);
}

TEST_F(RenderTest, ScreenFitCropsTheDesignAreaToCoverTheWindow) {
    auto* view = Director::getInstance()->getView();
    view->setFrameSize(720, 1280);  // scale 1.6, 15 design units cropped at each side
    Sprite* s = Sprite::createWithTexture(halves());
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(15, 0);  // the left edge of what is visible
    scene->addChild(s);
    auto canvas = makeSoftwareCanvas(720, 1280);
    canvas->clear({0, 0, 0, 255});
    Director::getInstance()->drawScene(*canvas);
    Image img;
    ASSERT_TRUE(canvas->readPixels(img));
    EXPECT_EQ(at(img, 2, 1279 - 2).g, 128);  // the picture's bottom-left corner is the window's
    EXPECT_EQ(at(img, 2, 1279 - 40).g, 0);   // 20 units × 1.6 = 32 pixels tall
}

TEST_F(RenderTest, TurnedChildOfAStretchedParentIsSkewedExactly) {
    Node* parent = Node::create();
    parent->setPosition(240, 600);
    parent->setScale(2.f, 1.f);
    scene->addChild(parent);
    Sprite* s = Sprite::createWithTexture(whiteSquare());
    s->setRotation(45);
    parent->addChild(s);
    auto canvas = makeSoftwareCanvas(480, 800);
    canvas->clear({0, 0, 0, 255});
    Director::getInstance()->drawScene(*canvas);
    Image img;
    ASSERT_TRUE(canvas->readPixels(img));
    // A rhombus centred at window (240, 200) reaching 28.3 pixels sideways and 14.1 up and down.
    EXPECT_EQ(at(img, 240, 200).g, 255);
    EXPECT_EQ(at(img, 264, 200).g, 255);
    EXPECT_EQ(at(img, 240, 189).g, 255);
    EXPECT_EQ(at(img, 260, 190).g, 0);  // beyond the slanted edge
    EXPECT_EQ(at(img, 272, 200).g, 0);
}

TEST_F(RenderTest, SeeThroughColourLayersDimWhatIsBelowAtAnySize) {
    // A veil exactly the window's size, and one offset, over white.
    scene->addChild(ColorLayer::create({255, 255, 255, 255}));
    scene->addChild(ColorLayer::create({0, 0, 0, 128}));
    ColorLayer* small = ColorLayer::create({0, 0, 0, 128}, 100, 100);
    small->setPosition(10, 10);
    scene->addChild(small);
    auto canvas = makeSoftwareCanvas(480, 800);
    canvas->clear({0, 0, 0, 255});
    Director::getInstance()->drawScene(*canvas);
    Image img;
    ASSERT_TRUE(canvas->readPixels(img));
    EXPECT_NEAR(at(img, 240, 400).r, 127, 3);      // one veil
    EXPECT_NEAR(at(img, 50, 800 - 50).r, 64, 3);   // both veils
}

// An opaque picture is copied without blending when nothing of it can show through: upright and at
// full opacity it looks exactly as blended; faded it still lets the background through, and turned
// its corners still show the background (a copy without blending would paint them over).
TEST_F(RenderTest, OpaquePicturesCoverExactlyButFadedOrTurnedOnesLetTheBackgroundShow) {
    scene->addChild(ColorLayer::create({0, 0, 255, 255}));
    ASSERT_TRUE(halves()->isOpaque());
    Image seeThrough;
    seeThrough.width = seeThrough.height = 4;
    seeThrough.pixels.assign(64, 255);
    seeThrough.pixels[3] = 0;
    EXPECT_FALSE(Texture::createWithImage(seeThrough)->isOpaque());

    Sprite* upright = Sprite::createWithTexture(halves());
    upright->setPosition(100, 400);
    upright->setScale(2.f);
    scene->addChild(upright);
    Sprite* faded = Sprite::createWithTexture(halves());
    faded->setPosition(200, 400);
    faded->setOpacity(128);
    scene->addChild(faded);
    Sprite* turned = Sprite::createWithTexture(whiteSquare());
    turned->setPosition(300, 400);
    turned->setScale(2.f);
    turned->setRotation(45);
    scene->addChild(turned);
    auto canvas = makeSoftwareCanvas(480, 800);
    canvas->clear({0, 0, 0, 255});
    Director::getInstance()->drawScene(*canvas);
    Image img;
    ASSERT_TRUE(canvas->readPixels(img));
    // Upright, 20×40 pixels around window (100, 400): white top, grey bottom, blue around.
    EXPECT_EQ(at(img, 100, 385).r, 255);
    EXPECT_EQ(at(img, 100, 385).b, 255);
    EXPECT_NEAR(at(img, 100, 415).r, 128, 1);
    EXPECT_NEAR(at(img, 100, 415).b, 128, 1);
    EXPECT_EQ(at(img, 100, 425).r, 0);
    EXPECT_EQ(at(img, 100, 425).b, 255);
    // Faded: half white over blue.
    Pixel f = at(img, 200, 395);
    EXPECT_NEAR(f.r, 128, 3);
    EXPECT_NEAR(f.b, 255, 3);
    // Turned by 45°: the centre is white, the corner of its bounding square is still blue.
    EXPECT_EQ(at(img, 300, 400).r, 255);
    Pixel corner = at(img, 300 - 26, 400 - 26);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.b, 255);
}
