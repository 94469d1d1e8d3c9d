#pragma once
// Whether the saved game (the settings store and the wallet file) is being kept: the player is told
// on the start screen when it is not, besides the log and the terminal.
#include <string>

// True when the writable folder takes files and the settings store is on disk; otherwise false,
// with `why` saying what is wrong in the player's words.
bool savedGameIsKept(std::string& why);
