#pragma once
// The layer of the game scene: runs one level session from set-up to result (board entrance,
// introduction, play, win or loss, continue, bonus, finish dialog) and is reused in place for
// retry and next level. Its board rules (geometry, matching, special bubbles, the shot's path) are
// built in src/board/; what shows, sounds and moves them (aiming, shooting, scrolling, the physics
// world, effects), its session, score and level end in src/level/, one file per concern.
#include "board/board_events.h"
#include "board/board_model.h"
#include "board/shot_path.h"
#include "config/level_data.h"
#include "engine/event.h"
#include "engine/math.h"
#include "level/bubble.h"
#include "level/bw_game_layer.h"
#include "level/sprite_pool.h"

#include <box2d/box2d.h>
#include <functional>
#include <json/json.h>

#include <string>
#include <vector>

namespace engine {
class Armature;
class Label;
class Sprite;
class ColorLayer;
class ParticleSystem;
class Touch;
namespace ui {
class Widget;
class ListView;
class LoadingBar;
class Text;
} // namespace ui
} // namespace engine
class MyContactListener;
class LittleCat;

// Session phases.
enum GamePhase {
    PHASE_SETUP = 1,
    PHASE_BOARD_ENTERING = 2,
    PHASE_START_PROPS = 3,
    PHASE_TUTORIAL = 4,
    PHASE_READY_GO = 5,
    PHASE_PLAYING = 6,
    PHASE_PUSH_BACK = 7,
    PHASE_CLEARING = 8,
    PHASE_BONUS = 9,
};

// Level kinds: what runs out and loses.
enum LevelKind {
    KIND_SHOTS = 0,
    KIND_TIMED = 1,
    KIND_ADVANCING = 2,
};

class GameLayer : public bwGameLayer, public BoardEvents {
public:
    // ---- creation and life cycle (game_layer.cpp) ----
    // Allocates and initialises a layer; null when init fails, else auto-released.
    static GameLayer* create();
    // Sets the configuration's level and mode the way the level map does before it enters the game
    // scene: `levelNumber` is 1-based, `modeName` one of "level", "contest", "reward", "endless".
    // False (nothing changed) for an unknown mode or a level out of range.
    static bool chooseLevel(int levelNumber, const std::string& modeName);
    // The mode value of a command-line mode name, -1 when unknown.
    static int modeByName(const std::string& modeName);
    // Destroys the launcher bubbles, the board and the physics world.
    ~GameLayer() override;
    // Head-up display, physics world, dead line and top line, launcher; see the session set-up.
    bool init() override;
    // Registers the all-at-once touch listener.
    void onEnter() override;
    // The per-frame step, in the fixed order of the session loop.
    void update(float dt) override;
    // The back key (forwarded to the base); space shoots along the key aim, tab swaps the bubbles.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    // Left and right arrows turn the aim (level/game_keyboard.cpp).
    void onKeyPressed(engine::KeyCode key, engine::Event* event);
    // Class name in dumps and logs.
    std::string getDescription() const override { return "GameLayer"; }
    // The finish panel shown on the scene (or on the layer when it is in no scene), or null.
    engine::Node* finishPanel() const;
    // Fills the session fields, the board kinds and the launcher kinds for the state dump.
    void describeState(Json::Value& out) const;

    // ---- session (game_session.cpp) ----
    // (Re)starts the session for the configuration's mode and level.
    void startGame() override;
    // Next story level (when unlocked), then startGame.
    void nextGame() override;
    // Leaves the pause state.
    void resume() override;
    // Enters the pause state (click sound; a contest saves its score).
    void pause(engine::Ref* sender, int touchEvent) override;
    // Stops the update and starts again through the base.
    void restart() override;
    // Seconds a timed level gets, by its 0-based index.
    static float timeLimitForLevel(int levelIndex);
    // Applies the start props chosen in the pre-level dialog.
    void getStartProp();
    // The introduction: clock or cat, then the "ready-go" banner.
    void playReadyGo();
    // The tutorial's end: phase 4 becomes 5.
    void gotoReadyGo();
    // The swap hint on the second level, once per layer.
    void showSwapTittle();
    // Removes a short-lived effect node.
    void playAnimEnd(engine::Node* node);
    // Hides the node passed as data.
    void setUnvisibleSprite(engine::Node* node, void* data);
    // True for the modes whose rows come from the endless table (1, 3 and 4).
    bool isEndlessFamily() const;

    // ---- head-up display (game_hud.cpp) ----
    // Looks the head-up display up (or builds a plain one) and wires its buttons.
    void buildHud();
    // Takes the display's widgets from the loaded layout; false when one the level needs is missing.
    bool wireHudLayout(engine::ui::Widget* root);
    // Builds the display's widgets in code (the layout is missing or broken).
    void buildHudInCode();
    // Sets a label's text when the label exists.
    void setLabel(engine::ui::Text* label, int value);
    // The continue view's hide animation.
    void hideContinueView();
    // Saves a won story level's stars, score and frontier move as soon as the board is cleared, so
    // leaving during the bonus or the wait before the finish dialog keeps the win (once per session).
    void keepWin();
    // True once the level is decided: lost or won, the bonus and the finish dialog follow.
    bool isDecided() const override;

