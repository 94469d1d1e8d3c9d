#pragma once
// The autoplay bot's choice of a shot: it sweeps the aim over many angles, follows each with the
// board's path rule to the cell it would land in, resolves the landing on a copy of the board and
// rates it (bubbles burst and dropped, a cleared board, the height the board keeps, the bubble that
// comes next), for the loaded bubble and, through the swap, for the next one. Ties go to the aim in
// the middle of the widest band of angles that land alike, then to the bot's seeded generator, so a
// seed always gives the same game.
#include "board/board_model.h"
#include "board/shot_path.h"
#include "engine/math.h"

#include <random>

class GameLayer;

// The shot the bot decided on.
struct ShotChoice {
    bool found = false;       // false when there is nothing to fire
    bool swap = false;        // press the swap button first (the next bubble is the better shot)
    int kind = 0;             // the kind that will be fired
    float angle = 0;          // aim in degrees from the right (90 is straight up)
    engine::Vec2 target;      // where the finger lets go, in the layer's space (above the launcher)
    ShotPath path;            // where it goes
    int burst = 0;            // bubbles it bursts (pierced coins included)
    int dropped = 0;          // bubbles that fall after it
    float value = 0;          // its rating
};

class AutoplayBot {
public:
    // A bot whose ties are broken by a generator seeded with `seed`.
    explicit AutoplayBot(unsigned seed);
    // The best shot for the layer's board, loaded bubble and next bubble (the layer is only read).
    ShotChoice choose(GameLayer& layer);
    // The rating of one landing that left the board `after`: `laterKind` is the kind that will be
    // loaded after this shot (0: none).
    static float rate(const GameLayer& layer, const Board& after, const ShotPath& path,
                      const LandingOutcome& outcome, int shotKind, int laterKind);
    // The landing of `shotKind` along `path` tried on `trial` (a copy of the board), with the bot's own
    // random numbers seeded by the landing, so that the game's generator is never touched and one
    // landing always rates the same.
    static LandingOutcome tryLanding(Board& trial, const ShotPath& path, int shotKind);
    // The finger's release point for an aim angle, inside the screen above the launcher line; false when
    // the aim is too flat to be given from there.
    static bool releasePoint(const GameLayer& layer, float angleDegrees, engine::Vec2& out);
    // The same from a launcher position and screen height.
    static bool releaseFrom(engine::Vec2 launch, float screenHeight, float angleDegrees, engine::Vec2& out);

    static constexpr float kMinAngle = 15.0f;   // flattest aim tried, degrees from the horizontal
    static constexpr float kAngleStep = 0.5f;   // sweep step, degrees

private:
    std::mt19937 rng_;
};
