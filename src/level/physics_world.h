#pragma once
// The one Box2D world of the board and the unit conversion between design units and metres.
#include <box2d/box2d.h>

// Design units × PIXEL_METER_RADIO = metres (the 480-unit board is 24 m wide).
extern const float PIXEL_METER_RADIO;
// The board's world; bubble physics does nothing while it is null. Owned by the level layer.
extern b2World* gWorld;
// The configured bubble radius in design units (24 when no configuration is loaded).
float boardBubbleRadius();
