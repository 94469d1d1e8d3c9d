#pragma once
// The seven-day sign-in calendar. Once per UTC day (world time, not the device clock) the player
// claims the next day of the cycle: day d gives one of prop d - 1 and, from day 3 on, gold.
#include "app/bw_dialog.h"
#include "engine/event.h"

namespace engine::ui { class Widget; class Button; enum class TouchEventType; }

class bwDayrewardUI : public bwDialog {
    BW_DIALOG_CLASS(bwDayrewardUI)
public:
    // Days in the cycle.
    static constexpr int kDays = 7;
    // Elapsed world time below which the cycle goes on (a little under two days).
    static constexpr int kKeepCycleSeconds = 172328;

    // The day to claim now, 1..7, or 0 when nothing is due (no world time yet, or claimed today);
    // restarts the cycle (stores index 0) after a long gap or after day 7. The main control forwards here.
    static int getDayReward();
    // Gold the day pays (day 1..7; 0 outside).
    static int goldForDay(int day);

    // Logs "bwDayrewardUI delete!!".
    ~bwDayrewardUI() override;
    // Loads "res/ui/dayrewardUI.ExportJson" and fills the seven day slots.
    bool init() override;
    // The claim button and today's card: claims today's reward.
    void rewardCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The close button.
    void closeCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The back key closes the calendar.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    // Pays today's reward once per dialog, plays the reward show, closes the calendar after it.
    void getReward();
    // The daily reward reports the shop's name when its closing animation ends.
    void removeAnimEnd() override;

    int offeredDay = 0;   // the day being offered (0: nothing due)
    bool claimed = false; // this dialog already paid its reward

private:
    engine::ui::Widget* root = nullptr;           // the loaded layout
    engine::ui::Widget* pulsingButton = nullptr;  // today's card while it pulses
};
