#pragma once
// The flower garden.
#include "app/bw_dialog.h"

class bwFlowerGarden : public bwDialog {
    BW_DIALOG_CLASS(bwFlowerGarden)
public:
    bool init() override {
        style = DialogStyle::Flower;
        return bwDialog::init();
    }
};
