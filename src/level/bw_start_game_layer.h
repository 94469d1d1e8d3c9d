#pragma once
// The pre-level dialog: shows the level number or the mode's title, lets the player pick the launcher
// cat on five cat pages (buying or upgrading cats with gold) and start props paid in gold, and starts
// the level (story and reward levels spend stamina first).
#include "app/bw_dialog.h"
#include "engine/event.h"

namespace engine {
class Node;
namespace ui {
class Widget;
class PageView;
class ListView;
enum class TouchEventType;
enum class PageViewEventType;
} // namespace ui
} // namespace engine

class bwStartGameLayer : public bwDialog {
    BW_DIALOG_CLASS(bwStartGameLayer)
public:
    // Cat pages and the stamina one level costs.
    static constexpr int kCatPages = 5;
    static constexpr int kLevelStamina = 100;
    // Scale of a cat's armature on its page, sized for our cat art so that the cat stays clear of its
    // name and power text; the armature's box is centred where the template's picture was.
    static constexpr float kCatArtScale = 0.9f;

    // Logs "bwStartGameLayer delete!!".
    ~bwStartGameLayer() override;
    // Loads "res/ui/startGameUI.ExportJson", fills the level text, the start props and the cat pages.
    bool init() override;
    // Turns the cat pages to the configuration's currentCat.
    void onEnter() override;
    // While the dialog is open: keeps the current cat page's buy/upgrade button up to date.
    void update(float dt) override;
    // The back key closes the dialog.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Remembers where the dialog grows from and shrinks back to, and puts the board there.
    void setStartPosition(const engine::Vec2& p);
    // The game mode the start button plays, and the title that goes with it.
    void setGameMode(int mode);
    // Closes: refunds chosen start props, keeps an owned current cat, shrinks towards the start position.
    void playRemoveAnim() override;

    // Touch handlers; all act on touch end.
    void startGameCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void closeCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void leftbtnCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void rightbtnCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void buyCatCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void propCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // A page turn came to rest: the arrows hide at the ends.
    void onPageViewScroll(engine::ui::PageView* sender, engine::ui::PageViewEventType type);
    // The buy/upgrade button of one cat page from the cat's state and price.
    void refreshCatPage(int page);
    // A star burst ("res/starsflash.plist") at the button's place on the root, removed when it ends.
    void loadParticlsStars(engine::Node* button);

    // The cat page shown (0 without pages).
    int currentPage() const;

    int gameMode = 0;                            // the mode the start button plays
    float dialogHeight = 800;                    // usable screen height
    bool starting = false;                       // stamina was spent; the level is on its way
    engine::ui::Widget* root = nullptr;          // the layout
    engine::ui::PageView* catPages = nullptr;    // one page per cat
    engine::ui::ListView* propList = nullptr;    // the start props

protected:
    // Starts the per-frame update once the dialog is open.
    void onDisplayed() override;

private:
    // The layout's start props as list items.
    void initStartProps();
    // The five cat pages cloned from the "catItem" template.
    void initCatPages();
    // One cat page for cat c.
    engine::ui::Widget* makeCatPage(engine::ui::Widget* templ, int c);
    // The power bubble of an owned or unlocked cat on its page (replaces an older one).
    void placePowerImage(engine::ui::Widget* page, int c);
    // Stamina granted: the stamina icon flies to the start button, the stars burst, the level starts.
    void playStartAnimation();
    // Sets the configuration's mode and enters the game scene.
    void enterGame();
    // Closes the dialog and opens the shop's gold page.
    void openGoldShop();
    // Pays the gold held for the chosen start props as the level starts with them.
    void payStartProps();
    // Deselects every chosen start prop and gives its held gold back.
    void releaseStartPropGold();
    bool startPropsPaid = false;  // the start props went into a level
};
