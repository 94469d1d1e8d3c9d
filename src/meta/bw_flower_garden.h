#pragma once
// The flower garden: nine pots, three open at first, the others bought with gold. An open pot grows a
// flower over eight hours of device-clock time; a ripe one is harvested by a tap (gold for pots 0 and 1,
// a prop for the others) and starts again. Three harvests a day.
#include "app/bw_dialog.h"
#include "engine/event.h"

namespace engine::ui { class Widget; enum class TouchEventType; }

class bwFlowerGarden : public bwDialog {
    BW_DIALOG_CLASS(bwFlowerGarden)
public:
    // Pots in the garden, growth of a ripe pot, seconds of growth per percent (100 % in 8 hours).
    static constexpr int kPots = 9;
    static constexpr int kRipe = 100;
    static constexpr int kSecondsPerPercent = 288;

    // Brings every open pot's growth up to date from its stored start time (the main control forwards
    // here: when the garden opens and when the level map refreshes its garden button).
    static void refreshFlowerGarden();
    // Gold that opens one more pot when `open` pots are open; 0 when all nine are.
    static int priceOfNextPot(int open);
    // Pays for and opens the next pot, whole or not at all; false when all are open or the gold is short.
    static bool buyNextPot();
    // Stores the harvest of ripe pot i whole or not at all (its gold or prop paid, its growth
    // restarted); false when the pot is not ripe.
    static bool harvestPot(int i);
    // The stage of a growth state: 0 below 40 (or above 100), 1 from 40 to 99, 2 ripe.
    static int stageOf(int state);
    // The sprite frame of pot i's flower at a state ("hua_%d_%d.png").
    static std::string flowerFrame(int pot, int state);

    // Logs "bwFlowerGarden delete!!".
    ~bwFlowerGarden() override;
    // Loads "res/ui/flowerLayer.ExportJson", plants the flowers of the open pots.
    bool init() override;
    // Re-reads the stored states every 2 s.
    void update(float dt) override;
    // Shows the stored growth of every pot, swaps flower pictures whose stage changed, refreshes counters.
    void refreshFlower();
    // A tap on a flower: harvests it when ripe and a harvest is left today.
    void rewardCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Harvests pot i when it is ripe (pays, restarts its growth); false otherwise.
    bool getReward(int pot);
    // Opens the next pot for gold, or the shop's gold page when the gold is short.
    void levelupGardenCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The rules board of the public dialog.
    void shuomingCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The close button.
    void closeCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The back key closes the garden.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    int shownState[kPots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};  // state each flower picture shows; -1 closed

private:
    // A flower button for pot i at state s, added to the pot under tag i.
    void addFlowerButton(engine::ui::Widget* pot, int i, int s);
    // The pot widget "huapen_%d", or null.
    engine::ui::Widget* pot(int i) const;
    // The harvest counter and the open-a-pot button.
    void refreshCounters();

    engine::ui::Widget* root = nullptr;  // the loaded layout
    float tick = 0;                      // seconds since the last refresh
};
