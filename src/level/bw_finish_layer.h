#pragma once
// The finish dialogs: the base result dialog, its play-service variant and the game's own.
#include "app/bw_dialog.h"

class bwFinishLayer : public bwDialog {
    BW_DIALOG_CLASS(bwFinishLayer)
public:
    bool init() override {
        style = DialogStyle::Slide;
        return bwDialog::init();
    }
    // The play-service sign-in state (0 signed in, 1 signed out) changed.
    virtual void setSign(int state) { signState = state; }
    int signState = 1;
};

class bwFinishLayerForGoogle : public bwFinishLayer {
    BW_DIALOG_CLASS(bwFinishLayerForGoogle)
};

class GameFinishLayer : public bwFinishLayerForGoogle {
    BW_DIALOG_CLASS(GameFinishLayer)
};
