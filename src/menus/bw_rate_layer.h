#pragma once
// The rate dialog.
#include "app/bw_dialog.h"

class bwRateLayer : public bwDialog {
    BW_DIALOG_CLASS(bwRateLayer)
public:
    bool init() override {
        style = DialogStyle::Rate;
        return bwDialog::init();
    }
};
