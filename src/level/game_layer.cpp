/*
 * Sets up a level's layer and drives it frame by frame. A level choice is checked and left in the
 * shared GameConfig, init builds the physics world, display and board markers, and onEnter starts
 * listening for touches. From then on update moves the level through its phases, from the board
 * entering to play, and runs the helpers for shots, bubbles and bars after each phase step. The
 * phase, paused and finished members decide what may happen in a frame. The destructor gives back
 * what init and later play retained.
 */
#include "level/game_layer.h"

#include "config/game_config.h"
#include "config/game_modes.h"
#include "engine/armature_data.h"
#include "engine/director.h"
#include "engine/frame_stats.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"
#include "level/board_art.h"
#include "level/contact_listener.h"
#include "level/physics_world.h"

using namespace engine;

// The result is autoreleased, so the caller must add it to a parent or retain it. If init fails
// the layer is deleted at once, so the destructor has to cope with members init never reached.
GameLayer* GameLayer::create()
{
    auto* layer = new GameLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Names must match exactly, so "Level" gives -1, which chooseLevel treats as a refusal.
int GameLayer::modeByName(const std::string& name)
{
    if (name == "level") return MODE_LEVEL;
    if (name == "contest") return MODE_CONTEST;
    if (name == "reward") return MODE_REWARD_LEVEL;
    if (name == "endless") return MODE_ENDLESS;
    return -1;
}

// All checks come before the first write, so a false return leaves the configuration as it was.
// The level number matters in level mode only; other modes ignore it.
bool GameLayer::chooseLevel(int levelNumber, const std::string& modeName)
{
    GameConfig* config = GameConfig::getInst();
    int mode = modeByName(modeName);
    if (!config || mode < 0) return false;
    if (mode == MODE_LEVEL && (levelNumber < 1 || levelNumber > GameConfig::kLevelCount)) return false;
    config->gameMode = mode;
    // Callers count levels from 1 and the configuration from 0, so level 1 is stored as 0.
    if (mode == MODE_LEVEL) config->setChooseClickInfo(levelNumber - 1);
    config->rewardLevelPending = 0;
    return true;
}

bool GameLayer::init()
{
    if (!bwGameLayer::init()) return false;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode k, Event* e) { onKeyPressed(k, e); };
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    // The listener is tied to this layer's place in the scene.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    // The physics world: no gravity during play, walls and ceiling as two static bodies.
    world = new b2World(b2Vec2(0, 0));
    // Other code reaches the world through this global, so it must be set before anything creates
    // bodies.
    gWorld = world;
    contactListener = new MyContactListener();
    contactListener->init(this);
    world->SetContactListener(contactListener);
    // A default body definition is static and sits at the origin, so one definition serves both
    // bodies. They get no shapes here.
    b2BodyDef still;
    ceilingBody = world->CreateBody(&still);
    wallBody = world->CreateBody(&still);

    GameConfig* config = GameConfig::getInst();
    currentCat = config ? config->currentCat : 0;
    bonusBubbles.clear();
    buildHud();

    deadLineY = 210.0f;
    deadLineSprite = boardSprite("deadLine.png", 480);
    // The member outlives any removal from the scene because of this reference, which the
    // destructor releases; mapAnchor works the same way.
    deadLineSprite->retain();
    deadLineSprite->setAnchorPoint(Vec2(0, 0));
    // The height repeats deadLineY, so the two must change together.
    deadLineSprite->setPosition(Vec2(0, 210));
    deadLineSprite->setVisible(false);
    addChild(deadLineSprite, -5);
    mapAnchor = boardSprite("topLine.png", 480);
    mapAnchor->retain();
    mapAnchor->setAnchorPoint(Vec2(0, 0));
    // This node's height stands for the board's position: flightScene reads it as the starting
    // point when it predicts the board's movement.
    mapAnchor->setPosition(Vec2(0, 720));
    addChild(mapAnchor, -5);
    loadCat(getGunPosition() + Vec2(0, 20));
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("res/anim/littlecat.ExportJson");
    engine::log("game layer init fruit");

    updateScheduled = false;
    swapHintShown = false;
    aiming = false;
    skipTouch = false;
    return true;
}

// Order matters: bubbles and board go first, while the world still exists for anything they hold
// in it, then the retained nodes, then the world itself.
GameLayer::~GameLayer()
{
    destroyBubble(gunBubble);
    gunBubble = nullptr;
    destroyBubble(nextBubble);
    nextBubble = nullptr;
    clearMap();
    for (Sprite* dot : aimDots) dot->release();
    aimDots.clear();
    for (engine::Label* label : scoreLabelPool) label->release();
    scoreLabelPool.clear();
    for (Node* n : {static_cast<Node*>(deadLineSprite), static_cast<Node*>(mapAnchor),
                    static_cast<Node*>(warningSprite), swapHint, static_cast<Node*>(starFlash)})
        if (n) n->release();
    // Cleared only if it still points to this layer's world, since a newer layer may already have
    // installed its own.
    if (gWorld == world) gWorld = nullptr;
    delete world;
    world = nullptr;
    // Box2D does not own its listener, so the layer deletes it, after the world that could still
    // call it.
    delete contactListener;
}

void GameLayer::onEnter()
{
    bwGameLayer::onEnter();
    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touches->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    touches->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    touches->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
}

