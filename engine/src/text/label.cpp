// Bitmap-font labels: the text is laid out into glyph quads whenever it, the font, the alignment or the
// width limit changes; drawing sends one triangle batch per font page.
#include "engine/label.h"

#include "engine/bmfont.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/texture.h"

#include <algorithm>

namespace engine {
namespace {

// A glyph of one line before alignment: its pen x, the glyph data and its code point.
struct Placed {
    float penX;
    // Points into the font's glyph table, so a Placed must not outlive the font data. layout uses
    // it up while font_ holds the font.
    const BMGlyph* glyph;
    uint32_t cp;
};

struct Line {
    std::vector<Placed> glyphs;
    float width = 0;  // pen position after the last glyph
};

constexpr uint32_t kSpace = 32;

// Splits code points into lines: at '\n', and at spaces (or mid-word) where a line would pass `maxWidth`.
std::vector<Line> breakLines(const BMFontData& font, const std::vector<uint32_t>& text, float maxWidth) {
    // One line exists from the start, so empty text still counts as one line.
    std::vector<Line> lines(1);
    float pen = 0;
    uint32_t prev = 0;
    // Index in the current line's glyphs just after the last space, and the pen there (for wrapping).
    int lastBreak = -1;
    auto newLine = [&] {
        lines.emplace_back();
        pen = 0;
        prev = 0;
        lastBreak = -1;
    };
    for (uint32_t cp : text) {
        if (cp == '\n') {
            lines.back().width = pen;
            newLine();
            continue;
        }
        auto it = font.glyphs.find(cp);
        // Pen and prev stay as they are, so the neighbours of a skipped character are kerned as a
        // pair. A font without a glyph for the space offers no break there either.
        if (it == font.glyphs.end()) continue;  // the font lacks it: skipped
        const BMGlyph& g = it->second;
        float kern = prev ? static_cast<float>(font.kerning(prev, cp)) : 0.f;
        float x = pen + kern;
        Line& line = lines.back();
        // A limit of 0 or less means no wrapping. Spaces may run past the limit, and the first
        // glyph of a line is placed even when it is too wide, as a new line would not help it.
        if (maxWidth > 0 && cp != kSpace && !line.glyphs.empty() && x + g.xadvance > maxWidth) {
            // Wrap: move the word after the last space to a new line, or break here when there is none.
            std::vector<Placed> carry;
            // Example with every advance 10, no kerning and a limit of 45: in "ab cd" the d would
            // end at 50. lastBreak is 3, so c is carried over, the space is trimmed and the first
            // line is 20 wide. c moves from 30 to 0 and d follows at 10.
            if (lastBreak > 0 && lastBreak < static_cast<int>(line.glyphs.size())) {
                carry.assign(line.glyphs.begin() + lastBreak, line.glyphs.end());
                line.glyphs.resize(lastBreak);
            }
            // The line ends before its trailing spaces.
            while (!line.glyphs.empty() && line.glyphs.back().cp == kSpace) line.glyphs.pop_back();
            line.width = line.glyphs.empty() ? 0 : line.glyphs.back().penX + line.glyphs.back().glyph->xadvance;
            // Everything needed from `line` is taken before newLine, whose emplace_back may move
            // the lines and leave the reference dangling.
            float shift = carry.empty() ? 0 : carry.front().penX;
            newLine();
            for (Placed p : carry) {
                p.penX -= shift;
                lines.back().glyphs.push_back(p);
                pen = p.penX + p.glyph->xadvance;
                prev = p.cp;
            }
            x = pen;
        }
        lines.back().glyphs.push_back({x, &g, cp});
        pen = x + g.xadvance;
        prev = cp;
        // The carried glyphs follow the last space and contain none themselves, so the -1 set by
        // newLine stays right until another space is placed.
        if (cp == kSpace) lastBreak = static_cast<int>(lines.back().glyphs.size());
    }
    lines.back().width = pen;
    return lines;
}

} // namespace

Label* Label::createWithBMFont(const std::string& fntPath, const std::string& text, TextHAlignment alignment,
                               float maxLineWidth) {
    auto* label = new Label();
    label->init();
    // The label is not in the autorelease pool yet, so a failure has to delete it directly.
    if (!label->setBMFontFilePath(fntPath)) {
        delete label;
        return nullptr;
    }
    label->align_ = alignment;
    label->maxLineWidth_ = maxLineWidth;
    // Alignment and limit are set directly beforehand, so this one layout covers all three. Empty
    // text returns early, and the layout made while setting the font already fits it.
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::create() { return createAutoreleased<Label>(); }

Label::~Label() = default;

bool Label::init() {
    anchor_ = Vec2(0.5f, 0.5f);
    return true;
}

// On failure the previous font and its layout stay in use. On success the quads are rebuilt, as
// they hold page numbers and texture coordinates of the old font.
bool Label::setBMFontFilePath(const std::string& fntPath) {
    std::shared_ptr<BMFont> font = BMFont::load(fntPath);
    if (!font) {
        log("label: cannot use bitmap font %s", fntPath.c_str());
        return false;
    }
    font_ = std::move(font);
    fontPath_ = fntPath;
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setAlignment(TextHAlignment a) {
    if (a == align_) return;
    align_ = a;
    layout();
}

void Label::setMaxLineWidth(float width) {
    // A negative width becomes 0, which breakLines takes as no limit.
    maxLineWidth_ = std::max(0.f, width);
    layout();
}

float Label::getLineHeight() const { return font_ ? static_cast<float>(font_->data().lineHeight) : 0.f; }

void Label::layout() {
    quads_.clear();
    if (!font_) {
        lineCount_ = 1;
        setContentSize(Size());
        return;
    }
    const BMFontData& font = font_->data();
    std::vector<Line> lines = breakLines(font, decodeUtf8(text_), maxLineWidth_);
    lineCount_ = static_cast<int>(lines.size());
    float width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    float lineH = static_cast<float>(font.lineHeight);
    float height = lineH * static_cast<float>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // In a block 100 wide, a line of 60 starts at 0, 20 or 40 for left, center and right.
        float offset = align_ == TextHAlignment::LEFT ? 0 : align_ == TextHAlignment::CENTER ? (width - line.width) / 2
                                                                                              : width - line.width;
        // y grows upwards here, while yoffset counts down from the top of the line. With two lines
        // of 40 the tops are 80 and 40; a glyph 20 high with yoffset 5 on the first line has its
        // lower edge at 55.
        float top = height - lineH * static_cast<float>(i);
        for (const Placed& p : line.glyphs) {
            const BMGlyph& g = *p.glyph;
            // Glyphs without pixels, such as a space, need no quad; their advance is already part
            // of the pen positions.
            if (g.width == 0 || g.height == 0) continue;
            Texture* page = font_->page(g.page);
            if (!page) continue;
            float pw = static_cast<float>(page->getPixelsWide()), ph = static_cast<float>(page->getPixelsHigh());
            Quad q;
            q.rect = Rect(offset + p.penX + g.xoffset, top - g.yoffset - g.height, static_cast<float>(g.width),
                          static_cast<float>(g.height));
            // Pixel positions become fractions of the real texture size: x 64 and width 32 on a
            // page 256 wide give 0.25 to 0.375.
            q.u0 = g.x / pw;
            q.u1 = (g.x + g.width) / pw;
            q.v0 = g.y / ph;
            q.v1 = (g.y + g.height) / ph;
            q.page = g.page;
            quads_.push_back(q);
        }
    }
    setContentSize(Size(width, height));
}

void Label::draw(Renderer& renderer, const DrawState& state) {
    if (!font_ || quads_.empty() || state.opacity == 0) return;
    const AffineTransform& t = state.transform;
    const Color3B& c = state.color;
    std::vector<Vertex> verts;
    std::vector<int> idx;
    int pages = static_cast<int>(font_->data().pages.size());
    for (int page = 0; page < pages; ++page) {
        verts.clear();
        idx.clear();
        for (const Quad& q : quads_) {
            // Each batch is drawn with one texture, so the quads are gathered page by page. A page
            // without quads sends nothing.
            if (q.page != page) continue;
            int base = static_cast<int>(verts.size());
            const Rect& r = q.rect;
            Vec2 p0 = t.apply({r.getMinX(), r.getMinY()}), p1 = t.apply({r.getMaxX(), r.getMinY()});
            Vec2 p2 = t.apply({r.getMaxX(), r.getMaxY()}), p3 = t.apply({r.getMinX(), r.getMaxY()});
            // The lower corners take v1 and the upper ones v0, because v grows downwards in the
            // page image while y grows upwards.
            verts.push_back({p0.x, p0.y, c.r, c.g, c.b, state.opacity, q.u0, q.v1});
            verts.push_back({p1.x, p1.y, c.r, c.g, c.b, state.opacity, q.u1, q.v1});
            verts.push_back({p2.x, p2.y, c.r, c.g, c.b, state.opacity, q.u1, q.v0});
            verts.push_back({p3.x, p3.y, c.r, c.g, c.b, state.opacity, q.u0, q.v0});
            // Two triangles share the diagonal from p0 to p2. The second quad of a batch has base
            // 4 and gives 4, 5, 6, 4, 6, 7.
            for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
        }
        if (!verts.empty())
            renderer.drawTriangles(font_->page(page), verts.data(), static_cast<int>(verts.size()), idx.data(),
                                   static_cast<int>(idx.size()), BlendMode::Normal);
    }
}

} // namespace engine
