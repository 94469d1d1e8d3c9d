// Level end: the win and loss decision, the continue and skip offers, the end-of-level bonus and
// the finish.
#include "app/bw_main_control.h"
#include "app/qd_game_sound.h"
#include "bridge/qd_game_ad_control.h"
#include "config/game_config.h"
#include "config/game_modes.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
#include "level/bw_finish_layer.h"
#include "level/game_layer.h"
#include "level/little_cat.h"
#include "level/physics_world.h"
#include "meta/meta_outside.h"
#include "meta/public_ui_type.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;

static void click() { qdGameSound::getInst()->playEffect("res/music/click.mp3"); }

void GameLayer::updateFinishCheck(float dt, int code)
{
    if (phase == PHASE_PUSH_BACK) return;
    if (phase == PHASE_CLEARING || phase == PHASE_BONUS) keepWin();
    if (hasBubbles()) {
        if (code > 0) {
            setWarningLine(code);
        } else if (!finished && phase < PHASE_CLEARING) {  // a won board bursting its last bubbles is no loss
            playCatMovement("fail");
            finished = true;
            result = 2;
            if (continuesUsed > 2) {
                finishLevel(0);
                return;
            }
            if (continueView) {
                continueView->stopAllActions();
                continueView->setPosition(Vec2(0, 0));
                continueView->setScale(1);
                continueView->setVisible(true);
            }
            if (continuePanel) {
                continuePanel->stopAllActions();
                continuePanel->setScale(0.001f);
                continuePanel->setPositionY(screenHeight / 2);
                continuePanel->runAction(
                    Sequence::create({Show::create(), ScaleTo::create(0.4f, 1.1f), ScaleTo::create(0.1f, 1.0f)}));
            }
            continueOpen = continueView != nullptr;
            continuesUsed += 1;
        }
        return;
    }
    if (phase == PHASE_PLAYING) phase = PHASE_CLEARING;
    if (!updateEraseLastBubble(dt) || finished) return;
    if (isEndlessFamily()) {
        // An emptied endless board does not end the session: a new top row comes instead.
        startNewLine();
        return;
    }
    finished = true;
    result = 1;
    float wait = unlockPropOrCat() ? 5.0f : 0.5f;
    scheduleOnce([this](float t) { finishLevel(t); }, wait, "finishLevel");
}

void GameLayer::keepWin()
{
    GameConfig* config = GameConfig::getInst();
    if (winKept || !config || config->gameMode != MODE_LEVEL) return;
    winKept = true;
    frontierWin = levelIndex == config->maxLevel;
    // The points of the last bursts are still on their way: a won level keeps one star at least,
    // and the finish saves the final score and stars over this.
    firstClearKept = config->setPassedData(levelIndex, score, std::max(1, getFinalStar()), true);
}

bool GameLayer::isDecided() const
{
    return finished || phase == PHASE_CLEARING || phase == PHASE_BONUS;
}

bool GameLayer::updateEraseLastBubble(float dt)
{
    if (phase == PHASE_CLEARING) {
        bonusCountdown -= dt;
        if (bonusCountdown > 0) return false;
        eraseLastBubble();
        phase = PHASE_BONUS;
        playCatMovement("victory");
        for (bubble* b : bonusBubbles) {
            if (!b->body) continue;
            b->body->SetLinearVelocity(b2Vec2(0, 0));
            b->body->SetAngularVelocity(0);
            float x = float((2 * drand48() - 1) * 30);
            float y = float(25 + 20 * drand48());
            b->body->ApplyLinearImpulseToCenter(b2Vec2(x, y), true);
        }
        for (LittleCat* cat : freedCats) cat->setVectory(true);  // the freed cats cheer
        return false;
    }
    if (phase != PHASE_BONUS) return false;
    std::vector<bubble*> list = bonusBubbles;
    for (bubble* b : list) {
        b->update(dt);
        if (b->pos.y >= 100) continue;
        b->playEraseAnim(0, 0);
        addScore(100, b->pos, 0);
        if (b->kind == KIND_GOLD) flyGold(b->pos, goldPerGoldBubble, 0);
        bonusBubbles.erase(std::find(bonusBubbles.begin(), bonusBubbles.end(), b));
        destroyBubble(b);
    }
    return bonusBubbles.empty();
}

