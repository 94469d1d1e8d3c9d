// Score, praise and combos, the score bar and its stars, the time bar, flying gold.
#include "app/qd_game_sound.h"
#include "config/game_config.h"
#include "config/game_modes.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
#include "level/game_layer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

// Adds up a session's points and shows them, along with stars, time and gold. Points from addScore
// and showCombo meet in showScoreChange, which changes score and rewrites its label; the floating
// pictures only accompany that. The star bar during play and getFinalStar at the end both measure
// score against a target built from placedBubbles, targetBubble and scoreFactor. Gold is booked in
// Resource before its coin flies, and addGold refreshes the display on arrival.
const char* const kNumberFont = "res/number.fnt";

// Falls back to an empty node when the font gives no label, so showCombo can place and animate the
// result without a null check.
Node* numberLabel(int value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    if (Label* l = Label::createWithBMFont(kNumberFont, text)) return l;
    return Node::create();
}

} // namespace

// Hands out a label that is already a child of the layer, reusing a pooled one if there is one.
// Null comes back when the pool is empty and the font fails; addScore handles that.
Label* GameLayer::takeScoreLabel(int points)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d", points);
    if (scoreLabelPool.empty()) {
        Label* fresh = Label::createWithBMFont(kNumberFont, text);
        if (fresh) addChild(fresh, 50);
        return fresh;
    }
    Label* label = scoreLabelPool.back();
    scoreLabelPool.pop_back();
    label->setString(text);
    label->setOpacity(255);
    // The label has to join the layer before the pool's reference is released, or the release
    // could destroy it.
    addChild(label, 50);
    label->release();  // the layer holds it now
    return label;
}

// The retain comes first because the parent may hold the last reference. The pool owns that
// reference until takeScoreLabel releases it. Removal with cleanup also stops the label's
// remaining actions, so its next float starts with none left over.
void GameLayer::returnScoreLabel(Label* label)
{
    label->retain();
    scoreLabelPool.push_back(label);
    label->removeFromParentAndCleanup(true);
}

// Floats the points up from a spot and adds them to the score after the same delay. Three
// sequences run side by side on the label. The fading one ends it at delay + 0.9 s, when the rise,
// which lasts from 0.4 s to 1.4 s, has covered about 10 of its 20 units.
void GameLayer::addScore(int points, Vec2 at, float delay)
{
    Label* pooled = takeScoreLabel(points);
    Node* label = pooled;
    if (!label) {
        label = Node::create();  // no number font: the float runs unseen, the points still count
        addChild(label, 50);
    }
    Vec2 p = at;
    if (delay > 0) {
        // A little sideways play, no more than keeps a row's neighbouring labels apart, and every other
        // column's label a little higher, so that "60" and "70" side by side never read as "6070".
        p.x += float(2 * drand48() - 1) * cellSize / 8;
        // Taken from the unshifted x, so the random shift cannot change the column. With a
        // cellSize of 40, x = 120 is column 3: the label goes up by 10 and sideways by at most 5.
        const long column = std::lround(at.x / cellSize);
        if (column % 2 != 0) p.y += cellSize / 4;
    }
    label->setPosition(p);
    label->setScale(0.1f);
    label->setVisible(false);
    FiniteTimeAction* end = RemoveSelf::create();
    if (pooled) end = CallFunc::create([this, pooled] { returnScoreLabel(pooled); });
    label->runAction(Sequence::create({DelayTime::create(delay), Show::create(), FadeIn::create(0.4f),
                                       FadeOut::create(0.5f), end}));
    label->runAction(Sequence::create({DelayTime::create(delay + 0.4f), MoveTo::create(1.0f, p + Vec2(0, 20))}));
    label->runAction(Sequence::create({DelayTime::create(delay), ScaleTo::create(0.3f, 0.8f), ScaleTo::create(0.1f, 0.5f)}));
    // The wait runs on the layer, not on the label, so that startGame's stopAllActions can cancel
    // it.
    if (delay > 0.001f)
        runAction(Sequence::create({DelayTime::create(delay), CallFunc::create([this, points] { showScoreChange(points); })}));
    else
        showScoreChange(points);
}

