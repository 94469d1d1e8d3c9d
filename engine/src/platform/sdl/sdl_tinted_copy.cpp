#include "platform/sdl/sdl_tinted_copy.h"

namespace engine {
namespace {
// x / 255 for x up to 255 * 255, without a division.
inline unsigned div255(unsigned x) { return (x + 1 + (x >> 8)) >> 8; }
} // namespace

void blendTintedCopy(const uint8_t* source, int sourcePitch, SDL_Point at, SDL_Surface* target,
                     const SDL_Rect& visible, SDL_Color tint) {
    // The renderer's arithmetic for a tinted blended copy, every step rounded down: the picture's colour
    // and alpha scaled by the tint, then colour = picture × alpha + frame × (1 - alpha), each term on its
    // own, and alpha = alpha + frame alpha × (1 - alpha).
    const unsigned tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        const uint8_t* s = source + static_cast<size_t>(y - at.y) * sourcePitch + static_cast<size_t>(visible.x - at.x) * 4;
        uint8_t* d = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch +
                     static_cast<size_t>(visible.x) * 4;
        for (int x = 0; x < visible.w; ++x, s += 4, d += 4) {
            unsigned a = div255(s[3] * ta), keep = 255 - a;
            d[0] = static_cast<uint8_t>(div255(div255(s[0] * tr) * a) + div255(d[0] * keep));
            d[1] = static_cast<uint8_t>(div255(div255(s[1] * tg) * a) + div255(d[1] * keep));
            d[2] = static_cast<uint8_t>(div255(div255(s[2] * tb) * a) + div255(d[2] * keep));
            d[3] = static_cast<uint8_t>(a + div255(d[3] * keep));
        }
    }
}

} // namespace engine
