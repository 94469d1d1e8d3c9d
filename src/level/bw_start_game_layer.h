#pragma once
// The pre-level dialog: launcher cat and start props are chosen before a level.
#include "app/bw_dialog.h"

class bwStartGameLayer : public bwDialog {
    BW_DIALOG_CLASS(bwStartGameLayer)
public:
    bool init() override {
        style = DialogStyle::BoardShrink;
        return bwDialog::init();
    }
    // The game mode the dialog starts (MODE_LEVEL, MODE_CONTEST…).
    void setGameMode(int mode) { gameMode = mode; }
    int gameMode = 0;
};
