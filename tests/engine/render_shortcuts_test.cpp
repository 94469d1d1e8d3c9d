// The software canvas leaves out what a later opaque picture hides and copies pictures drawn at another
// size from a stretched copy it keeps; neither may change a single pixel of the frame.
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/ui/layout.h"
#include "platform/canvas.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {
// A picture of w×h pixels whose colours and see-through vary across it, so any stretch or cut that
// rounds differently shows in the frame.
Texture* pattern(int w, int h, bool opaque) {
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.pixels[static_cast<size_t>(y * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = static_cast<uint8_t>((x * 7 + y * 13) % 256);
            p[3] = opaque ? 255 : static_cast<uint8_t>((x + y) % 2 ? 255 : (x * 40 + y * 3) % 256);
        }
    return Texture::createWithImage(std::move(img));
}

Sprite* place(Node* parent, Texture* t, float x, float y, float scale) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(x, y);
    s->setScale(scale);
    parent->addChild(s);
    return s;
}

// Draws the scene for a few frames (kept copies are made on a picture's second use) and returns the last.
Image drawFrames(bool plain, int* hidden) {
    auto canvas = makeSoftwareCanvas(480, 800);
    canvas->setPlainDrawing(plain);
    for (int i = 0; i < 3; ++i) {
        canvas->clear({0, 0, 0, 255});
        Director::getInstance()->drawScene(*canvas);
    }
    if (hidden) *hidden = canvas->hiddenCalls();
    Image img;
    canvas->readPixels(img);
    return img;
}

int differentPixels(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4)
        if (!std::equal(&a.pixels[i], &a.pixels[i] + 4, &b.pixels[i])) ++n;
    return n;
}
} // namespace

class RenderShortcutsTest : public enginetest::EngineTest {};

TEST_F(RenderShortcutsTest, HiddenAndStretchedDrawingsGiveTheSamePixelsAsDrawingEverything) {
    // Under everything a tinted opaque backdrop larger than the frame, then a colour layer and a small
    // picture, then an opaque picture over all but a band at the top and a strip at the right.
    Sprite* backdrop = place(scene, pattern(48, 80, true), 240, 400, 11.f);
    backdrop->setColor({190, 190, 190});
    ColorLayer* layer = ColorLayer::create({0, 0, 255, 255}, 300, 300);
    layer->setPosition(50, 50);
    scene->addChild(layer);
    place(scene, pattern(16, 16, false), 100, 100, 1.5f);
    Sprite* cover = place(scene, pattern(47, 75, true), 0, 0, 10.f);
    cover->setAnchorPoint(Vec2(0, 0));
    // On top, pictures drawn at other sizes: see-through, tinted, faded, half off the frame, added.
    Texture* bubble = pattern(24, 24, false);
    for (int i = 0; i < 12; ++i) place(scene, bubble, 30.f + i * 37.3f, 500.4f + (i % 3) * 29.f, 1.5f);
    place(scene, bubble, -10, 300, 1.5f)->setColor({255, 128, 64});
    place(scene, bubble, 470, 320, 2.25f)->setOpacity(140);
    place(scene, pattern(30, 20, false), 240, 795, 1.7f)->setBlendMode(BlendMode::Additive);
    place(scene, pattern(10, 40, true), 300, 200, 1.33f);
    // A clipping panel cutting some of them inside the frame, where the renderer stretches only the part shown.
    auto* panel = ui::Layout::create();
    panel->setClippingEnabled(true);
    panel->setContentSize(Size(200, 100));
    panel->setPosition(Vec2(50, 600));
    scene->addChild(panel);
    place(panel, bubble, 0, 50, 1.5f);
    place(panel, bubble, 100, 50, 1.5f);
    place(panel, bubble, 100, 50, 1.5f);

    int hiddenPlain = -1, hidden = -1;
    Image plain = drawFrames(true, &hiddenPlain);
    Image quick = drawFrames(false, &hidden);
    EXPECT_EQ(differentPixels(plain, quick), 0);
    EXPECT_EQ(hiddenPlain, 0);
    EXPECT_EQ(hidden, 2);  // the colour layer and the small picture under the cover
    // The band at the top shows the tinted backdrop (its first rows have little green), the cover
    // below it has none at its top row.
    EXPECT_LE(quick.pixels[static_cast<size_t>(10 * 480 + 400) * 4 + 1], 20);
    EXPECT_GT(quick.pixels[static_cast<size_t>(10 * 480 + 400) * 4 + 0], 60);
    EXPECT_LE(quick.pixels[static_cast<size_t>(50 * 480 + 400) * 4 + 1], 5);
}

