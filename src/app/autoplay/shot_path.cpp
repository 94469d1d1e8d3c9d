// Following an aim: one step per frame at the shot's speed, bounced off the side walls, and the checks
// the physics world makes at the end of each frame: a cell's bubble within touching distance stops
// the shot (coins let it through, an absorber swallows it), the ceiling stops it, and above an open
// top it leaves the screen. The stop point is where the shot was when the touch was read, which is
// where the board takes it from.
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
constexpr float kScreenWidth = 480.0f;    // the walls stand on the screen's edges
constexpr int kSpringLagFrames = 4;       // frames a resting cell's body takes to follow a moving board
// How far the board moves in one frame while the shot flies (negative: down), by the dead-line
// code of this frame, as the board's own movement sets its speed; `wait` frames pass first while
// the board still rests after a burst.
float boardDrift(GameLayer& layer, int& wait)
{
    wait = layer.boardDelay < 0 ? int(std::ceil(-layer.boardDelay / kFrame)) : 0;
    float metresPerSecond = 0;
    int code = layer.checkDeadLine();
    if (code == 5) metresPerSecond = -3.0f;
    else if (code <= 1) metresPerSecond = layer.advancing ? -layer.advanceSpeed * 0.35f : 3.0f;
    else if (code != 4 && layer.advancing) metresPerSecond = -layer.advanceSpeed;
    return metresPerSecond * kFrame / PIXEL_METER_RADIO;
}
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

    int wait = 0;
    const float drift = boardDrift(layer, wait);
    float ceilingY = 1e9f;
    if (layer.ceilingFixture && layer.ceilingBody)
        ceilingY = layer.screenHeight + layer.ceilingBody->GetPosition().y / PIXEL_METER_RADIO;

    Vec2 d = dir.normalized();
    if (d.x == 0 && d.y == 0) d = Vec2(0, 1);
    Vec2 step = d * shotStepPerFrame();
    Vec2 p = layer.getGunPosition();
    const float leftWall = shotRadius, rightWall = kScreenWidth - shotRadius;
    std::vector<char> pierced(kinds.size(), 0);
    for (int f = 1; f <= kMaxFrames; ++f) {
        // The flight's body meets the side walls a shot's radius from the screen edges (the dotted line
        // turns half a cell from them); the bounce keeps the speed.
        Vec2 q = p + step;
        if (q.x > rightWall) {
            q.x = 2 * rightWall - q.x;
            step.x = -step.x;
            path.bounces += 1;
        } else if (q.x < leftWall) {
            q.x = 2 * leftWall - q.x;
            step.x = -step.x;
            path.bounces += 1;
        }
        p = q;
        path.frames = f;
        // The board has moved with the frames (the contact is read at the frame's end).
        float dy = drift * float(std::max(0, f - wait));
        bool stopped = false;
        for (int k : solid) {
            if (pierced[size_t(k)]) continue;
            // The touch is between bodies: a cell's body follows its home on a spring, so a body at rest
            // when the board sets off keeps its place for a few frames before it moves along.
            const bubble* cell = layer.board[size_t(k)];
            Vec2 c = cell->home + Vec2(0, dy);
            if (cell->body) {
                float v = cell->body->GetLinearVelocity().y * kFrame / PIXEL_METER_RADIO;
                float moving = float(std::max(0, f - wait - kSpringLagFrames));
                c = cell->pos + Vec2(0, v * float(f) + (drift - v) * moving);
            }
            float ex = c.x - p.x, ey = c.y - p.y;
            if (ex * ex + ey * ey >= touch2) continue;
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
        if (!stopped && p.y + shotRadius >= ceilingY + dy) stopped = true;
        if (stopped) {
            // The board gives a stopped shot the nearest free cell (burst coins are free by then).
            float best = 1e9f;
            for (int k = 0; k < int(kinds.size()) && k < int(layer.board.size()); ++k) {
                if (kinds[size_t(k)] != KIND_EMPTY && !pierced[size_t(k)]) continue;
                float dist = (layer.board[size_t(k)]->home + Vec2(0, dy)).distance(p);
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
