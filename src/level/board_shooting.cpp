// Shooting, flight and landing: the launcher queue, firing, the flight in the physics world and the
// hand-over of stopped shots to the board.
#include "app/qd_game_sound.h"
#include "board/shot_path.h"
#include "config/game_config.h"
#include "config/game_modes.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
#include "level/game_layer.h"
#include "level/physics_world.h"

#include <algorithm>
#include <cstdlib>

using engine::Vec2;

static void sound(const char* path) { qdGameSound::getInst()->playEffect(path); }

// Takes the pointer out of the list without freeing the bubble; a bubble that is not in the list
// changes nothing.
static void eraseFrom(std::vector<bubble*>& list, bubble* b)
{
    list.erase(std::remove(list.begin(), list.end(), b), list.end());
}

Vec2 GameLayer::getSeatPosition() const { return seat ? seat->getPosition() : Vec2(150, 75); }

// Collects each colour from 1 to 7 once from the cells that pass isBubbleInRect, then draws among
// the colours. Thirty bubbles of one colour and a single one of another therefore have equal
// chances. With no such colour it returns 1.
int GameLayer::getRandomShootBubble()
{
    std::vector<int> kinds;
    for (int k = 0; k < int(board.size()); ++k) {
        const int kind = cellKind(k);
        if (kind >= 1 && kind <= 7 && isBubbleInRect(cellHome(k)) && !listHasKey(kinds, kind)) kinds.push_back(kind);
    }
    if (kinds.empty()) return 1;
    return kinds[size_t(lrand48() % long(kinds.size()))];
}

// A launcher-side bubble at a place, with its sprite, sensor body and spring to the wall body.
static bubble* makeLauncherBubble(GameLayer* layer, Vec2 home, Vec2 pos, int kind)
{
    auto* b = new bubble();
    // Home and pos may differ: the body is created at pos and the spring is anchored at home, so
    // the bubble is drawn from one to the other. Both must be set before addB2Body and addB2Joint.
    b->home = home;
    b->pos = pos;
    b->state = STATE_FIXED;
    b->kind = kind;
    // This can replace the kind itself, so the sprite is chosen only afterwards.
    b->setFilterTypeByState();
    if (b->kind > 0) {
        engine::Sprite* s = bubbleSprite(b->kind);
        s->setVisible(true);
        layer->addChild(s, 5);
        b->addSprite(s);
        // The body is a sensor, so a waiting bubble does not push anything it overlaps.
        b->addB2Body(true, true);
        b->addB2Joint(layer->wallBody, true);
        b->update(0);
    }
    return b;
}

void GameLayer::loadNewBubble()
{
    // With one shot left there is nothing to put on the seat, and a seat already filled is kept.
    if (nextBubble || shotsLeft <= 1) return;
    Vec2 seatPos = getSeatPosition();
    // Starts 150 units to the left of the seat and is pulled into place by its spring.
    nextBubble = makeLauncherBubble(this, seatPos, seatPos - Vec2(150, 0), getRandomShootBubble());
}

void GameLayer::reloadGun()
{
    if (nextBubble) {
        destroyBubble(gunBubble);
        gunBubble = nextBubble;
        nextBubble = nullptr;
        // The new home must be set before addB2Joint, which replaces the old spring and anchors
        // the new one at home; the spring then carries the bubble from the seat to the gun.
        gunBubble->home = getGunPosition();
        gunBubble->addB2Joint(wallBody, true);
    } else {
        // shoot does not lower shotsLeft; resetShoot does so when the shot has ended. While a shot
        // is in the air, a count of 1 therefore means that shot itself, and no bubble remains to
        // be loaded.
        if (shotsLeft <= 1) return;
        destroyBubble(gunBubble);
        Vec2 launch = getGunPosition();
        gunBubble = makeLauncherBubble(this, launch, launch, getRandomShootBubble());
    }
    loadShootLine();
}

