// What a shot fired now meets besides the cells: the launcher, the ceiling, the board moving on
// frame by frame as the level's own update moves it, and the playing field.
#include "board/shot_path.h"
#include "config/game_config.h"
#include "engine/sprite.h"
#include "level/game_layer.h"
#include "level/physics_world.h"

#include <algorithm>

FlightScene GameLayer::flightScene() const
{
    FlightScene scene;
    scene.launch = getGunPosition();
    if (ceilingFixture && ceilingBody) scene.ceilingY = screenHeight + ceilingBody->GetPosition().y / PIXEL_METER_RADIO;
    // The dead-line code read at the frame's start sets the speed once the wait after a burst is over.
    constexpr float kFrame = 1.0f / 60.0f;
    scene.shift.assign(size_t(kMaxFlightFrames + 1), 0.0f);
    if (phase == PHASE_PLAYING && !paused && !finished) {
        float delay = boardDelay, g = lowestBubbleAboveDeadLine();
        float anchor = mapAnchor ? mapAnchor->getPositionY() : boardRect.getMaxY();
        float clock = elapsed, moved = 0;
        for (int f = 1; f <= kMaxFlightFrames; ++f) {
            int code = deadLineCodeAt(g, anchor, clock);
            clock += kFrame;
            delay += kFrame;
            if (delay >= 0) {
                delay = 0.1f;
                float dy = boardMoveFor(code, kFrame, anchor);
                moved += dy;
                g += dy;
                anchor += dy;
            }
            scene.shift[size_t(f)] = moved;
        }
    }
    fieldSize(scene.screenWidth, scene.screenHeight);
    return scene;
}

void GameLayer::fieldSize(float& width, float& height) const
{
    GameConfig* config = GameConfig::getInst();
    width = config ? config->defaultWidth : 480.0f;
    height = config ? config->defaultHeight : 800.0f;
    // On a screen taller than the design the playing field is taller too: a shot towards the top
    // rows must not count as gone while it is still on the field.
    height = std::max(height, screenHeight);
}

ShotPath GameLayer::followShotNow(engine::Vec2 dir, int shotKind) const
{
    return followShot(model(), flightScene(), dir, shotKind);
}
