/*
 * Keeps one bubble's picture, physics body and spring in step, for cells of the board as well as
 * for shots. The body leads: update copies its place into pos and moves the sprite and its
 * attached effects there, while the spring pulls the body towards home. The state must be set
 * before a body is made, and the body before its spring, because each is built from the one
 * before. Erasing and dropping remove the body at once and leave the sprite to its last animation,
 * so the bubble can be deleted while the picture still plays.
 */
#include "level/bubble.h"

#include "app/bw_util.h"
#include "app/qd_game_sound.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "level/board_art.h"
#include "level/game_layer.h"
#include "level/physics_world.h"

#include <cstdlib>

using namespace engine;

namespace {

// Removes a retained node from its parent and drops our reference; clears the pointer.
template <class T>
void dropNode(T*& node)
{
    if (!node) return;
    // Our own reference keeps the node alive while it is taken from its parent; the release must
    // come second.
    node->removeFromParentAndCleanup(true);
    node->release();
    node = nullptr;
}

void playSound(const char* path) { qdGameSound::getInst()->playEffect(path); }

} // namespace

bubble::bubble() = default;

bubble::~bubble()
{
    removeB2Joint();
    removeB2Body();
    removeSprite();
}

// Accepts null. The body, spring and sprites are taken away at once, even if someone else still
// holds a reference to the bubble; the release then drops the caller's own.
void destroyBubble(bubble* b)
{
    if (!b) return;
    b->removeAll();
    b->release();
}

// Retains the sprite but does not add it to a parent; that is left to the caller. Passing the
// sprite already held only refreshes its place and rebuilds the flicker mark, which can be made
// only once the sprite has a parent.
void bubble::addSprite(Sprite* s)
{
    if (sprite != s) {
        dropNode(sprite);
        if (s) s->retain();
        sprite = s;
    }
    if (sprite) sprite->setPosition(pos);
    dropNode(buffMark);
    if (sprite && buff == 1 && sprite->getParent()) {
        buffMark = boardSprite("wehao.png", 20);
        buffMark->retain();
        buffMark->setPosition(pos);
        sprite->getParent()->addChild(buffMark, sprite->getLocalZOrder() + 1);
    }
}

// Despite the name it works from the kind, not the state. Board::placed can also hand back a
// different kind, so callers must read kind again afterwards.
void bubble::setFilterTypeByState()
{
    const Board::Placed p = Board::placed(kind, GameLayer::gameRandom);
    kind = p.kind;
    filterType = p.filter;
    buff = p.flicker ? 1 : 0;
}

// Turns the bubble into another kind and returns its new sprite, or null for an empty cell. The
// same kind is left alone and the current sprite returned. The kind changes at once; only the
// picture waits for the delay.
Sprite* bubble::changeBubble(int newKind, float delay, GameLayer* layer, b2Body* anchorBody, bool keepBody,
                             bool withSound)
{
    if (newKind == kind) return sprite;
    // Worked out before kind is overwritten: an empty cell has no body yet, and gold needs a new
    // one because its body must be a sensor.
    bool needsBody = kind == KIND_EMPTY || newKind == KIND_GOLD;
    kind = newKind;
    setFilterTypeByState();
    if (kind == KIND_EMPTY) {
        removeB2Joint();
        removeB2Body();
        removeSprite();
        return nullptr;
    }
    if (sprite) {
        // The old picture stays on show until the delay is over and then removes itself, just as
        // the new one appears. The bubble gives up its reference now.
        sprite->runAction(Sequence::create({DelayTime::create(delay), RemoveSelf::create()}));
        sprite->release();
        sprite = nullptr;
    }
    Sprite* s = bubbleSprite(kind);
    addSprite(s);
    state = STATE_FIXED;
    if (needsBody) {
        // addB2Body creates the body at pos, so pos goes home first and the spring starts without
        // a pull.
        pos = home;
        if (!keepBody) {
            removeB2Joint();
            removeB2Body();
            addB2Body(keepBody, true);
            addB2Joint(anchorBody, true);
        }
    }
    update(0);
    if (auto* stars = ParticleSystem::create("res/starsflash.plist")) {
        stars->setAutoRemoveOnFinish(true);
        stars->setPosition(Vec2(s->getContentSize().width / 2, s->getContentSize().height / 2));
        s->addChild(stars, 1);
    }
    // Hidden and at half size until the delay has passed; then it is shown and grows to full size
    // in 0.2 s.
    s->setVisible(false);
    s->setScale(0.5f);
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay), Show::create()};
    if (withSound) steps.push_back(CallFunc::create([] { playSound("res/music/changecolour.mp3"); }));
    steps.push_back(ScaleTo::create(0.2f, 1.0f));
    s->runAction(Sequence::create(steps));
    if (layer) layer->addChild(s, -5);
    if (buff == 1) addSprite(s);  // the flicker mark needs the sprite's parent
    return s;
}