// Returns 1 when a bubble was fired and 0 when none could be loaded. The count of shots falls
// later, in resetShoot.
int GameLayer::shoot()
{
    if (!gunBubble) reloadGun();
    if (!gunBubble) return 0;
    Vec2 launch = getGunPosition();
    Vec2 d = (shotTarget - launch).normalized();
    // A target exactly on the launch point gives no direction, so the shot goes straight up rather
    // than hanging still.
    if (d.x == 0 && d.y == 0) d = Vec2(0, 1);
    gunBubble->pos = launch;
    gunBubble->dir = d;
    shootIn(gunBubble);
    // shootIn has put the bubble on flyingBubbles. The pointer must be cleared before reloadGun,
    // which destroys whatever gunBubble still names.
    gunBubble = nullptr;
    reloadGun();
    shotInFlight = true;
    shotsSinceLine += 1;
    shotsFired += 1;
    // The label already leaves out the shot just fired, though shotsLeft still counts it. For the
    // same reason the banner below tests for 11 when ten shots remain.
    setLabel(lastbbtable, shotsLeft - 1);
    GameConfig* config = GameConfig::getInst();
    int mode = config ? config->gameMode : MODE_LEVEL;
    if ((mode == MODE_LEVEL || mode == MODE_REWARD_LEVEL) && shotsLeft == 11) {
        engine::Sprite* banner = boardSprite("left10ball.png", 120);
        banner->setScale(0.8f);
        banner->setAnchorPoint(Vec2(0.9f, 0.5f));
        float w = banner->getContentSize().width;
        banner->setPosition(Vec2(w + 480, screenHeight * 0.5f));
        banner->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.6f, Vec2(480, screenHeight * 0.5f)), engine::DelayTime::create(2.0f),
             engine::MoveBy::create(0.6f, Vec2(w, 0)), engine::RemoveSelf::create()}));
        addChild(banner, 30);
    }
    // At these three counts a new line comes one shot sooner, but never below 3: a start of 6 goes
    // to 5, 4 and 3, while a start of 4 stops at 3 after the first step.
    if (isEndlessFamily() && (shotsFired == 20 || shotsFired == 40 || shotsFired == 75) && shotsPerNewLine > 3)
        shotsPerNewLine -= 1;
    sound("res/music/shoot.mp3");
    return 1;
}

// The aiming line is hidden even when the game is over or in another phase; only the throw and the
// shot depend on that test.
void GameLayer::adjustGunEnd()
{
    hideLine();
    if (finished || (phase != PHASE_TUTORIAL && phase != PHASE_PLAYING)) return;
    playCatMovement("throw");
    shoot();
}

void GameLayer::shootIn(bubble* shot)
{
    if (shot->sprite) {
        shot->sprite->setLocalZOrder(-5);
        shot->sprite->runAction(
            engine::Sequence::create({engine::ScaleTo::create(0.06f, 0.6f), engine::ScaleTo::create(0.05f, 1.0f)}));
    }
    // Must be set before addB2Body, which takes the radius, damping and bounce from the state.
    shot->state = STATE_FLYING;
    shot->removeB2Joint();
    shot->removeB2Body();
    shot->addB2Body(false, true);
    if (shot->body) {
        shot->body->SetAngularVelocity(0);
        shot->body->SetLinearVelocity(b2Vec2(0, 0));
        // The body starts from rest and the direction has length 1, so the launch impulse is 250
        // whatever the angle.
        shot->body->ApplyLinearImpulseToCenter(b2Vec2(shot->dir.x * 250.0f, shot->dir.y * 250.0f), true);
    }
    flyingBubbles.push_back(shot);
    if (auto* trail = engine::ParticleSystem::create("res/mytest2.plist")) {
        addChild(trail, 4);
        shot->addFlyEffect(trail);
    }
}

// The shot's place at the moment of the contact (read from its body, which the world may only
// read during a step): a shot stopped by the ceiling is found there by the world's sweep, and it
// snaps from where it touched rather than from where it was drawn a frame earlier.
static void stopAtContact(bubble* shot)
{
    if (!shot->body) return;
    b2Vec2 p = shot->body->GetPosition();
    shot->pos = Vec2(p.x / PIXEL_METER_RADIO, p.y / PIXEL_METER_RADIO);
}

