#pragma once
// The one Box2D world of the board; its sizes in metres come from the board's units.
#include "board/board_units.h"

#include <box2d/box2d.h>

// The board's world; bubble physics does nothing while it is null. Owned by the level layer.
extern b2World* gWorld;
