// Aiming and trajectory: the touch handlers, the launcher and cat pose, the dotted path.
#include "board/board_art.h"
#include "config/game_config.h"
#include "engine/armature.h"
#include "engine/armature_animation.h"
#include "engine/armature_data.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"
#include "level/game_layer.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace {
constexpr float kLauncherAreaTop = 210.0f;  // touches below this line belong to the launcher area
constexpr int kDotCount = 30;
} // namespace

void GameLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (!touches.empty()) touchBeganAt(convertToNodeSpace(touches[0]->getLocation()));
}

void GameLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (!touches.empty()) touchMovedAt(convertToNodeSpace(touches[0]->getLocation()));
}

void GameLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*)
{
    if (!touches.empty()) touchEndedAt(convertToNodeSpace(touches[0]->getLocation()));
}

// A cancelled touch fires nothing; clearing the flag makes the next drawLine hide the dots.
void GameLayer::onTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) { aiming = false; }

void GameLayer::touchBeganAt(Vec2 p)
{
    if (phase == PHASE_BOARD_ENTERING) {
        // The touch hurries the entrance: the board jumps the whole remaining distance.
        float g = getBottomToDeadLineDestans();
        // The step shrinks as the gap nears four row pitches and is 0 from there on: with a pitch
        // of 40 and a gap of 60 it is (160 - 60) * 0.05 / 10 = 0.5.
        float step = g < 4 * rowPitch ? (4 * rowPitch - g) * 0.05f / 10.0f : 0.0f;
        if (moveUpBubbleMap(step)) phase = PHASE_START_PROPS;
        // The later move and end of this same finger must do nothing, or hurrying the entrance
        // would also fire a shot.
        skipTouch = true;
        return;
    }
    if (phase != PHASE_PLAYING || paused || finished) return;
    if (p.y < kLauncherAreaTop) return;
    skipTouch = false;
    hidePropList();
    aimPoint = p;
    if (selectedProp < 0) {
        aiming = true;
        takeGun(p, false);
    } else {
        // The selected aimed prop's tool goes down where the finger is.
        propTouchByTutorial(propItem(selectedProp), int(engine::ui::TouchEventType::BEGAN), p, p);
    }
}

void GameLayer::touchMovedAt(Vec2 p)
{
    if (phase != PHASE_PLAYING || paused || finished || skipTouch || p.y < kLauncherAreaTop) return;
    if (selectedProp >= 0) {
        propTouchByTutorial(propItem(selectedProp), int(engine::ui::TouchEventType::MOVED), Vec2(0, 0), p);
        return;
    }
    // Set here as well as in touchBeganAt, because a finger that went down in the launcher area
    // starts aiming only when it slides above it.
    aiming = true;
    // The casts drop the fraction, so a move counts from 5 units on one axis: 4.9 becomes 4 and is
    // ignored. aimPoint keeps the last accepted place, so a slow drift adds up until it counts.
    if (int(std::fabs(p.x - aimPoint.x)) > 4 || int(std::fabs(p.y - aimPoint.y)) > 4) {
        takeGun(p, false);
        aimPoint = p;
    }
}

void GameLayer::touchEndedAt(Vec2 p)
{
    if (phase != PHASE_PLAYING) return;
    // Cleared before the checks below, so the dotted line goes away even when the release fires
    // nothing, for example while another shot is in flight.
    aiming = false;
    if (paused || finished || shotInFlight || linePending || skipTouch || p.y < kLauncherAreaTop) return;
    shotTarget = p;
    if (selectedProp < 0) {
        // The last small move may have been ignored, so the gun turns to the exact release point
        // before adjustGunEnd runs.
        takeGun(p, true);
        adjustGunEnd();
    } else {
        if (engine::ui::Widget* item = propItem(selectedProp))
            propTouchByTutorial(item, int(engine::ui::TouchEventType::ENDED), item->getWorldPosition(), p);
        selectProp(-1);
    }
}

// The gun's position is in its parent's space, so it goes through world space into this layer's.
// Without a gun in the scene the result is (240, 110), the default after the ten-unit drop.
Vec2 GameLayer::getGunPosition() const
{
    Vec2 at(240, 120);
    if (gun && gun->getParent()) at = convertToNodeSpace(gun->getParent()->convertToWorldSpace(gun->getPosition()));
    return at + Vec2(0, -10);
}

void GameLayer::takeGun(Vec2 target, bool)
{
    setGunRotation(target);
    setBubbleToShootPosition();
}

// atan2 counts anticlockwise from the right, while the result counts clockwise from straight up:
// up gives about 0, right 90 and left -90.
float GameLayer::gunRotationFor(Vec2 target) const
{
    Vec2 launch = getGunPosition();
    double angle = std::atan2(double(target.y - launch.y), double(target.x - launch.x));
    double degrees = angle * 180.0 / 3.14159;
    return float(90.0 - degrees);
}

