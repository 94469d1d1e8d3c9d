#pragma once
// The common part of list and page views: a clipped, touchable panel whose entries (items or pages) sit in
// an inner container that moves, and which takes over a drag from the widget under the finger.
#include "engine/ui/layout.h"

#include <vector>

namespace engine::ui {

// The base of list and page views (not made on its own).
class ScrollLayout : public Layout {
public:
    // Releases the entries and the inner container.
    ~ScrollLayout() override;
    // Clipping and touches on, an empty inner container.
    bool init() override;

    // The node that holds the entries and moves when the view scrolls.
    Node* getInnerContainer() const { return inner_; }

    void onEnter() override;
    bool handleTouchBegan(Touch* touch) override;
    void handleTouchMoved(Touch* touch) override;
    void handleTouchEnded(Touch* touch) override;
    void handleTouchCancelled(Touch* touch) override;
    void interceptTouch(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    // A touch on the view or on a widget inside it began, moved or ended. `sender` is the widget that holds
    // the touch (null for the view's own); `tapped` says it ended on that widget without a drag.
    virtual void dragBegin(Touch* touch) = 0;
    virtual void dragMove(Touch* touch, Widget* sender) = 0;
    virtual void dragEnd(Widget* sender, bool tapped) = 0;
    // The entries changed: place them again.
    virtual void entriesChanged() = 0;

    // Adds an entry at `index` (clamped); false (logged, naming `what`) when it already has a parent.
    bool insertEntry(Widget* entry, size_t index, const char* what);
    void removeEntry(size_t index);
    void removeAllEntries();
    // The entries in order; entries taken out of the inner container by other means are forgotten first.
    const std::vector<Widget*>& entries() const;
    Widget* entryAt(size_t index) const;
    int entryIndex(const Widget* entry) const;
    // Copies another view's entries (cloned) into this one.
    void cloneEntriesFrom(const ScrollLayout& other);

    Node* inner_ = nullptr;  // child holding the entries (retained)

private:
    // Forgets entries that left the inner container.
    void prune() const;
    mutable std::vector<Widget*> entries_;  // retained, in order
};

} // namespace engine::ui