// Changes a bubble without delay, sound or animation, and makes no body. On a change of kind the
// old body and spring go too; shiftBoard gives cells a body once their home is below the top of
// the screen.
Sprite* bubble::changeBubbleOutScreen(int newKind, float, GameLayer* layer)
{
    if (newKind != kind) {
        kind = newKind;
        setFilterTypeByState();
        removeAll();
    }
    if (kind == KIND_EMPTY) return nullptr;
    Sprite* s = bubbleSprite(kind);
    addSprite(s);
    state = STATE_FIXED;
    update(0);
    s->setVisible(true);
    s->setScale(1.0f);
    if (layer) layer->addChild(s, -5);
    return s;
}

// Changes only the kind and the picture, at the same drawing order. setFilterTypeByState is not
// run, so filterType and buff stay as they were.
void bubble::updateBubbleBuff(GameLayer* layer, int newKind)
{
    kind = newKind;
    Sprite* s = bubbleSprite(kind);
    int z = sprite ? sprite->getLocalZOrder() : -5;
    if (sprite) {
        sprite->removeFromParentAndCleanup(true);
        sprite->release();
    }
    s->retain();
    sprite = s;
    if (layer) layer->addChild(s, z);
    s->setPosition(pos);
}

// Can be repeated freely: a second call with true keeps the mark already there, and false without
// a mark does nothing. The mark is a sibling of the sprite, so a sprite without a parent gets
// none.
void bubble::setHighLight(bool on)
{
    if (!on) {
        dropNode(highlight);
        return;
    }
    if (!sprite || highlight || !sprite->getParent()) return;
    highlight = boardSprite("baiguang.png");
    highlight->retain();
    highlight->setPosition(sprite->getPosition());
    sprite->getParent()->addChild(highlight, sprite->getLocalZOrder() + 1);
    highlight->setOpacity(128);
    highlight->runAction(RepeatForever::create(Sequence::create({FadeTo::create(0.4f, 255), FadeTo::create(0.8f, 128)})));
}

void bubble::removeSprite()
{
    dropNode(sprite);
    dropNode(highlight);
    dropNode(buffMark);
    removeFlyEffect();
}

void bubble::removeBubbleSpecialAnim()
{
    if (sprite) sprite->removeAllChildren();
}

void bubble::removeAll()
{
    removeB2Joint();
    removeB2Body();
    removeBubbleSpecialAnim();
    removeSprite();
    removeFlyEffect();
}

// Takes its own reference to an effect the caller has placed in a parent. Any earlier effect is
// dropped first, and null just clears it.
void bubble::addFlyEffect(ParticleSystem* effect)
{
    dropNode(flyEffect);
    if (!effect) return;
    effect->retain();
    if (sprite) effect->setPosition(Vec2(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2));
    flyEffect = effect;
}

void bubble::removeFlyEffect()
{
    if (flyEffect) flyEffect->stopSystem();
    dropNode(flyEffect);
}

void bubble::update(float)
{
    // Positions in the world are scaled by PIXEL_METER_RADIO, so dividing gives design units
    // again. Without a body pos keeps the value it was last given.
    if (body) {
        b2Vec2 p = body->GetPosition();
        pos = Vec2(p.x / PIXEL_METER_RADIO, p.y / PIXEL_METER_RADIO);
    }
    if (sprite) sprite->setPosition(pos);
    if (flyEffect) flyEffect->setPosition(pos);
    if (highlight) highlight->setPosition(pos);
    if (buffMark) buffMark->setPosition(pos);
}

void bubble::setBubbleToStaticPosition()
{
    pos = home;
    if (sprite) sprite->setPosition(pos);
}

