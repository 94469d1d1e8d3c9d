#pragma once
// Where a shot goes: the touch rule of a shot moving through one frame, shared by the flight itself
// and by everything that foresees it, and a model that follows an aim frame by frame as the physics
// world flies it (the shot's speed, its bounces off the side walls, the board moving on meanwhile), to
// the first bubble it touches or the ceiling, and snaps the stop point into the free cell the board
// would give it. The dotted aiming line and the autoplay bot both read the model.
#include "engine/math.h"

#include <vector>

class GameLayer;

// A shot's movement through one frame: a straight segment, or two when it bounced off a side wall on
// the way. The shot touches a bubble wherever along it its centre comes within touching distance.
class FrameSweep {
public:
    // From `from` to `to`; `bounced` when the shot turned at the wall standing at x = `wallX` on the way.
    FrameSweep(engine::Vec2 from, engine::Vec2 to, bool bounced = false, float wallX = 0);
    // How far along the movement the shot first comes within `reach` of `centre`: 0 at the start,
    // growing to 2 at the end (the second half after a bounce), or -1 when it never does; `at` gets
    // the shot's centre at that moment.
    float touch(engine::Vec2 centre, float reach, engine::Vec2& at) const;
    // Where it turned at the wall (the end, when it did not bounce).
    engine::Vec2 corner() const { return corner_; }

private:
    engine::Vec2 from_, corner_, to_;
};

// The x of the line a shot's centre bounces on beside the left (false) or right (true) wall.
float shotWallX(bool right);
// Distance between the centres of a shot and a board bubble when they touch.
float shotTouchDistance();

// How a followed shot ends.
enum class ShotEnd {
    Lands,     // joins the board in `key`
    Lost,      // leaves the screen (open top) and joins nothing
    Absorbed,  // swallowed by an absorber
};

// The outcome of following one aim.
struct ShotPath {
    ShotEnd end = ShotEnd::Lost;
    int key = -1;                 // the cell it lands in (Lands only)
    engine::Vec2 stop;            // where it stops
    std::vector<int> pierced;     // coin cells (or any cell, for a piercer) it flies through and bursts
    std::vector<engine::Vec2> corners;  // where it bounced off the side walls, in order
    int bounces = 0;              // wall bounces on the way
    int frames = 0;               // frames of flight
};

// Design units a shot covers in one frame of 1/60 s (the launcher's impulse on the shot's body).
float shotStepPerFrame();

// One board as the flights of one decision see it: the cells a shot can touch sorted by height,
// how the board moves meanwhile, the ceiling and the free cells; made once, then followed for every
// aim. The layer must stay as it was while the flight is used.
class ShotFlight {
public:
    // The layer's board with the cells' kinds replaced by `kinds` (one per cell).
    ShotFlight(GameLayer& layer, const std::vector<int>& kinds);
    // Follows a shot of `shotKind` fired from the launcher in direction `dir`.
    ShotPath follow(engine::Vec2 dir, int shotKind) const;

private:
    struct Body {
        float x, y;  // the cell's home when the flight starts
        int key;
    };
    int nearestFree(engine::Vec2 p, float dy, const std::vector<int>& pierced) const;

    const GameLayer& layer_;
    const std::vector<int>& kinds_;
    std::vector<Body> bodies_;   // the occupied cells, sorted by y
    std::vector<float> rowY_;    // height of each board row's centres
    std::vector<float> shift_;   // how far the board has moved by the end of each frame of flight
    float ceilingY_ = 1e9f;      // the ceiling edge (far away for an open top)
    engine::Vec2 launch_;
};

// Follows a shot of `shotKind` from the launcher in direction `dir` over the board whose kinds are
// `kinds` (one per cell, the layer's cell homes give their places). The layer is only read.
ShotPath followShot(GameLayer& layer, const std::vector<int>& kinds, engine::Vec2 dir, int shotKind);
