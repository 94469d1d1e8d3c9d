// The board's walls and ceiling.
#include "level/game_layer.h"
#include "level/physics_world.h"

void GameLayer::resetWord()
{
    if (!world || !wallBody || !ceilingBody) return;
    while (b2Fixture* f = wallBody->GetFixtureList()) wallBody->DestroyFixture(f);
    if (ceilingFixture) {
        ceilingBody->DestroyFixture(ceilingFixture);
        ceilingFixture = nullptr;
    }
    ceilingBody->SetTransform(b2Vec2(0, 0), 0);

    // The loop (0,h) (0,0) (24,0) (24,h), listed so that every edge is solid on the inside; each edge
    // carries its neighbouring corners as ghost vertices so shots slide over the corners.
    const float h = screenHeight * PIXEL_METER_RADIO;
    const float w = 480.0f * PIXEL_METER_RADIO;
    const b2Vec2 tl(0, h), bl(0, 0), br(w, 0), tr(w, h);
    auto edge = [](b2Body* body, b2Vec2 ghost0, b2Vec2 v1, b2Vec2 v2, b2Vec2 ghost3) {
        b2EdgeShape shape;
        shape.SetOneSided(ghost0, v1, v2, ghost3);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 0;
        return body->CreateFixture(&fd);
    };
    // The side walls stand far above the screen: the board goes on above it, and a shot flying up
    // there among its bubbles still bounces off the walls, as the aiming line shows it.
    const float wallTop = h * 20.0f;
    const b2Vec2 highLeft(0, wallTop), highRight(w, wallTop);
    // Solid on the right-hand side of v1→v2: going clockwise (y up) keeps the inside on the right.
    edge(wallBody, br, bl, highLeft, highLeft + b2Vec2(0, 1));   // left wall, upwards
    ceilingFixture = edge(ceilingBody, bl, tl, tr, br);           // ceiling, left to right
    edge(wallBody, highRight + b2Vec2(0, 1), highRight, br, bl);  // right wall, downwards
    edge(wallBody, tr, br, bl, tl);                               // floor, right to left
}
