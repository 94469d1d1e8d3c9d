#pragma once
// The page view widget: pages side by side in a clipped panel, turned by swiping or by code; each turn
// that comes to rest reports a page-turn event.
#include "engine/ui/scroll_layout.h"

#include <functional>
#include <vector>

namespace engine::ui {

// What a page view reports: a scroll came to rest on a page (getCurrentPageIndex tells which).
enum class PageViewEventType { TURNING };

// Pages turned by swipes (the cat pages, the leaderboard pages).
class PageView : public ScrollLayout {
public:
    // The page event callback: the page view and what happened.
    using EventCallback = std::function<void(PageView* sender, PageViewEventType type)>;

    // An empty page view (clipped, touch-enabled), auto-released.
    static PageView* create();

    // Pages are placed left to right, one view width apart, by their lower-left corner.
    // A page must not have a parent (logged and ignored otherwise).
    void addPage(Widget* page) { insertPage(page, getPageCount()); }
    void insertPage(Widget* page, size_t index) { insertEntry(page, index, "page"); }
    void removePage(Widget* page);
    void removePageAtIndex(size_t index) { removeEntry(index); }
    void removeAllPages();
    const std::vector<Widget*>& getPages() const { return entries(); }
    Widget* getPage(size_t index) const { return entryAt(index); }
    size_t getPageCount() const { return entries().size(); }

    // The page shown, or the page a turn is gliding to; 0 without pages.
    int getCurrentPageIndex() const { return current_; }
    // Turns to a page (held to the existing ones) with a short glide; the page-turn event follows when
    // it comes to rest, also when it was already that page.
    void scrollToPage(int index);
    // Shows a page at once, without an event.
    void setCurrentPageIndex(int index);
    // Seconds a turn takes.
    static constexpr float kTurnTime = 0.3f;

    void setEventCallback(EventCallback cb) { eventCallback_ = std::move(cb); }

    // True while a turn glides.
    bool isTurning() const { return turning_; }

    void update(float dt) override;
    std::string getDescription() const override { return "PageView"; }

protected:
    // Cloning: a fresh widget of this kind, then this kind's own fields.
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    void onSizeChanged() override { layoutPages(); }
    void dragBegin(Touch* touch) override;
    void dragMove(Touch* touch, Widget* sender) override;
    void dragEnd(Widget* sender, bool tapped) override;
    void entriesChanged() override { layoutPages(); }

private:
    // Places the pages side by side and the inner container on the current page.
    void layoutPages();
    // Starts gliding to a page (held to the existing ones).
    void startTurn(int index);

    int current_ = 0;
    bool turning_ = false;
    int target_ = 0;                        // page a turn glides to
    float turnFrom_ = 0, turnTime_ = 0;     // inner x at the start of the turn, seconds into it
    Vec2 dragStart_;
    float dragStartX_ = 0;                  // inner x when the drag began
    bool tracking_ = false, dragging_ = false;
    EventCallback eventCallback_;
};

} // namespace engine::ui
