#pragma once
// Engine-internal: the SDL_Renderer-backed canvas used by the window and the off-screen renderer.
#include "platform/canvas.h"

#include <SDL.h>

#include <unordered_map>
#include <vector>

namespace engine {

class SdlCanvas : public Canvas {
public:
    // Wraps a renderer; `surface` is owned when given (off-screen), the window owns its own.
    SdlCanvas(SDL_Renderer* renderer, SDL_Surface* ownedSurface);
    ~SdlCanvas() override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;
    int drawCalls() const override { return drawCalls_; }
    void clear(Color4B color) override;
    void present() override;
    bool readPixels(Image& out) override;
    Size size() const override;
    // Drops the renderer's copy of a texture that died.
    void forget(uint64_t textureId);
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    SDL_Texture* textureFor(const Texture* t);
    bool tryPlainCopy(SDL_Texture* tex, const Texture* t, const Vertex* v, int vertexCount, const int* idx,
                      int indexCount, bool cover);
    void applyClip();
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::unordered_map<uint64_t, SDL_Texture*> textures_;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
    int drawCalls_ = 0;
    int width_ = 0, height_ = 0;  // output size, read at every clear
};

} // namespace engine