    // ---- board geometry (level/game_board_geometry.cpp) ----
    // Stores the rectangle and cell size, takes the columns and computes rows and row pitch.
    bool initializeBubbleMap(engine::Rect rect, float cellSize);
    // Builds every cell from the level grid, showing its last `rows` rows.
    bool initBubbleStateMap(int rows);
    // Destroys every cell, every bubble list and every cat.
    bool clearMap();
    // The occupied cell strictly within a radius of the point (nearest), or -1.
    int getBubbleToMapKey(engine::Vec2 point);
    // Snaps a stopped bubble into the nearest empty cell; its key, or -1 when none is free.
    int setBubbleToMap(bubble* b);
    // The empty cell nearest to a point (within 1000 units), the one a shot stopping there joins; -1 for none.
    int nearestEmptyCell(engine::Vec2 point) const;
    // The point lies in the board rectangle shrunk by half a cell (bounds included).
    bool isBubbleInRect(engine::Vec2 point) const;
    // The point lies in the design area (bounds included).
    bool isBubbleInScreen(engine::Vec2 point) const;
    // Whether a shot at `point` has left the board for good: off the screen, and above the screen only
    // once no bubble (its cell moved by `dy`) is left above it to stop it.
    bool isShotOffBoard(engine::Vec2 point, float dy = 0) const;
    // ---- what a shot fired now meets (level/game_flight_scene.cpp) ----
    // The launcher, the ceiling, how the board will move frame by frame and the playing field.
    FlightScene flightScene() const;
    // The playing field's size: the design width, and the taller of the design and the screen.
    void fieldSize(float& width, float& height) const;
    // A shot of `shotKind` fired now in direction `dir`, followed over the board model.
    ShotPath followShotNow(engine::Vec2 dir, int shotKind) const;
    // Whether row r is shifted right by half a cell.
    bool isRowShifted(int row) const;
    // Centre of the cell (row, col).
    engine::Vec2 cellCentre(int row, int col) const;

