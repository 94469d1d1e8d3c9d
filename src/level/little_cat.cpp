// The little cat's animation and its states: trapped, freed, falling, landed and cheering.
#include "level/little_cat.h"

#include "engine/armature.h"
#include "engine/armature_animation.h"
#include "engine/armature_data.h"
#include "engine/log.h"

#include <cstdlib>

using engine::Vec2;

namespace {
const char* const kCatFile = "res/anim/littlecat.ExportJson";

// A random integer scaled to [0, 1).
float unitRandom() { return float(double(lrand48()) / 2147483648.0); }
} // namespace

// A random 0 gives 5 s, 0.5 gives 8 s.
float LittleCat::randomCryTime() { return 8.0f + (2.0f * unitRandom() - 1.0f) * 3.0f; }

LittleCat::LittleCat() : cryTimer(randomCryTime()) {}

LittleCat::~LittleCat() { removeCat(); }

engine::Node* LittleCat::initCat(CAT_TYPE type, int cellKey, Vec2 at)
{
    // A repeated call must first detach and release the earlier animation, or its retained
    // reference would leak.
    removeCat();
    auto* data = engine::ArmatureDataManager::getInstance();
    if (!data->getArmatureData("littlecat")) data->addArmatureFileInfo(kCatFile);
    engine::Armature* a = engine::Armature::create("littlecat");
    // State, cell and position are stored even when the animation could not be made; update and
    // playDownAction then do nothing.
    state = type;
    key = cellKey;
    pos = at;
    if (!a) {
        engine::log("little cat: no animation \"littlecat\" for the cat on cell %d", cellKey);
        return nullptr;
    }
    // The cat's own reference, apart from the one the layer takes; removeCat gives it back.
    a->retain();
    armature = a;
    a->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* arm, engine::MovementEventType type, const std::string& movement) {
            playArmatureAnimEnd(arm, int(type), movement);
        });
    if (type == CAT_TRAPPED) a->getAnimation()->play("catboy_ing");
    else if (type == CAT_ON_GROUND) a->getAnimation()->play("catboy_sky_Ground");
    a->setScale(0.8f);
    a->setPosition(pos);
    return a;
}

void LittleCat::play(const char* movement)
{
    // Needs a non-null armature, which the callers check first.
    armature->getAnimation()->stop();
    armature->getAnimation()->play(movement);
}

void LittleCat::update(float dt)
{
    if (!armature) return;
    switch (state) {
    case CAT_TRAPPED:
        cryTimer -= dt;
        if (cryTimer < 0) {
            // When the cry completes, playArmatureAnimEnd puts the cat back to "catboy_ing".
            play("catboy_cry");
            cryTimer = randomCryTime();
        }
        break;
    case CAT_RELEASED:
        fallDelay -= dt;
        if (fallDelay < 0) {
            play("catboy_sky");
            state = CAT_FALLING;
            // Over the launcher the cats land a little higher, so they stand around it, not on it.
            if (target.x >= 141 && target.x < 344) target.y += 70;
            // Scatters the landing heights by 0 to 49. A cat sent to (200, 100) with a random 20
            // lands at 100 + 70 + 20 = 190, and its z-order becomes -9.
            target.y += float(lrand48() % 50);
            // A cat that lands higher stands further back.
            armature->setLocalZOrder(-int((target.y - fallStart.y) / 10));
        }
        break;
    case CAT_FALLING: {
        float step = kFallSpeed * dt;
        // A frame of 0.05 s moves 10 units; once no more than that is left, the cat snaps to the
        // target instead of overshooting it.
        if (target.distance(pos) > step) {
            pos += (target - pos).normalized() * step;
        } else {
            pos = target;
            state = CAT_LANDED;
            play("catboy_sky_Ground");
        }
        break;
    }
    case CAT_LANDED:
        // The win may be set while the cat is still falling; the cheer delay runs only from the
        // landing on.
        if (cheering) {
            cheerTimer -= dt;
            if (cheerTimer < 0) state = CAT_CHEERING;
        }
        break;
    case CAT_CHEERING:
        if (cheering) {
            play("catboy_Ground");
            // The state stays CAT_CHEERING, so clearing the flag is what keeps the cheer from
            // restarting every frame.
            cheering = false;
        }
        break;
    default:
        break;
    }
    armature->setPosition(pos);
}

void LittleCat::playDownAction(float delay, Vec2 to)
{
    if (!armature) return;
    state = CAT_RELEASED;
    target = to;
    // Kept apart because update raises target when the fall starts, and the drawing order needs
    // the difference.
    fallStart = to;
    fallDelay = delay;
}

void LittleCat::setVectory(bool won)
{
    cheering = won;
    cheerTimer = unitRandom();
}

void LittleCat::removeCat()
{
    if (!armature) return;
    engine::Armature* a = armature;
    // Cleared before the teardown, so a movement end arriving meanwhile finds no armature and
    // returns. The callback holds this cat's pointer and must go too, since others may still keep
    // the armature alive.
    armature = nullptr;
    a->getAnimation()->setMovementEventCallFunc(nullptr);
    a->removeFromParentAndCleanup(true);
    a->release();
}

void LittleCat::playArmatureAnimEnd(engine::Armature*, int eventType, const std::string& movement)
{
    if (!armature || eventType != int(engine::MovementEventType::COMPLETE)) return;
    play(movement == "catboy_sky_Ground" ? "catboy_ing_Ground" : "catboy_ing");
}
