/*
 * Turns a quad into four vertices and two indexed triangles; its callers pass corners from the
 * local origin counter-clockwise, so v0, the top row, goes to the last two.
 */
#include "engine/renderer.h"

namespace engine {

void Renderer::drawQuad(const Texture* texture, const Vec2 c[4], float u0, float v0, float u1, float v1,
                        Color4B col, BlendMode blend) {
    Vertex v[4] = {
        {c[0].x, c[0].y, col.r, col.g, col.b, col.a, u0, v1},
        {c[1].x, c[1].y, col.r, col.g, col.b, col.a, u1, v1},
        {c[2].x, c[2].y, col.r, col.g, col.b, col.a, u1, v0},
        {c[3].x, c[3].y, col.r, col.g, col.b, col.a, u0, v0},
    };
    // Both triangles share the diagonal from corner 0 to corner 2.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, v, 4, idx, 6, blend);
}

} // namespace engine