// Plays the burst after the delay and gives the sprite away, so a second call finds no sprite and
// does nothing. The body goes at once: even while the picture waits, the bubble no longer stops
// anything.
void bubble::playEraseAnim(float delay, int silent)
{
    if (!sprite) return;
    removeB2Joint();
    removeB2Body();
    // Ends whatever still runs on the sprite, such as the pulse or growth of an earlier change, so
    // that it cannot work against the burst.
    sprite->stopAllActions();
    sprite->unscheduleAllCallbacks();
    Node* parent = sprite->getParent();
    FiniteTimeAction* main = nullptr;
    const char* sound = nullptr;
    if (filterType == FILTER_BOMB) {
        main = Animate::create(bwUtil::animationWithFrame("bz_", 6, 0.1f));
        sound = "res/music/bomb1.mp3";
    } else {
        if (parent) {
            // On the level layer the star and the ring come from its pools and go back when they end.
            auto* layer = dynamic_cast<GameLayer*>(parent);
            const int z = sprite->getLocalZOrder() + 1;
            auto effect = [&](SpritePool* pool, const char* frame) {
                Sprite* s = nullptr;
                if (pool) {
                    s = pool->take(parent, z);
                } else {
                    s = boardSprite(frame);
                    parent->addChild(s, z);
                }
                // Hidden until its own sequence shows it, so that a delayed burst does not give
                // itself away early.
                s->setVisible(false);
                s->setPosition(sprite->getPosition());
                return s;
            };
            // A sprite from a pool has to go back through give; one created here for want of a
            // pool removes itself instead.
            auto end = [](SpritePool* pool, Sprite* s) -> FiniteTimeAction* {
                if (!pool) return RemoveSelf::create();
                return CallFunc::create([pool, s] { pool->give(s); });
            };
            // The cast above gives null when the parent is not a GameLayer, and then both effects
            // are created afresh.
            SpritePool* starPool = layer ? &layer->burstStars : nullptr;
            Sprite* star = effect(starPool, "texiaog_erasestar.png");
            star->setScale(0.1f);
            star->runAction(Sequence::create(
                {DelayTime::create(delay), Show::create(),
                 Spawn::create({Sequence::create({ScaleTo::create(0.15f, 0.8f), ScaleTo::create(0.15f, 0.05f)}),
                                Sequence::create({DelayTime::create(0.2f), FadeOut::create(0.15f)})}),
                 end(starPool, star)}));
            SpritePool* ringPool = layer ? &layer->burstRings : nullptr;
            Sprite* ring = effect(ringPool, "texiao_erase.png");
            ring->setScale(0.3f);
            ring->runAction(Sequence::create(
                {DelayTime::create(delay), Show::create(),
                 Spawn::create({ScaleTo::create(0.45f, 0.5f),
                                Sequence::create({DelayTime::create(0.3f), FadeOut::create(0.15f)})}),
                 end(ringPool, ring)}));
        }
        main = FadeOut::create(0.3f);
        if (filterType == FILTER_ROW_CLEAR) {
            if (parent) {
                Sprite* flash = Sprite::create();
                // Centred across the 480 units of the board, at the height of the bubble's row.
                flash->setPosition(Vec2(240, home.y));
                parent->addChild(flash, 50);
                flash->runAction(Sequence::create(
                    {DelayTime::create(delay),
                     Repeat::create(Animate::create(bwUtil::animationWithFrame("sandian_", 3, 0.05f)), 5),
                     RemoveSelf::create()}));
            }
            sound = "res/music/lightning.mp3";
        } else if (silent == 0) {
            // The silent flag mutes only the ordinary burst; a bomb or a row clear is heard
            // regardless.
            sound = "res/music/ballblast.mp3";
        }
    }
    // The member is cleared by handSpriteToAnimation below, before the actions run, so the
    // callback needs its own copy. The sprite is alive then because the action runs on it.
    Sprite* s = sprite;
    std::vector<FiniteTimeAction*> together{main};
    if (sound) together.push_back(CallFunc::create([sound] { playSound(sound); }));
    together.push_back(CallFunc::create([s] { s->removeAllChildren(); }));
    sprite->runAction(Sequence::create({DelayTime::create(delay), Spawn::create(together), RemoveSelf::create()}));
    handSpriteToAnimation();
}

// Drops a bubble that has lost its hold: from y = 500 it hops to 520 and then falls towards 400
// while fading. Two sequences run side by side, and the first removes the sprite 0.59 s after the
// delay.
void bubble::playSeparateAction(float delay)
{
    if (!sprite) return;
    removeB2Joint();
    removeB2Body();
    sprite->stopAllActions();
    sprite->runAction(Sequence::create({DelayTime::create(delay), FadeOut::create(0.59f), RemoveSelf::create()}));
    sprite->runAction(Sequence::create({DelayTime::create(delay),
                                        EaseOut::create(MoveTo::create(0.15f, Vec2(pos.x, pos.y + 20)), 2),
                                        EaseIn::create(MoveTo::create(0.5f, Vec2(pos.x, pos.y - 100)), 3)}));
    handSpriteToAnimation();
}

// Call this last, when the closing actions have been started: it clears sprite, and the marks and
// the trail are removed here because no animation will do it.
void bubble::handSpriteToAnimation()
{
    dropNode(buffMark);
    dropNode(highlight);
    removeFlyEffect();
    if (!sprite) return;
    // The layer keeps the sprite while its last animation runs, and the animation's own removal frees
    // it; the bubble forgets it, so deleting the bubble or emptying its cell leaves the animation be.
    sprite->release();
    sprite = nullptr;
}

