/*
 * Base for scrolling views: it keeps an ordered list of entry widgets, parents them to one inner
 * node, and turns touches into drag calls. The list holds its own reference to each entry, while
 * the node tree stays the authority on membership: prune() drops entries that other code took off
 * the inner node, and the accessors call it before reading. Changes to the list end in
 * entriesChanged(). Touches arrive either on the view itself or through interceptTouch() from
 * widgets inside it, and both routes feed dragBegin(), dragMove() and dragEnd().
 */
#include "engine/ui/scroll_layout.h"

#include "engine/log.h"

#include <algorithm>

namespace engine::ui {

ScrollLayout::~ScrollLayout() {
    for (Widget* w : entries_) w->release();
    if (inner_) inner_->release();
}

bool ScrollLayout::init() {
    Layout::init();
    clipping_ = true;
    touchEnabled_ = true;
    inner_ = Node::create();
    inner_->retain();  // kept even if code empties the view's children
    addChild(inner_);
    return true;
}

void ScrollLayout::onEnter() {
    Layout::onEnter();
    scheduleUpdate();  // glides and turns run per frame
}

// --- entries ---

void ScrollLayout::prune() const {
    // The reference taken in insertEntry() keeps w valid here even after its removal from the
    // tree; remove_if tests each element once, so it is released once.
    auto gone = [this](Widget* w) {
        if (w->getParent() == inner_) return false;
        w->release();
        return true;
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
}

bool ScrollLayout::insertEntry(Widget* entry, size_t index, const char* what) {
    if (!entry) return false;
    if (entry->getParent()) {
        log("ui: %s '%s': %s '%s' already has a parent", getDescription().c_str(), name_.c_str(), what,
            entry->getName().c_str());
        return false;
    }
    // Pruning first makes the index count only live entries; an index past the end then appends.
    prune();
    index = std::min(index, entries_.size());
    entry->retain();
    entries_.insert(entries_.begin() + static_cast<long>(index), entry);
    inner_->addChild(entry);
    entriesChanged();
    return true;
}

void ScrollLayout::removeEntry(size_t index) {
    prune();
    if (index >= entries_.size()) return;
    Widget* entry = entries_[index];
    // Taken off the list before the node is detached, and released only after the last use of the
    // pointer.
    entries_.erase(entries_.begin() + static_cast<long>(index));
    inner_->removeChild(entry, true);
    entry->release();
    entriesChanged();
}

void ScrollLayout::removeAllEntries() {
    std::vector<Widget*> gone;
    // The list is emptied first, so code run by the removals finds no entries that are on their
    // way out.
    gone.swap(entries_);
    for (Widget* w : gone) {
        if (w->getParent() == inner_) inner_->removeChild(w, true);
        w->release();
    }
    entriesChanged();
}

const std::vector<Widget*>& ScrollLayout::entries() const {
    prune();
    return entries_;
}

Widget* ScrollLayout::entryAt(size_t index) const {
    prune();
    return index < entries_.size() ? entries_[index] : nullptr;
}

int ScrollLayout::entryIndex(const Widget* entry) const {
    prune();
    auto it = std::find(entries_.begin(), entries_.end(), entry);
    return it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
}

void ScrollLayout::cloneEntriesFrom(const ScrollLayout& other) {
    removeAllEntries();
    // Widget::clone() copies only children that are widgets and so skips the plain inner node; the
    // entries have to be copied here.
    for (Widget* e : other.entries())
        if (Widget* c = e->clone()) insertEntry(c, entries_.size(), "entry");
}

// --- touches ---

bool ScrollLayout::handleTouchBegan(Touch* touch) {
    if (!Layout::handleTouchBegan(touch)) return false;
    dragBegin(touch);
    return true;
}

void ScrollLayout::handleTouchMoved(Touch* touch) {
    Layout::handleTouchMoved(touch);
    if (!touchCancelled_) dragMove(touch, nullptr);  // an outer scroller may have taken the touch
}

void ScrollLayout::handleTouchEnded(Touch* touch) {
    Layout::handleTouchEnded(touch);
    // The base handler has already reset touchCancelled_, so the drag is closed whether or not an
    // outer scroller took the touch.
    dragEnd(nullptr, false);
}

void ScrollLayout::handleTouchCancelled(Touch* touch) {
    Layout::handleTouchCancelled(touch);
    dragEnd(nullptr, false);
}

void ScrollLayout::interceptTouch(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
    case TouchEventType::BEGAN: dragBegin(touch); break;
    case TouchEventType::MOVED: dragMove(touch, sender); break;
    case TouchEventType::ENDED: dragEnd(sender, true); break;
    case TouchEventType::CANCELED: dragEnd(sender, false); break;
    }
    // Passed on after this view has acted, so scrollers further out can follow the same touch.
    passToParents(type, touch, sender);
}

} // namespace engine::ui