int GameLayer::catFrameFor(Vec2 target) const
{
    // The launcher angle uses pi as 3.14159, which puts straight up a hair past 90 degrees; the
    // small allowance keeps straight up on frame 30 (and 45 degrees on 52) instead of one frame lower.
    int frame = int(double(gunRotationFor(target)) * 0.5 + 30.0 + 1e-3);
    // Sixty degrees either way uses up the frames: -60 gives frame 0, 60 gives frame 60, and 80
    // would give 70 and is held at 60.
    return std::max(0, std::min(60, frame));
}

void GameLayer::setGunRotation(Vec2 target)
{
    if (gun) gun->setRotation(gunRotationFor(target));
    setCatRotation(target);
}

void GameLayer::setCatRotation(Vec2 target)
{
    // The launcher cat's "sight" pose follows the angle, two degrees a frame, straight up on frame 30.
    if (auto* cat = dynamic_cast<engine::Armature*>(getChildByTag(6000))) {
        cat->getAnimation()->stop();
        cat->getAnimation()->play("sight");
        cat->getAnimation()->gotoAndPause(catFrameFor(target));
    } else if (launcherCat) {
        // At 45 degrees the frame is 52, so the picture leans (52 - 30) * 0.5 = 11 degrees; the
        // frame limits keep the lean within 15.
        launcherCat->setRotation((catFrameFor(target) - 30) * 0.5f);  // the stand-in picture leans instead
    }
}

void GameLayer::playCatMovement(const std::string& movement)
{
    if (auto* cat = dynamic_cast<engine::Armature*>(getChildByTag(6000))) {
        cat->getAnimation()->stop();
        cat->getAnimation()->play(movement);
    }
}

// Returns the cat to "wait" when a movement completes; "fail" and "victory" are left on their
// final pose.
void GameLayer::playArmatureAnimEnd(engine::Armature* armature, int eventType, const std::string& movement)
{
    if (eventType != int(engine::MovementEventType::COMPLETE) || movement == "fail" || movement == "victory") return;
    if (armature && armature->getTag() == 6000) armature->getAnimation()->play("wait");
}

namespace {
// The occupied cells' drawn places of one frame sorted by height, so that each step of the dotted
// line only measures the cells beside it: a cell further above or below the step than the touch
// distance (and a unit of allowance for rounding) cannot be within that distance of it.
class LineObstacles {
public:
    explicit LineObstacles(const std::vector<bubble*>& board)
    {
        // A place that is not a number would break the ordering std::sort relies on, and could not
        // lie within the touch distance anyway.
        for (const bubble* cell : board)
            if (cell->kind != KIND_EMPTY && std::isfinite(cell->pos.x) && std::isfinite(cell->pos.y))
                places_.push_back(cell->pos);
        std::sort(places_.begin(), places_.end(), [](Vec2 a, Vec2 b) { return a.y < b.y; });
    }
    // The same answer as GameLayer::haveBubbleBetweenPoints for the board it was made from.
    bool between(Vec2 a, Vec2 b, float limit) const
    {
        // With a limit of 20, a step from y 100 to y 130 measures only places from y 79 to y 151.
        float reach = limit + 1.0f;
        float low = std::min(a.y, b.y) - reach, high = std::max(a.y, b.y) + reach;
        auto it = std::lower_bound(places_.begin(), places_.end(), low, [](Vec2 p, float y) { return p.y < y; });
        for (; it != places_.end() && it->y <= high; ++it)
            if (GameLayer::getPointLineDistance(a, b, *it) < limit) return true;
        return false;
    }

private:
    std::vector<Vec2> places_;
};
} // namespace

// Walks from the launcher in 30-unit steps, placing one dot per step until a bubble, a dead end or
// the last dot. aimPhase shifts the whole row forward by one step a second; when it wraps, each
// dot takes over the place the one before it had reached, so the flow looks unbroken.
void GameLayer::drawLine(float dt)
{
    if (!aiming) {
        if (aimDotsShown) {
            hideLine();
            aimDotsShown = false;
            aimPhase = 0;
        }
        return;
    }
    aimDotsShown = true;
    aimPhase += dt;
    if (aimPhase > 1.0f) aimPhase -= 1.0f;
    Vec2 launch = getGunPosition();
    Vec2 step = (aimPoint - launch).normalized() * 30.0f;
    Vec2 prev = launch;
    Vec2 cur = launch + step * aimPhase;
    // Rebuilt on each call while aiming, since it holds copies of the cells' places and the cells
    // can move.
    const LineObstacles obstacles(board);
    const float limit = cellSize * 0.5f;
    size_t i = 0;
    bool stopped = false;
    for (; i < aimDots.size() && !stopped; ++i) {
        if (obstacles.between(prev, cur, limit)) break;
        // Fades and shrinks the dots along the line: at phase 0 the first has e = 0.99 (opacity
        // 253) and the thirtieth 0.68 (opacity 173).
        float e = (930.0f - (30.0f * i + 30.0f * aimPhase)) / 2790.0f + 0.66f;
        engine::Sprite* dot = aimDots[i];
        dot->setOpacity(uint8_t(std::min(255.0f, e * 255.0f)));
        dot->setVisible(true);
        dot->setPosition(cur);
        dot->setScale(e * 0.25f);
        prev = cur;
        cur = getNextPoint(cur, step, aimLineActive ? 1 : 0);
        // getNextPoint hands back the same point when the path cannot go on, which ends the line
        // after this dot.
        if (cur.distance(prev) < 0.1f) stopped = true;
    }
    for (size_t j = i; j < aimDots.size(); ++j) aimDots[j]->setVisible(false);
}

