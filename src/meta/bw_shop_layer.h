#pragma once
// The shop: cats, props and free gold.
#include "app/bw_dialog.h"

class bwShopLayer : public bwDialog {
    BW_DIALOG_CLASS(bwShopLayer)
public:
    bool init() override {
        style = DialogStyle::BoardShrink;
        return bwDialog::init();
    }
    // The page the shop opens on.
    void setToShopIndex(int index) { shopIndex = index; }
    int shopIndex = 0;
};
