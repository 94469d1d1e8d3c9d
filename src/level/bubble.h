#pragma once
// One bubble of the game: a board cell (possibly empty), the launcher or next bubble, a shot in
// flight or an end-of-level bonus bubble. Owns its sprite and decorations (children of the level
// layer) and, while it takes part in physics, a Box2D body and the spring that holds it.
#include "board/bubble_kinds.h"
#include "engine/math.h"
#include "engine/ref.h"

#include <box2d/box2d.h>

namespace engine {
class Node;
class Sprite;
class ParticleSystem;
} // namespace engine
class GameLayer;

class bubble : public engine::Ref {
public:
    // A new bubble in STATE_NEW with the defaults of every field.
    bubble();
    // Removes the sprite, decorations, body and spring.
    ~bubble() override;

    // --- sprite and look ---
    // Takes a new sprite (the old one leaves its parent), placed at pos; a flicker bubble gets its mark.
    void addSprite(engine::Sprite* s);
    // Turns the bubble into another kind with an animated change; returns the new sprite (null for kind 0).
    engine::Sprite* changeBubble(int newKind, float delay, GameLayer* layer, b2Body* anchorBody, bool keepBody,
                                 bool playSound);
    // The same without animation or physics, for rows built above the visible board.
    engine::Sprite* changeBubbleOutScreen(int newKind, float unused, GameLayer* layer);
    // A flicker bubble shows the next colour the board gave it.
    void updateBubbleBuff(GameLayer* layer, int newKind);
    // Shows or removes the pulsing highlight of an aimed prop.
    void setHighLight(bool on);
    // Removes the sprite, the highlight, the buff mark and the trail.
    void removeSprite();
    // Removes the particles attached to the sprite.
    void removeBubbleSpecialAnim();
    // Spring, body, attached particles, sprite and trail all go.
    void removeAll();
    // Sets the trail of a shot in flight.
    void addFlyEffect(engine::ParticleSystem* effect);
    // Stops and removes the trail.
    void removeFlyEffect();
    // Sets the filter type from the kind; a flicker kind turns into a random colour with buff 1.
    void setFilterTypeByState();

    // --- per frame ---
    // pos follows the body (when there is one), and the sprite and decorations follow pos.
    void update(float dt);
    // pos = home, sprite placed there.
    void setBubbleToStaticPosition();

    // --- animations (the caller deletes or replaces the bubble afterwards) ---
    // The burst: a star and a ring (or the bomb frames), the burst sound unless silent. The sprite
    // then belongs to the animation, which removes it at its end.
    void playEraseAnim(float delay, int silent);
    // The fall of a cut-off bubble: a small hop, then down and out; the sprite belongs to the fall.
    void playSeparateAction(float delay);
    // A new row's bubble grows and fades in.
    void playFadeinAction(float delay);
    // Leaves the sprite to the animation it runs (it removes itself at the end) and drops the
    // decorations, so that the bubble can be deleted at once without cutting the animation short.
    void handSpriteToAnimation();

    // --- physics ---
    // Makes the body (sensor for coins and piercers or when asked); an existing one stays unless replace.
    void addB2Body(bool sensor, bool replace);
    // Destroys the body (the spring goes with it).
    void removeB2Body();
    // Makes the spring from anchorBody's point at home to the bubble; an existing one stays unless replace.
    void addB2Joint(b2Body* anchorBody, bool replace);
    // Destroys the spring.
    void removeB2Joint();
    // Puts the body to sleep (all motion cleared) or wakes it, then (de)activates it.
    void setB2BodyAwakeActive(bool awake, bool active);

    engine::Vec2 pos;            // current position in design units (where the sprite is drawn)
    engine::Vec2 dir;            // unit flight direction of a shot
    engine::Vec2 home;           // the cell centre it belongs to, or the launcher position
    int state = STATE_NEW;       // STATE_*
    int kind = KIND_EMPTY;       // kind code
    int filterType = FILTER_SAME_COLOR; // filter that stands for this kind in the burst rule
    engine::Sprite* sprite = nullptr;    // the bubble's image (retained, a child of the layer)
    engine::Sprite* highlight = nullptr; // pulsing overlay of an aimed prop (retained)
    engine::Sprite* buffMark = nullptr;  // mark of a flicker bubble (retained)
    b2Body* body = nullptr;              // physics body
    b2DistanceJoint* joint = nullptr;    // spring to the ceiling (board) or the wall body (launcher)
    engine::ParticleSystem* flyEffect = nullptr; // trail of a shot (retained)
    int key = -1;                // map key of its cell, -1 off the board
    int buff = 0;                // 1 for a flicker bubble
};

// Removes everything a bubble holds and drops the owner's reference (null is allowed).
void destroyBubble(bubble* b);
