// Unlocks after a win on the frontier level: the prop that the next level unlocks flies from the
// middle of the screen into its item on the bar, and a newly unlocked launcher cat shows itself and
// becomes the player's cat.
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/armature.h"
#include "engine/armature_animation.h"
#include "engine/armature_data.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
#include "level/game_layer.h"
#include "level/prop_bar_art.h"

#include <cstdio>

using namespace engine;

namespace {

// The cat's armature, or its picture when the armature cannot be made.
Node* unlockedCatFigure(const CatData& cat)
{
    if (ArmatureDataManager::getInstance()->addArmatureFileInfo(cat.animFile))
        if (Armature* a = Armature::create(cat.animName)) {
            a->getAnimation()->play("wait");
            return a;
        }
    log("unlock: no armature %s for cat %d; its picture stands in", cat.animName.c_str(), cat.index);
    char frame[32];
    std::snprintf(frame, sizeof frame, "cat%d_full.png", cat.index);
    return boardSprite(frame, 96);
}

} // namespace

int GameLayer::unlockPropOrCat()
{
    GameConfig* config = GameConfig::getInst();
    // Only the frontier level unlocks; a win saved when the board was cleared has moved the frontier
    // already, so it remembers whether it stood there.
    if (!config || !(winKept ? frontierWin : levelIndex == config->maxLevel)) return 0;
    int p = config->getUnlockProp(levelIndex + 1);
    int c = config->getUnlockCat(levelIndex + 1);
    PropData* prop = config->getPropByIndex(p);
    CatData* cat = config->getCatData(c);
    if (!prop && !cat) return 0;
    Vec2 centre(240, 0.618f * screenHeight);

    if (prop) {
        ui::Widget* item = propItem(p);
        Sprite* icon = boardSprite(prop->icon, 64);
        icon->setPosition(centre);
        icon->setScale(0.01f);
        addChild(icon, 32);
        icon->runAction(Sequence::create(
            {ScaleTo::create(0.8f, 1.5f), DelayTime::create(2.0f),
             Spawn::create({MoveTo::create(0.8f, propItemCentre(item)), ScaleTo::create(0.8f, 0.1f)}),
             CallFunc::create([this, p] { playUnlockProp(propItem(p)); }), RemoveSelf::create()}));
    }
    if (cat) {
        config->setCurrentCat(c);
        Node* figure = unlockedCatFigure(*cat);
        figure->setPosition(centre);
        figure->setScale(0.01f);
        Sprite* title = boardSprite("unlockcattext.png", 120);
        title->setPosition(Vec2(0, -50));
        figure->addChild(title, 100);
        char name[32];
        std::snprintf(name, sizeof name, "unlockcattext%d.png", c);
        Sprite* catName = boardSprite(name, 120);
        catName->setAnchorPoint(Vec2(0.5f, 1));
        catName->setPosition(Vec2(0, -65));
        figure->addChild(catName, 100);
        addChild(figure, 31);
        figure->runAction(Sequence::create(
            {ScaleTo::create(0.8f, 1.5f), DelayTime::create(4.0f),
             Spawn::create({MoveTo::create(0.8f, Vec2(480, screenHeight)), ScaleTo::create(0.8f, 0.1f)}),
             RemoveSelf::create()}));
    }

    Sprite* rays = boardSprite("unlockguang.png", 300);
    rays->setPosition(centre);
    rays->setScale(0.01f);
    addChild(rays, 30);
    rays->runAction(Sequence::create(
        {Spawn::create({ScaleTo::create(0.8f, 0.7f), RotateBy::create(2.8f, 450)}), RemoveSelf::create()}));
    Sprite* flash = boardSprite("texiao_erase.png", 96);
    flash->setPosition(centre);
    flash->setScale(0.01f);
    flash->setVisible(false);
    flash->setOpacity(0);  // it fades in as it grows
    addChild(flash, 32);
    flash->runAction(Sequence::create(
        {Show::create(), DelayTime::create(0.8f),
         Spawn::create({ScaleTo::create(1.0f, 3.0f),
                        Sequence::create({FadeIn::create(0.3f), DelayTime::create(0.4f), FadeOut::create(0.3f)})}),
         RemoveSelf::create()}));
    return 1;
}

void GameLayer::playUnlockProp(ui::Widget* item)
{
    if (!item) return;
    Node* icon = item->getChildByTag(kPropIconTag);
    if (icon) {
        icon->setColor(Color3B(255, 255, 255));
        breatheIcon(icon);
    }
    item->removeChildByTag(kPropLockTag);
    refreshPropNumber(item->getTag());
    if (ui::Widget* number = ui::findWidget(item, "propnumber")) number->setVisible(true);
    if (ParticleSystem* sparkle = ParticleSystem::create("res/starsflash.plist")) {
        sparkle->setAutoRemoveOnFinish(true);
        sparkle->setPosition(icon ? icon->getPosition() : Vec2());
        item->addChild(sparkle, 2);
    }
}
