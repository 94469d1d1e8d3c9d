#pragma once
// A little cat trapped on a bubble of the board. It sits on its cell (and wobbles with the bubble),
// cries now and then, and once its bubble bursts or drops it is freed: it waits for the bubble's
// delay, falls to the ground below the board and stays there, cheering once when the level is won.
// Its picture is the skeletal animation "littlecat", a child of the level layer.
#include "engine/math.h"
#include "engine/ref.h"

#include <string>

namespace engine {
class Armature;
class Node;
} // namespace engine

// Movement states of a little cat.
enum CAT_TYPE {
    CAT_TRAPPED = 1,   // on a bubble ("catboy_ing")
    CAT_RELEASED = 2,  // freed, waiting for its fall to start (keeps its movement)
    CAT_FALLING = 3,   // dropping towards the ground ("catboy_sky")
    CAT_LANDED = 4,    // on the ground ("catboy_sky_Ground")
    CAT_CHEERING = 5,  // the level was won ("catboy_Ground")
    CAT_ON_GROUND = 6, // placed on the ground from the start ("catboy_sky_Ground")
};

class LittleCat : public engine::Ref {
public:
    // A cat with no animation yet; its first cry comes 5 to 11 s after it is placed.
    LittleCat();
    // Takes the animation off the layer.
    ~LittleCat() override;

    // (Re)makes the animation "littlecat" at `at`, scale 0.8, and sets the state and the cell; a trapped
    // cat plays "catboy_ing", one on the ground "catboy_sky_Ground". Returns the animation for the caller
    // to add to the layer, or null (logged) when the animation cannot be made.
    engine::Node* initCat(CAT_TYPE type, int key, engine::Vec2 at);
    // One frame of the state machine; last, the animation is placed at `pos`.
    void update(float dt);
    // Freed: the fall towards `to` starts after `delay` seconds.
    void playDownAction(float delay, engine::Vec2 to);
    // The level is won: the cat cheers once on the ground, after a random delay below 1 s.
    void setVectory(bool won);
    // Takes the animation off the layer (with clean-up) and forgets it.
    void removeCat();
    // End of a movement: after "catboy_sky_Ground" the cat sits ("catboy_ing_Ground"); after any other
    // that ends (the cry) it goes back to "catboy_ing".
    void playArmatureAnimEnd(engine::Armature* armature, int eventType, const std::string& movement);

    // Seconds until the next cry: uniform in [5, 11).
    static float randomCryTime();
    // Falling speed, units per second.
    static constexpr float kFallSpeed = 200.0f;

    int key = -1;                      // map key of the cell the cat sits on
    float cryTimer = 0;                // time until the next cry
    engine::Armature* armature = nullptr; // the animation on the level layer (retained)
    engine::Vec2 pos;                  // drawn position
    int state = CAT_TRAPPED;           // CAT_TYPE
    engine::Vec2 target;               // landing point of the fall
    engine::Vec2 fallStart;            // the landing point as first given (drawing order)
    float fallDelay = 0;               // time left before the fall starts
    bool cheering = false;             // the level is won: cheer once on the ground
    float cheerTimer = 0;              // time left before the cheer

private:
    // Stops the current movement and plays `movement`.
    void play(const char* movement);
};
