#pragma once
// The aim check: random aims fired through the real game on the shipped story levels, each compared
// with what the dotted line showed before the release (the short line and the aid), and each shot
// watched on its way: did it fly past a bubble it touched, was it lost off the board, and was the
// board left with bubbles hanging from nothing once it resolved.
#include <string>

struct CommandLine;

// What the aims of a run came to.
struct AimTally {
    int aims = 0;          // shots fired
    int landed = 0;        // shots that joined the board
    int aidSame = 0;       // the aid's line ended on the cell the shot joined (or both on none)
    int aidNear = 0;       // ... on a neighbour of it
    int shortReached = 0;  // the short line reached the shot's first touch (it showed where the shot ends)
    int shortSame = 0;     // of those, it ended on the cell the shot joined
    int shortNear = 0;     // ... on a neighbour of it
    int shortAny = 0;      // over every aim, the short line's last dot was on the cell the shot joined
    int grazes = 0;        // shots that came within touching distance of a bubble and flew on
    int lost = 0;          // shots that left the board
    int hanging = 0;       // resolved shots after which some bubble hung from nothing
    int restarts = 0;      // levels entered again because their play had ended
};

// `pawpop --aimcheck RANGE [--aims N] [--seed S]`: N random aims (default 50) on each story level of
// RANGE, one line per level and a total; returns the process status.
int runAimCheck(const CommandLine& cli);
