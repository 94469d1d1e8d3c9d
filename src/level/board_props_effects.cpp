// The aimed props on the board (hammer, row paint, colour sweep), their highlights and the board's
// effects: the darkening veil, lightning strokes, the row-paint sweep and the flying key.
#include "app/bw_util.h"
#include "app/qd_game_sound.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/armature.h"
#include "engine/armature_data.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "level/board_art.h"
#include "level/game_layer.h"

#include <cmath>

using engine::Vec2;

namespace {

void sound(const char* path) { qdGameSound::getInst()->playEffect(path); }

// The ids reach useProp and setPropBubbleHighLight as plain ints; a value outside these three
// falls to the default branch there and touches no bubble.
enum AimedProp { PROP_HAMMER = 1001, PROP_ROW_PAINT = 1002, PROP_COLOUR_SWEEP = 1003 };

} // namespace

// Kinds 1 to 7 index the table from zero, so kind 3 reads tints[2], yellow. Any other kind,
// special bubbles included, gets white instead of reading past the table.
engine::Color3B GameLayer::colourTint(int colour)
{
    static const engine::Color3B tints[] = {{0, 255, 255}, {255, 0, 0},   {255, 255, 0}, {255, 0, 255},
                                            {0, 0, 255},   {0, 255, 0},   {255, 140, 0}};
    if (colour >= 1 && colour <= 7) return tints[colour - 1];
    return {255, 255, 255};
}

// Returns 1 when the prop acted and 0 when it did nothing; on 0 the tool sprite and the board are
// left as they were. The branches that act run the tool's last animation and then forget propTool.
int GameLayer::useProp(int propId, Vec2 point)
{
    int key = getBubbleToMapKey(point);
    if (key < 0) return 0;
    bubble* cell = board[size_t(key)];
    const int kind = cellKind(key);
    switch (propId) {
    case PROP_HAMMER: {
        // Read before the tool is shifted below, because the circle effect has to start where the
        // tool was drawn. Without a tool sprite the touched point serves instead.
        Vec2 toolAt = propTool ? propTool->getPosition() : point;
        if (propTool) {
            engine::Size s = propTool->getContentSize();
            // Moves the pivot to the bottom right corner and shifts the position by half the size,
            // so a centred tool stays in place: one of 60 by 40 at (100, 200) goes to (130, 180).
            // The swing then turns about that corner.
            propTool->setAnchorPoint(Vec2(1, 0));
            propTool->setPosition(toolAt + Vec2(s.width / 2, -s.height / 2));
            propTool->runAction(engine::Sequence::create(
                {engine::Spawn::create({engine::RotateBy::create(0.2f, 45), engine::ScaleTo::create(0.2f, 1.5f),
                                        engine::MoveBy::create(0.2f, Vec2(0, s.height / 2))}),
                 engine::RotateBy::create(0.15f, -90), engine::CallFunc::create([] { sound("res/music/chuzihit.mp3"); }),
                 engine::DelayTime::create(0.2f), engine::RemoveSelf::create()}));
            // The sequence ends by removing the node, so the pointer is dropped now and cannot
            // outlive it.
            propTool = nullptr;
        }
        darkBubbleMap(1.0f);
        playCircleAction(toolAt, 0.3f);
        eraseList.push_back(key);
        // The delay of 0.4 s lets the swing finish first: the hit sounds after 0.2 + 0.15 = 0.35
        // s.
        doEraseBubble(0.4f, 3);
        getSeparateBubble(dropList);
        SeparateBubble();
        return 1;
    }
    case PROP_ROW_PAINT: {
        if (propTool) {
            propTool->runAction(engine::Sequence::create(
                {engine::RotateBy::create(0.2f, 90), engine::RotateBy::create(0.2f, -90), engine::RemoveSelf::create()}));
            propTool = nullptr;
        }
        // The kind was read at the top, before paintCells runs, so the whole row takes the colour
        // of the cell that was aimed at.
        std::vector<int> row;
        getOneLineBubble(key, row, 0, FILTER_OCCUPIED);
        paintCells(row, kind);
        playDrawLineAction(cell->home, kind);
        darkBubbleMap(1.0f);
        sound("res/music/linecolour.mp3");
        return 1;
    }
    case PROP_COLOUR_SWEEP: {
        // The list may already hold keys, so only the growth tells how many bubbles this sweep
        // found.
        size_t before = eraseList.size();
        getSameBubbleInRect(kind, eraseList, FILTER_PLAIN_COLOR);
        size_t count = eraseList.size() - before;
        if (count == 0) return 0;  // a special bubble has no colour to sweep; the tool stays
        if (propTool) {
            engine::Size s = propTool->getContentSize();
            propTool->setAnchorPoint(Vec2(0.5f, 0.5f));
            propTool->setPosition(propTool->getPosition() + Vec2(-s.width / 2, s.height / 2));
            propTool->runAction(engine::Sequence::create(
                {engine::RotateBy::create(0.1f, 45), engine::RotateBy::create(0.2f, -90), engine::RemoveSelf::create()}));
            propTool = nullptr;
        }
        // Set before doLightningFlash, which reads it to space the strokes. Ten bubbles give a
        // veil of 0.7 s and nine strokes, the last starting at 0.3 + 8 * 0.07 = 0.86 s.
        eraseInterval = 0.07f;
        darkBubbleMap(0.07f * float(count));
        doLightningFlash(0.3f, eraseList);
        doEraseBubble(0.3f, 3);
        getSeparateBubble(dropList);
        SeparateBubble();
        return 1;
    }
    default:
        return 0;  // not an aimed prop: nothing was done
    }
}

