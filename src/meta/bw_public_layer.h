#pragma once
// The public dialog: one of some twenty small boards, chosen by a PUBLIC_UI_TYPE: about and help
// texts, rules pages, customer service, the gates that sell another endless or contest run, the cat
// unlock, the star reward, the new-player gift, and the larger lottery, daily-task and leaderboard
// boards. All boards live in "res/ui/publicUI.ExportJson".
#include "app/bw_dialog.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "meta/leaderboard_board.h"
#include "meta/public_ui_type.h"

#include <string>
#include <vector>

namespace engine::ui {
class Widget;
class ListView;
class PageView;
enum class TouchEventType;
enum class PageViewEventType;
} // namespace engine::ui

class bwPublicLayer : public bwDialog {
    BW_DIALOG_CLASS(bwPublicLayer)
public:
    // Logs "bwPublicLayer delete!!".
    ~bwPublicLayer() override;
    // Builds the layer, scales it to a short screen, listens to the back key and loads the layout.
    bool init() override;
    // Selects and fills the board; called once, right after creation.
    virtual void setPublicType(PUBLIC_UI_TYPE t);
    // Moves the shown board to the start position.
    void placeBoardAt(const engine::Vec2& p);
    // Closes in the board style; first stops picture delivery (board 9) or gives the cat back (board 3).
    void playRemoveAnim() override;
    // Close buttons: click sound, then close.
    virtual void closeCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The confirm button of every board; what it does depends on the board.
    virtual void buyCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The back key closes the dialog unless it is already leaving.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    // Per-frame work while open: the endless cool-down clock, the leaderboard, the lottery reel.
    void update(float dt) override;

    // A reward picture pops out of the centre, rests at `target` with its count, then leaves top-right.
    void showFlyPropIcon(const std::string& icon, int count, engine::Vec2 target);
    // The glow and flash of a reward at point p.
    void playRewardBurst(engine::Vec2 p);
    // Claims the new-player gift (once per player).
    void getXinshowlibao();
    // Board 19: shows the time left of the endless cool-down.
    void wujinDaojishi();
    // Board 25: how long until there is enough stamina to start a level.
    void staminaCountdown();
    // Whether the star reward can be claimed; fixes the reward level on first use. The main control forwards here.
    static bool getXingxingReward();
    // Whether a dialog still lives at this address (picture deliveries go only to living boards).
    static bool isAlive(const bwPublicLayer* layer);

