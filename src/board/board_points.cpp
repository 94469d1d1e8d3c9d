// What lies at a point of the board: the empty cell a shot stopping there joins, the bubble under a
// touch or an aimed prop, and the colour the cloud gives to a shot flying through it.
#include "board/board_model.h"

#include <algorithm>
#include <cmath>

static float distanceTo(float cx, float cy, float x, float y)
{
    const float dx = cx - x, dy = cy - y;
    return std::sqrt(dx * dx + dy * dy);
}

int Board::nearestEmpty(float x, float y, float within) const
{
    float best = within;
    int found = -1;
    for (int k = 0; k < cellCount(); ++k) {
        if (kinds_[size_t(k)] != KIND_EMPTY) continue;
        const float d = distanceTo(cx_[size_t(k)], cy_[size_t(k)], x, y);
        if (d < best) {
            best = d;
            found = k;
        }
    }
    return found;
}

int Board::bubbleNear(float x, float y, float radius) const
{
    float best = std::min(radius, 100.0f);
    int found = -1;
    for (int k = 0; k < cellCount(); ++k) {
        if (kinds_[size_t(k)] <= 0) continue;
        const float d = distanceTo(cx_[size_t(k)], cy_[size_t(k)], x, y);
        if (d < best) {
            best = d;
            found = k;
        }
    }
    return found;
}

void Board::setCloud(int colour, float x, float y, float halfWidth, float halfHeight)
{
    cloud_.colour = colour;
    cloud_.x = x;
    cloud_.y = y;
    cloud_.halfWidth = halfWidth;
    cloud_.halfHeight = halfHeight;
}

int Board::cloudColourAt(float x, float y) const
{
    if (cloud_.colour <= 0) return 0;
    if (std::fabs(x - cloud_.x) > cloud_.halfWidth || std::fabs(y - cloud_.y) > cloud_.halfHeight) return 0;
    return cloud_.colour;
}
