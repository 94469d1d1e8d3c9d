// Following an aim: one step per frame at the shot's speed, bounced off the side walls, and the touch
// rule the flight itself applies at the end of each frame: the first bubble the shot's movement of the
// frame comes within touching distance of stops it (coins let it through, an absorber swallows it),
// the ceiling stops it, and above an open top it leaves the screen. The stop point is where the shot
// touched, which is where the board takes it from.
#include "board/shot_path.h"

#include "board/board_units.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace {
constexpr float kLaunchImpulse = 250.0f;  // the impulse a fired shot gets (newton seconds)
constexpr float kShotScale = 0.75f;       // a shot's body is three quarters of a cell's bubble
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kScreenWidth = 480.0f;    // the walls stand on the screen's edges
} // namespace

FrameSweep::FrameSweep(Vec2 from, Vec2 to, bool bounced, float wallX) : from_(from), corner_(to), to_(to)
{
    if (!bounced) return;
    // Unfolded, the bounce is a straight line to the mirror image of the end; it turns where that
    // line crosses the wall's line.
    Vec2 straight(2 * wallX - to.x, to.y);
    float span = straight.x - from.x;
    float s = span != 0 ? std::clamp((wallX - from.x) / span, 0.0f, 1.0f) : 1.0f;
    corner_ = from + (straight - from) * s;
}

// First t in [0, 1] at which a + (b - a) t lies within `reach` of `c`, or -1.
static float firstTouchOnSegment(Vec2 a, Vec2 b, Vec2 c, float reach)
{
    Vec2 d = b - a, f = a - c;
    float cc = f.x * f.x + f.y * f.y - reach * reach;
    if (cc <= 0) return 0;  // touching already where the movement starts
    float aa = d.x * d.x + d.y * d.y;
    if (aa <= 0) return -1;
    float bb = 2 * (f.x * d.x + f.y * d.y);
    float disc = bb * bb - 4 * aa * cc;
    if (disc < 0) return -1;
    float t = (-bb - std::sqrt(disc)) / (2 * aa);
    return t >= 0 && t <= 1 ? t : -1;
}

float FrameSweep::touch(Vec2 centre, float reach, Vec2& at) const
{
    float t = firstTouchOnSegment(from_, corner_, centre, reach);
    if (t >= 0) {
        at = from_ + (corner_ - from_) * t;
        return t;
    }
    t = firstTouchOnSegment(corner_, to_, centre, reach);
    if (t < 0) return -1;
    at = corner_ + (to_ - corner_) * t;
    return 1 + t;
}

float shotWallX(bool right)
{
    float r = boardBubbleRadius() * kShotScale;
    return right ? kScreenWidth - r : r;
}

float shotTouchDistance() { return boardBubbleRadius() * (1 + kShotScale); }

float shotStepPerFrame()
{
    float r = boardBubbleRadius() * kShotScale * PIXEL_METER_RADIO;
    float mass = 3.14159265f * r * r;  // density 1
    float metresPerSecond = kLaunchImpulse / mass;
    return metresPerSecond * kFrame / PIXEL_METER_RADIO;
}

bool onScreen(float w, float h, Vec2 p) { return p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h; }

bool shotOffBoard(const Board& cells, float w, float h, Vec2 p, float dy)
{
    if (onScreen(w, h, p)) return false;
    // Above the screen the board may go on: a shot there is still on its way while a bubble above it
    // can stop it.
    if (p.x < 0 || p.x > w || p.y < 0) return true;
    float reach = shotTouchDistance();
    for (int k = 0; k < cells.cellCount(); ++k)
        if (cells.kindAt(k) > 0 && cells.centreY(k) + dy + reach >= p.y) return false;
    return true;
}

ShotFlight::ShotFlight(const Board& cells, FlightScene scene) : cells_(cells), scene_(std::move(scene))
{
    scene_.shift.resize(size_t(kMaxFlightFrames + 1), 0.0f);
    // Every occupied cell stops a shot, on the screen or above it, at its cell: the touch is read from
    // the cells' centres, which the board moves exactly, not from the bodies trailing them on their springs.
    const int count = cells_.cellCount();
    for (int k = 0; k < count; ++k) {
        if (cells_.kindAt(k) <= 0) continue;
        bodies_.push_back({cells_.centreX(k), cells_.centreY(k), k});
    }
    std::sort(bodies_.begin(), bodies_.end(), [](const Body& a, const Body& b) { return a.y < b.y; });
    for (int r = 0; r < cells_.rows() && r * cells_.cols() < count; ++r)
        rowY_.push_back(cells_.centreY(r * cells_.cols()));
}

