// Following an aim: the layer's dotted-line step (walls bounce it back in), one step per frame at the
// shot's speed, and the checks the physics world makes at the end of each frame: a cell's bubble
// within touching distance stops the shot (coins let it through, an absorber swallows it), the
// ceiling stops it, and above an open top it leaves the screen.
#include "app/autoplay/shot_path.h"

#include "board/physics_world.h"
#include "level/game_layer.h"

#include <cmath>

using engine::Vec2;

namespace {
constexpr float kLaunchImpulse = 250.0f;  // the impulse a fired shot gets (newton seconds)
constexpr float kShotScale = 0.75f;       // a shot's body is three quarters of a cell's bubble
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 600;
} // namespace

float shotStepPerFrame()
{
    float r = boardBubbleRadius() * kShotScale * PIXEL_METER_RADIO;
    float mass = 3.14159265f * r * r;  // density 1
    float metresPerSecond = kLaunchImpulse / mass;
    return metresPerSecond * kFrame / PIXEL_METER_RADIO;
}

ShotPath followShot(GameLayer& layer, const std::vector<int>& kinds, Vec2 dir, int shotKind)
{
    ShotPath path;
    const float radius = boardBubbleRadius();
    const float shotRadius = radius * kShotScale;
    const float touch = radius + shotRadius;
    const float touch2 = touch * touch;

    // Only cells on the screen have bodies a shot can touch.
    std::vector<int> solid;
    for (int k = 0; k < int(kinds.size()) && k < int(layer.board.size()); ++k)
        if (kinds[size_t(k)] > 0 && layer.board[size_t(k)]->home.y < layer.screenHeight) solid.push_back(k);

    float ceilingY = 1e9f;
    if (layer.ceilingFixture && layer.ceilingBody)
        ceilingY = layer.screenHeight + layer.ceilingBody->GetPosition().y / PIXEL_METER_RADIO;

    Vec2 d = dir.normalized();
    if (d.x == 0 && d.y == 0) d = Vec2(0, 1);
    Vec2 step = d * shotStepPerFrame();
    Vec2 p = layer.getGunPosition();
    bool aboveLine = false;  // past the top of the dotted line: straight on to the ceiling or out
    std::vector<char> pierced(kinds.size(), 0);
    for (int f = 1; f <= kMaxFrames; ++f) {
        Vec2 q = p;
        if (!aboveLine) {
            float sx = step.x;
            q = layer.getNextPoint(p, step, 1);
            if (step.x != sx) path.bounces += 1;
            if (q.distance(p) < 0.1f) aboveLine = true;
        }
        if (aboveLine) q = p + step;
        p = q;
        path.frames = f;
        bool stopped = false;
        for (int k : solid) {
            if (pierced[size_t(k)]) continue;
            Vec2 c = layer.board[size_t(k)]->home;
            float dx = c.x - p.x, dy = c.y - p.y;
            if (dx * dx + dy * dy >= touch2) continue;
            int kind = kinds[size_t(k)];
            if (layer.checkState(kind, shotKind, FILTER_PASS_THROUGH)) {
                pierced[size_t(k)] = 1;
                path.pierced.push_back(k);
                continue;
            }
            if (kind == KIND_ABSORBER) {
                path.end = ShotEnd::Absorbed;
                path.stop = p;
                return path;
            }
            stopped = true;
        }
        if (!stopped && p.y + shotRadius >= ceilingY) stopped = true;
        if (stopped) {
            // The board gives a stopped shot the nearest free cell (burst coins are free by then).
            float best = 1e9f;
            for (int k = 0; k < int(kinds.size()) && k < int(layer.board.size()); ++k) {
                if (kinds[size_t(k)] != KIND_EMPTY && !pierced[size_t(k)]) continue;
                float dist = layer.board[size_t(k)]->home.distance(p);
                if (dist < best) {
                    best = dist;
                    path.key = k;
                }
            }
            path.end = path.key >= 0 ? ShotEnd::Lands : ShotEnd::Lost;
            path.stop = p;
            return path;
        }
        if (!layer.isBubbleInScreen(p)) break;
    }
    path.end = ShotEnd::Lost;
    path.stop = p;
    return path;
}
