#pragma once
// The board's contact listener: a shot touching a bubble, the ceiling or a wall. It only moves
// shots between the layer's lists and plays sounds; bodies change after the world's step.
#include <box2d/box2d.h>

class GameLayer;
class bubble;

class MyContactListener : public b2ContactListener {
public:
    ~MyContactListener() override = default;
    // Remembers the layer whose shots it reports.
    void init(GameLayer* layer) { owner = layer; }
    // A shot touching a fixed bubble, the ceiling or a wall.
    void BeginContact(b2Contact* contact) override;
    // Not used.
    void EndContact(b2Contact* contact) override {}
    // The ceiling lands a flying bubble; a wall plays its sound.
    void checkIsDeadLine(bubble* b, b2Fixture* otherFixture);

    GameLayer* owner = nullptr; // the level layer
};
