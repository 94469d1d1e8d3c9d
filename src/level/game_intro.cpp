// The introduction of a level: the start props bought before it, the clock or the little cat,
// the "ready-go" banner, and the swap hint.
#include <algorithm>

#include "app/qd_game_sound.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/armature.h"
#include "engine/armature_animation.h"
#include "engine/armature_data.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
#include "level/game_layer.h"

#include <cstdlib>

using namespace engine;

void GameLayer::getStartProp()
{
    GameConfig* config = GameConfig::getInst();
    if (!config) return;
    float delay = 0;
    for (int i = 0; StartPropData* prop = config->getStartPropList(i); ++i) {
        if (!prop->selected) continue;
        if (i == 0) {
            // The aiming-line aid for free, marked on its item of the prop bar.
            if (!aimLineActive) switchAimLineOn();
        } else if (i <= 3) {
            // The prop's icon flies from the middle of the field to where it takes effect.
            Sprite* icon = boardSprite(prop->icon.empty() ? "startprop_addball.png" : prop->icon, 48);
            Vec2 from(getGunPosition().x, 0.382f * screenHeight);
            Vec2 to = i == 1 ? getSeatPosition() : getGunPosition();
            // The surprise prop is drawn now, so that its icon flies to the item of the prop it gives.
            int item = 0;
            if (i == 3) {
                int n = levelIndex / 3;
                if (n == 0 || n > 7) n = 7;
                item = int(lrand48() % n);
                if (ui::Widget* target = propItem(item)) {
                    const Size s = target->getContentSize();
                    to = convertToNodeSpace(target->convertToWorldSpace(Vec2(s.width / 2, s.height / 2)));
                }
            }
            if (auto* trail = ParticleSystem::create("res/mytest2.plist")) {
                trail->setPosition(Vec2(icon->getContentSize().width / 2, icon->getContentSize().height / 2));
                icon->addChild(trail);
            }
            icon->setPosition(from);
            icon->setVisible(false);
            addChild(icon, 31);
            BezierConfig curve;
            curve.controlPoint_1 = from;
            curve.controlPoint_2 = Vec2((from.x + to.x) / 2, from.y + 100);
            curve.endPosition = to;
            std::vector<FiniteTimeAction*> steps{DelayTime::create(delay), Show::create(), BezierTo::create(1.0f, curve),
                                                 RemoveSelf::create()};
            if (i == 1) {
                steps.insert(steps.end() - 1, DelayTime::create(0.3f));
                steps.insert(steps.end() - 1, CallFunc::create([this] { AddShootBubble(5); }));
            } else if (i == 2) {
                steps.insert(steps.end() - 1, CallFunc::create([this] { changeShootBubble(KIND_BIG_BOMB); }));
            } else {
                steps.insert(steps.end() - 1, CallFunc::create([this, item] { catAddPropNumber(item); }));
            }
            icon->runAction(Sequence::create(steps));
        }
        delay += 1.0f;
    }
    // A start prop bought once is used once: a restart of the level in place does not bring it back.
    for (int i = 0; StartPropData* prop = config->getStartPropList(i); ++i) prop->selected = 0;
}

void GameLayer::playReadyGo()
{
    float bannerDelay = 0.3f;
    if (levelKind == KIND_TIMED) {
        if (clockImage) {
            Vec2 home = clockImage->getPosition();
            clockImage->setVisible(true);
            clockImage->setPosition(Vec2(240, 60 - 0.618f * screenHeight));
            clockImage->runAction(Sequence::create(
                {ScaleTo::create(0.2f, 1.0f), DelayTime::create(1.0f),
                 Spawn::create({MoveTo::create(0.5f, home), ScaleTo::create(0.5f, 0.5f)})}));
        }
        if (timeBar) timeBar->runAction(Sequence::create({DelayTime::create(1.7f), Show::create()}));
        bannerDelay = 1.8f;
    } else if (levelKind == KIND_SHOTS) {
        Node* cat = nullptr;
        if (ArmatureDataManager::getInstance()->addArmatureFileInfo("res/anim/littlecat.ExportJson"))
            if (Armature* a = Armature::create("littlecat")) {
                a->getAnimation()->play("catboy_ing");
                cat = a;
            }
        if (!cat) cat = boardSprite("cat0_full.png", 64);
        cat->setPosition(Vec2(240, 0.372f * screenHeight));
        cat->setScale(0.1f);
        addChild(cat, 50);
        cat->runAction(Sequence::create({Show::create(), ScaleTo::create(0.2f, 1.5f), DelayTime::create(1.0f),
                                         Spawn::create({MoveTo::create(0.5f, Vec2(125, screenHeight - 15)),
                                                        ScaleTo::create(0.5f, 0.5f)}),
                                         RemoveSelf::create()}));
    }
    // The tutorial's last shot may still be flying, or its praise word floating over the
    // middle: the praise goes first, so "Ready Go!" never lands on top of it (a shot's flight
    // to the top takes well under 0.6 s).
    if (shotInFlight || getChildByName(kPraiseName))
        bannerDelay = std::max(bannerDelay, kPraiseSeconds + 0.6f);
    Sprite* banner = boardSprite("ready-go.png", 200);
    banner->setName(kReadyGoName);
    banner->setPosition(Vec2(240, 400));
    banner->setScale(0.1f);
    banner->setVisible(false);
    addChild(banner, 30);
    banner->runAction(Sequence::create({DelayTime::create(bannerDelay), Show::create(), FadeIn::create(0.4f),
                                        DelayTime::create(1.0f), FadeOut::create(0.5f), RemoveSelf::create()}));
    banner->runAction(Sequence::create({DelayTime::create(bannerDelay), ScaleTo::create(0.4f, 1.1f),
                                        DelayTime::create(1.0f), ScaleTo::create(0.5f, 0.8f)}));
    qdGameSound::getInst()->playEffect("res/music/ready.mp3");
}

void GameLayer::gotoReadyGo()
{
    if (phase == PHASE_TUTORIAL) phase = PHASE_READY_GO;
}

void GameLayer::showSwapTittle()
{
    if (swapHint) {
        swapHint->removeFromParentAndCleanup(true);
        swapHint->release();
        swapHint = nullptr;
    }
    if (levelIndex != 1 || swapHintShown || !swapBtn) return;
    swapHintShown = true;
    Sprite* hint = boardSprite("swap_point.png", 64);
    hint->retain();
    swapHint = hint;
    hint->setPosition(convertToNodeSpace(swapBtn->getWorldPosition()) + Vec2(0, 60));
    hint->setOpacity(0);
    addChild(hint, 30);
    hint->runAction(Repeat::create(Sequence::create({FadeIn::create(0.5f), FadeOut::create(0.5f)}), 3));
}
