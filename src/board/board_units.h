#pragma once
// The board's sizes: the bubble radius and the conversion between design units and metres, which the
// flight path, the physics and the layout all use.

// Design units × PIXEL_METER_RADIO = metres (the 480-unit board is 24 m wide).
extern const float PIXEL_METER_RADIO;
// The configured bubble radius in design units (24 when no configuration is loaded).
float boardBubbleRadius();
