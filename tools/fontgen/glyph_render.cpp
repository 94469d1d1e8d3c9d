/*
 * Turns one codepoint into a cropped ARGB8888 image plus the offsets and advance needed to place
 * it. The renderer holds two handles on the same font: the plain one supplies metrics, kerning and
 * the fill, the other the outline layer when there is one. render draws in white, recolours
 * through the coverage, lays the fill over the outline and cuts away empty margins. ok() must be
 * true before the other methods are called. The caller owns each image and releases it through
 * freeGlyphs.
 */
#include "glyph_render.h"

#include <algorithm>
#include <cstdio>

namespace fontgen {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint8_t lerp(std::uint8_t a, std::uint8_t b, float t) {
    // The added 0.5 turns the cast's truncation into rounding: halfway from 0 to 255 is 127.5,
    // which becomes 128.
    return static_cast<std::uint8_t>(a + (b - a) * t + 0.5f);
}

// Renders one codepoint in white with the given font as ARGB8888, or null.
SDL_Surface* renderWhite(TTF_Font* font, std::uint32_t cp) {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, white);
    if (!s) return nullptr;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return conv;
}

// Recolours a white glyph: each pixel gets the colour of its row (a vertical gradient over
// lineHeight, shifted by rowOffset), keeping the glyph's own coverage as alpha.
void colourise(SDL_Surface* s, const Rgba& top, const Rgba& bottom, int rowOffset, int lineHeight) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Dividing by lineHeight - 1 lets the last row reach the bottom colour exactly: with a
        // height of 41, row 20 gives t = 0.5. A height of 1 would divide by zero, so it takes the
        // top colour.
        const float t = lineHeight > 1 ? std::clamp(float(y + rowOffset) / float(lineHeight - 1), 0.0f, 1.0f) : 0.0f;
        const std::uint8_t r = lerp(top.r, bottom.r, t), g = lerp(top.g, bottom.g, t), b = lerp(top.b, bottom.b, t);
        const std::uint8_t a = lerp(top.a, bottom.a, t);
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t cov = (row[x] >> 24) & 0xFF;
            // Coverage scales the colour's own alpha: 128 with a = 128 gives 16384 / 255 = 64.
            const std::uint32_t alpha = cov * a / 255;
            row[x] = (alpha << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
        }
    }
    SDL_UnlockSurface(s);
}

// The smallest rectangle holding every pixel with alpha; w = 0 when there is none.
SDL_Rect visibleBounds(SDL_Surface* s) {
    // These starting limits let the first visible pixel set all four; maxX stays -1 if there is
    // none.
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    SDL_UnlockSurface(s);
    if (maxX < 0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace

bool parseColour(const std::string& text, Rgba& out) {
    std::string t = (!text.empty() && text[0] == '#') ? text.substr(1) : text;
    if (t.size() != 6 && t.size() != 8) return false;
    // Alpha starts at 255, so six digits mean opaque: FF8000 gives 255, 128, 0, 255.
    std::uint8_t v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < t.size() / 2; ++i) {
        const int hi = hexDigit(t[2 * i]), lo = hexDigit(t[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        v[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // out is written only after every digit has passed, so a failed parse keeps its earlier value.
    out = Rgba{v[0], v[1], v[2], v[3]};
    return true;
}

GlyphRenderer::GlyphRenderer(const std::string& fontPath, int pixelSize, const GlyphStyle& style) : style_(style) {
    plain_ = TTF_OpenFont(fontPath.c_str(), pixelSize);
    outlined_ = TTF_OpenFont(fontPath.c_str(), pixelSize);
    // An outline is a setting of the font handle, so it goes on the second handle and the plain
    // one stays unchanged.
    if (outlined_) TTF_SetFontOutline(outlined_, style.outlineWidth);
}

GlyphRenderer::~GlyphRenderer() {
    if (plain_) TTF_CloseFont(plain_);
    if (outlined_) TTF_CloseFont(outlined_);
}

// The outline adds its width above and below: a font height of 40 with a width of 2 gives 44.
int GlyphRenderer::lineHeight() const { return TTF_FontHeight(plain_) + 2 * style_.outlineWidth; }

int GlyphRenderer::base() const { return TTF_FontAscent(plain_) + style_.outlineWidth; }

int GlyphRenderer::kerning(std::uint32_t first, std::uint32_t second) const {
    return TTF_GetFontKerningSizeGlyphs32(plain_, first, second);
}

std::string GlyphRenderer::faceName() const {
    const char* family = TTF_FontFaceFamilyName(plain_);
    const char* styleName = TTF_FontFaceStyleName(plain_);
    std::string name = family ? family : "unknown";
    if (styleName && std::string(styleName) != "Book" && std::string(styleName) != "Regular") name += std::string(" ") + styleName;
    return name;
}

bool GlyphRenderer::render(std::uint32_t cp, Glyph& out, std::string& error) const {
    // This drops any image pointer already in out without freeing it, so pass a Glyph that owns
    // none.
    out = Glyph{};
    out.codepoint = cp;
    if (!TTF_GlyphIsProvided32(plain_, cp)) {
        error = "the font has no glyph for code " + std::to_string(cp);
        return false;
    }
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(plain_, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        error = std::string("no metrics: ") + TTF_GetError();
        return false;
    }
    const int w = style_.outlineWidth;
    // Outlined glyphs need the outline's room between letters.
    out.xadvance = advance + w;

    SDL_Surface* fill = renderWhite(plain_, cp);
    if (!fill) {
        error = std::string("render failed: ") + TTF_GetError();
        return false;
    }
    // The plain glyph surface starts at the line's top; the outlined one is w larger on every side.
    colourise(fill, style_.fillTop, style_.fillBottom, w, lineHeight());
    SDL_Surface* canvas = nullptr;
    if (w > 0) {
        canvas = renderWhite(outlined_, cp);
        if (!canvas) {
            SDL_FreeSurface(fill);
            error = std::string("outline render failed: ") + TTF_GetError();
            return false;
        }
        colourise(canvas, style_.outline, style_.outline, 0, lineHeight());
        // Blending lets the fill's soft edges mix with the outline beneath instead of replacing
        // it.
        SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
        SDL_Rect at{w, w, fill->w, fill->h};
        SDL_BlitSurface(fill, nullptr, canvas, &at);
        SDL_FreeSurface(fill);
    } else {
        canvas = fill;
    }
    // The canvas's left edge is w left of the pen; crop to the visible pixels.
    const SDL_Rect vis = visibleBounds(canvas);
    if (vis.w == 0) {
        SDL_FreeSurface(canvas);
        return true;  // an empty glyph (space): advance only
    }
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, vis.w, vis.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!img) {
        SDL_FreeSurface(canvas);
        error = std::string("out of memory: ") + SDL_GetError();
        return false;
    }
    // Copies colour and alpha as they are; blending onto the empty image would darken partly
    // covered pixels.
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_Rect src = vis;
    SDL_BlitSurface(canvas, &src, img, nullptr);
    SDL_FreeSurface(canvas);
    out.image = img;
    // A width of 2 and a first visible column of 1 give -1, one pixel left of the pen.
    out.xoffset = vis.x - w;
    out.yoffset = vis.y;
    return true;
}

void freeGlyphs(std::vector<Glyph>& glyphs) {
    for (Glyph& g : glyphs) {
        if (g.image) SDL_FreeSurface(g.image);
        // With the pointer cleared, a second call on the same list frees nothing twice.
        g.image = nullptr;
    }
}

}  // namespace fontgen