void GameLayer::showScoreChange(int points)
{
    score += points;
    GameConfig* config = GameConfig::getInst();
    // Story and reward levels keep the running score in the middle column (SCORE), beside their best; the
    // endless modes moved it to the cat counter's place (the set-up of the session decides the same way).
    const bool level = !config || config->gameMode == MODE_LEVEL || config->gameMode == MODE_REWARD_LEVEL;
    setLabel(level ? targetLabel : scoreLabel, score);
}

// Doubles with the combo and drops the fraction: 2 gives 25, 3 gives 50, 4 gives 100, 5 gives 200.
// From 6 on it stays at 250.
int GameLayer::comboBonus(int combo)
{
    if (combo > 5) return 250;
    return int(std::pow(2.0, double(combo - 1)) * 125.0 / 10.0);
}

// An empty string means no praise, and showCombo then plays no sound either.
std::string GameLayer::praiseFor(int count)
{
    if (count <= 3) return "";
    if (count <= 6) return "good.png";
    if (count <= 10) return "great.png";
    if (count <= 15) return "AMAZING!.png";
    return "AWESOME!.png";
}

void GameLayer::showCombo(Vec2 at, int count)
{
    at.x = std::max(130.0f, std::min(350.0f, at.x));
    at.y = std::min(at.y, screenHeight - 200);
    std::string praise = praiseFor(count);
    const char* chosen = nullptr;
    if (count >= 16) chosen = "res/music/unbeleveble.mp3";
    else if (count >= 11) chosen = "res/music/great.mp3";
    // Clearings of 4 to 10 have no sound for their size; a comboCount of 6 or more supplies one,
    // alternating between odd and even.
    if (comboCount > 5 && !chosen) chosen = comboCount % 2 ? "res/music/amazing.mp3" : "res/music/good.mp3";
    if (!praise.empty()) {
        if (chosen) {
            // An empty node carries the wait, which grows with the clearing: 12 bubbles at an
            // eraseInterval of 0.05 s wait 1.3 s.
            Node* waiter = Node::create();
            addChild(waiter);
            std::string path = chosen;
            waiter->runAction(Sequence::create({DelayTime::create(count * eraseInterval + 0.7f),
                                                CallFunc::create([path] { qdGameSound::getInst()->playEffect(path.c_str()); }),
                                                RemoveSelf::create()}));
        }
        Sprite* s = boardSprite(praise, 160);
        s->setName(kPraiseName);
        Vec2 p = at + Vec2(0, -30);
        s->setPosition(p);
        s->setScale(0.1f);
        s->setVisible(false);
        addChild(s, 30);
        s->runAction(Sequence::create({DelayTime::create(0.4f), Show::create(), FadeIn::create(0.4f),
                                       FadeOut::create(0.9f), RemoveSelf::create()}));
        s->runAction(Sequence::create({DelayTime::create(0.8f), MoveTo::create(1.0f, p + Vec2(0, 12))}));
        s->runAction(Sequence::create({DelayTime::create(0.4f), ScaleTo::create(0.3f, 1.5f), ScaleTo::create(0.1f, 1.0f)}));
    }
    if (comboCount <= 1) return;
    int bonus = comboBonus(comboCount);
    Sprite* x = boardSprite("X.png", 48);
    Vec2 p = at + Vec2(-20, -150);
    x->setPosition(p);
    x->setScale(0.1f);
    x->setVisible(false);
    addChild(x, 30);
    Sprite* word = boardSprite("COMBO.png", 96);
    word->setPosition(Vec2(20, 60));
    x->addChild(word);
    // The number shown is one below comboCount, while the bonus uses comboCount itself: a count of
    // 3 shows 2 and pays 50.
    Node* count1 = numberLabel(comboCount - 1);
    count1->setPosition(Vec2(50, 20));
    x->addChild(count1);
    Node* bonusLabel = numberLabel(bonus);
    bonusLabel->setPosition(Vec2(20, -25));
    x->addChild(bonusLabel);
    // The children take scale and movement from their parent but run their own show and fade,
    // timed like the parent's so that all vanish together.
    for (Node* child : {static_cast<Node*>(word), count1, bonusLabel}) {
        child->setVisible(false);
        child->runAction(Sequence::create({DelayTime::create(0.4f), Show::create(), FadeIn::create(0.4f), FadeOut::create(0.9f)}));
    }
    x->runAction(Sequence::create({DelayTime::create(0.4f), Show::create(), FadeIn::create(0.4f), FadeOut::create(0.9f),
                                   RemoveSelf::create()}));
    x->runAction(Sequence::create({DelayTime::create(0.8f), MoveTo::create(1.0f, p + Vec2(0, 10))}));
    x->runAction(Sequence::create({DelayTime::create(0.4f), ScaleTo::create(0.3f, 1.5f), ScaleTo::create(0.1f, 1.0f)}));
    showScoreChange(bonus);
}

