#pragma once
// Engine-internal: see-through colour rectangles (a dialog's darkening veil, a fade) laid over the
// software renderer's frame in one pass over its pixels. The renderer's own blended triangles cost
// about ten times as much for a full screen.
//
// Each channel of a blended colour depends only on that channel of the pixel below, so what the
// renderer makes of a colour is learnt once from a strip holding every value 0-255, drawn by the
// renderer itself, and the frame's pixels are then looked up in that table: the pixels come out the
// same as the renderer's.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Veils {
public:
    Veils();
    ~Veils();
    Veils(const Veils&) = delete;
    Veils& operator=(const Veils&) = delete;

    // One colour rectangle as the canvas would hand it to the renderer: its colour and, for each of its
    // four corners in drawing order, which side it is on (bit 0: right, bit 1: bottom).
    struct Layer {
        SDL_Color colour;
        uint8_t corners;
    };
    // Lays the layers, in order, over `area` of `target` (an RGBA32 surface the renderer draws into).
    // False when the strip could not be drawn: the caller then leaves them to the renderer.
    bool apply(SDL_Surface* target, const SDL_Rect& area, const Layer* layers, int count);

private:
    using Table = std::array<uint8_t, 4 * 256>;  // channel c of value v -> [c * 256 + v]
    const Table* tableFor(const Layer& layer);
    SDL_Surface* strip_ = nullptr;
    SDL_Renderer* stripRenderer_ = nullptr;
    std::unordered_map<uint64_t, Table> tables_;
    // Two channels looked up at once, for large areas.
    std::vector<uint16_t> low_, high_;
};

} // namespace engine
