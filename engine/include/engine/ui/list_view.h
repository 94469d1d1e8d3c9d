#pragma once
// The list view widget: items stacked vertically (top down) or horizontally (left to right) in a clipped
// panel, scrolled by dragging, with optional bounce past the ends and an item model to copy new items from.
#include "engine/ui/scroll_layout.h"

#include <functional>
#include <vector>

namespace engine::ui {

// Which way a list runs.
enum class ListDirection { VERTICAL, HORIZONTAL };

// What a list view reports: a tap on an item (getSelectedIndex tells which) or a change of scroll position.
enum class ListViewEventType { ITEM_SELECTED, SCROLLED };

// A scrolling list of items, filled by code from an item model.
class ListView : public ScrollLayout {
public:
    // The list event callback: the list and what happened.
    using EventCallback = std::function<void(ListView* sender, ListViewEventType type)>;

    // An empty vertical list, clipped, scrollable by touch, with bounce. Auto-released.
    static ListView* create();
    ~ListView() override;

    void setDirection(ListDirection d);
    ListDirection getDirection() const { return direction_; }
    // Space between neighbouring items.
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    // With bounce the list can be pulled past its ends and springs back; without it stops at the ends.
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    // Touch scrolling is the list's touch switch (setTouchEnabled); items take their own touches either way.

    // The widget new default items are cloned from (retained; null removes it).
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return model_; }
    // Appends a clone of the item model (nothing, logged, without a model).
    void pushBackDefaultItem();
    // Inserts a clone of the item model at `index` (clamped to the item count).
    void insertDefaultItem(size_t index);
    // Appends or inserts a given widget (it must not have a parent; logged and ignored otherwise).
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, size_t index);
    // Removes one item, the last one, or all of them (cleaned up).
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    // The item at `index` or null; every item in order; the index of an item or -1.
    Widget* getItem(size_t index) const { return entryAt(index); }
    const std::vector<Widget*>& getItems() const { return entries(); }
    int getIndex(const Widget* item) const { return entryIndex(item); }
    // Index of the last tapped item (-1 before any).
    int getSelectedIndex() const { return selected_; }
    // Places the items again (after their sizes changed).
    void refreshView();

    // How far the list is scrolled from its start (top or left), 0 at the start; outside 0..max while it is
    // pulled past an end.
    float getScrollOffset() const { return offset_; }
    // The greatest offset (0 when the items fit).
    float getMaxScrollOffset() const;
    // Jumps to an offset (held to 0..max).
    void setScrollOffset(float offset);
    void jumpToStart() { setScrollOffset(0); }
    void jumpToEnd() { setScrollOffset(getMaxScrollOffset()); }

    void setEventCallback(EventCallback cb) { eventCallback_ = std::move(cb); }

    void update(float dt) override;
    std::string getDescription() const override { return "ListView"; }

protected:
    // Cloning: a fresh widget of this kind, then this kind's own fields.
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* from) override;
    void onSizeChanged() override { refreshView(); }
    void dragBegin(Touch* touch) override;
    void dragMove(Touch* touch, Widget* sender) override;
    void dragEnd(Widget* sender, bool tapped) override;
    void entriesChanged() override { refreshView(); }

private:
    // Lays the items out along the list and sizes the inner container.
    void layoutItems();
    // Moves the inner container to the current offset.
    void applyOffset();
    void fireEvent(ListViewEventType type);

    Widget* model_ = nullptr;  // retained
    ListDirection direction_ = ListDirection::VERTICAL;
    float margin_ = 0;
    bool bounce_ = true;
    int selected_ = -1;
    float offset_ = 0;         // scroll offset from the start
    float velocity_ = 0;       // glide speed of the offset after release (units per second)
    float frameMove_ = 0;      // offset change since the last frame, while dragging
    float lastMoveSpeed_ = 0;  // offset speed over the last frame of the drag
    Vec2 dragStart_;           // world point where the followed touch began
    bool tracking_ = false;    // a touch on the list or an item is followed
    bool dragging_ = false;    // that touch moved far enough to scroll
    EventCallback eventCallback_;
};

} // namespace engine::ui
