// fontgen: makes a bitmap font (BMFont text .fnt plus one page PNG) from a TrueType font.
//
// Usage:
//   fontgen --font FILE.ttf --size PX --out OUT.fnt (--chars TEXT | --range FIRST-LAST)...
//           [--fill RRGGBB] [--fill-bottom RRGGBB] [--outline RRGGBB] [--outline-width PX]
//           [--page-width PX] [--spacing PX]
// The page is written next to the .fnt as <name>_0.png.  --fill-bottom makes the fill a vertical
// gradient from --fill at the top of the line to --fill-bottom at its bottom.  Exit code 0 on success.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bmfont_writer.h"
#include "glyph_render.h"
#include "shelf_pack.h"

namespace {

// Collects the whole command line before any font work starts. parseArgs fills and checks it; run
// takes it as const and relies on those checks.
struct Options {
    std::string font, out;
    int size = 0;
    int pageWidth = 256;
    int spacing = 1;
    // A set drops duplicates when --chars and --range overlap, and its ascending order carries
    // through to the char lines of the .fnt.
    std::set<std::uint32_t> codepoints;
    fontgen::GlyphStyle style;
    bool bottomGiven = false;
};

void usage() {
    std::fprintf(stderr,
                 "usage: fontgen --font FILE.ttf --size PX --out OUT.fnt (--chars TEXT | --range A-B)...\n"
                 "               [--fill RRGGBB] [--fill-bottom RRGGBB] [--outline RRGGBB] [--outline-width PX]\n"
                 "               [--page-width PX] [--spacing PX]\n");
}

// Decodes UTF-8 into codepoints; false on a malformed sequence.
bool decodeUtf8(const std::string& s, std::set<std::uint32_t>& out) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits give the number of continuation bytes: 110 means one, 1110 two, 11110
        // three. Anything else above 0x7F, such as a stray continuation byte, is refused.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) return false;
        // The mask keeps the lead byte's payload. For C3 A9, 0x3F >> 1 is 0x1F, leaving 3; the
        // loop then makes (3 << 6) | 0x29 = 0xE9.
        std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) return false;
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.insert(cp);
        i += extra + 1;
    }
    return true;
}

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // strtol leaves end on the terminator for empty text too, so the first character is tested as
    // well; *end catches trailing letters such as 12px.
    if (!text[0] || *end) return false;
    out = static_cast<int>(v);
    return true;
}

// Reads the command line; false (after saying why) when it is unusable.
bool parseArgs(int argc, char** argv, Options& o) {
    fontgen::parseColour("FFFFFF", o.style.fillTop);
    fontgen::parseColour("000000", o.style.outline);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Every option takes exactly one value, so a last argument standing alone is an error,
        // even if its name is unknown.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "fontgen: %s needs a value\n", a.c_str());
            return false;
        }
        const char* v = argv[++i];
        // Branches that check their value report through ok, and one shared message below names
        // the option and value. Range tests come after parseInt, since they read the number it has
        // just stored.
        bool ok = true;
        if (a == "--font") o.font = v;
        else if (a == "--out") o.out = v;
        else if (a == "--size") ok = parseInt(v, o.size) && o.size > 0 && o.size <= 512;
        else if (a == "--page-width") ok = parseInt(v, o.pageWidth) && o.pageWidth >= 16 && o.pageWidth <= 4096;
        else if (a == "--spacing") ok = parseInt(v, o.spacing) && o.spacing >= 0 && o.spacing <= 16;
        else if (a == "--outline-width") ok = parseInt(v, o.style.outlineWidth) && o.style.outlineWidth >= 0 && o.style.outlineWidth <= 32;
        else if (a == "--fill") ok = fontgen::parseColour(v, o.style.fillTop);
        else if (a == "--fill-bottom") ok = o.bottomGiven = fontgen::parseColour(v, o.style.fillBottom);
        else if (a == "--outline") ok = fontgen::parseColour(v, o.style.outline);
        else if (a == "--chars") ok = decodeUtf8(v, o.codepoints);
        else if (a == "--range") {
            const std::string r = v;
            const auto dash = r.find('-');
            int lo = 0, hi = 0;
            // Codes are decimal: 65-90 splits into 65 and 90 and adds A to Z. The && chain stops
            // at the first failure, so the text is split only when a dash was found.
            ok = dash != std::string::npos && parseInt(r.substr(0, dash).c_str(), lo) &&
                 parseInt(r.substr(dash + 1).c_str(), hi) && lo >= 0 && lo <= hi && hi <= 0x10FFFF;
            for (int c = lo; ok && c <= hi; ++c) o.codepoints.insert(static_cast<std::uint32_t>(c));
        } else {
            std::fprintf(stderr, "fontgen: unknown option %s\n", a.c_str());
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "fontgen: bad value for %s: %s\n", a.c_str(), v);
            return false;
        }
    }
    // Done after the loop because --fill may come anywhere on the command line; equal ends make a
    // flat fill.
    if (!o.bottomGiven) o.style.fillBottom = o.style.fillTop;
    if (o.font.empty() || o.out.empty() || o.size == 0 || o.codepoints.empty()) {
        std::fprintf(stderr, "fontgen: --font, --size, --out and at least one --chars or --range are needed\n");
        return false;
    }
    // Five characters is the least that leaves a name before the extension; run cuts the last four
    // off to build the page name.
    if (o.out.size() < 5 || o.out.substr(o.out.size() - 4) != ".fnt") {
        std::fprintf(stderr, "fontgen: --out must name a .fnt file\n");
        return false;
    }
    return true;
}