    // ---- matching: the board model's searches and queries (level/game_board_queries.cpp) ----
    // The filter table.
    bool checkState(int a, int b, BUBBLE_FILTER_TYPE filter) const;
    // Appends the neighbours of key passing the filter; false for a key off the board, else whether it grew.
    bool getSixRoundBubble(int key, std::vector<int>& list, int b, BUBBLE_FILTER_TYPE filter);
    // Flood fill from the keys in the list (breadth first).
    bool getSixRoundBubble(std::vector<int>& list, int b, BUBBLE_FILTER_TYPE filter);
    // The six neighbour keys of a cell in the fixed clockwise order (only those on the board).
    std::vector<int> neighbourKeys(int key) const;
    // The same, held in place: the searches call it for every cell they visit.
    NeighbourRing neighbourRing(int key) const;
    // Builds eraseList for the cell at key; true when something bursts.
    bool getEraseBubbles(int key);
    // Bursts eraseList with its timeline, scoring and cascades (level/game_landing_view.cpp).
    void doEraseBubble(float delay, int silent);
    // A shot of `kind` joined cell `key` (-1: none) where it stopped at `at`: the board model resolves
    // the landing and the layer shows it step by step, with the combo and the praise; the bubbles the
    // shot burst and cut loose.
    int landShot(int key, int kind, engine::Vec2 at);
    // Shows the steps [from, to) of a resolved landing or burst, the first burst starting `delay`
    // seconds from now with the burst sound `silent`.
    void showSteps(const LandingOutcome& out, float delay, int silent, size_t from, size_t to);
    // The game's one random generator as the board's rules draw from it: an integer in [0, n).
    static int gameRandom(int n);
    // Collects the bubbles that no longer hang from the top row (bottom first).
    void getSeparateBubble(std::vector<int>& list);
    // The board model: the cells (kinds, filters, flicker marks, trapped cats, centres) that the
    // rules read and change; the bubbles show them. It comes with the cloud where it floats now
    // (level/game_board_view.cpp).
    Board& model() const;
    // The kind and the centre of cell `key` as the model holds them.
    int cellKind(int key) const { return boardModel.kindAt(key); }
    engine::Vec2 cellHome(int key) const { return engine::Vec2(boardModel.centreX(key), boardModel.centreY(key)); }
    // Whether a bubble is the one standing in its board cell (not a shot or a falling bubble).
    bool isBoardCell(const bubble* b) const;
    // The bubble `b` of cell `key` takes the cell's key, kind, filter, centre and flicker mark from
    // the model (with `redrawMark`, the mark's picture comes or goes with it).
    void showCellFields(bubble* b, int key, bool redrawMark) const;
    // The bubble of cell `key` changes to what the model holds there (the change animated after
    // `delay`, with its sound when asked).
    void showCell(int key, float delay = 0, bool withSound = false);
    // Cell `key` takes a kind (a flicker bubble as one of the colours with its mark) and its bubble
    // shows it.
    void setCellKind(int key, int kind, float delay = 0, bool withSound = false);
    // Cell `key`'s centre goes to a point, and its bubble's home with it.
    void placeCell(int key, engine::Vec2 centre);
    // The centres of the cells from `fromKey` on move, and their bubbles' homes with them.
    void moveCellCentres(engine::Vec2 by, int fromKey = 0);
    // The bubble of cell `key` makes way for an empty one at the cell's centre; the old bubble is
    // returned for its burst or fall.
    bubble* swapInEmpty(int key);
    // What first differs between the bubbles and the model (empty when they agree).
    std::string boardViewMismatch() const;
    // In a checking build, stops the game with that difference when there is one.
    void checkBoardView() const;
    // Whether this build checks the bubbles after every shot.
    static bool boardViewChecked();
    // The cells of dropList empty and their bubbles fall.
    void SeparateBubble(float unused = 0);
    // The bubbles of dropList fall (the board has emptied the cells already).
    void showDrop();
    // Points of the i-th bubble of one burst or fall: 10, 10, 10, 20, 30, ...
    static int pointsForBubble(int i);
    // Delay step of a fall of n bubbles.
    static float dropStep(int n);
    // Number of cells passing the filter.
    int getBubblesNumber(BUBBLE_FILTER_TYPE filter);
    // Whether any cell holds a bubble (stops at the first one; the level-end check asks every frame).
    bool hasBubbles() const;
    // A random cell passing the filter, or -1.
    int getRandomBubbleKey(BUBBLE_FILTER_TYPE filter);
    // Every occupied key (eraseList is emptied first).
    void getAllBublle(std::vector<int>& list);
    // Distinct kinds in the inner band passing the filter, in key order of first occurrence.
    void getBubbleTypeList(std::vector<int>& list, BUBBLE_FILTER_TYPE filter);
    // Appends (descending) the in-band keys of `kind` passing the filter.
    bool getSameBubbleInRect(int kind, std::vector<int>& list, BUBBLE_FILTER_TYPE filter);
    // Removes the keys that hold a trapped cat.
    void removeKeyFromCat(std::vector<int>& list);
    // Keeps only the keys whose kind passes the filter.
    void removeSpecialKey(std::vector<int>& list, BUBBLE_FILTER_TYPE filter);
    // Cell `key` empties and its bubble makes way for an empty one; returns the old bubble.
    bubble* takeCell(int key);

    // ---- aiming (level/board_aiming.cpp) ----
    // Touch handlers (first touch only).
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    // A touch at a design point, as the handlers see it (scripts and tests use these).
    void touchBeganAt(engine::Vec2 p);
    void touchMovedAt(engine::Vec2 p);
    void touchEndedAt(engine::Vec2 p);
    // Launcher position + (0, -10).
    engine::Vec2 getGunPosition() const;
    // Turns the launcher and puts the loaded bubble back in it.
    void takeGun(engine::Vec2 target, bool unused);
    // Launcher rotation towards the target (then the cat).
    void setGunRotation(engine::Vec2 target);
    // Poses the launcher cat towards the target.
    void setCatRotation(engine::Vec2 target);
    // Launcher rotation in degrees for a target (straight up is 0).
    float gunRotationFor(engine::Vec2 target) const;
    // Cat frame 0..60 for a target (straight up is 30).
    int catFrameFor(engine::Vec2 target) const;
    // Draws the dotted line of the predicted path.
    void drawLine(float dt);
    // One 30-unit step of a straight dotted line: the same point when it would leave the board
    // through a side or the top; with `bounce` it turns where a shot turns off a side wall instead.
    engine::Vec2 getNextPoint(engine::Vec2 p, engine::Vec2& step, int bounce);
    // Distance from p to the segment a-b.
    static float getPointLineDistance(engine::Vec2 a, engine::Vec2 b, engine::Vec2 p);
    // Rebuilds the 30 dots for the loaded bubble.
    void loadShootLine();
    // Hides every dot.
    void hideLine();
    // Creates the launcher cat at a point.
    void loadCat(engine::Vec2 at);
    // The launcher cat plays a movement ("wait", "throw", "fail", "victory").
    void playCatMovement(const std::string& movement);
    // End of a launcher-cat movement: anything but "fail" and "victory" goes back to "wait".
    void playArmatureAnimEnd(engine::Armature* armature, int eventType, const std::string& movement);