// Space shoots on release, so holding it down does not repeat the shot. Tab swaps only when the
// swap button itself could be pressed and no shot is flying; otherwise it goes to the base class
// like any other key.
void GameLayer::onKeyReleased(KeyCode key, Event* event)
{
    if (key == KeyCode::KEY_SPACE) keyShoot();
    else if (key == KeyCode::KEY_TAB && phase == PHASE_PLAYING && !paused && !finished && !shotInFlight && swapBtn &&
             swapBtn->isVisible() && swapBtn->isTouchEnabled())
        swap(swapBtn, int(engine::ui::TouchEventType::ENDED));
    else bwGameLayer::onKeyReleased(key, event);
}

void GameLayer::update(float dt)
{
    // After a stall the level advances by 0.1 s at most, so a two-second hitch does not make the
    // board or clock jump.
    if (dt > 0.1f) dt = 0.1f;
    // Read once, before anything moves, and used for both the board's speed and the finish check.
    // flightScene predicts with the same order, so moving this line would make its forecast differ
    // from play.
    deadLineCode = checkDeadLine();
    switch (phase) {
    case PHASE_BOARD_ENTERING:
        if (moveUpBubbleMap(dt)) phase = PHASE_START_PROPS;
        break;
    case PHASE_START_PROPS:
        getStartProp();
        colorClouldSet();
        showSwapTittle();
        // This phase lasts a single frame, so props are handed out once. A tutorial holds the
        // level until gotoReadyGo moves it on.
        phase = initTutorial() ? PHASE_TUTORIAL : PHASE_READY_GO;
        break;
    case PHASE_READY_GO:
        playReadyGo();
        phase = PHASE_PLAYING;
        break;
    case PHASE_PLAYING:
        if (!paused && !finished) {
            elapsed += dt;
            if (isEndlessFamily()) addBubbleMapUpdate(dt);
            moveDownBubbleMap(dt, deadLineCode);
        }
        break;
    case PHASE_TUTORIAL:
        // The board moves during the tutorial, but elapsed stands still, so lesson time is not
        // counted as play.
        moveDownBubbleMap(dt, deadLineCode);
        break;
    case PHASE_PUSH_BACK:
        if (moveUpBubbleMap(dt)) phase = PHASE_PLAYING;
        break;
    default:
        break;
    }
    // These helpers run in every phase and under pause too, so one that must stand still then has
    // to check for itself.
    updateMoveBubble(dt);
    drawLine(dt);
    updateReloadBubble(dt);
    updateAllBubble(dt);
    updateBubbleAndNote(dt);
    updateEnergyBar(dt);
    updateStarsLoadingbar(dt);
    updateTimeBar(dt);
    updateLittleCats(dt);
    updateSaveCats(dt);
    // Nothing decides the level under the pause dialog: a last shot landing there is judged on resume.
    if (!paused) updateFinishCheck(dt, deadLineCode);
}

void GameLayer::updateBubbleAndNote(float dt)
{
    engine::FrameStats* stats = engine::FrameStats::getInstance();
    // Decided before updateBubble runs, because that call may empty the lists. With statistics
    // off, the board is never counted.
    bool resolving = stats->isEnabled() && (!landedBubbles.empty() || !eraseList.empty());
    int before = resolving ? getBubblesNumber(FILTER_OCCUPIED) : 0;
    updateBubble(dt);
    if (!resolving) return;
    stats->note("shot resolution");
    // A shot that takes a large part of the board with it is named apart: its frame and the frames of
    // its falling bubbles are the heaviest of a level.
    int removed = before - getBubblesNumber(FILTER_OCCUPIED);
    // The figure is the net loss of occupied cells: 40 before and 28 after gives 12.
    if (removed >= kBigDropBubbles) stats->note("big drop of " + std::to_string(removed));
}

// Writes a snapshot of the level as JSON without changing anything. The board is a list of rows,
// empty when there is no board.
void GameLayer::describeState(Json::Value& out) const
{
    out["phase"] = phase;
    out["levelIndex"] = levelIndex;
    out["levelKind"] = levelKind;
    out["score"] = score;
    out["shotsLeft"] = shotsLeft;
    out["shotsFired"] = shotsFired;
    out["catsToSave"] = catsToSave;
    out["catsSaved"] = catsSaved;
    out["energy"] = energy;
    out["result"] = result;
    out["finished"] = finished;
    out["paused"] = paused;
    out["comboCount"] = comboCount;
    out["starsLit"] = starsLit;
    out["boardRows"] = boardRows;
    out["boardCols"] = boardCols;
    out["rowParity"] = rowParity;
    Json::Value rows(Json::arrayValue);
    for (int r = 0; r < boardRows && boardCols > 0; ++r) {
        Json::Value row(Json::arrayValue);
        for (int c = 0; c < boardCols; ++c) {
            // Cells are stored row by row: with 11 columns, row 2 and column 3 give key 25. A key
            // past the stored cells is written as 0.
            size_t k = size_t(r * boardCols + c);
            row.append(k < board.size() ? cellKind(int(k)) : 0);
        }
        rows.append(row);
    }
    out["board"] = rows;
    // -1 means no bubble is loaded, which keeps that apart from a bubble of kind 0.
    out["gun"] = gunBubble ? gunBubble->kind : -1;
    out["next"] = nextBubble ? nextBubble->kind : -1;
}
