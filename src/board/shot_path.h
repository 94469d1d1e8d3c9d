#pragma once
// Where a shot goes: the touch rule of a shot moving through one frame, shared by the flight itself
// and by everything that foresees it, and a model that follows an aim frame by frame as the physics
// world flies it (the shot's speed, its bounces off the side walls, the board moving on meanwhile), to
// the first bubble it touches or the ceiling, and snaps the stop point into the free cell the board
// would give it. The dotted aiming line and the autoplay bot both read the model.
#include "board/board_model.h"
#include "engine/math.h"

#include <vector>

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
// The longest flight followed, in frames.
constexpr int kMaxFlightFrames = 600;

// What a flight meets besides the cells: where it starts, the ceiling, how the board moves on while
// it flies and the screen it leaves.
struct FlightScene {
    engine::Vec2 launch;          // the launcher
    float ceilingY = 1e9f;        // the ceiling edge (far away for an open top)
    std::vector<float> shift;     // how far the board has moved by the end of each frame (frame 0: 0)
    float screenWidth = 480.0f;   // the playing field a shot leaves (above it only past the top bubble)
    float screenHeight = 800.0f;
};

// Whether a shot at `point` has left the board for good: off the screen, and above the screen only
// once no bubble of `cells` (moved by `dy`) is left above it to stop it.
bool shotOffBoard(const Board& cells, float screenWidth, float screenHeight, engine::Vec2 point, float dy);
// Whether the point lies on the screen (bounds included).
bool onScreen(float screenWidth, float screenHeight, engine::Vec2 point);

// One board as the flights of one decision see it: the cells a shot can touch sorted by height,
// how the board moves meanwhile, the ceiling and the free cells; made once, then followed for every
// aim. It keeps its own copy of the cells.
class ShotFlight {
public:
    ShotFlight(const Board& cells, FlightScene scene);
    // Follows a shot of `shotKind` fired from the launcher in direction `dir`.
    ShotPath follow(engine::Vec2 dir, int shotKind) const;

private:
    struct Body {
        float x, y;  // the cell's centre when the flight starts
        int key;
    };
    int nearestFree(engine::Vec2 p, float dy, const std::vector<int>& pierced) const;

    Board cells_;
    FlightScene scene_;
    std::vector<Body> bodies_;   // the occupied cells, sorted by y
    std::vector<float> rowY_;    // height of each board row's centres
};

// Follows a shot of `shotKind` from the launcher in direction `dir` over `cells`.
ShotPath followShot(const Board& cells, const FlightScene& scene, engine::Vec2 dir, int shotKind);
