#pragma once
// The finish dialogs: the base result dialog, its play-service variant and the game's own.
#include "app/bw_dialog.h"
#include "engine/ui/widget.h"

class bwFinishLayer : public bwDialog {
    BW_DIALOG_CLASS(bwFinishLayer)
public:
    // Logs "bwFinishLayer delete!!".
    ~bwFinishLayer() override;
    // The veil, the centred holder with "res/ui/finishLayer.ExportJson" and the buttons of the mode.
    bool init() override;
    // Shows the result: the advertisement event, the stars, the stamina reward, won or lost, the buttons.
    virtual void setData(bool won, int level, int score, int stars, int value, int firstClear);
    // Removes the dialog at once and goes to the level map.
    virtual void menuCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Closes the dialog, goes to the level map and reopens the pre-level dialog there.
    virtual void restartCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Goes to the level map and on to the next level when it is unlocked.
    virtual void nextCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // Opens the shop on its gold page at the button.
    virtual void shopCallBack(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    // The play-service sign-in state (0 signed in, 1 signed out) changed; nothing else to do here.
    virtual void setSign(int state) { signState = state; }
    // A play-service player picture arrived; this game shows none.
    virtual void refreshPlayerIcon(int, const char*) {}
    // Logs "bwFinishLayer::removeAnimEnd" (and the protocol line of a derived class).
    void removeAnimEnd() override;
    // The star shows after `delay` with an expanding circle and the star particles.
    void playFlashStarAction(engine::Node* star, float delay);
    // The first three-star pass gives 100 stamina units and flies the stamina icon away after `delay`.
    void rewardTili(int stars, int firstClear, float delay);
    // A self-removing "res/starsflash.plist" burst at the node, in the node's parent.
    void loadParticlsStars(engine::Node* node);
    // The layout root (null when the layout could not be read).
    engine::ui::Widget* getRoot() const { return root; }

    int signState = 1;    // play-service sign-in state
    bool won = false;     // the result given to setData
    int level = 0;        // level index given to setData
    int score = 0;        // score given to setData
    int stars = 0;        // stars given to setData
    int value = 0;        // level index, cats freed or 0, as given to setData

protected:
    // The back key leads to the level map, as the menu button does (the level is over).
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    // Removes the dialog at once and goes to the level map.
    void leaveToMap();
    // Plays the click sound; true when the touch must be ignored (the dialog still slides).
    bool clickIgnored();
    // A widget of the layout by name (null without a layout).
    engine::ui::Widget* widget(const char* name) const;

    engine::Node* container = nullptr;  // placed at the screen-centre offset
    engine::Node* holder = nullptr;     // holds the layout and the effects
    engine::ui::Widget* root = nullptr; // the layout
};

class bwFinishLayerForGoogle : public bwFinishLayer {
    BW_DIALOG_CLASS(bwFinishLayerForGoogle)
public:
    // The base dialog without the new-record and sign-in panels and with the leaderboard hidden.
    bool init() override;
};

class GameFinishLayer : public bwFinishLayerForGoogle {
    BW_DIALOG_CLASS(GameFinishLayer)
public:
    // Logs "GameFinishLayer delete!!".
    ~GameFinishLayer() override;
    // The base filling, then the score, the best score or the cats freed for the mode and result.
    void setData(bool won, int level, int score, int stars, int value, int firstClear) override;
};