void GameLayer::eraseLastBubble()
{
    if (world) world->SetGravity(b2Vec2(0, -10));
    for (bubble** slot : {&gunBubble, &nextBubble}) {
        bubble* b = *slot;
        if (!b) continue;
        *slot = nullptr;
        b->state = STATE_BONUS;
        b->removeB2Joint();
        b->removeB2Body();
        b->addB2Body(false, true);
        if (b->sprite) b->sprite->setLocalZOrder(50);
        bonusBubbles.push_back(b);
    }
    hideLine();
    if (levelKind != KIND_SHOTS) return;
    for (int k = 0; k < shotsLeft - 2; ++k) {
        auto* b = new bubble();
        b->kind = k % 7 + 1;
        b->setFilterTypeByState();
        b->state = STATE_BONUS;
        b->pos = Vec2(float(240 + (2 * drand48() - 1) * 20), 200);
        Sprite* s = bubbleSprite(b->kind);
        addChild(s, 50);
        b->addSprite(s);
        b->addB2Body(false, true);
        bonusBubbles.push_back(b);
    }
}

void GameLayer::stopUpdate()
{
    updateScheduled = false;
    unscheduleUpdate();
}

Node* GameLayer::finishPanel() const
{
    Node* holder = getParent() ? getParent() : const_cast<GameLayer*>(this);
    return holder->getChildByTag(TAG_FINISH);
}

void GameLayer::openFinishDialog(bool won, int level, int finalScore, int stars, int value, bool firstClear)
{
    // The main control puts the dialog on the running scene under the finish tag and opens it. A
    // level layer run without a main control (a bare scene) gets the same dialog on its parent.
    bwMainControl* control = bwMainControl::getInst();
    bwFinishLayer* dialog = nullptr;
    if (control) {
        dialog = control->addFinishLayer();
    } else if ((dialog = GameFinishLayer::create())) {
        Node* holder = getParent() ? getParent() : this;
        holder->removeChildByTag(TAG_FINISH);
        holder->addChild(dialog, 10, TAG_FINISH);
        dialog->display();
    }
    if (dialog) dialog->setData(won, level, finalScore, stars, value, firstClear ? 1 : 0);
}

void GameLayer::reportLevelResult(bool won, int stars)
{
    qdGameAdControl* ads = qdGameAdControl::getInst();
    const int level = levelIndex + 1;
    if (won) {
        ads->onGameTongji(TONGJI_LEVEL_STARS, level * 10 + stars);
        ads->onGameTongji(TONGJI_LEVEL_WIN, level * 100 + shotsFired);
        ads->onStatisticsEvent(STAT_LEVEL_PASSED, "unlocklevel", level);
        ads->onGameTongji(TONGJI_LEVEL_END, level * 10 + 1);
    } else {
        ads->onStatisticsEvent(STAT_LEVEL_FAILED, "faildlevel", level);
        ads->onGameTongji(TONGJI_LEVEL_END, level * 10 + 2);
    }
}