    // ---- shooting (level/board_shooting.cpp) ----
    // Moves the next bubble into the launcher, or makes a new launcher bubble.
    void reloadGun();
    // Makes a new next bubble on the seat.
    void loadNewBubble();
    // Kind of a new launcher bubble: a colour still in the band, 1 when none.
    int getRandomShootBubble();
    // Fires the launcher bubble towards shotTarget; 0 when nothing could be fired.
    int shoot();
    // Release: hides the line, throws and fires.
    void adjustGunEnd();
    // Turns a bubble into a shot in flight.
    void shootIn(bubble* shot);
    // A shot touched something (called from the contact handling).
    void addMoveEndBubble(bubble* shot, bubble* other);
    // Marks a coin cell (or any cell a piercer touches) for bursting; whether it did.
    bool throughBubble(bubble* cell, bubble* shot);
    // Physics step, contacts, shots leaving the screen.
    void updateMoveBubble(float dt);
    // Stops a shot at the first bubble its movement of this frame (from `from`, with the sideways
    // speed it had there) touched, and marks the coins it flew through on the way.
    void sweepShot(bubble* shot, engine::Vec2 from, float speedXBefore);
    // The launcher and next bubbles follow their springs.
    void updateReloadBubble(float dt);
    // Landed, pierced and absorbed shots are resolved.
    void updateBubble(float dt);
    // updateBubble, naming in the frame-time report the frames that resolve a shot and those whose
    // shot takes at least kBigDropBubbles bubbles off the board.
    void updateBubbleAndNote(float dt);
    static constexpr int kBigDropBubbles = 100;
    // End-of-shot bookkeeping (the shot is counted here).
    void resetShoot();
    // Whether a launcher kind still has a reason to stay.
    bool checkBubbleIsMapHave(int kind);
    // The swap button.
    void swap(engine::Ref* sender, int touchEvent);
    // Recolours the launcher bubble.
    void changeShootBubble(int kind);
    // Adds shots.
    void AddShootBubble(int n);
    // The launcher bubble back on its place.
    void setBubbleToShootPosition();
    // Launcher seat position (the next bubble's home).
    engine::Vec2 getSeatPosition() const;

    // ---- physics (level/board_physics.cpp) ----
    // Rebuilds the walls and the ceiling for the current screen height.
    void resetWord();

    // ---- scrolling and dead line (level/board_scrolling.cpp) ----
    // Home y of the lowest occupied cell minus 210.
    float getBottomToDeadLineDestans();
    // The dead-line code of this frame.
    int checkDeadLine();
    // The dead-line code for a lowest bubble `g` units above the dead line, the top line at `anchorY`
    // and the clock at `elapsedNow` (the rest of the session as it is now).
    int deadLineCodeAt(float g, float anchorY, float elapsedNow) const;
    // Height of the lowest occupied cell's home above the dead line (8000 for none).
    float lowestBubbleAboveDeadLine() const;
    // How far the board moves (design units, up positive) in a frame of `dt` seconds under `code`
    // with the top line at `anchorY`; `speed` gets the speed chosen (untouched by the pull-back).
    float boardMoveFor(int code, float dt, float anchorY, float* speed = nullptr) const;
    // Moves the board by the dead-line code.
    bool moveDownBubbleMap(float dt, int code);
    // Raises the board (entrance, push-back); true when done.
    bool moveUpBubbleMap(float dt);
    // Every shot and cell follows its body.
    void updateAllBubble(float dt);
    // Shows the warning strip for a code.
    void setWarningLine(int code);
    // Moves the whole board (ceiling, anchor, homes) by dy design units.
    void shiftBoard(float dy, bool addBodies);
    // ---- endless refill and new rows (level/board_new_rows.cpp) ----
    // Endless family: once the top line falls below the board's top, the board's content moves 30 rows
    // down and 30 new rows of the next endless level come in above it (bodies come as they scroll in).
    void addBubbleMapUpdate(float dt);
    // Endless family: inserts one new top row from the arcade feed over about a second; true when done
    // (and play goes on with a loaded launcher).
    bool addOneLineBubble(float dt);
    // Endless family, the board emptied: a new top row is due (nothing when one is already under way).
    void startNewLine();

