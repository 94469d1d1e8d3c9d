// Keyboard play for players who prefer keys: the left and right arrows turn the aim (the dotted path
// shows it), space shoots along it. Each key acts through the same steps as a finger, so the rules of
// when a touch may aim or shoot hold for keys too.
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"
#include "level/game_layer.h"
#include "level/tutorial.h"

#include <algorithm>
#include <cmath>

using engine::KeyCode;
using engine::Vec2;

namespace {
constexpr float kKeyAimStep = 2.0f;   // degrees per press (held keys repeat)
constexpr float kKeyAimLimit = 80.0f; // the aim stays this far from the horizontal walls
constexpr float kAimReach = 320.0f;   // distance of the aim point from the launcher
constexpr float kLowestAim = 230.0f;  // aim points stay above the launcher area
} // namespace

void GameLayer::onKeyPressed(KeyCode key, engine::Event*)
{
    if (key == KeyCode::KEY_LEFT_ARROW) keyAim(-kKeyAimStep);
    else if (key == KeyCode::KEY_RIGHT_ARROW) keyAim(kKeyAimStep);
}

Vec2 GameLayer::keyAimTarget() const
{
    Vec2 gunAt = getGunPosition();
    float rad = keyAimDegrees * 3.14159265f / 180.0f;
    float reach = std::max(kAimReach, (kLowestAim - gunAt.y) / std::cos(rad));
    return gunAt + Vec2(std::sin(rad) * reach, std::cos(rad) * reach);
}

void GameLayer::keyAim(float degrees)
{
    if (phase != PHASE_PLAYING || paused || finished) return;
    keyAimDegrees = std::clamp(keyAimDegrees + degrees, -kKeyAimLimit, kKeyAimLimit);
    if (aiming) touchMovedAt(keyAimTarget());
    else touchBeganAt(keyAimTarget());
}

void GameLayer::keyShoot()
{
    // While a tutorial step points its paw, space does what the paw shows (the taught shot), as a tap
    // on the paw would; the step takes no other aim.
    Vec2 paw;
    if (tutorialPawPoint(paw)) {
        auto* tutorial = dynamic_cast<Tutorial*>(getChildByName("Tutorial"));
        if (tutorial && !paused && !finished) tutorial->touchCatHandCallback(tutorial->paw, int(engine::ui::TouchEventType::ENDED));
        return;
    }
    if (phase != PHASE_PLAYING || paused || finished) return;
    Vec2 target = keyAimTarget();
    if (!aiming) touchBeganAt(target);
    touchEndedAt(target);
}
