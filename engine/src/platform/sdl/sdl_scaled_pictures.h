#pragma once
// Engine-internal: pictures the software renderer draws at another size than their pixels, kept
// stretched at that size so that a frame copies them instead of stretching them again.
#include "engine/texture.h"

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class ScaledPictures {
public:
    explicit ScaledPictures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledPictures();
    ScaledPictures(const ScaledPictures&) = delete;
    ScaledPictures& operator=(const ScaledPictures&) = delete;
    // The piece `src` of a texture stretched to w×h pixels the way the renderer's own stretch does it,
    // made on its first use and kept while it is drawn; null when the store is full. A `tint` other than
    // white is multiplied into the colours as the renderer's copy without blending would do it.
    SDL_Texture* find(const Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint, uint32_t frame);
    // Drops the stretched copies of a texture that died.
    void forget(uint64_t textureId);
    // Drops the sizes not drawn for a while (once a frame).
    void age(uint32_t frame);
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        SDL_Rect src;
        int w, h;
        SDL_Color tint;
        SDL_Texture* tex;
        uint32_t lastFrame;
        unsigned uses;
    };
    SDL_Texture* stretch(const Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color tint);
    void drop(Entry& e);
    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, std::vector<Entry>> byTexture_;
    size_t bytes_ = 0;
};

} // namespace engine
