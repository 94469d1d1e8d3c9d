#pragma once
// Engine-internal: the SDL_Renderer-backed canvas used by the window and the off-screen renderer.
// A frame's drawings are kept until the frame ends, so that whatever a later opaque picture hides
// completely is never drawn.
#include "platform/canvas.h"
#include "platform/sdl/sdl_scaled_pictures.h"
#include "platform/sdl/sdl_veils.h"

#include <SDL.h>

#include <memory>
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
    void flush() override;
    int drawCalls() const override { return drawCalls_; }
    void clear(Color4B color) override;
    void present() override;
    bool readPixels(Image& out) override;
    Size size() const override;
    // Drops the renderer's copy of a texture that died.
    void forget(uint64_t textureId);
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    int hiddenCalls() const override { return hidden_; }
    void setPlainDrawing(bool plain) override;
    void setPreparing(bool on) override { preparing_ = on; }
    // Makes the renderer's copy of a texture now (it was just loaded), so that its first drawing does not.
    void upload(const Texture* t) { textureFor(t); }

private:
    struct Command {
        SDL_Texture* tex;  // null: plain colour
        SDL_BlendMode blend;
        bool copy;         // one copy of a rectangle, else triangles
        bool cover;        // an opaque copy at full opacity, upright: hides what is below
        bool veil;         // a see-through colour rectangle over `box`, laid on the pixels directly
        uint8_t corners;   // a veil's corners: which side each is on (see Veils::Layer)
        const Texture* source;  // the picture copied (its pixels, when `tex` is its own copy)
        bool kept;              // `tex` is a stretched copy kept by the scaled-picture store
        uint8_t r, g, b, a;
        int flip;
        double angle;
        SDL_Rect src;
        SDL_FRect dst;
        int clip;  // index into clipRects_, -1 for none
        int firstVertex, vertexCount, firstIndex, indexCount;
        SDL_Rect box;  // every pixel it may touch
    };
    SDL_Texture* textureFor(const Texture* t);
    bool plainCopy(Command& c, const Texture* t, const Vertex* v, int vertexCount, int indexCount);
    bool veilRect(Command& c, const Vertex* v, int vertexCount, const int* indices, int indexCount);
    size_t runVeils(size_t first);
    void useScaledPicture(Command& c, const Texture* t);
    SDL_Rect coverRect(const Command& c) const;
    void run(const Command& c, int& clip, bool whole = true);
    bool blendDirectly(const Command& c);
    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    bool software_ = false;
    bool plain_ = false;
    bool preparing_ = false;
    std::unordered_map<uint64_t, SDL_Texture*> textures_;
    std::unique_ptr<ScaledPictures> scaled_;
    std::unique_ptr<Veils> veils_;  // off-screen only: the canvas owns the pixels
    std::vector<Veils::Layer> layers_;
    // The frame being drawn.
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clipRects_;
    std::vector<int> clipStack_;
    std::vector<SDL_Rect> covers_;
    std::vector<char> skip_;
    std::vector<std::pair<int, int>> trims_;  // pieces left to draw of each drawing (count < 0: all of it)
    std::vector<SDL_Rect> pieces_;
    Color4B clearColour_{0, 0, 0, 255};
    bool cleared_ = false;
    uint32_t frame_ = 0;
    int drawCalls_ = 0;
    int hidden_ = 0;
    int width_ = 0, height_ = 0;  // output size, read at every clear
};

} // namespace engine
