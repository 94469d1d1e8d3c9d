#pragma once
// The level map: a tall picture of stacked backgrounds dragged up and down, one button per story level
// with its stars or lock, a bobbing marker on the reached level, fog far beyond it, and the panel of
// meta-game buttons (shop, tasks, star reward, daily reward, reward level, endless, lottery, garden)
// with badges that say when something waits.
#include "app/bw_screen_layer.h"
#include "engine/event.h"
#include "engine/math.h"

#include <vector>

namespace engine {
class Armature;
namespace ui {
class Button;
class Widget;
enum class TouchEventType;
} // namespace ui
} // namespace engine

class bwSelectLayer : public bwScreenLayer {
    BW_SCREEN_CLASS(bwSelectLayer)
public:
    // Number of stacked background pictures and the height of each.
    static constexpr int kBackgroundCount = 13;
    static constexpr float kBackgroundHeight = 800.0f;
    // Endless runs allowed per day, and the seconds one run must wait after the last.
    static constexpr int kEndlessRunsPerDay = 3;
    static constexpr int kEndlessWaitSeconds = 1800;
    // Seconds between two badge refreshes.
    static constexpr float kBadgeRefreshSeconds = 2.0f;

    // Tag 115, view height, layout, backgrounds, level buttons, panel, marker, fog, tutorial.
    bool init() override;
    // Offers the starter gift to a new player (when the tutorial is not showing).
    void onEnter() override;
    // The community service's update, the badge refresh every 2 s, then the map's scrolling towards the
    // finger or its glide to a stop.
    void update(float dt) override;

    // Shows the wallet's gold on "gold_lable" (the main control calls it after gold changes).
    virtual void refreshGoldText();
    // The community-message badge of "loginbtn" (removed from the panel, so nothing shows).
    virtual void setShequMessgeNum(int count);
    // Restarts the marker's bobbing, clears busy, and for MODE_LEVEL opens the pre-level dialog for
    // the configuration's currentLevel.
    void openStartGame(int mode);
    // After a won level: picks `level`, counts a rate step, and opens the pre-level dialog, after the
    // marker's walk when `level` was just unlocked.
    void gotoNextLevelBtn(int level);
    // Shows the map tutorial's step (0 or 1) and advances it, or removes the tutorial for good;
    // true when a step is shown.
    bool setTutorialText();
    // The back key leaves for the start scene.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // The button of level i (null beyond the map's buttons).
    engine::ui::Button* levelButton(int i) const;
    // How many level buttons the map has.
    int levelButtonCount() const { return static_cast<int>(levelButtons.size()); }

    // --- fields ---
    engine::ui::Widget* root = nullptr;       // the layout
    engine::ui::Widget* morePanel = nullptr;  // "moreitem", taken out of the layout
    engine::Vec2 mapStart;                    // "page0" at init
    engine::Size scrollMin;                   // most negative position of "page0"
    float viewHeight = 800;                   // logical screen height
    int reachedLevel = 0;                     // the marker's level
    engine::Vec2 dragTarget;                  // where the map goes while the finger is down
    float scrollSpeed = 0;                    // units per second
    engine::Vec2 scrollDir;                   // unit direction of the last scroll
    bool dragging = false;                    // a finger is on the map or on a level button
    bool busy = false;                        // the marker walks; level taps are ignored
    bool giftOnEnter = true;                  // entering may offer the starter gift
    float refreshTimer = 0;                   // seconds since the last badge refresh
    int shequMessages = 0;                    // community messages waiting

protected:
    engine::ui::Widget* page = nullptr;    // "page0"
    engine::ui::Widget* top = nullptr;     // the button panel
    engine::ui::Widget* marker = nullptr;  // "arcView"
    engine::Armature* markerAnim = nullptr;
    std::vector<engine::ui::Button*> levelButtons;

private:
    // --- building ---
    void layBackgrounds();
    void buildLevelButtons();
    void buildPanel();
    void centreOnReachedLevel();
    void placeMarker();
    void placeFog();
    // --- touches ---
    void levelTouch(int level, engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void mapTouch(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void dragBegan(engine::ui::Widget* sender);
    void dragMoved(engine::ui::Widget* sender);
    void openLevel(int level, engine::ui::Widget* button);
    void back(int keyCode);
    // --- meta-game buttons ---
    void shopCallback(engine::ui::Widget* sender);
    void renwuCallback(engine::ui::Widget* sender);
    void xingxingjiangliCallback(engine::ui::Widget* sender);
    void qiandaoCallback(engine::ui::Widget* sender);
    void jiangliguanCallback(engine::ui::Widget* sender);
    void wujinCallback(engine::ui::Widget* sender);
    void xinyunCallback(engine::ui::Widget* sender);
    void huayuanCallback(engine::ui::Widget* sender);
    void addGoldCallback(engine::ui::Widget* sender);
    // --- badges and counters ---
    void refreshBadges();
    void refreshTili();
    void refreshRenwu();
    void refreshXingxing();
    void refreshQiandao();
    void refreshWujin();
    void refreshXinyun();
    void refreshHuayuan();
    // Starts the marker's endless bob.
    void bobMarker();
    // Limits a map position to [scrollMin, 0].
    engine::Vec2 clampToMap(engine::Vec2 p) const;

    engine::Vec2 dragOrigin;  // the map's position when the drag began
    engine::Vec2 touchStart;  // where the drag began (world)
};
