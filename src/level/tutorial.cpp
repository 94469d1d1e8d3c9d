#include "level/tutorial.h"

#include "app/qd_game_sound.h"
#include "config/game_config.h"
#include "engine/actions.h"
#include "engine/armature.h"
#include "engine/armature_animation.h"
#include "engine/armature_data.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
#include "level/game_layer.h"

#include <cstdlib>

using namespace engine;
using engine::ui::TouchEventType;

namespace {

// Height of the middle of a cat armature's box above its origin (the cats' boxes are 104 high).
constexpr float kCatArtLift = 52;

// Steps that point at a prop item first and at the board second.
bool isPropStep(int type) { return type == 3 || (type >= 6 && type <= 11); }

// Replaces the child `name` of `parent` by `node` at the same place (and under the same name).
void replaceChild(Node* parent, const std::string& name, Node* node, int z, Vec2 lift = Vec2())
{
    Vec2 at;
    if (ui::Widget* old = ui::findWidget(parent, name)) {
        at = old->getPosition();
        old->removeFromParentAndCleanup(true);
    } else if (Node* other = parent->getChildByName(name)) {
        at = other->getPosition() + lift;  // an earlier step's replacement stands there
        other->removeFromParentAndCleanup(true);
    }
    node->setName(name);
    node->setPosition(at - lift);
    parent->addChild(node, z);
}

} // namespace

Tutorial* Tutorial::creatWithType(GameLayer* layer, TutoData* step)
{
    auto* t = new Tutorial();
    if (!t->init(layer, step)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Tutorial::~Tutorial()
{
    if (darkLayer) darkLayer->release();
    log("Tutorial delete!!");
}

bool Tutorial::init(GameLayer* layer, TutoData* step)
{
    if (!layer || !step || !initWithColor(Color4B(0, 0, 0, 0), 480, 800)) return false;
    game = layer;
    type = step->index;
    stepsDone = 0;
    stepsNeeded = 2;
    target = game->getTutorialPoint(type);
    ui::Widget* item = nullptr;
    if (isPropStep(type)) {
        item = game->getTutorialTouchRef(type, 0);
        if (!item) {
            log("Tutorial: step %d has no prop item to point at", type);
            return false;
        }
    } else if (type < 0 || type > 11) {
        log("Tutorial: no step of type %d", type);
        return false;
    }
    setName("Tutorial");
    // The layer itself is clear black; the paw and its flashes keep their own colours.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);

    auto* touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touches->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    if ((darkLayer = game->darkBubbleMap())) darkLayer->retain();

    paw = ui::ImageView::create(ensureFrame("maozhang.png", 72));
    paw->setName("maozhang");  // scripts and tools press the paw by this name
    paw->setTouchEnabled(true);
    paw->setTouchCallback([this](ui::Widget* s, TouchEventType t) { touchCatHandCallback(s, int(t)); });
    paw->setScale(0.9f);
    addChild(paw, 1);
    if (!isPropStep(type)) {
        stepsNeeded = 1;
        paw->setPosition(target);
        // The taught shot must burst on the board it is taught on: the loaded bubble takes the colour
        // of the largest group next to where the shot at the paw lands.
        if (type == 0) game->changeShootBubble(game->tutorialShotColour(target));
    } else {
        if (type == 8) game->changeShootBubble(1);
        paw->setPosition(itemPoint());
    }
    paw->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.3f, 0.7f), CallFunc::create([this] { showLightCircl(paw); }), DelayTime::create(0.3f),
         ScaleTo::create(0.5f, 0.8f)})));

    // The cat with the step's hint.
    if ((catFigure = game->tutorialCat)) {
        catFigure->setVisible(true);
        replaceChild(catFigure, "textpic", ui::ImageView::create(step->text, ui::ImageSource::FILE), 0);
        GameConfig* config = GameConfig::getInst();
        CatData* cat = config ? config->getCatData(int(lrand48() % 5)) : nullptr;
        Node* figure = nullptr;
        if (cat && ArmatureDataManager::getInstance()->addArmatureFileInfo(cat->animFile))
            if (Armature* a = Armature::create(cat->animName)) {
                a->getAnimation()->play("wait");
                figure = a;
            }
        if (figure) replaceChild(catFigure, "catimg", figure, 10, Vec2(0, kCatArtLift));
        keepHintClearOfPaw();
    }
    scheduleUpdate();
    return true;
}

