// Renders single glyphs of a TrueType font with a fill colour (optionally a vertical gradient) and an outline.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fontgen {

// A colour with alpha, 8 bits per channel.
struct Rgba {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Parses "RRGGBB" or "RRGGBBAA" (an optional leading '#'); false when malformed.
bool parseColour(const std::string& text, Rgba& out);

// How the glyphs look.
struct GlyphStyle {
    Rgba fillTop;             // fill colour at the top of the line
    Rgba fillBottom;          // fill colour at the bottom of the line (same as top for a flat fill)
    Rgba outline;             // outline colour
    int outlineWidth = 0;     // outline thickness in pixels, 0 for none
};

// One rendered glyph, cropped to its visible pixels.
struct Glyph {
    std::uint32_t codepoint = 0;
    SDL_Surface* image = nullptr;  // ARGB8888, owned; null for an empty glyph such as space
    int xoffset = 0;               // from the pen position to the image's left edge
    int yoffset = 0;               // from the top of the line to the image's top edge
    int xadvance = 0;              // pen advance after the glyph
};

// Opens a font twice (plain and outlined) and renders glyphs with a style.
class GlyphRenderer {
public:
    // Opens the font file at a pixel size; ok() tells whether that worked.
    GlyphRenderer(const std::string& fontPath, int pixelSize, const GlyphStyle& style);
    // Closes both font handles.
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    // True when the font opened.
    bool ok() const { return plain_ != nullptr && outlined_ != nullptr; }
    // Renders one glyph; false (with a message in error) when the font lacks it or rendering fails.
    bool render(std::uint32_t codepoint, Glyph& out, std::string& error) const;
    // Height of one line including the outline.
    int lineHeight() const;
    // Distance from the top of the line to the baseline.
    int base() const;
    // Kerning between two glyphs in pixels (0 when the font has none).
    int kerning(std::uint32_t first, std::uint32_t second) const;
    // The font's family name, for the .fnt info line.
    std::string faceName() const;

private:
    TTF_Font* plain_ = nullptr;
    TTF_Font* outlined_ = nullptr;
    GlyphStyle style_;
};

// Frees every glyph image of the list.
void freeGlyphs(std::vector<Glyph>& glyphs);

}  // namespace fontgen