    // ---- score, combos, stars and gold (level/game_score.cpp) ----
    // Floating points and the score, after delay.
    void addScore(int points, engine::Vec2 at, float delay);
    // Point labels whose float has ended wait here for the next addScore, so a big drop that shows
    // hundreds of them builds few new ones.
    std::vector<engine::Label*> scoreLabelPool;  // retained, off the layer
    // A point label showing `points` on the layer at z-order 50, from the pool when one waits there
    // (null when the number font cannot be loaded).
    engine::Label* takeScoreLabel(int points);
    // The end of a point label's float: off the layer and back to the pool.
    void returnScoreLabel(engine::Label* label);
    // The star and the ring of a bursting bubble, kept for the next burst when their animation ends.
    SpritePool burstStars{"texiaog_erasestar.png"};
    SpritePool burstRings{"texiao_erase.png"};
    // Adds the points and refreshes the running-score label.
    void showScoreChange(int points);
    // Praise and combo after a landed shot.
    void showCombo(engine::Vec2 at, int count);
    // Combo bonus for a combo count.
    static int comboBonus(int comboCount);
    // Praise picture for a count of burst and fallen bubbles (empty for none).
    static std::string praiseFor(int count);
    // Name of a floating praise word, and how long it stays on the screen (wait, fade in, fade out).
    static constexpr const char* kPraiseName = "praise";
    static constexpr float kPraiseSeconds = 1.7f;
    // Name of the "ready-go" banner of a level's start.
    static constexpr const char* kReadyGoName = "readyGo";
    // Stars for the finish dialog.
    int getFinalStar();
    // Score bar and stars.
    void updateStarsLoadingbar(float dt);
    // Time bar and clock.
    void updateTimeBar(float dt);
    // Expanding circle flash.
    void playCircleAction(engine::Vec2 at, float delay);
    // Credits gold and flies a coin to the gold counter.
    void flyGold(engine::Vec2 from, int amount, float delay);
    // Refreshes the gold counter with a pulse.
    void addGold();

    // ---- level end, continue and bonus (level/game_level_end.cpp) ----
    // Win and loss decision, last in every frame.
    void updateFinishCheck(float dt, int deadLineCode);
    // Ends the session and opens the finish dialog.
    void finishLevel(float dt);
    // Resumes after a continue with extra shots.
    void continuGame(int extraShots) override;
    // Continue view buttons.
    void continuiCallBack(engine::Ref* sender, int touchEvent);
    void closeContinueUI(engine::Ref* sender, int touchEvent);
    void skipCallBack(engine::Ref* sender, int touchEvent);
    void skipLevel();
    // After a declined continue in the endless family: the leaderboard, or the sign-in invitation.
    void showRankingAfterDecline();
    // The end-of-level bonus bubbles.
    void eraseLastBubble();
    bool updateEraseLastBubble(float dt);
    // Opens the finish dialog with its data.
    void openFinishDialog(bool won, int level, int score, int stars, int extra, bool firstClear);
    // Stops the per-frame update.
    void stopUpdate();
    // Tells the host how a story level ended: stars, shots and the pass statistics for a win, the
    // failure statistics for a loss, and the level-end counter for both.
    void reportLevelResult(bool won, int stars);
    // Takes `price` gold from the wallet for what `goods` stores (kept whole or not at all) and
    // refreshes the counter; false, with the shop opened on its gold page and nothing taken or
    // run, when the wallet holds less.
    bool payGold(int price, const std::function<void()>& goods = [] {});

    // ---- special bubbles (level/game_special_areas.cpp, level/game_after_shot_view.cpp) ----
    // Burst areas; each appends to `list` (the bomb's first resets it to its own key).
    void getBombList(int key, int kind, BUBBLE_FILTER_TYPE filter, std::vector<int>& list);
    void getLightningList(int key, int kind, BUBBLE_FILTER_TYPE filter, std::vector<int>& list);
    void getSevenColorList(int key, int kind, BUBBLE_FILTER_TYPE filter, std::vector<int>& list);
    // Acts at random as a lightning, a big bomb or a rainbow of its tier; sets eraseInterval.
    void getMagicList(int key, int kind, BUBBLE_FILTER_TYPE filter, std::vector<int>& list);
    // The cells of key's row passing the filter, outwards from key: c, c+1, c-1, c+2, ...
    void getOneLineBubble(int key, std::vector<int>& list, int b, BUBBLE_FILTER_TYPE filter);
    // After every resolved shot: flicker bubbles step their colour, rotators turn their ring.
    void updateShootEndBubble();
    // Shows one rotator's turn of the board's after-shot changes: the rotator spins, each cell of its
    // ring travels in from the cell beside it, the cats move with their bubbles.
    void rotateRing(const AfterShot& after, const RingTurn& turn);
    // Each listed cell takes `kind` and its bubble changes to it, the i-th after 0.05 x i s.
    void paintCells(const std::vector<int>& keys, int kind);
    // The listed cells' bubbles change to `kind` the same way (the board has painted them already).
    void showPaint(const std::vector<int>& keys, int kind);
    // The sound of what a board rule did (level/board_event_sounds.cpp).
    void onBoardEvent(BoardEvent event, int key) override;

