#pragma once
// A node that shows text in a bitmap font: lines, horizontal alignment, an optional width limit.
#include "engine/node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class BMFont;

// Where the lines of a multi-line label sit against the widest one.
enum class TextHAlignment { LEFT, CENTER, RIGHT };

class Label : public Node {
public:
    // A label of `text` in the font at `fntPath`; null, with a log line, when the font cannot be loaded.
    // `maxLineWidth` > 0 wraps lines at spaces (or inside a word too long for it).
    static Label* createWithBMFont(const std::string& fntPath, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT, float maxLineWidth = 0);
    // A label without a font (shows nothing until setBMFontFilePath succeeds).
    static Label* create();
    ~Label() override;

    // Sets the default anchor (the centre), as for sprites.
    bool init() override;
    // Switches to another font; false (logged, the old font kept) when it cannot be loaded.
    bool setBMFontFilePath(const std::string& fntPath);
    // Path of the font in use (empty without one).
    const std::string& getBMFontFilePath() const { return fontPath_; }
    // The shown text; "\n" starts a new line, characters the font lacks are skipped.
    void setString(const std::string& text);
    // The text as last set.
    const std::string& getString() const { return text_; }
    // Where shorter lines sit against the widest one.
    void setAlignment(TextHAlignment a);
    TextHAlignment getTextAlignment() const { return align_; }
    // Wraps lines wider than this (0: no limit).
    void setMaxLineWidth(float width);
    // The width limit (0: none).
    float getMaxLineWidth() const { return maxLineWidth_; }
    // The font's distance between lines (0 without a font).
    float getLineHeight() const;
    // Number of laid-out lines (an empty string has one empty line).
    int getStringNumLines() const { return lineCount_; }
    // Number of glyph quads drawn (characters the font lacks and spaces without pixels are not counted).
    size_t getGlyphCount() const { return quads_.size(); }
    // Label-space rectangle of the i-th drawn glyph (for tests and hit checks).
    Rect getGlyphRect(size_t i) const { return i < quads_.size() ? quads_[i].rect : Rect(); }

    // Draws the glyphs, one batch per font page, tinted by the label's colour and opacity.
    void draw(Renderer& renderer, const DrawState& state) override;
    // "Label" in dumps.
    std::string getDescription() const override { return "Label"; }

private:
    // One glyph placed in label space with its texture coordinates.
    struct Quad {
        Rect rect;
        float u0, v0, u1, v1;
        int page;
    };
    // Rebuilds the glyph quads and the content size.
    void layout();

    std::shared_ptr<BMFont> font_;
    std::string fontPath_;
    std::string text_;
    TextHAlignment align_ = TextHAlignment::LEFT;
    float maxLineWidth_ = 0;
    int lineCount_ = 1;
    std::vector<Quad> quads_;
};

} // namespace engine
