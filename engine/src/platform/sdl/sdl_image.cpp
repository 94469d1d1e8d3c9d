// Picture files through SDL_image: PNG decoding, SVG rasterising at a chosen size, PNG writing.
#include "engine/log.h"
#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {
namespace {
bool endsWithSvg(const std::string& p) {
    // The length is checked first, because for a shorter name the pointer would start before the
    // string.
    return p.size() >= 4 && strcasecmp(p.c_str() + p.size() - 4, ".svg") == 0;
}
} // namespace

bool decodeImageFile(const std::string& fullPath, int pixelWidth, int pixelHeight, Image& out, std::string* error) {
    SDL_Surface* loaded = nullptr;
    if (endsWithSvg(fullPath) && (pixelWidth > 0 || pixelHeight > 0)) {
        SDL_RWops* rw = SDL_RWFromFile(fullPath.c_str(), "rb");
        if (rw) {
            loaded = IMG_LoadSizedSVG_RW(rw, pixelWidth, pixelHeight);
            // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not
            // decoding worked.
            SDL_RWclose(rw);
        }
    } else {
        loaded = IMG_Load(fullPath.c_str());
    }
    // Null covers both a file that could not be opened and one that could not be decoded.
    if (!loaded) {
        std::string why = "image load failed: " + fullPath + " (" + IMG_GetError() + ")";
        if (error) *error = why;
        else log("%s", why.c_str());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4, while `out` holds
    // its rows without gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// SDL cleans up its thread-local data, such as the error text, by itself only on threads it
// created; other threads must call this before they end.
void endDecodingOnThisThread() { SDL_TLSCleanup(); }

bool writePng(const std::string& path, const Image& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    // The surface borrows the image's pixels, so `image` must stay unchanged until
    // SDL_FreeSurface, which leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log("screenshot failed: %s (%s)", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

} // namespace engine
