// Bitmap-font labels: font parsing, layout metrics, alignment, wrapping, drawing, and broken fonts.
#include "engine/bmfont.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/texture.h"
#include "engine/fixtures/fx/scene_pixels.h"
#include "support/engine_fixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace engine;
using enginetest::EngineTest;

namespace {
// The fixture font: lineHeight 20; 'A' advance 12 (glyph 10x16 at offset 1,2, only its top half lit), 'B' advance 11, '1' advance 8,
// space advance 5, kerning A→B −2.
const std::string kFont = std::string(PAWPOP_SOURCE_DIR) + "/tests/engine/fixtures/fx/mini.fnt";
} // namespace

class LabelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BMFont::clearCache();
        clearLog();
    }
    Label* make(const std::string& text, TextHAlignment a = TextHAlignment::LEFT, float maxWidth = 0) {
        Label* l = Label::createWithBMFont(kFont, text, a, maxWidth);
        EXPECT_NE(l, nullptr) << "fixture font did not load: " << kFont;
        return l;
    }
};

TEST_F(LabelTest, MetricsFollowAdvancesKerningAndLines) {
    struct Case {
        const char* text;
        float width, height;
        int lines;
        size_t glyphs;
    };
    const Case cases[] = {
        {"A", 12, 20, 1, 1},
        {"AB", 21, 20, 1, 2},      // 12 − 2 (kerning) + 11
        {"A B", 28, 20, 1, 2},     // the space advances but draws nothing
        {"A?B", 21, 20, 1, 2},     // '?' is not in the font: skipped, A and B still kern
        {"1\nAB", 21, 40, 2, 3},   // the widest line sets the width
        {"", 0, 20, 1, 0},
        {"\xC3\xA9" "1", 8, 20, 1, 1},  // é (two UTF-8 bytes) skipped as one unknown character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = make(c.text);
        ASSERT_NE(l, nullptr);
        EXPECT_FLOAT_EQ(l->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(l->getContentSize().height, c.height);
        EXPECT_EQ(l->getStringNumLines(), c.lines);
        EXPECT_EQ(l->getGlyphCount(), c.glyphs);
    }
}

TEST_F(LabelTest, GlyphsSitBelowTheLineTopAndFollowAlignment) {
    Label* l = make("A");
    Rect r = l->getGlyphRect(0);
    EXPECT_FLOAT_EQ(r.getMinX(), 1);   // xoffset
    EXPECT_FLOAT_EQ(r.getMaxY(), 18);  // line top 20 − yoffset 2
    EXPECT_FLOAT_EQ(r.size.width, 10);
    EXPECT_FLOAT_EQ(r.size.height, 16);

    // "1" (width 8) over "AB" (width 21): the first glyph is the '1' on the top line.
    struct Case {
        TextHAlignment align;
        float oneX;
    };
    for (Case c : {Case{TextHAlignment::LEFT, 1}, Case{TextHAlignment::CENTER, 7.5f},
                   Case{TextHAlignment::RIGHT, 14}}) {
        Label* m = make("1\nAB", c.align);
        EXPECT_FLOAT_EQ(m->getGlyphRect(0).getMinX(), c.oneX);
        EXPECT_FLOAT_EQ(m->getGlyphRect(0).getMaxY(), 38);  // top line of two
        EXPECT_FLOAT_EQ(m->getGlyphRect(1).getMaxY(), 18);  // 'A' on the bottom line
        EXPECT_FLOAT_EQ(m->getGlyphRect(1).getMinX(), 1);   // the widest line starts at 0 whatever the alignment
    }
}

TEST_F(LabelTest, WidthLimitWrapsAtSpacesOrInsideLongWords) {
    Label* l = make("AB AB", TextHAlignment::LEFT, 30);
    EXPECT_EQ(l->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(l->getContentSize().width, 21);  // the space at the break is dropped
    EXPECT_FLOAT_EQ(l->getGlyphRect(2).getMinX(), 1);  // second "AB" starts a line

    Label* w = make("AAAA", TextHAlignment::LEFT, 30);
    EXPECT_EQ(w->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(w->getContentSize().width, 24);

    w->setMaxLineWidth(0);  // no limit: one line again
    EXPECT_EQ(w->getStringNumLines(), 1);
    EXPECT_FLOAT_EQ(w->getContentSize().width, 48);
}

TEST_F(LabelTest, SetStringRelaysOutAndKeepsTheAnchor) {
    Label* l = make("1");
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    l->setString("AB");
    EXPECT_EQ(l->getString(), "AB");
    EXPECT_FLOAT_EQ(l->getContentSize().width, 21);
    EXPECT_FLOAT_EQ(l->getLineHeight(), 20);
}

TEST_F(LabelTest, DrawsGlyphPixelsTintedAndNothingElse) {
    Label* l = make("A");
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(100, 100);  // label space (x, y) → window (100 + x, 700 − y)
    l->setScale(2);
    l->setColor(Color3B{255, 0, 0});
    scene->addChild(l);
    frames(1);
    Image img = fxtest::drawScenePixels();
    ASSERT_FALSE(img.pixels.empty());
    auto px = [&](int x, int y) { return fxtest::pixelAt(img, x, y); };
    // Glyph 'A' covers label x 1..11, y 2..18 → scaled 2..22, 4..36 → window x 102..122, y 664..696.
    // Only the top half of its picture is lit, so an upside-down glyph shows here too.
    const uint8_t* in = px(112, 672);
    EXPECT_GT(in[0], 200);
    EXPECT_LT(in[1], 40);
    EXPECT_LT(in[2], 40);
    EXPECT_LT(px(112, 690)[0], 40);  // the glyph's unlit lower half
    EXPECT_LT(px(130, 672)[0], 40);  // right of the glyph, inside the label's box
}

TEST_F(LabelTest, BrokenFontsAreRejectedWithAReason) {
    const char* good = "common lineHeight=20 base=16\npage id=0 file=\"p.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=2\n";
    BMFontData data;
    std::string error;
    ASSERT_TRUE(parseBMFont(good, data, error)) << error;
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"no common", "page id=0 file=\"p.png\"\nchar id=65 x=0 y=0 width=1 height=1 xadvance=2\n"},
        {"zero line height", "common lineHeight=0\npage id=0 file=\"p.png\"\nchar id=65 xadvance=2\n"},
        {"no page", "common lineHeight=20\nchar id=65 xadvance=2\n"},
        {"page gap", "common lineHeight=20\npage id=1 file=\"p.png\"\nchar id=65 xadvance=2\n"},
        {"no chars", "common lineHeight=20\npage id=0 file=\"p.png\"\n"},
        {"number not a number", "common lineHeight=20\npage id=0 file=\"p.png\"\nchar id=65 x=zz xadvance=2\n"},
        {"number overflows", "common lineHeight=99999999999\npage id=0 file=\"p.png\"\nchar id=65 xadvance=2\n"},
        {"negative size", "common lineHeight=20\npage id=0 file=\"p.png\"\nchar id=65 width=-3 xadvance=2\n"},
        {"open quote", "common lineHeight=20\npage id=0 file=\"p.png\nchar id=65 xadvance=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        EXPECT_FALSE(parseBMFont(c.text, data, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(LabelTest, MissingOrBrokenFontFilesGiveNullAndALogLine) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(PAWPOP_BINARY_DIR) / "label_test_fonts";
    fs::create_directories(dir);
    std::ofstream(dir / "broken.fnt") << "common lineHeight=abc\n";
    std::ofstream(dir / "nopage.fnt") << "common lineHeight=20\npage id=0 file=\"missing.png\"\nchar id=65 xadvance=2\n";

    EXPECT_EQ(Label::createWithBMFont((dir / "absent.fnt").string(), "1"), nullptr);
    EXPECT_TRUE(logContains("bitmap font not found"));
    EXPECT_EQ(Label::createWithBMFont((dir / "broken.fnt").string(), "1"), nullptr);
    EXPECT_TRUE(logContains("malformed"));
    EXPECT_EQ(Label::createWithBMFont((dir / "nopage.fnt").string(), "1"), nullptr);
    EXPECT_TRUE(logContains("missing.png"));

    // A label keeps its font when switching to a broken one fails.
    Label* l = make("AB");
    EXPECT_FALSE(l->setBMFontFilePath((dir / "broken.fnt").string()));
    EXPECT_EQ(l->getBMFontFilePath(), kFont);
    EXPECT_FLOAT_EQ(l->getContentSize().width, 21);
}

TEST_F(LabelTest, TheGameFontsLoadAndDrawEveryDigit) {
    for (const char* path : {"res/number.fnt", "res/ui/uiRes/common/no1_0.fnt", "res/fonts/ui_text.fnt"}) {
        SCOPED_TRACE(path);
        Label* l = Label::createWithBMFont(path, "0123456789");
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getGlyphCount(), 10u);
        EXPECT_GT(l->getLineHeight(), 0);
        EXPECT_GT(l->getContentSize().width, 10 * 4.f);
    }
}

TEST_F(LabelTest, AFetchedFontsPagesAreDecodedAheadAndTakenByItsLoad) {
    const std::string page = std::string(PAWPOP_SOURCE_DIR) + "/tests/engine/fixtures/fx/mini_0.png";
    TextureCache* textures = TextureCache::getInstance();
    textures->removeAllTextures();
    EXPECT_FALSE(textures->isReady(page));
    BMFont::prefetch(kFont);
    for (int i = 0; i < 500 && !textures->isReady(page); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(textures->isReady(page));          // decoded, waiting to be taken
    EXPECT_EQ(textures->getTextureForKey(page), nullptr);  // but not loaded until the font is
    std::shared_ptr<BMFont> font = BMFont::load(kFont);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->page(0), nullptr);
    EXPECT_EQ(textures->getTextureForKey(page), font->page(0));
    // Files that are no font are left to load() to report.
    BMFont::prefetch(std::string(PAWPOP_SOURCE_DIR) + "/tests/engine/fixtures/fx/absent.fnt");
    BMFont::prefetch(page);
    EXPECT_FALSE(logContains("bitmap font"));
}