    // ---- colour cloud (level/board_cloud.cpp) ----
    // Whether a level (0-based) has colour clouds.
    static bool isCloudLevel(int levelIndex);
    // At the start of play and every 8 shots of a cloud level, a new cloud comes.
    void colorClouldSet();
    // A new cloud of a colour still on the board; the old one fades away.
    void loadChangeColorClould();
    // A shot in flight inside the cloud takes its colour and the cloud goes; whether it was inside.
    bool checkClould(bubble* shot);

    // ---- aimed props and board effects (level/board_props_effects.cpp) ----
    // Applies an aimed prop at the bubble under `point`; 0 when nothing was done.
    int useProp(int propId, engine::Vec2 point);
    // Highlights the bubbles an aimed prop would affect at `point` (clears every highlight first).
    void setPropBubbleHighLight(int propId, engine::Vec2 point);
    // Highlight on or off on every cell.
    void setAllBubbleHighLight(bool on);
    // Darkens the board for `duration` seconds.
    void darkBubbleMap(float duration);
    // The same darkening layer, kept until the caller removes it.
    engine::ColorLayer* darkBubbleMap();
    // Lightning strokes between consecutive cells of the list, one per burst step.
    void doLightningFlash(float delay, std::vector<int>& list);
    // A circle flash and two tinted strokes sweeping the row at `at` outwards.
    void playDrawLineAction(engine::Vec2 at, int colour);
    // The flying key over a key bubble that opened the board.
    void playGetKeyAnim(engine::Vec2 at);
    // Tint of the effects of a colour code.
    static engine::Color3B colourTint(int colour);

    // ---- prop bar (level/game_prop_bar.cpp, game_prop_tool.cpp, game_prop_unlock.cpp) ----
    // Builds the bar: one item per prop, locked or usable, marked for this level's tutorial step.
    void initPropList();
    // Touch handler of every usable item: selects an aimed prop, converts the loaded bubble or
    // switches the aiming line on, buying a lot with gold when none is owned.
    void propTouchCallback(engine::Ref* item, int touchEvent);
    // Selects the item of prop `index` (-1 clears the selection).
    void selectProp(int index);
    // Buys one lot of prop `index` for gold (the shop's gold page when short); `at` in layer space.
    void buyProp(engine::Vec2 at, int index);
    // One prop of `index` as a gift, with a pulse and a sparkle on its item.
    void catAddPropNumber(int index);
    // Slides the bar out (hide button) or in (show button).
    void showHidePropList(engine::Ref* button, int touchEvent);
    // Slides the bar out when it is in.
    void hidePropList();
    // The bar's item of prop `index`, or null.
    engine::ui::Widget* propItem(int index) const;
    // Centre of a bar item in layer space.
    engine::Vec2 propItemCentre(engine::ui::Widget* item) const;
    // The item's count label shows the prop's count.
    void refreshPropNumber(int index);
    // Statistics, daily task and session count of one prop used.
    void countPropUse(int index);
    // The aiming-line aid goes on for the rest of the level: the aid's item gets its mark and a flash.
    void switchAimLineOn();
    // The aimed prop's tool on the board: down makes it, moved drags it and highlights its targets,
    // ended uses the prop (the tool flies back to `itemPoint` when nothing was hit), canceled drops it.
    void propTouchByTutorial(engine::ui::Widget* item, int touchEvent, engine::Vec2 itemPoint,
                             engine::Vec2 touchPoint);
    // After a win on the frontier level: the prop and the cat the next level unlocks fly in; 1 when
    // something was unlocked, else 0.
    int unlockPropOrCat();
    // End of a prop's unlock flight: its item loses the lock and shows its count.
    void playUnlockProp(engine::ui::Widget* item);

    // ---- tutorial (level/game_tutorial.cpp, level/tutorial.cpp) ----
    // Starts this level's tutorial step on the layer; true when one started.
    bool initTutorial();
    // Where a step's paw points (for prop steps: the board point of the second touch).
    engine::Vec2 getTutorialPoint(int type);
    // The `index`-th bar item marked for the step, or null.
    engine::ui::Widget* getTutorialTouchRef(int type, int index);
    // The plain colour a shot aimed at `target` bursts with on this board: the colour of the largest
    // group touching the cell the shot joins (2 when no group of two or more touches it).
    int tutorialShotColour(engine::Vec2 target);
    // The step's touch on the board at `point`: a shot, or the selected aimed prop used there.
    void onTouchTutorial(engine::Vec2 point);
    // A step left unfinished by the last session goes (nothing is stored).
    void removeTutorial();
    // While a tutorial step waits for its paw: true, with the paw's place on the screen in `at`.
    bool tutorialPawPoint(engine::Vec2& at);

