// Following an aim: one step per frame at the shot's speed, bounced off the side walls, and the checks
// the physics world makes at the end of each frame: a cell's bubble within touching distance stops
// the shot (coins let it through, an absorber swallows it), the ceiling stops it, and above an open
// top it leaves the screen. The stop point is where the shot was when the touch was read, which is
// where the board takes it from.
#include "app/autoplay/shot_path.h"

#include "board/physics_world.h"
#include "level/game_layer.h"

#include <algorithm>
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

ShotFlight::ShotFlight(GameLayer& layer, const std::vector<int>& kinds) : layer_(layer), kinds_(kinds)
{
    drift_ = boardDrift(layer, wait_);
    launch_ = layer.getGunPosition();
    if (layer.ceilingFixture && layer.ceilingBody)
        ceilingY_ = layer.screenHeight + layer.ceilingBody->GetPosition().y / PIXEL_METER_RADIO;
    // Only cells on the screen have bodies a shot can touch. A cell's body follows its home on a
    // spring: it goes on at the speed it has now, and one at rest sets off a few frames after the board.
    const int cells = int(std::min(kinds.size(), layer.board.size()));
    for (int k = 0; k < cells; ++k) {
        const bubble* cell = layer.board[size_t(k)];
        if (kinds[size_t(k)] <= 0 || cell->home.y >= layer.screenHeight) continue;
        Body b{cell->home.x, cell->home.y, 0.0f, k};
        if (cell->body) {
            b.x = cell->pos.x;
            b.y = cell->pos.y;
            b.v = cell->body->GetLinearVelocity().y * kFrame / PIXEL_METER_RADIO;
        }
        maxSpeed_ = std::max(maxSpeed_, std::fabs(b.v));
        bodies_.push_back(b);
    }
    std::sort(bodies_.begin(), bodies_.end(), [](const Body& a, const Body& b) { return a.y < b.y; });
    for (int r = 0; r < layer.boardRows && r * layer.boardCols < cells; ++r)
        rowY_.push_back(layer.board[size_t(r * layer.boardCols)]->home.y);
}

int ShotFlight::nearestFree(Vec2 p, float dy, const std::vector<int>& pierced) const
{
    // The board gives a stopped shot the nearest free cell (coins burst on the way are free by then).
    auto isFree = [&](int k) {
        return kinds_[size_t(k)] == KIND_EMPTY || std::find(pierced.begin(), pierced.end(), k) != pierced.end();
    };
    const int cells = int(std::min(kinds_.size(), layer_.board.size()));
    const int cols = layer_.boardCols;
    float best = 1e9f;
    int found = -1;
    // Rows within two cells of the stop first: the nearest free cell is there unless it is buried.
    float reach = 2.0f * layer_.cellSize;
    for (int r = 0; r < int(rowY_.size()); ++r) {
        if (std::fabs(rowY_[size_t(r)] + dy - p.y) > reach) continue;
        for (int k = r * cols; k < (r + 1) * cols && k < cells; ++k) {
            if (!isFree(k)) continue;
            float dist = (layer_.board[size_t(k)]->home + Vec2(0, dy)).distance(p);
            if (dist < best) {
                best = dist;
                found = k;
            }
        }
    }
    if (found >= 0 && best <= reach) return found;
    best = 1e9f;
    found = -1;
    for (int k = 0; k < cells; ++k) {
        if (!isFree(k)) continue;
        float dist = (layer_.board[size_t(k)]->home + Vec2(0, dy)).distance(p);
        if (dist < best) {
            best = dist;
            found = k;
        }
    }
    return found;
}

ShotPath ShotFlight::follow(Vec2 dir, int shotKind) const
{
    ShotPath path;
    const float radius = boardBubbleRadius();
    const float shotRadius = radius * kShotScale;
    const float touch = radius + shotRadius;
    const float touch2 = touch * touch;
    const float leftWall = shotRadius, rightWall = kScreenWidth - shotRadius;

    Vec2 d = dir.normalized();
    if (d.x == 0 && d.y == 0) d = Vec2(0, 1);
    Vec2 step = d * shotStepPerFrame();
    Vec2 p = launch_;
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
        // The board has moved with the frames (the touch is read at the frame's end).
        float dy = drift_ * float(std::max(0, f - wait_));
        float moving = float(std::max(0, f - wait_ - kSpringLagFrames));
        // A body has gone at most its own speed until it follows the board, then the board's: only
        // bodies that started within that reach (and a unit of allowance) can touch the shot now.
        float window = touch + maxSpeed_ * (float(f) - moving) + std::fabs(drift_) * moving + 1.0f;
        bool stopped = false;
        auto it = std::lower_bound(bodies_.begin(), bodies_.end(), p.y - window,
                                   [](const Body& b, float y) { return b.y < y; });
        for (; it != bodies_.end() && it->y <= p.y + window; ++it) {
            float cy = it->y + it->v * float(f) + (drift_ - it->v) * moving;
            float ex = it->x - p.x, ey = cy - p.y;
            if (ex * ex + ey * ey >= touch2) continue;
            int kind = kinds_[size_t(it->key)];
            if (layer_.checkState(kind, shotKind, FILTER_PASS_THROUGH)) {
                if (!listHasKey(path.pierced, it->key)) path.pierced.push_back(it->key);
                continue;
            }
            if (kind == KIND_ABSORBER) {
                path.end = ShotEnd::Absorbed;
                path.stop = p;
                return path;
            }
            stopped = true;
        }
        if (!stopped && p.y + shotRadius >= ceilingY_ + dy) {
            // The ceiling is a fixed edge: the world sweeps the shot onto it within the frame, so it
            // stops where it first touches, not where the frame would have carried it.
            float over = p.y + shotRadius - (ceilingY_ + dy);
            if (step.y > 0) p = p - step * std::min(1.0f, over / step.y);
            stopped = true;
        }
        if (stopped) {
            path.key = nearestFree(p, dy, path.pierced);
            path.end = path.key >= 0 ? ShotEnd::Lands : ShotEnd::Lost;
            path.stop = p;
            return path;
        }
        if (!layer_.isBubbleInScreen(p)) break;
    }
    path.end = ShotEnd::Lost;
    path.stop = p;
    return path;
}

ShotPath followShot(GameLayer& layer, const std::vector<int>& kinds, Vec2 dir, int shotKind)
{
    return ShotFlight(layer, kinds).follow(dir, shotKind);
}