void Tutorial::keepHintClearOfPaw()
{
    // On a tall screen the board, and the paw with it, stands higher than the hint's place: the cat and
    // its hint rise until the hint's card is clear above the paw.
    auto* card = dynamic_cast<ui::Widget*>(catFigure ? catFigure->getChildByName("textpic") : nullptr);
    if (!card || !paw) return;
    const Size size = card->getContentSize();
    const float cardBottom = card->convertToWorldSpace(Vec2(0, 0)).y;
    const float cardLeft = card->convertToWorldSpace(Vec2(0, 0)).x;
    const float cardRight = card->convertToWorldSpace(Vec2(size.width, 0)).x;
    const Vec2 at = paw->convertToWorldSpace(Vec2(paw->getContentSize().width / 2, paw->getContentSize().height / 2));
    const float reach = 40;  // the paw's half size and a margin
    const float cardTop = card->convertToWorldSpace(Vec2(0, size.height)).y;
    if (at.x + reach < cardLeft || at.x - reach > cardRight || at.y + reach < cardBottom || at.y - reach > cardTop)
        return;
    catFigure->setPositionY(catFigure->getPositionY() + (at.y + reach - cardBottom));
}

Vec2 Tutorial::itemPoint() const
{
    ui::Widget* item = game->getTutorialTouchRef(type, 0);
    return item ? convertToNodeSpace(item->convertToWorldSpace(Vec2(item->getContentSize().width / 2,
                                                                     item->getContentSize().height / 2)))
                : target;
}

void Tutorial::update(float)
{
    if (!paw || !paw->isVisible()) return;
    if (stepsDone >= 1) {
        target = game->getTutorialPoint(type);
        paw->setPosition(target);
    } else if (isPropStep(type)) {
        paw->setPosition(itemPoint());  // the bar may still be sliding in
    }
}

bool Tutorial::onTouchBegan(Touch*, Event* event)
{
    if (stepsDone >= stepsNeeded) return false;  // done: the level takes touches while the layer goes
    event->stopPropagation();
    return true;
}

void Tutorial::onTouchMoved(Touch*, Event* event) { event->stopPropagation(); }
void Tutorial::onTouchEnded(Touch*, Event* event) { event->stopPropagation(); }
void Tutorial::onTouchCancelled(Touch*, Event* event) { event->stopPropagation(); }

void Tutorial::touchCatHandCallback(Ref*, int touchEvent)
{
    if (touchEvent != int(TouchEventType::ENDED) || stepsDone >= stepsNeeded) return;
    qdGameSound::getInst()->playEffect("res/music/click.mp3");
    if (type >= 3) {
        if (stepsDone == 0) {
            ui::Widget* item = game->getTutorialTouchRef(type, 0);
            sentEventToGame(touchEvent, item ? item->getWorldPosition() : Vec2(), target);
            target = game->getTutorialPoint(type);
            paw->setPosition(target);
        } else {
            game->onTouchTutorial(paw->getPosition());
        }
    } else {
        sentEventToGame(touchEvent, Vec2(), paw->getPosition());
    }
    stepsDone += 1;
    if (stepsDone >= stepsNeeded) finish();
}

void Tutorial::sentEventToGame(int touchEvent, Vec2, Vec2 touchPoint)
{
    switch (type) {
    case 0:
        // The shot at the paw; the level is not in play yet, so it is fired directly.
        game->onTouchTutorial(touchPoint);
        break;
    case 1:
        game->swap(game->swapBtn, touchEvent);
        break;
    case 2:
        game->powerToucheCallback(game->powerBtn, touchEvent);
        break;
    default:
        if (ui::Widget* item = game->getTutorialTouchRef(type, 0)) game->propTouchCallback(item, touchEvent);
        break;
    }
}

void Tutorial::finish()
{
    removeDarkening();
    runAction(Sequence::create({DelayTime::create(0.5f), RemoveSelf::create()}));
    if (GameConfig* config = GameConfig::getInst()) config->setTutorialType(type + 1);
    paw->stopAllActions();
    paw->setVisible(false);
    paw->setEnabled(false);
    game->gotoReadyGo();
}

void Tutorial::dismiss()
{
    removeDarkening();
    removeFromParentAndCleanup(true);
}

void Tutorial::removeDarkening()
{
    if (darkLayer) {
        darkLayer->removeFromParentAndCleanup(true);
        darkLayer->release();
        darkLayer = nullptr;
    }
    if (catFigure) catFigure->setVisible(false);
}

void Tutorial::showLightCircl(ui::ImageView* at)
{
    if (!at) return;
    Sprite* circle = boardSprite("starCircle.png", 64);
    circle->setPosition(at->getPosition());
    circle->setScale(0.1f);
    circle->setVisible(false);
    addChild(circle, 2);
    circle->runAction(Sequence::create(
        {Show::create(), Spawn::create({FadeOut::create(1.0f), ScaleTo::create(0.8f, 2.5f)}), RemoveSelf::create()}));
}
