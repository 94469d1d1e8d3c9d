// The level session: set-up for every mode and level kind, pause, restart and next level.
#include "app/bw_main_control.h"
#include "app/qd_auto_fit_control.h"
#include "app/qd_game_sound.h"
#include "bridge/qd_game_ad_control.h"
#include "config/game_config.h"
#include "config/game_modes.h"
#include "config/resource.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/frame_stats.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
#include "level/game_layer.h"
#include "level/physics_world.h"

#include <cstdio>

using namespace engine;

// Sets up and controls a level session. startGame clears what the last session left, picks the
// level record and level kind for the mode, resets counters, labels and flags, and fills the board
// and launcher; nextGame moves the level on and runs it again. Its steps build on one another:
// screenHeight fixes the board rectangle, and general defaults come before the level kind replaces
// some of them. pause and resume flip a pair of flags, while restart also takes the layer off the
// update schedule, which startGame puts back.
bool GameLayer::isEndlessFamily() const
{
    GameConfig* config = GameConfig::getInst();
    int mode = config ? config->gameMode : MODE_LEVEL;
    return mode == MODE_CONTEST || mode == MODE_ENDLESS_LIMITED || mode == MODE_ENDLESS;
}

// Takes the zero-based level index, and each bound is inclusive. startGame asks for indexes 4, 9,
// 14 and so on, which gives 75 for 4 and 9 and 125 for 14. The limits do not fall steadily, so a
// new range has to go in at its place in the order.
float GameLayer::timeLimitForLevel(int i)
{
    if (i <= 9) return 75;
    if (i <= 19) return 125;
    if (i <= 24) return 155;
    if (i <= 29) return 175;
    if (i <= 34) return 200;
    if (i <= 104) return 190;
    if (i <= 109) return 145;
    if (i <= 114) return 108;
    if (i <= 119) return 122;
    if (i <= 124) return 116;
    if (i <= 129) return 127;
    if (i <= 134) return 81;
    if (i <= 139) return 60;
    if (i <= 159) return 80;
    return 60;
}

// Picks the reward level record the way the level map's reward button asks for it.
static LevelData* chooseRewardLevel(GameConfig* config)
{
    // Whole-number division, so eight frontier positions in a row share a record: maxLevel 16 to
    // 23 all give 2.
    LevelData* data = config->getNewLevelData(config->maxLevel / 8);
    // Clearing the request makes the next startGame in MODE_LEVEL load the ordinary level again;
    // MODE_REWARD_LEVEL comes here regardless of it.
    config->rewardLevelPending = 0;
    config->setRewardLevelIndex(config->maxLevel / 8);
    return data;
}

