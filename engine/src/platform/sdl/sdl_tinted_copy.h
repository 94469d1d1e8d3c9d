#pragma once
// Engine-internal: an upright copy of a picture at its own size, tinted or faded, blended straight into
// the software renderer's frame. The renderer's own copy takes a slow path for every tinted or faded
// picture (several times the cost of a plain one); this gives the same pixels in a pass the compiler
// can vectorise.
#include <SDL.h>

#include <cstdint>

namespace engine {

// Blends the picture whose top-left pixel is at `source` (RGBA32 rows `sourcePitch` bytes apart), placed
// with its top-left corner at `at` in `target` (an RGBA32 surface), over the pixels of `visible` (inside
// both the picture and the target), with every channel first scaled by `tint` (alpha too).
void blendTintedCopy(const uint8_t* source, int sourcePitch, SDL_Point at, SDL_Surface* target,
                     const SDL_Rect& visible, SDL_Color tint);

} // namespace engine
