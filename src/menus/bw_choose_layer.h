#pragma once
// The level-choice grid: the current chapter's levels page by page with their stars; picking an open
// level starts it straight away. The main control can build it; no screen of the game opens it.
#include "app/bw_screen_layer.h"
#include "engine/event.h"
#include "engine/math.h"

#include <array>
#include <vector>

namespace engine::ui {
class PageView;
class Widget;
} // namespace engine::ui

class bwChooseLayer : public bwScreenLayer {
    BW_SCREEN_CLASS(bwChooseLayer)
public:
    // One slot of the template page: where the level picture, its number and its stars go.
    struct Slot {
        engine::Vec2 position;
        engine::Vec2 labelPosition;
        std::array<engine::Vec2, 3> starPositions;
    };

    // Layout, the slots and markers, the pages, key listener.
    bool init() override;
    // Reads the page markers from "Panel" and the slots from "pagePanel0".
    void getDataFromUI();
    // Nothing to show beyond the build.
    void display() override {}
    // Shows the marker of page p (and only that one).
    void setPage(int p);
    // Starts the tapped level in the current play mode.
    void chooseCallback(engine::ui::Widget* sender);
    // Back to the start scene.
    void backBtnClick(engine::ui::Widget* sender);
    // A page turn: logs it, shows its marker and stores it as "page".
    void pageViewEvent(engine::ui::PageView* sender);
    // Scrolls back to the stored page.
    void onEnter() override;
    // The back key acts as the back button.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);
    // The level index shown in slot j of page p of the current chapter.
    int levelIndexAt(int page, int slot) const;

    engine::ui::Widget* root = nullptr;
    engine::ui::PageView* pageView = nullptr;
    int pageCount = 0;     // "chapter%d" markers
    int itemsPerPage = 0;  // "levelPic%d" slots
    std::vector<engine::ui::Widget*> pageMarkers;
    std::vector<Slot> slots;

private:
    // Fills one page with its levels.
    void fillPage(engine::ui::Widget* panel, int page);
    // The stored page, held to the pages there are.
    int storedPage() const;
};
