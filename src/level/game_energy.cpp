// The launcher cat's energy and power: every burst or dropped bubble charges the energy, the bar
// climbs towards it, and a full bar makes the power button glow. Pressing it spends the charge on the
// cat's power: extra shots, a special bubble in the launcher, or a free prop.
#include "app/qd_game_sound.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
#include "level/game_layer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;

bool GameLayer::isExtraShots(int code) { return code >= 101 && code <= 103; }

namespace {
bool isFreeProp(int code) { return code >= 501 && code <= 503; }

// A power's icon with the shot trail on it flies from the launcher along a curve that rises 100 units
// over its middle, then runs `then` and leaves (the trail goes with it).
void flyPowerIcon(GameLayer* layer, Sprite* icon, Vec2 from, Vec2 to, float wait, std::function<void()> then)
{
    if (auto* trail = ParticleSystem::create("res/mytest2.plist")) {
        trail->setPosition(Vec2(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
        icon->addChild(trail, 1);
    }
    icon->setPosition(from);
    layer->addChild(icon, 31);
    BezierConfig curve;
    curve.controlPoint_1 = from;
    curve.controlPoint_2 = Vec2(from.x + (to.x - from.x) / 2, from.y + 100);
    curve.endPosition = to;
    std::vector<FiniteTimeAction*> steps{BezierTo::create(1.0f, curve)};
    if (wait > 0) steps.push_back(DelayTime::create(wait));
    steps.push_back(CallFunc::create(std::move(then)));
    steps.push_back(RemoveSelf::create(false));
    icon->runAction(Sequence::create(steps));
}
} // namespace

int GameLayer::catPowerCode() const
{
    GameConfig* config = GameConfig::getInst();
    CatData* cat = config ? config->getCatData(currentCat) : nullptr;
    return cat ? cat->getCatSpecelBubbleState() : -1;
}

float GameLayer::addEnergyByEraseNumber(int erased)
{
    int code = catPowerCode();
    float factor = 0.8f;
    if (code >= 301 && code <= 303) factor = 0.8f + 0.2f * float(code - 301);
    else if (isFreeProp(code)) factor = 0.8f + 0.2f * float(code - 501);
    return float(erased) * factor;
}

void GameLayer::updateEnergyBar(float dt)
{
    if (!energyBar) return;
    float percent = energyBar->getPercent();
    if (percent >= 100) {
        if (powerBtn && powerBtn->getChildrenCount() == 0) {
            auto* glow = ui::ImageView::create(ensureFrame("energybarguang.png", 96));
            Size s = powerBtn->getContentSize();
            glow->setPosition(Vec2(s.width / 2, s.height / 2 + 5));
            glow->setOpacity(128);
            glow->runAction(RepeatForever::create(Sequence::create({FadeTo::create(0.4f, 240), FadeTo::create(0.8f, 128)})));
            glow->setTouchEnabled(false);
            glow->setEnabled(false);
            powerBtn->addChild(glow);
        }
        return;
    }
    if (energy == percent) return;
    energyTimer += dt;
    int k = int(energyTimer / 0.01f);
    if (k < 1) return;
    energyTimer -= float(k) * 0.01f;
    energyBar->setPercent(std::min(std::floor(percent + float(k)), std::floor(energy)));
}

void GameLayer::powerToucheCallback(Ref*, int touchEvent)
{
    if (touchEvent != int(ui::TouchEventType::ENDED)) return;
    qdGameSound::getInst()->playEffect("res/music/click.mp3");
    if (energy != 100.0f) return;
    if (powerBtn) powerBtn->removeAllChildrenWithCleanup(true);
    if (energyBar) energyBar->setPercent(1);
    energy = 1.0f;
    int code = catPowerCode();
    if (code < 1) return;  // a cat without a power spends the charge for nothing
    GameConfig* config = GameConfig::getInst();
    if (config) config->finishRenwu(4);
    log("cat power %d used", code);
    Vec2 launcher = getGunPosition();
    if (isExtraShots(code)) {
        char name[32];
        std::snprintf(name, sizeof name, "bubble_%d.png", code);
        flyPowerIcon(this, boardSprite(name), launcher, getSeatPosition(), 1.0f, [this] { catAddShootBubble(); });
    } else if (isFreeProp(code)) {
        int m = levelIndex / 3;
        if (m < 1 || m > 7) m = 7;
        int index = int(lrand48() % m);
        PropData* prop = config ? config->getPropByIndex(index) : nullptr;
        Sprite* icon = boardSprite(prop && !prop->icon.empty() ? prop->icon : "cuizi.png");
        icon->setScale(0.7f);
        // To the middle of that prop's item in the prop bar (the bar itself, or the launcher, without it).
        Vec2 to = launcher;
        ui::Widget* bar = layoutRoot ? ui::findWidget(layoutRoot, "propview") : nullptr;
        auto* list = bar ? dynamic_cast<ui::ListView*>(ui::findWidget(bar, "proplist")) : nullptr;
        ui::Widget* item = list ? list->getItem(size_t(index)) : nullptr;
        if (item) {
            Size s = item->getContentSize();
            to = convertToNodeSpace(item->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
        } else if (bar) {
            to = convertToNodeSpace(bar->getWorldPosition());
        }
        flyPowerIcon(this, icon, launcher, to, 0, [this, index] { catAddPropNumber(index); });
    } else {
        changeShootBubble(code);  // the loaded bubble becomes the power's special kind
    }
}

void GameLayer::catAddShootBubble()
{
    int code = catPowerCode();
    if (isExtraShots(code)) AddShootBubble(code - 99);
}
