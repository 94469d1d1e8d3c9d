#pragma once
// The two global entry points of the game.

// Creates the main control, makes it the singleton and initialises it.
void GameInit();
// Logs "GameUnit" and deletes the main control.
void GameUnit();