// Unlike the erase and drop animations, this one leaves the sprite with the bubble.
void bubble::playFadeinAction(float delay)
{
    if (!sprite) return;
    sprite->stopAllActions();
    sprite->setScale(0.1f);
    sprite->setVisible(false);
    sprite->runAction(Sequence::create(
        {DelayTime::create(delay), Show::create(), Spawn::create({ScaleTo::create(0.5f, 1.0f), FadeIn::create(0.5f)})}));
}

// Creates the body at pos, with its properties taken from state and kind, so those must be set
// first. An existing body is kept unless replace is true, and without a world nothing is made,
// which is why callers test body.
void bubble::addB2Body(bool sensor, bool replace)
{
    if (!gWorld) return;
    if (body) {
        if (!replace) return;
        removeB2Body();
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(pos.x * PIXEL_METER_RADIO, pos.y * PIXEL_METER_RADIO);
    def.angle = 0;
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = true;
    def.gravityScale = 1.0f;
    // Leads from a body back to its bubble. The body must therefore not outlive the bubble, and
    // the destructor removes it.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // Shots and bonus bubbles lose no speed and rebound fully; resting ones are damped so that
    // they settle on their springs.
    bool free = state == STATE_FLYING || state == STATE_BONUS;
    def.linearDamping = free ? 0.0f : 0.9f;
    def.angularDamping = free ? 0.0f : 100.0f;
    body = gWorld->CreateBody(&def);

    float r = boardBubbleRadius();
    // A smaller body slips through gaps more easily: a radius of 24 becomes 18 for a shot and 21
    // for a bonus bubble.
    if (state == STATE_FLYING) r *= 0.75f;
    else if (state == STATE_BONUS) r -= 3.0f;
    b2CircleShape circle;
    circle.m_radius = r * PIXEL_METER_RADIO;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.restitution = free ? 1.0f : 0.5f;
    fd.friction = 0;
    fd.density = 1.0f;
    fd.filter.categoryBits = 1;
    fd.filter.maskBits = 0xFFFF;
    fd.filter.groupIndex = 0;
    // Gold and piercers are sensors whatever the caller asks: contacts are still reported, but
    // nothing bounces, so shots can pass through.
    fd.isSensor = sensor || kind == KIND_GOLD || kind == KIND_PIERCER;
    body->CreateFixture(&fd);
}

void bubble::removeB2Body()
{
    if (!body) return;
    // The spring dies with the body; forget it first so that no pointer to it survives.
    removeB2Joint();
    // The body's own world: while one level layer replaces another, gWorld already names the new one.
    body->GetWorld()->DestroyBody(body);
    body = nullptr;
}

// Hangs the body on a soft spring whose far end sits at home. It needs a world, a body and an
// anchor, and does nothing if one is missing; an existing spring stays unless replace is true.
void bubble::addB2Joint(b2Body* anchorBody, bool replace)
{
    if (!gWorld || !body || !anchorBody) return;
    if (joint) {
        if (!replace) return;
        removeB2Joint();
    }
    // Clears leftover speed, so the bubble starts from rest and only the spring moves it.
    body->SetLinearVelocity(b2Vec2(0, 0));
    b2DistanceJointDef jd;
    jd.bodyA = anchorBody;
    jd.bodyB = body;
    jd.collideConnected = true;
    // Stored relative to the anchor body, so when the ceiling moves, the resting places of the
    // bubbles hung on it move along.
    jd.localAnchorA = anchorBody->GetLocalPoint(b2Vec2(home.x * PIXEL_METER_RADIO, home.y * PIXEL_METER_RADIO));
    jd.localAnchorB = body->GetLocalCenter();
    // The resting length is almost zero, which puts the bubble at home, while the wide limits let
    // the spring stretch freely.
    jd.length = 0.01f;
    jd.minLength = 0.0f;
    jd.maxLength = 1000.0f;
    // Turns 4 oscillations a second and a damping ratio of 0.95 into stiffness and damping using
    // the bodies' masses, so the fixture that gives the mass must already exist. Just under 1, the
    // ratio lets a bubble settle with hardly any swing.
    b2LinearStiffness(jd.stiffness, jd.damping, 4.0f, 0.95f, anchorBody, body);
    joint = static_cast<b2DistanceJoint*>(body->GetWorld()->CreateJoint(&jd));
}

void bubble::removeB2Joint()
{
    if (!joint) return;
    // The world is reached through the joint's own body, not gWorld, for the same reason as in
    // removeB2Body.
    joint->GetBodyB()->GetWorld()->DestroyJoint(joint);
    joint = nullptr;
}

void bubble::setB2BodyAwakeActive(bool awake, bool active)
{
    if (!body) return;
    if (!awake) {
        body->SetAwake(false);  // clears the sleep time, velocities, force and torque
    } else if (!body->IsAwake()) {
        body->SetAwake(true);
    }
    // A disabled body keeps its place but takes no part in the simulation or in collisions.
    body->SetEnabled(active);
}