// Ends a flight by moving the shot from flyingBubbles to absorbedBubbles or landedBubbles. Box2D
// allows no body to be destroyed during a step, so the rest waits for updateBubble. A shot that
// has left flyingBubbles is ignored, which makes further contacts in the same step harmless to the
// lists.
void GameLayer::addMoveEndBubble(bubble* shot, bubble* other)
{
    if (std::find(flyingBubbles.begin(), flyingBubbles.end(), shot) == flyingBubbles.end()) return;
    // What the shot touched: a cell is what the board model says it is, anything else (a bubble still
    // flying) is what it shows.
    const int touched = isBoardCell(other) ? cellKind(other->key) : other->kind;
    if (touched == KIND_ABSORBER) {
        stopAtContact(shot);
        shot->state = STATE_FIXED;
        eraseFrom(flyingBubbles, shot);
        absorbedBubbles.push_back(shot);
        shot->removeFlyEffect();
        sound("res/music/waterhit.mp3");
        return;
    }
    if (checkState(touched, shot->kind, FILTER_PASS_THROUGH)) return;  // coin cell or piercer shot
    stopAtContact(shot);
    shot->state = STATE_FIXED;
    eraseFrom(flyingBubbles, shot);
    landedBubbles.push_back(shot);
    shot->removeFlyEffect();
    sound(touched == KIND_STONE ? "res/music/stonehit.mp3" : "res/music/ballhit.mp3");
}

// The key alone is not enough: the cell at that key must hold this very bubble, otherwise a shot
// with a leftover key would pass for a cell.
bool GameLayer::isBoardCell(const bubble* b) const
{
    return b->key >= 0 && b->key < int(board.size()) && board[size_t(b->key)] == b;
}

// Returns true when the shot flies through the cell. The key is only queued, once, and
// updateBubble erases it later.
bool GameLayer::throughBubble(bubble* cell, bubble* shot)
{
    if (!isBoardCell(cell)) return false;
    if (!checkState(cellKind(cell->key), shot->kind, FILTER_PASS_THROUGH)) return false;
    if (!listHasKey(eraseList, cell->key)) eraseList.push_back(cell->key);
    sound("res/music/waterhit.mp3");
    return true;
}

// Where a body is, in design units.
static Vec2 bodyPlace(const b2Body* body)
{
    b2Vec2 p = body->GetPosition();
    return Vec2(p.x / PIXEL_METER_RADIO, p.y / PIXEL_METER_RADIO);
}

// Checks one frame's path against the cells, with from and speedXBefore taken before the step. A
// shot the step has already landed is handled too, but only its stopping place is corrected; it
// takes no coins and is not landed twice.
void GameLayer::sweepShot(bubble* shot, Vec2 from, float speedXBefore)
{
    if (!shot->body) return;
    const bool flying = std::find(flyingBubbles.begin(), flyingBubbles.end(), shot) != flyingBubbles.end();
    const bool landed = std::find(landedBubbles.begin(), landedBubbles.end(), shot) != landedBubbles.end();
    if (!flying && !landed) return;
    const float speedX = shot->body->GetLinearVelocity().x;
    // A side wall turns the horizontal speed round, so a change from 8 to -8 counts as a bounce. A
    // shot flying straight up has no horizontal speed and never counts.
    const bool bounced = speedXBefore != 0 && (speedX > 0) != (speedXBefore > 0);
    const Vec2 to = bodyPlace(shot->body);
    const FrameSweep sweep(from, to, bounced, shotWallX(speedXBefore > 0));
    const float reach = shotTouchDistance();
    // Only cells within reach of the frame's box can be touched (a bounce stays inside the walls).
    const float lowX = std::min(from.x, to.x) - reach, highX = std::max(from.x, to.x) + reach;
    const float lowY = std::min(from.y, to.y) - reach, highY = std::max(from.y, to.y) + reach;
    // The first bubble the frame's movement touches stops the shot, however far the frame carried it;
    // the coins touched before it are flown through. Each bubble is taken at its cell, on the screen
    // or above it, wherever its body trails on its spring: the same rule the aiming line foresees.
    float first = 1e9f;
    Vec2 stopAt;
    bubble* stopper = nullptr;
    std::vector<std::pair<float, bubble*>> through;
    for (int k = 0; k < int(board.size()); ++k) {
        bubble* cell = board[size_t(k)];
        if (cellKind(k) <= 0) continue;
        const Vec2 c = cellHome(k);
        // After a bounce the path runs out to the wall and back, beyond the box spanned by its two
        // ends, so the horizontal test is left out then.
        if (c.y < lowY || c.y > highY || (!bounced && (c.x < lowX || c.x > highX))) continue;
        Vec2 at;
        float along = sweep.touch(c, reach, at);
        if (along < 0) continue;
        if (checkState(cellKind(k), shot->kind, FILTER_PASS_THROUGH)) {
            // Kept aside with the distance, because the stopping bubble is known only when the
            // loop has ended.
            through.emplace_back(along, cell);
        } else if (along < first) {
            first = along;
            stopAt = at;
            stopper = cell;
        }
    }
    if (flying) {
        std::sort(through.begin(), through.end(),
                  [](const std::pair<float, bubble*>& a, const std::pair<float, bubble*>& b) { return a.first < b.first; });
        // Coins beyond the stopping point are spared: with coins at distances 12 and 40 and a
        // stopper at 25, only the first is queued.
        for (const auto& [along, cell] : through)
            if (along <= first) throughBubble(cell, shot);
    }
    if (!stopper) return;
    // The body is moved first because addMoveEndBubble reads the stopping place from it. A shot
    // that had already landed skips that call, so pos is set here as well.
    shot->body->SetTransform(b2Vec2(stopAt.x * PIXEL_METER_RADIO, stopAt.y * PIXEL_METER_RADIO), 0);
    shot->pos = stopAt;
    if (flying) addMoveEndBubble(shot, stopper);
}

