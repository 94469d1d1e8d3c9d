// Aiming and trajectory: the touch handlers, the launcher and cat pose, the dotted path.
#include "board/shot_path.h"
#include "config/game_config.h"
#include "engine/armature.h"
#include "engine/armature_animation.h"
#include "engine/armature_data.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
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

void GameLayer::onTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) { aiming = false; }

void GameLayer::touchBeganAt(Vec2 p)
{
    if (phase == PHASE_BOARD_ENTERING) {
        // The touch hurries the entrance: the board jumps the whole remaining distance.
        float g = getBottomToDeadLineDestans();
        float step = g < 4 * rowPitch ? (4 * rowPitch - g) * 0.05f / 10.0f : 0.0f;
        if (moveUpBubbleMap(step)) phase = PHASE_START_PROPS;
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
    aiming = true;
    if (int(std::fabs(p.x - aimPoint.x)) > 4 || int(std::fabs(p.y - aimPoint.y)) > 4) {
        takeGun(p, false);
        aimPoint = p;
    }
}

void GameLayer::touchEndedAt(Vec2 p)
{
    if (phase != PHASE_PLAYING) return;
    aiming = false;
    if (paused || finished || shotInFlight || linePending || skipTouch || p.y < kLauncherAreaTop) return;
    shotTarget = p;
    if (selectedProp < 0) {
        takeGun(p, true);
        adjustGunEnd();
    } else {
        if (engine::ui::Widget* item = propItem(selectedProp))
            propTouchByTutorial(item, int(engine::ui::TouchEventType::ENDED), item->getWorldPosition(), p);
        selectProp(-1);
    }
}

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

void GameLayer::playArmatureAnimEnd(engine::Armature* armature, int eventType, const std::string& movement)
{
    if (eventType != int(engine::MovementEventType::COMPLETE) || movement == "fail" || movement == "victory") return;
    if (armature && armature->getTag() == 6000) armature->getAnimation()->play("wait");
}

namespace {
// The most dots the aid's line shows (a long path off both walls is still drawn to its end).
constexpr size_t kMaxAidDots = 200;

// The place `distance` units along a line of points, or false past its end.
bool pointAlong(const std::vector<Vec2>& line, float distance, Vec2& out)
{
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        float len = line[i].distance(line[i + 1]);
        if (distance <= len) {
            out = len > 0 ? line[i] + (line[i + 1] - line[i]) * (distance / len) : line[i];
            return true;
        }
        distance -= len;
    }
    return false;
}
} // namespace

void GameLayer::drawLine(float dt)
{
    if (!aiming) {
        if (aimDotsShown) {
            hideLine();
            aimDotsShown = false;
            aimPhase = 0;
        }
        aimLineEndKey = -1;
        return;
    }
    aimDotsShown = true;
    aimPhase += dt;
    if (aimPhase > 1.0f) aimPhase -= 1.0f;
    const Vec2 launch = getGunPosition();
    // The line follows the flight the loaded bubble would make: the same touches, bounces and
    // moving board as the shot itself.
    const ShotPath path = followShotNow(aimPoint - launch, gunBubble && gunBubble->kind > 0 ? gunBubble->kind : KIND_COLOR_1);
    std::vector<Vec2> line{launch};
    line.insert(line.end(), path.corners.begin(), path.corners.end());
    line.push_back(path.stop);
    // The aid shows the whole way to the cell the shot joins; the short line keeps to its 30 dots
    // inside the board (it stops at a side wall), and ends where the shot would first touch.
    const bool aid = aimLineActive;
    const Vec2 step = (aimPoint - launch).normalized() * 30.0f;
    size_t shown = 0;
    bool reachedEnd = false;
    Vec2 last = launch;
    auto showDot = [&](Vec2 at, size_t i) {
        if (aid && i >= aimDots.size() && i < kMaxAidDots && gunBubble && gunBubble->kind > 0) {
            engine::Sprite* extra = bubbleSprite(gunBubble->kind);
            extra->retain();
            addChild(extra, -4);
            aimDots.push_back(extra);
        }
        if (i >= aimDots.size()) return false;
        float e = (930.0f - (30.0f * float(i) + 30.0f * aimPhase)) / 2790.0f + 0.66f;
        if (aid) e = std::max(e, 0.33f);  // the far end of a long aid stays as clear as the 30th dot
        engine::Sprite* dot = aimDots[i];
        dot->setOpacity(uint8_t(std::min(255.0f, e * 255.0f)));
        dot->setVisible(true);
        dot->setPosition(at);
        dot->setScale(e * 0.25f);
        last = at;
        return true;
    };
    for (size_t i = 0;; ++i) {
        Vec2 at;
        if (!pointAlong(line, 30.0f * (float(i) + aimPhase), at)) {
            reachedEnd = true;
            break;
        }
        if (!aid) {
            if (i >= size_t(kDotCount)) break;
            if (!path.corners.empty() && at.distance(launch) > path.corners[0].distance(launch)) break;
            // The short line leaves the board through a side or the top: it ends there.
            Vec2 probe = at - step, straight = step;
            if (i > 0 && getNextPoint(probe, straight, 0) == probe) break;
        }
        if (!showDot(at, shown)) break;
        ++shown;
    }
    if (reachedEnd) {
        // The last dot marks the end: the aid's sits on the cell the shot joins, the short line's where
        // the shot first touches.
        Vec2 end = path.stop;
        if (aid && path.end == ShotEnd::Lands) end = cellHome(path.key);
        if (showDot(end, shown)) ++shown;
        else reachedEnd = false;
    }
    for (size_t j = shown; j < aimDots.size(); ++j) aimDots[j]->setVisible(false);
    // The board model still holds this frame's cells, brought up to date for the path above.
    aimLineEndKey = reachedEnd ? (path.end == ShotEnd::Lands ? path.key : -1) : boardModel.nearestEmpty(last.x, last.y);
}

Vec2 GameLayer::getNextPoint(Vec2 p, Vec2& step, int bounce)
{
    float h = cellSize / 2;
    Vec2 q = p + step;
    if (isBubbleInRect(q)) return q;
    if (!bounce) {
        if (q.y < boardRect.getMinY() + h && step.y > 0) return q;
        return p;
    }
    if (q.y > boardRect.getMaxY() - h) q = p;
    // A bouncing step turns where a shot does: a shot's radius from the side walls.
    float right = shotWallX(true), left = shotWallX(false);
    float band = right - left;
    if (q.x > right) {
        float o = q.x - right;
        if (o >= band && band > 0) o = std::fmod(o, band);
        step.x = -step.x;
        q.x = right - o;
    } else if (q.x < left) {
        float o = left - q.x;
        if (o >= band && band > 0) o = std::fmod(o, band);
        step.x = -step.x;
        q.x = left + o;
    }
    if (q.y < boardRect.getMinY() + h && step.y < 0) q.y = boardRect.getMinY() + h;
    return q;
}

float GameLayer::getPointLineDistance(Vec2 a, Vec2 b, Vec2 p)
{
    Vec2 d = b - a;
    float t = (p.x - a.x) * d.x + (p.y - a.y) * d.y;
    float len2 = d.lengthSquared();
    if (t < 0) return p.distance(a);
    if (t > len2) return p.distance(b);
    if (len2 <= 0) return p.distance(a);
    return p.distance(a + d * (t / len2));
}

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
    cat->setTag(6000);
    cat->setPosition(at);
    addChild(cat, 1);
    launcherCat = cat;
}
