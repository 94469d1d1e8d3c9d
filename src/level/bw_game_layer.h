#pragma once
// Base of the level layer: the head-up display layout, its pause, restart and menu buttons,
// the back key during a level, and the flags that say whether the pause or finish dialog is open.
#include "engine/event.h"
#include "engine/scene.h"

class bwGameLayer : public engine::Layer {
public:
    // Logs "bwGameLayer delete!!!".
    ~bwGameLayer() override;
    // Engine layer set-up, flags cleared, head-up display loaded and wired.
    bool init() override;
    // The back key in a level: pause or resume, nothing once the level has ended.
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // Shows the layer once the main control has placed it; nothing by default.
    virtual void display();
    // Removes a finish or pause dialog left open and clears both flags.
    virtual void startGame();
    // Moves on to the next level; nothing by default.
    virtual void nextGame();
    // Closes the pause state.
    virtual void resume();
    // Continues a lost level with the given kind of extra; nothing by default.
    virtual void continuGame(int kind);
    // Opens the pause state.
    virtual void pause(engine::Ref* sender, int touchEvent);
    // Clears the pause state and starts the level again.
    virtual void restart();
    // True once the level is decided (the finish dialog is open or on its way); no pause then.
    virtual bool isDecided() const { return finished; }
    // Head-up display pause button: acts as the back key.
    virtual void pauseBtnClick(engine::Ref* sender, int touchEvent);
    // Head-up display restart button: starts the level again in place.
    virtual void restartBtnClick(engine::Ref* sender, int touchEvent);
    // Head-up display menu button: back to the start scene.
    virtual void mainMenuBtnClick(engine::Ref* sender, int touchEvent);

    engine::Node* layoutRoot = nullptr; // the head-up display layout
    bool paused = false;                // the pause dialog is open
    bool finished = false;              // the finish dialog is open or the level has ended
    bool backToMenu = false;            // the back key leaves for the start scene
};
