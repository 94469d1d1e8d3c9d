#pragma once
// The title screen: title picture, falling snow, the buttons to the level map, the chapter scene and
// straight into a game, the music and effect switches, and the share, rate and more-games buttons.
#include "app/bw_screen_layer.h"
#include "engine/event.h"

namespace engine::ui {
class Button;
class Widget;
} // namespace engine::ui

class bwStartScene : public bwScreenLayer {
    BW_SCREEN_CLASS(bwStartScene)
public:
    // Logs "bwStartScene delete!!!".
    ~bwStartScene() override;
    // Key listener, layout and handlers, breathing title and play button, snow, per-frame update.
    bool init() override;
    // Shows each sound switch bright exactly when its sound is on.
    void display() override;
    // On the first entry of the process, asks the host to sign the player in.
    void onEnter() override;
    // Lets the community service update every frame.
    void update(float dt) override;
    // The back key acts as the close button.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // The exit request: the host shows its own exit dialog, or the game ends at once.
    void menuCloseCallback();

    // Button handlers (touch end).
    void puzzleCallback(engine::ui::Widget* sender);
    void chapterCallback(engine::ui::Widget* sender);
    void easyCallback(engine::ui::Widget* sender);
    void normalCallback(engine::ui::Widget* sender);
    void accradeCallback(engine::ui::Widget* sender);
    void hardCallback(engine::ui::Widget* sender);
    void clearCallback(engine::ui::Widget* sender);
    void bgSoundEvent(engine::ui::Widget* sender);
    void effectEvent(engine::ui::Widget* sender);
    void likeCallback(engine::ui::Widget* sender);
    void shareCallback(engine::ui::Widget* sender);
    void gengduoCallback(engine::ui::Widget* sender);
    // Handlers of the sign-in, leaderboard, achievement, help and about buttons (removed from this layout).
    void signCallback(engine::ui::Widget* sender);
    void leaderboardCallback(engine::ui::Widget* sender);
    void achievementCallback(engine::ui::Widget* sender);
    void bangzhuCallback(engine::ui::Widget* sender);
    void guanyuCallback(engine::ui::Widget* sender);

    // The sign-in request is sent once per process; true once it went.
    static bool signInSent;
    bool keptToEdge = false;  // the top row has been moved to the screen's edge

    engine::ui::Widget* root = nullptr;
    engine::ui::Button* musicButton = nullptr;
    engine::ui::Button* effectButton = nullptr;
    // Children "day%d" found in "rewardlist" (counted from 1 while they exist) before it is hidden.
    int rewardDays = 0;

private:
    // Sets the play mode and enters the game scene.
    void startGameInMode(int mode);
};
