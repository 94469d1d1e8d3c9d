/*
 * Creates and deletes the main control, which lives in the bwMainControl singleton between the two
 * calls.
 */
#include "app/game_init.h"

#include "app/game_main_control.h"
#include "engine/log.h"

// The singleton is set before init(), so the control is already registered while it initialises.
void GameInit() {
    auto* control = new GameMainControl();
    bwMainControl::setInst(control);
    control->init();
}

void GameUnit() {
    engine::log("GameUnit");
    delete bwMainControl::getInst();
    bwMainControl::setInst(nullptr);
}
