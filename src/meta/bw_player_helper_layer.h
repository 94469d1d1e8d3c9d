#pragma once
// The player account dialog (sign in, change phone number); no screen opens it.
#include "app/bw_dialog.h"
#include "meta/player_ui_type.h"

class bwPlayerHelperLayer : public bwDialog {
    BW_DIALOG_CLASS(bwPlayerHelperLayer)
public:
    bool init() override {
        style = DialogStyle::Board;
        return bwDialog::init();
    }
    // Selects the form.
    virtual void setPlayerUIType(PLAYER_UI t) { type = t; }
    void placeBoardAt(const engine::Vec2& p) {
        if (board) board->setPosition(p);
    }
    PLAYER_UI type = PLAYER_UI_DENGLU;
};
