#pragma once
// The pause dialog of a running level: music and sound switches, resume, restart (back to the level
// map and its pre-level dialog) and menu (back to the level map). It drops in from above over a dark veil.
#include "app/bw_dialog.h"

namespace engine {
class Node;
namespace ui {
class Widget;
enum class TouchEventType;
} // namespace ui
} // namespace engine
class bwGameLayer;

class bwPauseLayer : public bwDialog {
    BW_DIALOG_CLASS(bwPauseLayer)
public:
    // Logs "bwPauseLayer delete!!".
    ~bwPauseLayer() override;
    // The veil, the height and placement, and the layout "res/ui/pauseLayer.ExportJson" with its buttons wired.
    bool init() override;
    // Lights the switches that are on, then drops in from y = 1000.
    void display() override;
    // The back key resumes the level, as the resume button does.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Button handlers; all act on touch end and play the click first.
    void menuCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void restartCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void resumeCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void bgSoundEvent(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void effectEvent(engine::ui::Widget* sender, engine::ui::TouchEventType type);

    float dialogHeight = 800;                   // usable screen height
    engine::Node* container = nullptr;          // at the screen-centre offset
    engine::Node* holder = nullptr;             // the plain layer holding the layout
    engine::ui::Widget* root = nullptr;         // the layout
    engine::ui::Widget* bgSoundBtn = nullptr;   // music switch
    engine::ui::Widget* effectSoundBtn = nullptr; // sound-effect switch

private:
    // Slides the dialog out and lets the level run on (the resume button and the back key).
    void resumeLevel();
    // The level layer this dialog pauses: the main control's game layer when it is on this dialog's
    // scene, else null (a stale pointer of an earlier game scene is never followed).
    bwGameLayer* pausedLevel() const;
    // Leaving for the level map: statistics of the abandoned level and the scene change; the new scene.
    engine::Node* leaveToMap();
};