TEST_F(RenderShortcutsTest, AClipOffTheWholePixelKeepsEveryPixelItTouches) {
    // A clip from x 0.6 to 10.6 touches columns 0..10; a tall screen's design area starts off the whole
    // pixel like this, and its last column used to be left to the window's surround.
    ColorLayer* layer = ColorLayer::create({255, 0, 0, 255}, 480, 800);
    scene->addChild(layer);
    auto canvas = makeSoftwareCanvas(40, 40);
    canvas->clear({0, 0, 0, 255});
    canvas->pushClip(Rect(0.6f, 0.6f, 10.f, 10.f));
    Director::getInstance()->drawScene(*canvas);
    canvas->popClip();
    Image img;
    canvas->readPixels(img);
    auto red = [&img](int x, int y) { return img.pixels[static_cast<size_t>(y * img.width + x) * 4] == 255; };
    for (int i = 0; i <= 10; ++i) {
        EXPECT_TRUE(red(i, 5)) << "column " << i;
        EXPECT_TRUE(red(5, i)) << "row " << i;
    }
    EXPECT_FALSE(red(11, 5));
    EXPECT_FALSE(red(5, 11));
}

TEST_F(RenderShortcutsTest, SeeThroughVeilsGiveTheSamePixelsAsTheRenderersOwnBlending) {
    // A patterned picture under veils of many kinds: full-screen and stacked (a dialog over a dialog),
    // larger than the frame, mirrored, cut by a clip, small, with sides off the whole pixel, opaque,
    // faint, and tinted.
    place(scene, pattern(60, 100, false), 240, 400, 8.f);
    Image bare = drawFrames(true, nullptr);
    struct VeilCase {
        Color4B colour;
        float x, y, w, h, scaleX;
    };
    const VeilCase cases[] = {
        {{0, 0, 0, 150}, 0, 0, 480, 800, 1},         // the dialog veil
        {{0, 0, 0, 150}, 0, 0, 480, 800, 1},         // a second one over the same pixels
        {{20, 60, 200, 77}, -40, -30, 560, 900, 1},  // beyond the frame
        {{250, 10, 90, 201}, 300, 100, 120, 90, -1},  // mirrored: its corners come the other way round
        {{255, 255, 255, 1}, 10, 700, 30, 20, 1},    // small and faint
        {{90, 200, 30, 128}, 20.5f, 40.25f, 100.3f, 60.6f, 1},  // off the whole pixel
        {{40, 40, 40, 255}, 200, 300, 50, 50, 1},    // opaque
        {{255, 0, 0, 255}, 0, 0, 0.3f, 800, 1},      // thinner than a pixel
    };
    for (const VeilCase& v : cases) {
        ColorLayer* layer = ColorLayer::create(v.colour, v.w, v.h);
        layer->setPosition(v.x + (v.scaleX < 0 ? v.w : 0), v.y);
        layer->setScaleX(v.scaleX);
        scene->addChild(layer);
    }
    auto* panel = ui::Layout::create();
    panel->setClippingEnabled(true);
    panel->setContentSize(Size(150, 120));
    panel->setPosition(Vec2(100, 500));
    scene->addChild(panel);
    panel->addChild(ColorLayer::create({0, 0, 0, 100}, 480, 800));

    Image plain = drawFrames(true, nullptr);
    Image quick = drawFrames(false, nullptr);
    EXPECT_EQ(differentPixels(plain, quick), 0);
    // The veils show: nearly every pixel is darker than the bare picture.
    EXPECT_GT(differentPixels(bare, quick), 480 * 800 * 9 / 10);
}