// With both limits set, stars go by shots fired, and fewer is better: limits of 20 and 30 give 3
// stars for 19 shots, 2 for 20 to 29 and 1 from 30 on. Otherwise the score decides.
int GameLayer::getFinalStar()
{
    int t1 = levelData ? levelData->targetScore : 0;
    int t2 = levelData ? levelData->targetScore1 : 0;
    if (t1 > 0 && t2 > t1) {
        if (shotsFired < t1) return 3;
        if (shotsFired < t2) return 2;
        return 1;
    }
    if (score < 1) return 0;
    float target = float(placedBubbles + (levelData ? levelData->targetBubble : 0)) * scoreFactor;
    if (target <= 0) return 3;
    // One star for each full target: 60 bubbles at a factor of 15 make 900, so 1850 points give 2
    // stars and 899 give none.
    int stars = int(float(score) / target);
    return std::max(0, std::min(3, stars));
}

void GameLayer::updateStarsLoadingbar(float)
{
    float target = float((levelData ? levelData->targetBubble : 0) + placedBubbles) * scoreFactor;
    float ratio = target > 0 ? float(score) / target : 0.0f;
    if (ratio < 1) {
        if (scoreBar) scoreBar->setPercent(ratio * 50);
        return;
    }
    // starsLit remembers what is already lit, so a star flares once per session, and a jump in
    // ratio from 0.9 to 2.1 lights two in one call. A missing star widget ends the loop without
    // counting.
    while (starsLit < int(ratio) && starsLit <= 2) {
        char name[16];
        std::snprintf(name, sizeof name, "star%d", starsLit);
        ui::Widget* star = floor ? ui::findWidget(floor, name) : nullptr;
        if (!star) break;
        star->setColor(Color3B(255, 255, 255));
        star->setOpacity(255);
        star->runAction(Sequence::create({ScaleBy::create(0.1f, 1.1f), ScaleBy::create(0.1f, 0.9090909f)}));
        if (auto* sparkle = ParticleSystem::create("res/starsflash.plist")) {
            sparkle->setAutoRemoveOnFinish(true);
            sparkle->setPosition(star->getPosition());
            floor->addChild(sparkle, 10);
        }
        playCircleAction(convertToNodeSpace(star->getWorldPosition()), 0);
        starsLit += 1;
    }
    // The first target fills half the bar and each further one a quarter: ratio 2 gives 75, and
    // from 3 on it is full.
    if (scoreBar) scoreBar->setPercent(std::min(100.0f, float(int(ratio * 25 + 25))));
}

