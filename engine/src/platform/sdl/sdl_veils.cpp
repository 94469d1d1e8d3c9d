#include "platform/sdl/sdl_veils.h"

namespace engine {
namespace {
// Tables learnt at most (a fading veil brings a new colour every frame; each table is 1 KB).
constexpr size_t kMaxTables = 256;
// From this many pixels on, two channels are looked up at once (building those tables costs about as
// much as one pass over this many pixels).
constexpr long kPairedPixels = 256 * 256;
} // namespace

Veils::Veils() {
    strip_ = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (strip_) stripRenderer_ = SDL_CreateSoftwareRenderer(strip_);
}

Veils::~Veils() {
    if (stripRenderer_) SDL_DestroyRenderer(stripRenderer_);
    if (strip_) SDL_FreeSurface(strip_);
}

const Veils::Table* Veils::tableFor(const Layer& layer) {
    const SDL_Color& c = layer.colour;
    uint64_t key = uint64_t{layer.corners} << 32 | uint64_t{c.r} << 24 | uint64_t{c.g} << 16 | uint64_t{c.b} << 8 | c.a;
    auto it = tables_.find(key);
    if (it != tables_.end()) return &it->second;
    if (!stripRenderer_) return nullptr;
    // Every value in every channel, then the colour drawn over them the way the frame's rectangle is drawn.
    auto* px = static_cast<uint8_t*>(strip_->pixels);
    for (int v = 0; v < 256; ++v)
        for (int ch = 0; ch < 4; ++ch) px[v * 4 + ch] = static_cast<uint8_t>(v);
    SDL_Vertex corners[4];
    for (int i = 0; i < 4; ++i) {
        bool right = (layer.corners >> (2 * i)) & 1, bottom = (layer.corners >> (2 * i + 1)) & 1;
        corners[i] = {{right ? 256.f : 0.f, bottom ? 1.f : 0.f}, c, {0, 0}};
    }
    static const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(stripRenderer_, SDL_BLENDMODE_BLEND);
    if (SDL_RenderGeometry(stripRenderer_, nullptr, corners, 4, order, 6) != 0) return nullptr;
    SDL_RenderFlush(stripRenderer_);
    if (tables_.size() >= kMaxTables) tables_.clear();
    Table& t = tables_[key];
    for (int v = 0; v < 256; ++v)
        for (int ch = 0; ch < 4; ++ch) t[static_cast<size_t>(ch * 256 + v)] = px[v * 4 + ch];
    return &t;
}

bool Veils::apply(SDL_Surface* target, const SDL_Rect& area, const Layer* layers, int count) {
    if (count <= 0 || area.w <= 0 || area.h <= 0) return true;
    // The layers one after the other make one table.
    Table all;
    for (int i = 0; i < count; ++i) {
        const Table* t = tableFor(layers[i]);
        if (!t) return false;
        for (int ch = 0; ch < 4; ++ch)
            for (int v = 0; v < 256; ++v) {
                size_t at = static_cast<size_t>(ch * 256 + v);
                all[at] = i == 0 ? (*t)[at] : (*t)[static_cast<size_t>(ch * 256) + all[at]];
            }
    }
    const uint8_t *r = &all[0], *g = &all[256], *b = &all[512], *a = &all[768];
    auto* base = static_cast<uint8_t*>(target->pixels);
    if (static_cast<long>(area.w) * area.h < kPairedPixels) {
        for (int y = area.y; y < area.y + area.h; ++y) {
            uint8_t* p = base + static_cast<size_t>(y) * target->pitch + static_cast<size_t>(area.x) * 4;
            for (int x = 0; x < area.w; ++x, p += 4) {
                p[0] = r[p[0]];
                p[1] = g[p[1]];
                p[2] = b[p[2]];
                p[3] = a[p[3]];
            }
        }
        return true;
    }
    // Red and green, blue and alpha: the byte order of an RGBA32 pixel read as a little- or big-endian word
    // only swaps which table serves which half.
    low_.resize(65536);
    high_.resize(65536);
    const uint8_t *lo0 = r, *lo1 = g, *hi0 = b, *hi1 = a;
    if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
        lo0 = a;
        lo1 = b;
        hi0 = g;
        hi1 = r;
    }
    for (int v = 0; v < 65536; ++v) {
        low_[static_cast<size_t>(v)] = static_cast<uint16_t>(lo0[v & 255] | lo1[v >> 8] << 8);
        high_[static_cast<size_t>(v)] = static_cast<uint16_t>(hi0[v & 255] | hi1[v >> 8] << 8);
    }
    const uint16_t *low = low_.data(), *high = high_.data();
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* p = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * target->pitch) + area.x;
        for (int x = 0; x < area.w; ++x) {
            uint32_t v = p[x];
            p[x] = uint32_t{low[v & 0xffff]} | uint32_t{high[v >> 16]} << 16;
        }
    }
    return true;
}

} // namespace engine