TEST_F(RenderShortcutsTest, TintedAndFadedCopiesGiveTheSamePixelsAsTheRenderersOwn) {
    // See-through pictures over a patterned one, tinted, faded or both, at their own size and stretched,
    // on whole and part pixels, half off every side of the frame, and cut by a clip.
    place(scene, pattern(60, 100, false), 240, 400, 8.f);
    Texture* picture = pattern(40, 30, false);
    struct CopyCase {
        float x, y, scale;
        Color3B tint;
        uint8_t opacity;
    };
    const CopyCase cases[] = {
        {100, 100, 1, {255, 255, 255}, 47},      // faded
        {200.4f, 150.7f, 1, {70, 70, 70}, 255},  // darkened, off the whole pixel
        {300, 250, 1, {250, 20, 128}, 200},      // tinted and faded
        {-5.5f, 400, 1, {90, 90, 255}, 128},     // half off the left
        {478, 300, 1, {255, 255, 255}, 1},       // half off the right, nearly gone
        {240, 3, 1, {255, 255, 255}, 254},       // half off the top
        {120, 798.3f, 1, {0, 0, 0}, 180},        // half off the bottom, black
        {360, 500, 1.5f, {200, 100, 50}, 90},    // stretched (its kept copy), tinted and faded
        {60, 560, 1, {255, 255, 255}, 0},        // invisible
    };
    for (const CopyCase& k : cases) {
        Sprite* s = place(scene, picture, k.x, k.y, k.scale);
        s->setColor(k.tint);
        s->setOpacity(k.opacity);
    }
    auto* panel = ui::Layout::create();
    panel->setClippingEnabled(true);
    panel->setContentSize(Size(50, 40));
    panel->setPosition(Vec2(380, 600));
    scene->addChild(panel);
    place(panel, picture, 10, 10, 1)->setOpacity(100);

    Image plain = drawFrames(true, nullptr);
    Image quick = drawFrames(false, nullptr);
    EXPECT_EQ(differentPixels(plain, quick), 0);
}

TEST_F(RenderShortcutsTest, APreparedSceneShowsNothingAndIsDrawnTheSameWhenItComes) {
    // The running scene is one colour; the next one has pictures drawn at other sizes, tinted, faded,
    // clipped and hidden, whose uploads and stretches are made while it is prepared.
    scene->addChild(ColorLayer::create({0, 200, 0, 255}, 480, 800));
    Scene* next = Scene::create();
    next->retain();
    Sprite* backdrop = place(next, pattern(48, 80, true), 240, 400, 11.f);
    backdrop->setColor({190, 190, 190});
    Texture* bubble = pattern(24, 24, false);
    for (int i = 0; i < 6; ++i) place(next, bubble, 30.f + i * 37.3f, 500.4f + (i % 3) * 29.f, 1.5f);
    place(next, bubble, 470, 320, 2.25f)->setOpacity(140);
    place(next, pattern(10, 40, true), 300, 200, 1.33f)->setColor({255, 128, 64});
    auto* panel = ui::Layout::create();
    panel->setClippingEnabled(true);
    panel->setContentSize(Size(200, 100));
    panel->setPosition(Vec2(50, 600));
    next->addChild(panel);
    place(panel, bubble, 0, 50, 1.5f);

    auto canvas = makeSoftwareCanvas(480, 800);
    canvas->clear({0, 0, 0, 255});
    Director::getInstance()->prepareScene(next);
    Director::getInstance()->drawScene(*canvas);
    Image shown;
    canvas->readPixels(shown);
    int notGreen = 0;
    for (size_t i = 0; i < shown.pixels.size(); i += 4)
        if (shown.pixels[i] != 0 || shown.pixels[i + 1] != 200 || shown.pixels[i + 2] != 0) ++notGreen;
    EXPECT_EQ(notGreen, 0);

    Director::getInstance()->replaceScene(next);
    frames(1);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), next);
    canvas->clear({0, 0, 0, 255});
    Director::getInstance()->drawScene(*canvas);
    Image prepared;
    canvas->readPixels(prepared);
    next->release();
    EXPECT_EQ(differentPixels(prepared, drawFrames(true, nullptr)), 0);
}