void GameLayer::setAllBubbleHighLight(bool on)
{
    for (bubble* b : board) b->setHighLight(on);
}

// Selects cells with the same calls and filters as useProp, so what lights up is what the prop
// would act on. The old marks go first, so a point off the board leaves nothing lit.
void GameLayer::setPropBubbleHighLight(int propId, Vec2 point)
{
    setAllBubbleHighLight(false);
    int key = getBubbleToMapKey(point);
    if (key < 0) return;
    std::vector<int> keys;
    switch (propId) {
    case PROP_HAMMER: keys.push_back(key); break;
    case PROP_ROW_PAINT: getOneLineBubble(key, keys, 0, FILTER_OCCUPIED); break;
    case PROP_COLOUR_SWEEP: getSameBubbleInRect(cellKind(key), keys, FILTER_PLAIN_COLOR); break;
    default: break;
    }
    for (int k : keys) board[size_t(k)]->setHighLight(true);
}

// This form hands the veil to the caller, who decides when it ends; the overload with a duration
// removes it by itself. At order 29 it covers the bubbles but stays under the strokes at 49 and
// 50.
engine::ColorLayer* GameLayer::darkBubbleMap()
{
    engine::ColorLayer* veil = engine::ColorLayer::create(engine::Color4B(0, 0, 0, 128), 480, screenHeight);
    veil->setPosition(Vec2(0, 0));
    addChild(veil, 29);
    return veil;
}

void GameLayer::darkBubbleMap(float duration)
{
    darkBubbleMap()->runAction(
        engine::Sequence::create({engine::DelayTime::create(duration), engine::RemoveSelf::create()}));
}

// Joins neighbouring entries of the list, so n keys give n - 1 strokes and fewer than two give
// none, not even the sound.
void GameLayer::doLightningFlash(float delay, std::vector<int>& list)
{
    if (list.size() < 2) return;
    sound("res/music/lightning.mp3");
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        int a = list[i], b = list[i + 1];
        // A pair with a key off the board is skipped, but its time slot stays, as the delay
        // depends on i.
        if (a < 0 || b < 0 || a >= int(board.size()) || b >= int(board.size())) continue;
        Vec2 from = board[size_t(a)]->pos, to = board[size_t(b)]->pos;
        engine::Sprite* stroke = engine::Sprite::create();
        stroke->setPosition(from);
        // Anchored at the middle of its left edge, the stroke starts at the first bubble and both
        // the stretch and the turn run towards the second.
        stroke->setAnchorPoint(Vec2(0, 0.5f));
        addChild(stroke, 50);
        float dx = to.x - from.x, dy = to.y - from.y;
        // The scale is the distance over 200, so bubbles 300 units apart give 1.5.
        stroke->setScaleX(std::sqrt(dx * dx + dy * dy) / 200.0f);
        // Converts radians to degrees and flips the sign: a target straight above has an angle of
        // 90 and gets a rotation of -90.
        stroke->setRotation(-std::atan2(dy, dx) * 57.29578f);
        stroke->setVisible(false);
        stroke->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay + float(i) * eraseInterval), engine::Show::create(),
             engine::Animate::create(bwUtil::animationWithFrame("lightning_", 3, 0.1f)), engine::RemoveSelf::create()}));
    }
}

void GameLayer::playDrawLineAction(Vec2 at, int colour)
{
    engine::Sprite* circle = boardSprite("starCircle.png", 64);
    circle->setPosition(at);
    circle->setScale(0.1f);
    circle->setVisible(false);
    addChild(circle, 50);
    circle->runAction(engine::Sequence::create(
        {engine::Show::create(),
         engine::Spawn::create({engine::FadeOut::create(1.0f), engine::ScaleTo::create(0.8f, 4.5f)}),
         engine::RemoveSelf::create()}));
    // Two strokes sweep outwards from the cell at 300 units a second, one to each side.
    for (int side = 0; side < 2; ++side) {
        engine::Sprite* stroke = boardSprite("ransetexiao_0.png", 48);
        stroke->setColor(colourTint(colour));
        stroke->setPosition(at);
        stroke->setOpacity(1);
        addChild(stroke, 49);
        Vec2 end = side == 0 ? Vec2(0, at.y) : Vec2(480, at.y);
        // The time follows the distance to the side, which keeps both strokes equally fast: from x
        // = 120 the left one takes 0.4 s and the right one 1.2 s.
        float time = side == 0 ? at.x / 300.0f : (480 - at.x) / 300.0f;
        if (side == 0) stroke->setRotation(180);
        stroke->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::FadeIn::create(0.1f), engine::MoveTo::create(time, end)}),
             engine::RemoveSelf::create()}));
    }
}

void GameLayer::playGetKeyAnim(Vec2 at)
{
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("res/keyfly.ExportJson");
    engine::Armature* key = engine::Armature::create("keyfly");
    if (!key) return;  // logged by the armature; the board opens all the same
    key->setTag(5000);
    key->setPosition(at);
    key->getAnimation()->play("fly");
    // Every movement event of the armature is passed on to playArmatureAnimEnd, which receives the
    // event type as an int and has to tell the events apart itself.
    key->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* arm, engine::MovementEventType type, const std::string& name) {
            playArmatureAnimEnd(arm, int(type), name);
        });
    addChild(key, 30);
}
