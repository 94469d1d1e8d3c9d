#pragma once
// The pause dialog: slides in from above.
#include "app/bw_dialog.h"

class bwPauseLayer : public bwDialog {
    BW_DIALOG_CLASS(bwPauseLayer)
public:
    bool init() override {
        style = DialogStyle::Slide;
        return bwDialog::init();
    }
};
