#pragma once
// What nodes draw through: textured or plain triangles in window pixels, and clip rectangles.
#include "engine/math.h"

#include <cstdint>

namespace engine {

class Texture;

// One corner of a triangle, in window pixels (y down), with colour and texture coordinates.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// How a drawing mixes with what is below it.
enum class BlendMode { Normal, Additive };

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws triangles; texture may be null for plain colour.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) = 0;
    // Restricts drawing to an axis-aligned window rectangle (nested clips intersect).
    virtual void pushClip(const Rect& windowRect) = 0;
    virtual void popClip() = 0;
    // Draws whatever the renderer still holds back; called when a frame's drawing is done.
    virtual void flush() {}
    // While preparing, drawings are not shown: the renderer only makes ready what their first real
    // drawing would need (its copies of the pictures, pictures kept stretched at the sizes drawn), so
    // that a screen about to be shown costs its first frame no more than any other.
    virtual void setPreparing(bool) {}
    // Number of triangle batches drawn this frame (for benchmarks).
    virtual int drawCalls() const = 0;

    // Draws a quad: corners in window pixels (lower-left, lower-right, upper-right, upper-left of the image),
    // texture coordinates u0..u1, v0..v1 (v0 at the top of the image).
    void drawQuad(const Texture* texture, const Vec2 corners[4], float u0, float v0, float u1, float v1,
                  Color4B color, BlendMode blend);
};

} // namespace engine
