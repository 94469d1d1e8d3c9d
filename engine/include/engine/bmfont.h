#pragma once
// Bitmap fonts in the BMFont text format (.fnt with PNG pages): parsing and a cache by path.
#include "engine/math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

// One glyph of a bitmap font, in page pixels (x, y from the page's top-left corner).
struct BMGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // the glyph's rectangle on its page
    int xoffset = 0, yoffset = 0;  // from the pen position to the glyph's top-left, y down
    int xadvance = 0;              // how far the pen moves after this glyph
    int page = 0;
};

// A parsed font: metrics, glyphs by code point, kerning pairs and page file names.
struct BMFontData {
    int lineHeight = 0;  // distance between baselines of consecutive lines
    int base = 0;        // from the top of a line to its baseline
    int scaleW = 0, scaleH = 0;  // page size the font was made for (informative)
    std::vector<std::string> pages;  // page file names as written in the .fnt (relative to it)
    std::unordered_map<uint32_t, BMGlyph> glyphs;                 // by code point
    std::map<std::pair<uint32_t, uint32_t>, int> kernings;      // (first, second) → extra advance
    // Extra advance between `first` and `second` (0 when the pair is not listed).
    int kerning(uint32_t first, uint32_t second) const;
};

// Parses the BMFont text format. False, with a reason in `error`, when the text is not a usable font
// (no "common" line, no page, no glyph, or a broken line). Unknown tags and keys are ignored.
bool parseBMFont(const std::string& text, BMFontData& out, std::string& error);

// A loaded font: its data and its page textures.
class BMFont {
public:
    // The font at `fntPath` (loaded once, then shared); null, with a log line, when the file is missing,
    // malformed or a page picture cannot be loaded.
    static std::shared_ptr<BMFont> load(const std::string& fntPath);
    // Starts decoding the page pictures of the font at `fntPath` on the loading thread
    // (TextureCache::prefetch), so that a later load() only takes them; nothing for a font loaded
    // already or a file that is not a font (load() says why).
    static void prefetch(const std::string& fntPath);
    // Forgets every loaded font (tests, memory warnings).
    static void clearCache();
    // Releases the page textures.
    ~BMFont();
    // Metrics and glyphs.
    const BMFontData& data() const { return data_; }
    // The texture of a page, or null for a page number the font does not have.
    Texture* page(int index) const;
    // The .fnt path it was loaded from.
    const std::string& path() const { return path_; }

private:
    BMFont() = default;
    BMFontData data_;
    std::vector<Texture*> pages_;  // retained
    std::string path_;
};

// Decodes one UTF-8 string into code points; broken sequences become U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& s);

} // namespace engine