    // ---- little cats (level/board_cats.cpp) ----
    // Places the level's trapped cats on plain bubbles, spread evenly over its rows.
    void loadAllLittleCat();
    // Frees the trapped cats on key after `delay` (its bubble bursts or drops then).
    void removeCatByMapKey(int key, float delay);
    // The first trapped cat on key, or null.
    LittleCat* getNeedMoveCat(int key) const;
    // The first trapped cat on `from` now sits on `to`; false when there is none.
    bool ChangCatMapKey(int from, int to);
    // Trapped cats follow their bubbles; the last one freed bursts the whole board.
    void updateLittleCats(float dt);
    // The freed cats fall, land and cheer.
    void updateSaveCats(float dt);
    // Removes and deletes every trapped and freed cat.
    void clearLittleCats();

    // ---- energy and cat power (level/game_energy.cpp) ----
    // The launcher cat's power code: ability + upgrade level - 1 when owned, 0 or -1 for none.
    int catPowerCode() const;
    // Whether a power code gives extra shots (101 to 103, for the cat's three upgrade levels).
    static bool isExtraShots(int code);
    // Energy for `erased` burst and dropped bubbles with the launcher cat's factor.
    float addEnergyByEraseNumber(int erased);
    // The bar climbs towards the energy; a full bar makes the power button glow.
    void updateEnergyBar(float dt);
    // The power button: a full bar is spent on the launcher cat's power.
    void powerToucheCallback(engine::Ref* sender, int touchEvent);
    // The extra shots of the power arrive.
    void catAddShootBubble();

    // ---- session state ----
    bubble* gunBubble = nullptr;      // the bubble in the launcher
    bubble* nextBubble = nullptr;     // the bubble waiting on the seat
    int levelIndex = 0;               // 0-based level (endless: block counter)
    LevelData* levelData = nullptr;   // the level being played
    int score = 0;                    // running score
    bool shotInFlight = false;        // a fired shot is not resolved yet
    int shotsFired = 0;               // shots fired this session
    int shotsLeft = 0;                // shot allowance, counting the loaded bubble
    int catsToSave = 0;               // trapped cats to free
    int catsSaved = 0;                // cats freed so far
    int phase = PHASE_SETUP;          // session phase
    float elapsed = 0;                // seconds spent playing
    float timeLimit = 10000000.0f;    // time allowance
    int levelKind = KIND_SHOTS;       // level kind
    bool advancing = false;           // the board advances by itself
    float advanceSpeed = 0;           // its speed, metres per second
    float scoreFactor = 15.0f;        // points per bubble of the star rule
    float energy = 1.0f;              // launcher-cat energy 0..100
    int result = 0;                   // 0 none, 1 won, 2 lost
    bool updateScheduled = false;     // the per-frame update is registered
    int comboCount = 0;               // consecutive bursting shots
    int continuesUsed = 0;            // continue offers shown
    bool continueOpen = false;        // the continue view waits for an answer (one answer per offer)
    bool winKept = false;             // a won story level's result is already saved
    bool frontierWin = false;         // that win was on the frontier level (it unlocks what comes next)
    bool firstClearKept = false;      // that save gave the level its first stars
    int propsUsed = 0;                // props used
    int goldPerGoldBubble = 4;        // gold per coin bubble
    int placedBubbles = 0;            // bubbles placed since set-up
    int clearedPercent = 0;           // fifth value of the endless finish dialog
    int starsLit = 0;                 // stars lit on the score bar
    int shotsPerNewLine = 6;          // endless: shots between new rows
    int shotsSinceLine = 0;           // endless: shots since the last new row
    bool linePending = false;         // endless: a new row is due
    int warningLevel = 0;             // code shown by the warning strip
    bool aimLineActive = false;       // the aiming-line aid is on
    float bonusCountdown = 0;         // delay before the bonus
    float eraseInterval = 0;          // delay step between bursts
    float screenHeight = 800.0f;      // height of the playing field
    float deadLineY = 210.0f;         // y of the dead line
    int currentCat = 0;               // launcher cat
    std::vector<bubble*> bonusBubbles; // bubbles of the end-of-level bonus
    bool swapHintShown = false;       // the swap hint was shown on this layer
    int deadLineCode = 5;             // dead-line code of this frame
    std::vector<LittleCat*> cats;      // trapped cats (owned)
    std::vector<LittleCat*> freedCats; // freed cats, falling or on the ground (owned)
    float energyTimer = 0;            // time gathered for the energy bar's climb

    // ---- board ----
    std::vector<bubble*> board;       // one bubble per cell, never null while the board exists
    engine::Rect boardRect;           // the board's area
    float cellSize = 48.0f;           // distance of neighbouring centres in a row
    float rowPitch = 41.569f;         // distance of two rows
    int boardCols = 0;                // cells per row
    int boardRows = 0;                // rows
    int rowParity = 0;                // parity reference of shifted rows
    std::vector<int> eraseList;       // cells to burst next
    std::vector<int> dropList;        // cells that lost their hold
    mutable Board boardModel;         // the cells as the rules hold them (see model())
    engine::Node* cloud = nullptr;    // the colour cloud on the board (a child of the layer), or null
    int cloudColor = 0;               // colour the cloud gives to a shot
    float boardDelay = 0;             // waiting time (negative) before the board moves again
    float boardSpeed = 0;             // last board speed, metres per second
    engine::Vec2 lineOffset;          // endless: total movement of a row insertion (one row down)
    engine::Vec2 lineShift;           // endless: movement done so far by the row insertion
    int lineState = 0;                // endless: row-insertion state 0, 1, 2
    int rowsFed = 0;                  // endless: rows brought onto the board by refills and new rows

