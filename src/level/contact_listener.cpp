/*
 * Turns Box2D contacts into landings while the owner has a shot in flight. The pair is tried both
 * ways round, because either fixture may belong to the shot. The owner then receives the flying
 * bubble together with the fixed bubble it struck, or paired with itself when it struck the
 * ceiling.
 */
#include "level/contact_listener.h"

#include "app/qd_game_sound.h"
#include "level/bubble.h"
#include "level/game_layer.h"

// Gives null for a body whose user data was left at zero, so callers must test the result before
// using it.
static bubble* bubbleOf(b2Fixture* f)
{
    return reinterpret_cast<bubble*>(f->GetBody()->GetUserData().pointer);
}

void MyContactListener::BeginContact(b2Contact* contact)
{
    if (!owner || !owner->shotInFlight) return;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    bubble* a = bubbleOf(fa);
    bubble* b = bubbleOf(fb);
    if (a && b) {
        if (a->state == STATE_FLYING && b->state == STATE_FIXED) {
            owner->throughBubble(b, a);
            owner->addMoveEndBubble(a, b);
        }
        if (b->state == STATE_FLYING && a->state == STATE_FIXED) {
            owner->throughBubble(a, b);
            owner->addMoveEndBubble(b, a);
        }
    }
    checkIsDeadLine(a, fb);
    checkIsDeadLine(b, fa);
}

void MyContactListener::checkIsDeadLine(bubble* b, b2Fixture* otherFixture)
{
    if (!b || !otherFixture || !owner) return;
    if (b->state == STATE_FLYING && otherFixture == owner->ceilingFixture) {
        qdGameSound::getInst()->playEffect("res/music/wallhit.mp3");
        owner->addMoveEndBubble(b, b);
    }
    if (b->state == STATE_FLYING && owner->wallBody) {
        for (b2Fixture* f = owner->wallBody->GetFixtureList(); f; f = f->GetNext())
            if (f == otherFixture) qdGameSound::getInst()->playEffect("res/music/wallhit.mp3");
    }
}