// Advances one step along the path. A side bounce flips step.x in the caller's variable, so the
// following calls carry on in the mirrored direction.
Vec2 GameLayer::getNextPoint(Vec2 p, Vec2& step, int bounce)
{
    float h = cellSize / 2;
    Vec2 q = p + step;
    if (isBubbleInRect(q)) return q;
    if (!bounce) {
        // A point still under the board's lower band may go on upward; otherwise, without
        // bouncing, the line ends at p.
        if (q.y < boardRect.getMinY() + h && step.y > 0) return q;
        return p;
    }
    if (q.y > boardRect.getMaxY() - h) q = p;
    float band = boardRect.size.width - cellSize;
    // The path turns half a cell inside the walls, where a bubble's edge touches. With right at
    // 460, a point at 475 comes back to 445.
    float right = boardRect.getMaxX() - h, left = boardRect.getMinX() + h;
    if (q.x > right) {
        float o = q.x - right;
        // Takes whole band widths out of a very long overshoot, so the mirrored point does not
        // land beyond the opposite side: with a band of 440, 500 becomes 60.
        if (o >= cellSize * boardCols - cellSize && band > 0) o = std::fmod(o, band);
        step.x = -step.x;
        q.x = right - o;
    } else if (q.x < left) {
        float o = left - q.x;
        if (o >= cellSize * boardCols - cellSize && band > 0) o = std::fmod(o, band);
        step.x = -step.x;
        q.x = left + o;
    }
    if (q.y < boardRect.getMinY() + h && step.y < 0) q.y = boardRect.getMinY() + h;
    return q;
}

bool GameLayer::haveBubbleBetweenPoints(Vec2 a, Vec2 b)
{
    float limit = cellSize * 0.5f;
    for (bubble* cell : board)
        if (cell->kind != KIND_EMPTY && getPointLineDistance(a, b, cell->pos) < limit) return true;
    return false;
}

// Distance from p to the segment, not to the endless line. For a (0,0) and b (10,0), p (5,3) has t
// = 50 of 100 and gives 3, while p (14,3) has t = 140, past b, and gives 5.
float GameLayer::getPointLineDistance(Vec2 a, Vec2 b, Vec2 p)
{
    Vec2 d = b - a;
    float t = (p.x - a.x) * d.x + (p.y - a.y) * d.y;
    float len2 = d.lengthSquared();
    if (t < 0) return p.distance(a);
    if (t > len2) return p.distance(b);
    // Equal end points pass both tests above with t = 0; this keeps the division below from being
    // 0 / 0.
    if (len2 <= 0) return p.distance(a);
    return p.distance(a + d * (t / len2));
}

// The dots are pictures of the bubble in the gun, so they must be loaded again when its kind
// changes. With no bubble the list stays empty and drawLine shows nothing.
void GameLayer::loadShootLine()
{
    for (engine::Sprite* dot : aimDots) {
        dot->removeFromParentAndCleanup(true);
        dot->release();
    }
    aimDots.clear();
    if (!gunBubble || gunBubble->kind <= 0) return;
    for (int i = 0; i < kDotCount; ++i) {
        engine::Sprite* dot = bubbleSprite(gunBubble->kind);
        // aimDots holds its own reference, paired with the release above, so its pointers stay
        // valid even if the dot leaves the layer first.
        dot->retain();
        addChild(dot, -4);
        dot->setVisible(false);
        aimDots.push_back(dot);
    }
}

void GameLayer::hideLine()
{
    for (engine::Sprite* dot : aimDots) dot->setVisible(false);
}

void GameLayer::loadCat(Vec2 at)
{
    GameConfig* config = GameConfig::getInst();
    CatData* data = config ? config->getCatData(currentCat) : nullptr;
    engine::Node* cat = nullptr;
    if (data && engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(data->animFile)) {
        if (engine::Armature* a = engine::Armature::create(data->animName)) {
            a->getAnimation()->play("wait");
            a->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* arm, engine::MovementEventType type, const std::string& name) {
                    playArmatureAnimEnd(arm, int(type), name);
                });
            cat = a;
        }
    }
    if (!cat) cat = boardSprite("cat0_full.png", 64);  // no skeleton for this cat: its picture stands in
    // The skeleton and the picture share this tag, so code looking the cat up by it must check for
    // an Armature before animating.
    cat->setTag(6000);
    cat->setPosition(at);
    addChild(cat, 1);
    launcherCat = cat;
}
