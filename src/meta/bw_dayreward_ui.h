#pragma once
// The seven-day sign-in reward.
#include "app/bw_dialog.h"
#include "engine/log.h"

class bwDayrewardUI : public bwDialog {
    BW_DIALOG_CLASS(bwDayrewardUI)
public:
    bool init() override {
        style = DialogStyle::DayReward;
        return bwDialog::init();
    }
    // The daily reward reports the shop's name when its closing animation ends.
    void removeAnimEnd() override { engine::log("bwShopLayer::removeAnimEnd"); }
};