    // --- lottery (board 10) ---
    // Builds the reel of 17 prize cells in the reel window.
    void loadChoujiangItems();
    // Cost and probability table of the next pull, and the price or "free" label.
    void resetChoujiangJiemian();
    void showChoujiangPrice(bool shown);  // the next pull's price and the hint, hidden while the reel turns
    // The lever: pulled down and let go, it pays and starts the reel.
    void choujiangCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Draws the prize of the pull and counts the pull.
    void setChoujiangJieguo();
    // Turns the reel one frame; true when the drawn cell has stopped in the middle.
    bool scrollChoujiangItems(float dt);
    // Pays the drawn prize and flies it.
    void showChoujiangReward();
    // The lottery's rules button: the rules board on top (z-order 15).
    void choujiangshuomingCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);

    // --- daily tasks (board 8) ---
    // Claim button of a task row.
    void renwuJiangLiCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Go button of a task row: closes the list and opens where the task is done.
    void qianwangRenWuCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Flies task i's reward (the caller pays it together with its claim).
    void showRenWuJiangli(int i);

    // --- leaderboard (board 9) ---
    // Clears page p's rows and asks the community service for its leaderboard.
    void requestLeaderboard(int p);
    // Makes page p current, fetches it when empty (or forced) and slides the tab strip.
    void setLeaderBoardPage(int p, bool force);
    // Page turns of the leaderboard pages.
    void pageViewEvent(engine::ui::PageView* sender, engine::ui::PageViewEventType type);
    // Tabs, arrows and the rules button of the leaderboard.
    void chooseLeaderBoardCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void chooseLeftCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void chooseRightCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void shuomingCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Shows the arrows that lead to another page.
    void refreshLeftRightBtn();
    // Says so on the board while the page shown has no rows.
    void refreshLeaderEmpty();
    // A player's picture file is ready: it replaces the row's icon (tag = page × 1000 + row).
    void refreshPlayerIcon(int tag, const char* fileName);

    // The widget of that name among `parent`'s children, else anywhere below it; null when missing.
    static engine::ui::Widget* childNamed(engine::Node* parent, const std::string& name);

    PUBLIC_UI_TYPE type = PUBLIC_UI_SHUOMING;  // the board shown
    engine::Node* owner = nullptr;  // the layer that opened it (not owned)
    // Opens over `below` (the layer that opened it): the lower dialog's title ribbons, which stand above
    // its board and so above this one, hide until this board closes.
    void coverOwner(engine::Node* below);
    int extra = 0;                  // the caller's value (no board reads it)
    std::vector<engine::RefPtr<engine::Node>> coveredRibbons;  // the lower dialog's ribbons it hid
    float tick = 0;                 // seconds gathered by update

    engine::ui::ListView* renwuList = nullptr;      // the task list (board 8)
    engine::ui::PageView* pageView = nullptr;       // the leaderboard pages (board 9)
    int pageIndex = 0;                              // the leaderboard page shown
    engine::ui::ListView* currentList = nullptr;    // that page's list
    engine::Vec2 tabOrigin;                         // where the first tab stood at set-up
    std::vector<headiconRequest> iconQueue;         // pictures still to fetch

    int choujiangCost = 0;    // gold of the next pull (0 free)
    int choujiangTable = 0;   // probability table of the next pull
    int choujiangResult = 0;  // prize index of the last draw

protected:
    // Starts the per-frame update once the dialog is open.
    void onDisplayed() override;

private:
    // Per-board filling.
    void setupCatBoard(engine::ui::Widget* sub, engine::ui::Widget* buy);
    void setupStarBoard(engine::ui::Widget* sub, engine::ui::Widget* buy);
    void setupGiftBoard(engine::ui::Widget* sub, bool newYear);
    void setupChoujiangBoard();
    void setupRenwuBoard(engine::ui::Widget* sub);
    void setupLeaderBoard(engine::ui::Widget* sub);
    // Confirm actions.
    void buyCat();
    void buyEndlessRun();
    // A gate whose run is paid already: no price and no clock, the confirm button says so.
    void showRunPaid(engine::ui::Widget* sub, engine::ui::Widget* buy);
    void claimStarReward();
    // The type-9 part of update.
    void updateLeaderBoard(float dt);
    // Not enough gold: the shop opens on its gold page.
    void openGoldShop();
    // Shrinks the board away at once and removes the dialog 2.5 s later (after a gift claim).
    void dismissAfterClaim();
    // Shows one caption of a confirm button and hides the others.
    static void showCaption(engine::ui::Widget* buy, const std::string& caption);
    // Wires a button to a handler of this dialog.
    void wire(engine::ui::Widget* button, void (bwPublicLayer::*handler)(engine::ui::Widget*, engine::ui::TouchEventType));
    // Replaces a widget by an image view of a sprite frame at the same place; the new view or null.
    engine::ui::Widget* replaceWithImage(engine::ui::Widget* old, const std::string& frame, float scale = 1);
    // A picture flight with its count label (label at labelX × the picture's width).
    void flyIcon(const std::string& icon, int count, engine::Vec2 target, float labelX, float rest, float leave);
    // The slowly turning glow behind a gift.
    void addGlow();
    static void clickSound();

    engine::ui::Widget* root = nullptr;            // the loaded layout
    engine::ui::Widget* choujiangBoard = nullptr;  // the lottery container
    engine::ui::Widget* leaderSub = nullptr;       // the leaderboard sub-board
    std::vector<engine::ui::Widget*> reelCells;    // the lottery's cells by prize index
    float reelHeight = 0;                          // height of the reel window
};