// Runs for a first start as well as on a layer that has already played, so whatever a session
// changes has to be set back here. Most widgets are optional and are checked before use.
void GameLayer::startGame()
{
    engine::FrameStats::getInstance()->note("level entry");
    bwGameLayer::startGame();
    if (Node* panel = finishPanel()) panel->removeFromParentAndCleanup(true);
    stopAllActions();  // score changes still waiting from the last session
    unschedule("finishLevel");
    GameConfig* config = GameConfig::getInst();
    int mode = config ? config->gameMode : MODE_LEVEL;
    if (world) world->SetGravity(b2Vec2(0, 0));
    clearMap();
    bonusCountdown = 0;

    // Screen height by the screen-fit extension type.
    qdAutoFitControl* fit = bwMainControl::getInst() ? bwMainControl::getInst()->getAutoFit() : nullptr;
    int extension = fit ? fit->getExtensionType() : 0;
    // The height grows by the offset at both ends: a default of 800 with an offset of 30 gives
    // 860. A type other than 0 implies that fit is not null.
    if (extension == 2 && config) {
        screenHeight = config->defaultHeight + 2 * fit->getScreenCenterOffset().y;
        setPosition(Vec2(fit->getScreenCenterOffset().x, 0));
    } else if (extension == 3 && Director::getInstance()->getView()) {
        screenHeight = Director::getInstance()->getWinSize().height;
    } else {
        screenHeight = 800.0f;
    }
    // The floor hangs from the top edge, so it has to follow the height just chosen.
    if (floor) floor->setPosition(Vec2(0, screenHeight));

    // Mode set-up.
    levelData = nullptr;
    score = 0;
    shotsFired = 0;
    if (config) {
        if (mode == MODE_LEVEL) {
            levelIndex = config->currentLevel;
            if (config->rewardLevelPending) {
                levelData = chooseRewardLevel(config);
                goldPerGoldBubble = 1;
                // One below the frontier, so the comparison with maxLevel in unlockPropOrCat does
                // not match for a reward level.
                levelIndex = config->maxLevel - 1;
            } else {
                levelData = config->getLevelData(levelIndex, 0);
                goldPerGoldBubble = 4;
            }
            if (levelData) {
                // From index 39 on a level gives three shots fewer than its record says: 30
                // becomes 27. Timed and advancing levels replace the number further down.
                shotsLeft = levelData->targetBubble - (levelIndex > 38 ? 3 : 0);
                catsToSave = levelData->targetCat;
                setLabel(levelLabel, levelData->index + 1);
            }
        } else if (mode == MODE_REWARD_LEVEL) {
            levelData = chooseRewardLevel(config);
            goldPerGoldBubble = 1;
            levelIndex = config->maxLevel - 1;
            if (levelData) {
                shotsLeft = levelData->targetBubble;
                catsToSave = levelData->targetCat;
                setLabel(levelLabel, levelData->index + 1);
            }
        } else {
            // Modes other than the two level modes share this set-up. MODE_ENDLESS raises the 100
            // shots to 1000 below.
            goldPerGoldBubble = 1;
            levelData = config->getWujinLevelData(0);
            levelIndex = config->joyLevel;
            catsToSave = 0;
            shotsLeft = 100;
            setLabel(levelLabel, 0);
            qdGameAdControl::getInst()->onGameTongji(TONGJI_SPECIAL_MODE_START, 1);
        }
    }
    // Set-up goes on without a record; the star calculations then take its numbers as 0.
    if (!levelData) engine::log("game layer: no level record for mode %d level %d", mode, levelIndex);

    // Stars dimmed.
    for (int i = 0; floor; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "star%d", i);
        ui::Widget* star = ui::findWidget(floor, name);
        if (!star) break;
        star->stopAllActions();
        star->setColor(Color3B(70, 70, 70));
        star->setOpacity(128);
    }

    // Labels.
    setLabel(scoreLabel, score);
    setLabel(lastbbtable, shotsLeft);
    if (mode == MODE_LEVEL || mode == MODE_REWARD_LEVEL) {
        // The two labels trade meaning here: targetLabel carries the running score and scoreLabel
        // the best one. showScoreChange has to choose the same label for a mode as this block
        // does.
        setLabel(targetLabel, score);
        setLabel(scoreLabel, levelData ? levelData->bestScore : 0);
        if (catNumberUi) catNumberUi->setVisible(true);
    } else {
        setLabel(targetLabel, config ? config->joyScore : 0);
        if (scoreLabel && catNumberUi) {
            scoreLabel->setPosition(catNumberUi->getPosition() + Vec2(100, -3));
            scoreLabel->setVisible(true);
            scoreLabel->setAnchorPoint(Vec2(1, 0.5f));
            catNumberUi->setVisible(false);
            // The captions of our display follow the labels: the middle column now holds the best
            // contest score, and the running score gets its caption where the cat counter was. The
            // level column, which has no level to count here, names the mode instead.
            if (levelLabel) levelLabel->setVisible(false);
            if (auto* caption = dynamic_cast<ui::Text*>(ui::findWidget(floor, "levelCaption"))) {
                caption->setString(mode == MODE_CONTEST ? "CONTEST" : "ENDLESS");
                if (levelLabel) caption->setPositionY(levelLabel->getPositionY() + 14);  // between the two lines
            }
            if (auto* caption = dynamic_cast<ui::Text*>(ui::findWidget(floor, "scoreCaption")))
                caption->setString("BEST");
            if (auto* caption = dynamic_cast<ui::Text*>(ui::findWidget(floor, "bestCaption"))) {
                caption->setString("SCORE");
                caption->setAnchorPoint(Vec2(0, 0.5f));
                caption->setPosition(catNumberUi->getPosition() + Vec2(-52, -3));
            }
        }
    }

    // Session state back to its set-up values.
    currentCat = config ? config->currentCat : 0;
    catsSaved = 0;
    elapsed = 0;
    // Practically no limit, which keeps the time bar full on untimed levels. The timed kind sets
    // the real value below, so these defaults have to come first.
    timeLimit = 10000000.0f;
    levelKind = KIND_SHOTS;
    advancing = false;
    advanceSpeed = 0;
    energy = 1.0f;
    result = 0;
    finished = false;
    paused = false;
    updateScheduled = true;
    comboCount = 0;
    continuesUsed = 0;
    continueOpen = false;
    // unlockPropOrCat reads these two flags; left over from the last win, they would decide the
    // unlock for this session.
    winKept = false;
    frontierWin = false;
    firstClearKept = false;
    propsUsed = 0;
    placedBubbles = 0;
    clearedPercent = 0;
    // Goes with the dimming of the stars above: with an old count, updateStarsLoadingbar would
    // take them as already lit.
    starsLit = 0;
    shotsPerNewLine = 6;
    shotsSinceLine = 0;
    linePending = false;
    lineState = 0;
    lineShift = Vec2(0, 0);
    rowsFed = 0;
    aimLineActive = false;
    eraseInterval = 0;
    shotInFlight = false;
    boardDelay = 0;
    boardSpeed = 0;
    aiming = false;
    skipTouch = false;
    selectedProp = -1;
    eraseList.clear();
    dropList.clear();
    setWarningLine(0);
    if (timeBar) timeBar->setVisible(false);
    if (clockImage) {
        // Ends the endless shake that updateTimeBar may have started, and straightens the clock.
        clockImage->stopAllActions();
        clockImage->setRotation(0);
        clockImage->setVisible(false);
    }

    // Level kind and its continue icon.
    const char* icon = "bubble";
    // In MODE_LEVEL the kinds repeat every five levels: indexes 4, 9 and 14 are timed, 5, 10 and
    // 15 advance, and the rest count shots. Index 0 divides by 5 too, which is why the second test
    // needs levelIndex >= 1.
    if (mode == MODE_LEVEL && (levelIndex + 1) % 5 == 0) {
        levelKind = KIND_TIMED;
        timeLimit = timeLimitForLevel(levelIndex);
        if (lastbbtable) lastbbtable->setVisible(false);
        // Time is the limit here, so the shot counter is hidden and gets a large supply.
        shotsLeft = 500;
        icon = "shijian";
    } else if (mode == MODE_LEVEL && levelIndex >= 1 && levelIndex % 5 == 0) {
        levelKind = KIND_ADVANCING;
        advancing = true;
        // Index 25 moves at 0.3, index 45 at 0.4 and index 50 at 0.5.
        advanceSpeed = levelIndex <= 29 ? 0.3f : levelIndex <= 47 ? 0.4f : 0.5f;
        if (lastbbtable) lastbbtable->setVisible(false);
        shotsLeft = 500;
        icon = "chongjibo";
    } else if (mode == MODE_ENDLESS) {
        levelKind = KIND_ADVANCING;
        advancing = true;
        advanceSpeed = 0.3f;
        if (lastbbtable) lastbbtable->setVisible(false);
        shotsLeft = 1000;
        icon = "chongjibo";
    } else if (lastbbtable) {
        lastbbtable->setVisible(true);
    }
    // Sets all three icons, not just the wanted one, so the icon of the previous level kind goes
    // away.
    if (addBtn)
        for (const char* name : {"bubble", "shijian", "chongjibo"})
            if (ui::Widget* w = ui::findWidget(addBtn, name)) w->setVisible(std::string(name) == icon);
    const bool canSkip = mode == MODE_LEVEL && levelIndex != GameConfig::kLevelCount - 1;
    if (!canSkip && skipBtn && continuePanel) {
        // No next level to skip to: the continue button and its caption move to the middle of their row.
        skipBtn->removeFromParentAndCleanup(true);
        // A later startGame tests this pointer, so it must not keep pointing at the removed
        // button.
        skipBtn = nullptr;
        const float middle = continuePanel->getContentSize().width / 2;
        if (addBtn) addBtn->setPositionX(middle);
        if (ui::Widget* caption = ui::findWidget(continuePanel, "addText")) caption->setPositionX(middle);
        if (ui::Widget* caption = ui::findWidget(continuePanel, "skipCaption")) caption->setVisible(false);
    }
    if (auto* t = continuePanel ? dynamic_cast<ui::Text*>(ui::findWidget(continuePanel, "continueText")) : nullptr) {
        // What ran out, and what the gold buys back.
        const std::string why = std::string(icon) == "shijian"   ? "Out of time! Buy more time to keep playing"
                                : std::string(icon) == "chongjibo" ? "The bubbles reached the line! Push them back"
                                                                     " to keep playing"
                                                                   : "Out of shots! Buy more shots to keep playing";
        t->setString(why + (canSkip ? ", or skip this level." : "."));
    }
    // Points per bubble that a star costs: at index 8 the factor is 12, so 50 bubbles make a
    // target of 600.
    if (mode == MODE_LEVEL) scoreFactor = levelIndex <= 5 ? 15.0f : levelIndex <= 10 ? 12.0f : 20.0f;
    else scoreFactor = 15.0f;

    // Bars and counters.
    if (energyBar) energyBar->setPercent(energy);
    if (powerBtn) powerBtn->removeAllChildren();
    setLabel(needSaveNum, catsToSave);
    setLabel(saveCatNum, catsSaved);
    if (scoreBar) scoreBar->setPercent(1);
    if (timeLoading) timeLoading->setPercent(100);

    // The board.
    boardRect = Rect(0, 200, 480, screenHeight - 200);
    initializeBubbleMap(boardRect, 2 * boardBubbleRadius());
    if (mapAnchor) mapAnchor->setPosition(Vec2(0, boardRect.getMaxY()));
    resetWord();
    int rows = isEndlessFamily() ? 60 : boardRows;
    if (isEndlessFamily()) boardRows = 60;
    // Takes the whole row count, not just 0 or 1.
    rowParity = rows;
    initBubbleStateMap(rows);

    // Launcher, update, cats, star flash, prop bar, gold.
    destroyBubble(gunBubble);
    gunBubble = nullptr;
    destroyBubble(nextBubble);
    nextBubble = nullptr;
    reloadGun();
    loadNewBubble();
    // After nextGame the update may still be scheduled, after restart it is not; removing it first
    // leaves one registration in both cases.
    unscheduleUpdate();
    scheduleUpdate();
    paused = false;
    loadAllLittleCat();
    // The layer holds its own reference to the effect, so the old one is released after its
    // removal. If the new one cannot be made, the pointer stays null.
    if (starFlash) {
        starFlash->removeFromParentAndCleanup(true);
        starFlash->release();
        starFlash = nullptr;
    }
    if ((starFlash = ParticleSystem::create("res/starFlash.plist"))) {
        starFlash->retain();
        starFlash->setPosition(Vec2(240, screenHeight));
        starFlash->setScale(1.6f);
        addChild(starFlash, -10);
    }
    playCatMovement("wait");
    initPropList();
    setLabel(goldText, Resource::getInstance()->getGold());

    phase = PHASE_BOARD_ENTERING;
    // Leaves the continue view hidden and shrunk to almost nothing, whatever state its animation
    // was in.
    if (continueView) {
        continueView->stopAllActions();
        continueView->setVisible(false);
        continueView->setPosition(Vec2(0, 0));
        continueView->setScale(0.001f);
    }
    if (tutorialCat) {
        tutorialCat->setVisible(false);
        tutorialCat->setEnabled(false);
    }
}