    // ---- shots ----
    std::vector<bubble*> flyingBubbles;   // shots in flight
    std::vector<bubble*> landedBubbles;   // shots that stopped this frame
    std::vector<bubble*> absorbedBubbles; // shots swallowed by an absorber

    // ---- aiming ----
    engine::Vec2 aimPoint;            // last finger position used for aiming
    engine::Vec2 shotTarget;          // finger position at release
    bool aiming = false;              // a finger is aiming
    bool aimDotsShown = false;        // the dots are visible
    float aimPhase = 0;               // animation phase of the dots
    std::vector<engine::Sprite*> aimDots; // the dots: 30, more while the aid draws a long way (retained)
    int aimLineEndKey = -1;           // the cell the dotted line ends on (-1: hidden, or the shot joins none)
    bool skipTouch = false;           // this touch hurried the entrance
    float keyAimDegrees = 0;          // keyboard aim, clockwise from straight up
    // Keyboard play: turns the aim by `degrees` (the dotted path shows), or shoots along it.
    void keyAim(float degrees);
    void keyShoot();
    // A point above the launcher along the keyboard aim, high enough to count as an aiming touch.
    engine::Vec2 keyAimTarget() const;
    int selectedProp = -1;            // selected aimed prop, -1 for none
    engine::Sprite* propTool = nullptr; // tool sprite of the aimed prop in use (a child of the layer), or null
    bool propToolMoved = false;       // the tool was dragged since it was made

    // ---- prop bar ----
    engine::ui::Widget* propView = nullptr;       // "propview", the bar's panel
    engine::ui::ListView* propListView = nullptr; // "proplist", one item per prop
    engine::ui::Widget* propModel = nullptr;      // "propmodel", the item template (held by the list)
    float propViewY = 0;                          // the bar's place in the layout
    std::vector<engine::ui::Widget*> tutorialPropItems; // items the tutorial step points at

    // ---- physics ----
    b2World* world = nullptr;                   // the board's world (also gWorld)
    b2Body* ceilingBody = nullptr;              // ceiling edge and every cell spring's anchor
    b2Body* wallBody = nullptr;                 // side walls, floor, launcher springs' anchor
    b2Fixture* ceilingFixture = nullptr;        // the ceiling edge
    MyContactListener* contactListener = nullptr; // contact listener of the world

    // ---- nodes ----
    engine::Sprite* deadLineSprite = nullptr;   // "deadLine.png"
    engine::Sprite* mapAnchor = nullptr;        // "topLine.png", moves with the board
    engine::Sprite* warningSprite = nullptr;    // the warning strip
    engine::Node* swapHint = nullptr;           // the swap hint sprite
    engine::ParticleSystem* starFlash = nullptr; // star flash over the board

    // ---- head-up display widgets (null when missing) ----
    engine::ui::Widget* floor = nullptr;
    engine::ui::Text* levelLabel = nullptr;
    engine::ui::Text* targetLabel = nullptr;
    engine::ui::Text* scoreLabel = nullptr;
    engine::ui::Text* lastbbtable = nullptr;
    engine::ui::Text* needSaveNum = nullptr;
    engine::ui::Text* saveCatNum = nullptr;
    engine::ui::Text* goldText = nullptr;
    engine::ui::Widget* goldIcon = nullptr;
    engine::ui::Widget* catNumberUi = nullptr;
    engine::ui::Widget* clockImage = nullptr;
    engine::ui::LoadingBar* scoreBar = nullptr;
    engine::ui::Widget* timeBar = nullptr;
    engine::ui::LoadingBar* timeLoading = nullptr;
    engine::ui::LoadingBar* energyBar = nullptr;
    engine::ui::Widget* swapBtn = nullptr;
    engine::ui::Widget* powerBtn = nullptr;
    engine::ui::Widget* continueView = nullptr;
    engine::ui::Widget* continuePanel = nullptr;
    engine::ui::Widget* addBtn = nullptr;
    engine::ui::Widget* skipBtn = nullptr;
    engine::ui::Widget* closeBtn = nullptr;
    engine::ui::Widget* gun = nullptr;
    engine::ui::Widget* seat = nullptr;
    engine::ui::Widget* tutorialCat = nullptr;
    engine::Node* launcherCat = nullptr;        // the launcher cat (tag 6000)
};
