#pragma once
// The gates in front of the endless and contest runs (public boards 18, 19 and 21): what another
// run costs and its payment. A paid run is stored until a run of its mode starts, so a pre-level
// dialog closed without playing, or a game ended in between, never asks for that gold again.
#include "meta/public_ui_type.h"

namespace endless_gates {

// Whether `type` is one of the three gates.
bool isGate(PUBLIC_UI_TYPE type);
// The mode whose runs a gate sells: MODE_CONTEST at board 21, MODE_ENDLESS at boards 18 and 19.
int modeOf(PUBLIC_UI_TYPE gate);
// Gold of another run after `plays` runs today: board 18 (plays - 1) × 100, board 19
// (plays + 1) × 100, board 21 200. A negative amount (only a damaged count gives one) is 200.
int priceOf(PUBLIC_UI_TYPE gate, int plays);
// Whether the gate's run is paid for already and waits to be started.
bool runIsPaid(PUBLIC_UI_TYPE gate);
// Pays the gate's price and stores one paid run of its mode, whole or not at all; board 19 also
// ends the cool-down. False, changing nothing, when the gold that can be spent is short or a
// run is already paid (it is never paid twice).
bool buyRun(PUBLIC_UI_TYPE gate);

} // namespace endless_gates
