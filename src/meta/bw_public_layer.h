#pragma once
// The public dialog: one of some twenty small boards, chosen by a PUBLIC_UI_TYPE.
#include "app/bw_dialog.h"
#include "meta/public_ui_type.h"

class bwPublicLayer : public bwDialog {
    BW_DIALOG_CLASS(bwPublicLayer)
public:
    bool init() override {
        style = DialogStyle::Board;
        return bwDialog::init();
    }
    // Selects and fills the board; called once, right after creation.
    virtual void setPublicType(PUBLIC_UI_TYPE t) { type = t; }
    // Moves the shown board to the start position.
    void placeBoardAt(const engine::Vec2& p) {
        if (board) board->setPosition(p);
    }
    PUBLIC_UI_TYPE type = PUBLIC_UI_SHUOMING;
    engine::Node* owner = nullptr;  // the layer that opened it (not owned)
    int extra = 0;                  // the caller's value for the board logic
};
