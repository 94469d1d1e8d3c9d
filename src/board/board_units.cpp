/*
 * Holds the metre scale and rereads the radius on each call, using 24 unless it is positive.
 */
#include "board/board_units.h"

#include "config/game_config.h"

const float PIXEL_METER_RADIO = 0.05f;

float boardBubbleRadius()
{
    GameConfig* config = GameConfig::getInst();
    if (config && config->getBubbleRadius() > 0) return config->getBubbleRadius();
    return 24.0f;
}
