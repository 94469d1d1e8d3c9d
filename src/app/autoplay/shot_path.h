#pragma once
// Where a shot would go: follows an aim frame by frame as the physics world flies it (the shot's
// speed, its bounces off the side walls, the board moving on meanwhile), to the first bubble its body
// touches or the ceiling, and snaps the stop point into the free cell the board would give it.
#include "engine/math.h"

#include <vector>

class GameLayer;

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
    int bounces = 0;              // wall bounces on the way
    int frames = 0;               // frames of flight
};

// Design units a shot covers in one frame of 1/60 s (the launcher's impulse on the shot's body).
float shotStepPerFrame();

// One board as the flights of one decision see it: the bodies a shot can touch sorted by height,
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
        float x, y, v;  // where the body is, and its upward speed in design units per frame
        int key;
    };
    int nearestFree(engine::Vec2 p, float dy, const std::vector<int>& pierced) const;

    const GameLayer& layer_;
    const std::vector<int>& kinds_;
    std::vector<Body> bodies_;   // sorted by y
    std::vector<float> rowY_;    // height of each board row's centres
    float drift_ = 0;            // board movement per frame while the shot flies
    int wait_ = 0;               // frames before the board moves
    float ceilingY_ = 1e9f;      // the ceiling edge (far away for an open top)
    float maxSpeed_ = 0;         // the largest body speed, for the search window
    engine::Vec2 launch_;
};

// Follows a shot of `shotKind` from the launcher in direction `dir` over the board whose kinds are
// `kinds` (one per cell, the layer's cell homes give their places). The layer is only read.
ShotPath followShot(GameLayer& layer, const std::vector<int>& kinds, engine::Vec2 dir, int shotKind);