// Moves on no further than maxLevel: with maxLevel 8, level 7 leads to 8, but 8 starts again
// unless the win has raised maxLevel beforehand. Other modes simply start afresh.
void GameLayer::nextGame()
{
    GameConfig* config = GameConfig::getInst();
    if (config && config->gameMode == MODE_LEVEL && config->currentLevel + 1 <= config->maxLevel)
        config->currentLevel += 1;
    startGame();
}

// Undoes the flags that pause sets. It does not schedule the update, so it cannot revive a layer
// that restart has stopped.
void GameLayer::resume()
{
    paused = false;
    updateScheduled = true;
}

// In contest mode a pause also hands the score and shots so far to the config. The update stays
// registered; just the flags change.
void GameLayer::pause(Ref*, int)
{
    qdGameSound::getInst()->playEffect("res/music/click.mp3");
    paused = true;
    updateScheduled = false;
    GameConfig* config = GameConfig::getInst();
    if (config && config->gameMode == MODE_CONTEST) config->setPassedData(0, score, shotsFired, false);
}

// Stops updates before the base class restarts, so no frame runs on a half-reset board. startGame
// turns both the flag and the schedule on again.
void GameLayer::restart()
{
    updateScheduled = false;
    unscheduleUpdate();
    bwGameLayer::restart();
}

void GameLayer::playAnimEnd(Node* node)
{
    if (node) node->removeFromParentAndCleanup(true);
}

// The node to hide comes in data; the first argument is ignored. The pointer must have been passed
// as a Node*, since the cast from void* cannot adjust or check it.
void GameLayer::setUnvisibleSprite(Node*, void* data)
{
    if (data) static_cast<Node*>(data)->setVisible(false);
}
