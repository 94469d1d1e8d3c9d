#pragma once
// The chapter scene: one swiped page per chapter; picking one records it and opens the level map.
#include "app/bw_screen_layer.h"
#include "engine/event.h"

namespace engine::ui {
class PageView;
class Widget;
} // namespace engine::ui

class bwChapterLayer : public bwScreenLayer {
    BW_SCREEN_CLASS(bwChapterLayer)
public:
    // Layout, back button, the page view with one page per "panel%d", key listener, per-frame update.
    bool init() override;
    // Nothing to show beyond the build.
    void display() override {}
    // On a tall screen the back button keeps to the screen's bottom corner.
    void onEnter() override;
    // Picks the tapped chapter and opens the level map.
    void chooseCallback(engine::ui::Widget* sender);
    // Back to the start scene.
    void backBtnClick(engine::ui::Widget* sender);
    // Logs the page a turn came to.
    void pageViewEvent(engine::ui::PageView* sender);
    // The back key acts as the back button.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    engine::ui::Widget* root = nullptr;
    engine::ui::PageView* pageView = nullptr;
    engine::ui::Widget* backButton = nullptr;
    bool keptToEdge = false;  // the back button has been moved to the screen's corner
};