void GameLayer::updateMoveBubble(float)
{
    struct Start {
        bubble* shot;
        Vec2 at;
        float speedX;
    };
    // Recorded before the step, since contacts during it can take shots off flyingBubbles, and
    // those still need their sweep. The step length is fixed at 1/60 s and does not follow the
    // frame time.
    std::vector<Start> starts;
    for (bubble* shot : flyingBubbles)
        if (shot->body) starts.push_back({shot, bodyPlace(shot->body), shot->body->GetLinearVelocity().x});
    if (world) world->Step(1.0f / 60.0f, 3, 2);
    for (const Start& s : starts) sweepShot(s.shot, s.at, s.speedX);
    // The loop takes shots off flyingBubbles, so it walks over a copy.
    std::vector<bubble*> shots = flyingBubbles;
    for (bubble* shot : shots) {
        checkClould(shot);
        if (shot->body && isShotOffBoard(bodyPlace(shot->body))) {
            engine::log("board: a shot left the screen at (%.0f, %.0f)", shot->pos.x, shot->pos.y);
            eraseFrom(flyingBubbles, shot);
            destroyBubble(shot);
            // A shot lost off the board is spent like any other, and resetShoot must still run or
            // the launcher would not move on.
            shotInFlight = false;
            resetShoot();
        }
    }
}

void GameLayer::updateReloadBubble(float dt)
{
    if (gunBubble) gunBubble->update(dt);
    if (nextBubble) nextBubble->update(dt);
}

void GameLayer::updateBubble(float dt)
{
    // Cells queued by throughBubble are erased first, because the landing loop below empties
    // eraseList.
    if (!eraseList.empty()) {
        doEraseBubble(0, 0);
        getSeparateBubble(dropList);
        SeparateBubble();
    }
    std::vector<bubble*> absorbed;
    // Swapping leaves the member list empty before any call is made, so a shot added meanwhile
    // waits for the next update and does not disturb this loop.
    absorbed.swap(absorbedBubbles);
    for (bubble* shot : absorbed) {
        shot->playEraseAnim(0, 0);
        destroyBubble(shot);
        shotInFlight = false;
        resetShoot();
    }
    std::vector<bubble*> landed;
    landed.swap(landedBubbles);
    for (bubble* shot : landed) {
        // Place and kind are copied out because the log and landShot use them after the shot has
        // joined the board or been destroyed.
        Vec2 at = shot->pos;
        int key = setBubbleToMap(shot);
        int kind = shot->kind;
        engine::log("board: a shot of kind %d stopped at (%.0f, %.0f) and joins cell %d", kind, at.x, at.y, key);
        if (key < 0) {
            // No free cell: the shot cannot join the board, so it bursts where it stopped.
            shot->playEraseAnim(0, 0);
            destroyBubble(shot);
        }
        eraseList.clear();
        const int erased = landShot(key, kind, at);
        shotInFlight = false;
        resetShoot();
        // Energy stops at 100: 95 plus a gain of 8 gives 100.
        energy = std::min(100.0f, energy + addEnergyByEraseNumber(erased));
    }
    if (linePending) {
        GameConfig* config = GameConfig::getInst();
        // Until the chosen function reports that it is done, linePending stays set and the work
        // goes on in the next update.
        bool done = (config && config->gameMode == MODE_LEVEL) ? moveDownBubbleMap(dt, 1) : addOneLineBubble(dt);
        if (done) {
            linePending = false;
            // Subtracting instead of clearing keeps shots fired meanwhile: 7 shots with a line
            // every 5 leave 2 towards the next one.
            shotsSinceLine -= shotsPerNewLine;
        }
    }
}

