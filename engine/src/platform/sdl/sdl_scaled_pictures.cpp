/*
 * Looks up a stretched copy by texture id, source piece, size and tint, and makes it from the
 * texture's pixels when there is none. Each hit records the frame and adds a use, and ageing reads
 * both to decide what to let go. A running byte total limits the store, so whatever adds or
 * destroys a copy must keep that total in step.
 */
#include "platform/sdl/sdl_scaled_pictures.h"

#include <algorithm>

namespace engine {
namespace {
// A size not drawn for this many frames is let go.
constexpr uint32_t kKeepFrames = 180;
// At most this many bytes of stretched pictures (about 35 full screens at 720x1280).
constexpr size_t kMaxBytes = size_t{128} << 20;
} // namespace

ScaledPictures::~ScaledPictures() {
    for (auto& [id, entries] : byTexture_)
        for (Entry& e : entries) drop(e);
}

// Leaves the entry in its list with a null texture; the caller removes it. The size subtracted
// must match what find() added.
void ScaledPictures::drop(Entry& e) {
    if (!e.tex) return;
    SDL_DestroyTexture(e.tex);
    e.tex = nullptr;
    bytes_ -= static_cast<size_t>(e.w) * e.h * 4;
}

SDL_Texture* ScaledPictures::stretch(const Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint) {
    const Image& img = texture->getImage();
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.pixels.data()), img.width,
                                                           img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    SDL_Surface* to = nullptr;
    // Stretched straight into the texture's own pixels.
    bool ok = from && tex && SDL_LockTextureToSurface(tex, nullptr, &to) == 0 &&
              SDL_SoftStretchLinear(from, &src, to, nullptr) == 0;
    // Alpha is left as it is. Each product is rounded down: 200 under a tint of 128 gives 25600 /
    // 255 = 100.
    if (ok && (tint.r != 255 || tint.g != 255 || tint.b != 255)) {
        for (int y = 0; y < h; ++y) {
            uint8_t* p = static_cast<uint8_t*>(to->pixels) + static_cast<size_t>(y) * to->pitch;
            for (int x = 0; x < w; ++x, p += 4) {
                p[0] = static_cast<uint8_t>(p[0] * tint.r / 255);
                p[1] = static_cast<uint8_t>(p[1] * tint.g / 255);
                p[2] = static_cast<uint8_t>(p[2] * tint.b / 255);
            }
        }
    }
    // `to` is set only if the lock worked. Unlocking passes the pixels on and frees `to`, so it
    // must not be used afterwards.
    if (tex && to) SDL_UnlockTexture(tex);
    if (from) SDL_FreeSurface(from);
    if (!ok && tex) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    if (tex) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}

SDL_Texture* ScaledPictures::find(const Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint,
                                  uint32_t frame) {
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<Entry>& entries = byTexture_[texture->getId()];
    for (Entry& e : entries) {
        // The tint's alpha is not compared, since stretch() ignores it: drawings that differ only
        // in opacity share one copy.
        if (e.w != w || e.h != h || e.src.x != src.x || e.src.y != src.y || e.src.w != src.w || e.src.h != src.h ||
            e.tint.r != tint.r || e.tint.g != tint.g || e.tint.b != tint.b)
            continue;
        e.lastFrame = frame;
        ++e.uses;
        return e.tex;
    }
    // Stretching it here costs what the renderer's own stretch of this drawing would.
    size_t size = static_cast<size_t>(w) * h * 4;
    // Nothing is evicted to make room; space comes back through age() or forget().
    if (bytes_ + size > kMaxBytes) return nullptr;
    SDL_Texture* tex = stretch(texture, src, w, h, tint);
    if (!tex) return nullptr;
    bytes_ += size;
    entries.push_back({src, w, h, tint, tex, frame, 1});
    return tex;
}

void ScaledPictures::forget(uint64_t id) {
    auto it = byTexture_.find(id);
    if (it == byTexture_.end()) return;
    for (Entry& e : it->second) drop(e);
    byTexture_.erase(it);
}

void ScaledPictures::age(uint32_t frame) {
    // A size drawn in one frame only (a picture growing or shrinking) goes at once; others when unused a while.
    auto stale = [frame](const Entry& e) {
        // Drawn once, in frame 10, a copy survives frame 11 and goes in 12; with two uses it lasts
        // through frame 190. The unsigned difference stays right when the frame counter wraps.
        return frame - e.lastFrame > kKeepFrames || (e.uses == 1 && frame - e.lastFrame > 1);
    };
    for (auto it = byTexture_.begin(); it != byTexture_.end();) {
        std::vector<Entry>& entries = it->second;
        // Textures are destroyed before their entries are erased, as erasing alone would leak them
        // and leave the total too high. drop() does not touch what stale() reads, so both passes
        // pick the same entries.
        for (Entry& e : entries)
            if (stale(e)) drop(e);
        entries.erase(std::remove_if(entries.begin(), entries.end(), stale), entries.end());
        it = entries.empty() ? byTexture_.erase(it) : std::next(it);
    }
}

} // namespace engine
