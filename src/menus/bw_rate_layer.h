#pragma once
// The rate dialog: rate now, never, or later. Rating or refusing stops every later prompt; "later"
// starts the count of level-map steps towards the next prompt again.
#include "app/bw_dialog.h"

namespace engine::ui { class Widget; }

class bwRateLayer : public bwDialog {
    BW_DIALOG_CLASS(bwRateLayer)
public:
    // The dialog state, view height and scale, the layout and its three buttons.
    bool init() override;
    // The board grows from nothing to full size at the middle of the screen in 0.2 s.
    void display() override;
    // The board shrinks to nothing at the middle of the screen in 0.3 s, then the dialog goes.
    void playRemoveAnim() override;

    // "rateBtn": the host opens the store page; no more prompts.
    void rateCallback(engine::ui::Widget* sender);
    // "noBtn": no more prompts.
    void norateCallback(engine::ui::Widget* sender);
    // "laterBtn": the count towards the next prompt starts again.
    void laterRateCallback(engine::ui::Widget* sender);

    engine::ui::Widget* root = nullptr;

protected:
    // The back key answers "later" (the dialog is the top screen; the key never reaches the one below).
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
};