// The listed kinds count as present whatever the board holds, so resetShoot does not replace them
// in the gun. Any other kind must be found among the shootable ones on the board.
bool GameLayer::checkBubbleIsMapHave(int kind)
{
    static const int keep[] = {12, 13, 14, 27, 201, 202, 203, 301, 302, 303, 401, 402, 403, 501, 502, 503};
    for (int k : keep)
        if (k == kind) return true;
    std::vector<int> kinds;
    getBubbleTypeList(kinds, FILTER_SHOOTABLE);
    return listHasKey(kinds, kind);
}

// Runs once for each shot that has landed, been absorbed or been lost. A gun bubble whose kind has
// gone from the board is swapped for a fresh one, unless no plain colour is left to choose from.
void GameLayer::resetShoot()
{
    if (gunBubble && !checkBubbleIsMapHave(gunBubble->kind)) {
        std::vector<int> colours;
        getBubbleTypeList(colours, FILTER_PLAIN_COLOR);
        if (!colours.empty()) {
            if (gunBubble->sprite) gunBubble->sprite->setLocalZOrder(5);
            gunBubble->playEraseAnim(0, 0);
            destroyBubble(gunBubble);
            gunBubble = nullptr;
            reloadGun();
        }
    }
    // Lowered only after the swap above: with shotsLeft at 2 and an empty seat, reloadGun still
    // loads the last bubble, while a count of 1 would make it return with the gun empty.
    shotsLeft -= 1;
    loadNewBubble();
    updateShootEndBubble();
    colorClouldSet();
    checkBoardView();
}

void GameLayer::swap(engine::Ref*, int touchEvent)
{
    if (touchEvent != int(engine::ui::TouchEventType::ENDED)) return;
    sound("res/music/click.mp3");
    showSwapTittle();
    if (!gunBubble || !nextBubble) return;
    // A spring keeps the anchor it was created with, so both are removed, the homes exchanged and
    // new springs made, which pull the two bubbles across.
    gunBubble->removeB2Joint();
    nextBubble->removeB2Joint();
    std::swap(gunBubble, nextBubble);
    gunBubble->home = getGunPosition();
    nextBubble->home = getSeatPosition();
    gunBubble->addB2Joint(wallBody, true);
    nextBubble->addB2Joint(wallBody, true);
    loadShootLine();
}

void GameLayer::changeShootBubble(int kind)
{
    if (!gunBubble) return;
    gunBubble->changeBubble(kind, 0, this, ceilingBody, false, true);
    // changeBubble adds the new sprite at order -5; bubbles at the launcher are drawn at 5.
    if (gunBubble->sprite) gunBubble->sprite->setLocalZOrder(5);
}

void GameLayer::AddShootBubble(int n)
{
    shotsLeft += n;
    setLabel(lastbbtable, shotsLeft);
    // Shots given back after the last one left the launcher (the power's bubbles arrive two seconds
    // after the press) would leave the launcher and the seat empty beside a count of shots: load them.
    if (!gunBubble && !finished && n > 0) {
        // Both calls test shotsLeft, so the new shots must be added first. The gun is filled
        // before the seat.
        reloadGun();
        loadNewBubble();
    }
    if (lastbbtable) {
        playCircleAction(lastbbtable->getWorldPosition(), 0);
        // The two scales cancel out, 1.25 * 0.8 = 1, so the label returns to its size.
        lastbbtable->runAction(
            engine::Sequence::create({engine::ScaleBy::create(0.2f, 1.25f), engine::ScaleBy::create(0.4f, 0.8f)}));
    }
}

void GameLayer::setBubbleToShootPosition()
{
    if (gunBubble) gunBubble->setBubbleToStaticPosition();
}