int ShotFlight::nearestFree(Vec2 p, float dy, const std::vector<int>& pierced) const
{
    // The board gives a stopped shot the nearest free cell (coins burst on the way are free by then).
    auto isFree = [&](int k) {
        return cells_.kindAt(k) == KIND_EMPTY || std::find(pierced.begin(), pierced.end(), k) != pierced.end();
    };
    const int cells = cells_.cellCount();
    const int cols = cells_.cols();
    float best = 1e9f;
    int found = -1;
    // Rows within two cells of the stop first: the nearest free cell is there unless it is buried.
    float reach = 2.0f * cells_.cellSize();
    for (int r = 0; r < int(rowY_.size()); ++r) {
        if (std::fabs(rowY_[size_t(r)] + dy - p.y) > reach) continue;
        for (int k = r * cols; k < (r + 1) * cols && k < cells; ++k) {
            if (!isFree(k)) continue;
            float dist = (Vec2(cells_.centreX(k), cells_.centreY(k)) + Vec2(0, dy)).distance(p);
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
        float dist = (Vec2(cells_.centreX(k), cells_.centreY(k)) + Vec2(0, dy)).distance(p);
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
    const float shotRadius = boardBubbleRadius() * kShotScale;
    const float touch = shotTouchDistance();
    const float leftWall = shotWallX(false), rightWall = shotWallX(true);

    Vec2 d = dir.normalized();
    if (d.x == 0 && d.y == 0) d = Vec2(0, 1);
    Vec2 step = d * shotStepPerFrame();
    Vec2 p = scene_.launch;
    for (int f = 1; f <= kMaxFlightFrames; ++f) {
        // The flight's body meets the side walls a shot's radius from the screen edges; the bounce
        // keeps the speed.
        Vec2 q = p + step;
        bool bounced = false;
        float wall = 0;
        if (q.x > rightWall) {
            wall = rightWall;
            q.x = 2 * rightWall - q.x;
            step.x = -step.x;
            bounced = true;
        } else if (q.x < leftWall) {
            wall = leftWall;
            q.x = 2 * leftWall - q.x;
            step.x = -step.x;
            bounced = true;
        }
        const FrameSweep sweep(p, q, bounced, wall);
        if (bounced) {
            path.bounces += 1;
            path.corners.push_back(sweep.corner());
        }
        path.frames = f;
        // The board has moved with the frames (the touch is read at the frame's end): only cells that
        // now lie within touching distance (and a unit of allowance) of the frame's movement count.
        const float dy = scene_.shift[size_t(f)];
        float low = std::min(p.y, q.y) - touch - 1.0f - dy, high = std::max(p.y, q.y) + touch + 1.0f - dy;
        float first = 1e9f;  // how far along the frame the first stopping bubble is touched
        Vec2 stopAt;
        bool absorbed = false;
        std::vector<std::pair<float, int>> through;
        auto it = std::lower_bound(bodies_.begin(), bodies_.end(), low, [](const Body& b, float y) { return b.y < y; });
        for (; it != bodies_.end() && it->y <= high; ++it) {
            Vec2 at;
            float along = sweep.touch(Vec2(it->x, it->y + dy), touch, at);
            if (along < 0) continue;
            int kind = cells_.kindAt(it->key);
            if (bubbleFilterTest(kind, shotKind, FILTER_PASS_THROUGH)) {
                through.emplace_back(along, it->key);
                continue;
            }
            if (along < first) {
                first = along;
                stopAt = at;
                absorbed = kind == KIND_ABSORBER;
            }
        }
        for (const auto& [along, key] : through)
            if (along <= first && !listHasKey(path.pierced, key)) path.pierced.push_back(key);
        if (first < 1e9f) {
            path.stop = stopAt;
            if (absorbed) {
                path.end = ShotEnd::Absorbed;
                return path;
            }
            path.key = nearestFree(stopAt, dy, path.pierced);
            path.end = path.key >= 0 ? ShotEnd::Lands : ShotEnd::Lost;
            return path;
        }
        p = q;
        if (p.y + shotRadius >= scene_.ceilingY + dy) {
            // The ceiling is a fixed edge: the world sweeps the shot onto it within the frame, so it
            // stops where it first touches, not where the frame would have carried it.
            float over = p.y + shotRadius - (scene_.ceilingY + dy);
            if (step.y > 0) p = p - step * std::min(1.0f, over / step.y);
            path.key = nearestFree(p, dy, path.pierced);
            path.end = path.key >= 0 ? ShotEnd::Lands : ShotEnd::Lost;
            path.stop = p;
            return path;
        }
        if (shotOffBoard(cells_, scene_.screenWidth, scene_.screenHeight, p, dy)) break;
    }
    path.end = ShotEnd::Lost;
    path.stop = p;
    return path;
}

ShotPath followShot(const Board& cells, const FlightScene& scene, Vec2 dir, int shotKind)
{
    return ShotFlight(cells, scene).follow(dir, shotKind);
}