void GameLayer::updateTimeBar(float)
{
    float remaining = timeLimit - elapsed;
    if (timeLoading) timeLoading->setPercent(remaining < 0 ? 1 : remaining * 100 / timeLimit);
    // The check for running actions starts the endless shake just once. It swings between 15 and
    // -15 degrees until startGame stops it.
    if (clockImage && remaining > 0 && remaining < 12 && clockImage->getNumberOfRunningActions() == 0) {
        clockImage->setRotation(15);
        clockImage->runAction(RepeatForever::create(Sequence::create({RotateBy::create(0.1f, -30), RotateBy::create(0.1f, 30)})));
    }
}

// The position is in the layer's own coordinates, so callers convert world positions first.
void GameLayer::playCircleAction(Vec2 at, float delay)
{
    Sprite* s = boardSprite("starCircle.png", 64);
    s->setPosition(at);
    s->setScale(0.1f);
    s->setVisible(false);
    addChild(s, 50);
    s->runAction(Sequence::create({DelayTime::create(delay), Show::create(),
                                   Spawn::create({FadeOut::create(1.0f), ScaleTo::create(0.8f, 2.5f)}), RemoveSelf::create()}));
}

// The gold is booked at once, so it counts even if the coin never arrives. Amounts below 1 do
// nothing.
void GameLayer::flyGold(Vec2 from, int amount, float delay)
{
    if (amount < 1) return;
    Resource::getInstance()->addGold(amount);
    Sprite* coin = boardSprite("goldimg.png", 32);
    coin->setPosition(from);
    coin->setVisible(false);
    addChild(coin, 31);
    Vec2 target = goldIcon ? convertToNodeSpace(goldIcon->getWorldPosition()) : Vec2(380, screenHeight - 28);
    float time = from.distance(target) / 350.0f;
    // The coin's removal sits inside the flight branch because the spin, 1000 turns of 1.2 s,
    // would hold the outer sequence open long after landing. Narrowing the width to 0 and on to -1
    // makes the flat picture seem to turn.
    coin->runAction(Sequence::create(
        {DelayTime::create(delay), Show::create(),
         CallFunc::create([] { qdGameSound::getInst()->playEffect("res/music/coin_colect.mp3"); }),
         Spawn::create({Sequence::create({MoveTo::create(time, target), CallFunc::create([this] { addGold(); }),
                                          FadeOut::create(0.1f), RemoveSelf::create()}),
                        Repeat::create(Sequence::create({ScaleTo::create(0.3f, 0, 1), ScaleTo::create(0.3f, -1, 1),
                                                         ScaleTo::create(0.3f, 0, 1), ScaleTo::create(0.3f, 1, 1)}),
                                       1000)})}));
}

// Shows the total from Resource, not a sum of arrivals, so the first of several coins already
// brings the full amount.
void GameLayer::addGold()
{
    setLabel(goldText, Resource::getInstance()->getGold());
    if (goldIcon) {
        // Coins can land in quick succession; stopping the old pulse and resetting the scale keeps
        // pulses from piling up.
        goldIcon->stopAllActions();
        goldIcon->setScale(0.7f);
        goldIcon->runAction(Sequence::create({ScaleTo::create(0.15f, 0.9f), ScaleTo::create(0.15f, 0.7f)}));
        Sprite* sparkle = boardSprite("texiaog_erasestar.png", 32);
        sparkle->setPosition(convertToNodeSpace(goldIcon->getWorldPosition()));
        sparkle->setScale(0.1f);
        addChild(sparkle, 31);
        sparkle->runAction(Sequence::create(
            {Show::create(),
             Spawn::create({Sequence::create({ScaleTo::create(0.15f, 0.8f), ScaleTo::create(0.15f, 0.05f)}),
                            Sequence::create({DelayTime::create(0.2f), FadeOut::create(0.15f)})}),
             RemoveSelf::create()}));
    }
    qdGameSound::getInst()->playEffect("res/music/coin_colect.mp3");
}
