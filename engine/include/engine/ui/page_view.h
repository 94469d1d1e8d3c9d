#pragma once
// The page view widget: pages side by side in a clipped panel, turned by swiping or by code; each turn
// that comes to rest reports a page-turn event.
#include "engine/ui/layout.h"

#include <functional>
#include <vector>

namespace engine::ui {

// What a page view reports: a scroll came to rest on a page (getCurrentPageIndex tells which).
enum class PageViewEventType { TURNING };

class PageView : public Layout {
public:
    using EventCallback = std::function<void(PageView* sender, PageViewEventType type)>;

    // An empty page view (clipped, touch-enabled), auto-released.
    static PageView* create();
    ~PageView() override;
    bool init() override;

    // Pages are placed left to right, one view width apart, by their lower-left corner.
    // A page must not have a parent (logged and ignored otherwise).
    void addPage(Widget* page);
    void insertPage(Widget* page, size_t index);
    void removePage(Widget* page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    const std::vector<Widget*>& getPages() const;
    Widget* getPage(size_t index) const;
    size_t getPageCount() const { return getPages().size(); }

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

    // The node that holds the pages and moves when they turn.
    Node* getInnerContainer() const { return inner_; }
    // True while a turn glides.
    bool isTurning() const { return turning_; }

    void onEnter() override;
    void update(float dt) override;
    bool handleTouchBegan(Touch* touch) override;
    void handleTouchMoved(Touch* touch) override;
    void handleTouchEnded(Touch* touch) override;
    void handleTouchCancelled(Touch* touch) override;
    void interceptTouch(TouchEventType type, Widget* sender, Touch* touch) override;
    std::string getDescription() const override { return "PageView"; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    void onSizeChanged() override { layoutPages(); }

private:
    void pruneItems() const;
    void layoutPages();
    void startTurn(int index);
    void dragBegin(Touch* touch);
    void dragMove(Touch* touch, Widget* sender);
    void dragEnd();

    Node* inner_ = nullptr;                 // child holding the pages
    mutable std::vector<Widget*> pages_;   // retained, in page order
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