void GameLayer::finishLevel(float)
{
    finished = true;
    removeChildByTag(5000);
    qdGameSound::getInst()->playEffect(result == 1 ? "res/music/success.mp3" : "res/music/fail.mp3");
    GameConfig* config = GameConfig::getInst();
    int mode = config ? config->gameMode : MODE_LEVEL;
    if (mode == MODE_LEVEL) {
        if (result == 1) {
            int stars = getFinalStar();
            // The bonus may have raised the score and stars saved when the board was cleared.
            bool firstClear = config ? config->setPassedData(levelIndex, score, stars, true) : false;
            firstClear = firstClear || firstClearKept;
            openFinishDialog(true, levelIndex, score, stars, levelIndex, firstClear);
            stopUpdate();
            reportLevelResult(true, stars);
            if (config) config->finishRenwu(5);
        } else {
            openFinishDialog(false, levelIndex, score, 0, catsSaved, false);
            stopUpdate();
            reportLevelResult(false, 0);
        }
    } else if (mode == MODE_REWARD_LEVEL) {
        // A reward level given up after the continue offer finishes as lost, without stars.
        const bool won = result == 1;
        openFinishDialog(won, levelIndex, score, won ? getFinalStar() : 0, levelIndex, true);
        stopUpdate();
        if (config && won) config->finishRenwu(5);
    } else {
        if (config) config->setPassedData(0, score, shotsFired, false);
        openFinishDialog(true, 0, score, 0, clearedPercent, false);
        stopUpdate();
    }
}

void GameLayer::continuGame(int extra)
{
    finished = false;
    playCatMovement("wait");
    if (!isScheduled("update") && !updateScheduled) {
        scheduleUpdate();
        updateScheduled = true;
    }
    if (levelKind == KIND_TIMED) {
        elapsed = std::max(0.0f, timeLimit - 15);
    } else if (levelKind == KIND_ADVANCING) {
        phase = PHASE_PUSH_BACK;
    } else {
        int old = shotsLeft;
        shotsLeft = old + extra + 1;
        setLabel(lastbbtable, old + extra);
        reloadGun();
        resetShoot();
    }
}

// Opens the shop on its gold page when the main control can; the continue view stays open.
// Takes `price` gold from the wallet and refreshes the counter; without enough gold the shop opens
// on its gold page instead (the continue view stays open) and nothing is taken.
bool GameLayer::payGold(int price, const std::function<void()>& goods)
{
    Resource* wallet = Resource::getInstance();
    if (!wallet->canPay(price)) {
        if (bwMainControl* control = bwMainControl::getInst())
            control->addShopLayer(Vec2(240, screenHeight / 2), 2);
        return false;
    }
    wallet->exchangeGold(-price, goods);
    addGold();
    return true;
}

void GameLayer::continuiCallBack(Ref*, int)
{
    click();
    GameConfig* config = GameConfig::getInst();
    int price = config && config->add9BubblePrice > 0 ? config->add9BubblePrice : 1000;
    if (!continueOpen || !payGold(price)) return;
    continueOpen = false;  // answered: the view takes no second press while it hides
    continuGame(8);
    hideContinueView();
    qdGameAdControl::getInst()->onGameTongji(TONGJI_CONTINUE, levelIndex + 1);
}

void GameLayer::closeContinueUI(Ref*, int)
{
    click();
    if (!continueOpen) return;
    continueOpen = false;
    click();
    hideContinueView();
    result = 2;
    finishLevel(0);
    if (isEndlessFamily()) showRankingAfterDecline();
}

void GameLayer::showRankingAfterDecline()
{
    // Over the finish dialog: the leaderboard for a player signed in to the community service, the
    // invitation to sign in otherwise (a contest score is kept for that sign-in).
    const bool signedIn = metaCommunityIsLogin();
    GameConfig* config = GameConfig::getInst();
    if (!signedIn && config && config->gameMode == MODE_CONTEST) config->continueScore = score;
    if (bwMainControl* control = bwMainControl::getInst())
        control->addPublicLayer(Vec2(240, screenHeight / 2), signedIn ? PUBLIC_UI_PAIHANGBANG : PUBLIC_UI_GULIDENGLU,
                                13, this, 4);
}

void GameLayer::skipCallBack(Ref*, int)
{
    click();
    GameConfig* config = GameConfig::getInst();
    int price = config ? config->skipLevelPrice : 0;
    if (!continueOpen) return;
    // The skip is paid together with the level it passes.
    payGold(price, [this] {
        continueOpen = false;
        skipLevel();
    });
}

void GameLayer::skipLevel()
{
    hideContinueView();
    result = 1;
    finishLevel(0);
}