// Builds the font; returns the process exit code.
int run(const Options& o) {
    fontgen::GlyphRenderer renderer(o.font, o.size, o.style);
    if (!renderer.ok()) {
        std::fprintf(stderr, "fontgen: cannot open font %s: %s\n", o.font.c_str(), TTF_GetError());
        return 1;
    }
    std::vector<fontgen::Glyph> glyphs;
    for (std::uint32_t cp : o.codepoints) {
        fontgen::Glyph g;
        std::string error;
        if (!renderer.render(cp, g, error)) {
            // A glyph that fails is only reported and skipped, so a wide range may include codes
            // that the font lacks.
            std::fprintf(stderr, "fontgen: skipping code %u: %s\n", cp, error.c_str());
            continue;
        }
        glyphs.push_back(g);
    }
    if (glyphs.empty()) {
        std::fprintf(stderr, "fontgen: no glyph could be rendered\n");
        return 1;
    }
    // items runs parallel to glyphs, index for index. Glyphs without an image keep a 0 by 0 item
    // so that later positions still line up.
    std::vector<fontgen::PackItem> items(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i].image) items[i] = fontgen::PackItem{glyphs[i].image->w, glyphs[i].image->h};
    const int pageHeight = fontgen::shelfPack(items, o.pageWidth, o.spacing);
    // Negative means a glyph too wide for the page. Heights are powers of two, so 4096 is accepted
    // and 8192 is the first refused.
    if (pageHeight < 0 || pageHeight > 4096) {
        std::fprintf(stderr, "fontgen: glyphs do not fit a page %d wide\n", o.pageWidth);
        fontgen::freeGlyphs(glyphs);
        return 1;
    }
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, o.pageWidth, pageHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!page) {
        std::fprintf(stderr, "fontgen: cannot make the page: %s\n", SDL_GetError());
        fontgen::freeGlyphs(glyphs);
        return 1;
    }
    SDL_FillRect(page, nullptr, 0);

    fontgen::FntInfo info;
    info.face = renderer.faceName();
    info.size = o.size;
    info.outline = o.style.outlineWidth;
    info.lineHeight = renderer.lineHeight();
    info.base = renderer.base();
    info.scaleW = o.pageWidth;
    info.scaleH = pageHeight;
    const std::string stem = o.out.substr(0, o.out.size() - 4);
    const std::string pagePath = stem + "_0.png";
    // For out/big.fnt the page path is out/big_0.png, and the .fnt stores just big_0.png because
    // the two files sit side by side.
    const auto slash = pagePath.find_last_of('/');
    info.pageFile = slash == std::string::npos ? pagePath : pagePath.substr(slash + 1);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const fontgen::Glyph& g = glyphs[i];
        fontgen::FntChar c;
        c.id = g.codepoint;
        c.xoffset = g.xoffset;
        c.yoffset = g.yoffset;
        c.xadvance = g.xadvance;
        // A glyph without an image, such as a space, still gets a char line, with zero size and
        // its advance.
        if (g.image) {
            c.x = items[i].x;
            c.y = items[i].y;
            c.width = g.image->w;
            c.height = g.image->h;
            // Copies the alpha unchanged; blending would darken the soft edges against the empty
            // page.
            SDL_SetSurfaceBlendMode(g.image, SDL_BLENDMODE_NONE);
            SDL_Rect at{c.x, c.y, c.width, c.height};
            SDL_BlitSurface(g.image, nullptr, page, &at);
        }
        info.chars.push_back(c);
    }
    // Order matters in kerning, so both directions of a pair are looked up, and each glyph with
    // itself: 100 glyphs take 10000 lookups.
    for (const fontgen::Glyph& a : glyphs)
        for (const fontgen::Glyph& b : glyphs) {
            const int k = renderer.kerning(a.codepoint, b.codepoint);
            if (k != 0) info.kernings.push_back(fontgen::FntKerning{a.codepoint, b.codepoint, k});
        }
    fontgen::freeGlyphs(glyphs);

    int code = 0;
    if (IMG_SavePNG(page, pagePath.c_str()) != 0) {
        std::fprintf(stderr, "fontgen: cannot write %s: %s\n", pagePath.c_str(), IMG_GetError());
        code = 1;
    }
    SDL_FreeSurface(page);
    // The .fnt is written only after its page was saved, so a failed save leaves no new descriptor
    // naming it.
    if (code == 0) {
        std::ofstream f(o.out, std::ios::binary);
        f << fontgen::formatFnt(info);
        if (!f) {
            std::fprintf(stderr, "fontgen: cannot write %s\n", o.out.c_str());
            code = 1;
        }
    }
    if (code == 0)
        std::printf("fontgen: %s: %zu chars, %zu kernings, page %dx%d\n", o.out.c_str(), info.chars.size(),
                    info.kernings.size(), info.scaleW, info.scaleH);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        usage();
        // 2 marks an unusable command line; failures after this point return 1.
        return 2;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "fontgen: SDL start failed: %s\n", SDL_GetError());
        return 1;
    }
    // The renderer inside run closes its fonts when run returns, which must happen before
    // TTF_Quit.
    const int code = run(o);
    TTF_Quit();
    SDL_Quit();
    return code;
}
