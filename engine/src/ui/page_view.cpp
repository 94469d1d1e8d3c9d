/*
 * Lays pages side by side on the inner node and shows one by sliding that node: page i rests at x
 * = -width * i. A page change either jumps at once or glides, with startTurn() setting up the
 * glide and update() moving it each frame. The drag methods, called from the touch handlers of
 * ScrollLayout, move the node with the finger and end in a glide. The flags turning_ and dragging_
 * say who owns the node's position, so a new layout does not snap it in the middle of either.
 */
#include "engine/ui/page_view.h"

#include "drag_tracker.h"
#include "engine/event.h"
#include "engine/log.h"

#include <algorithm>

namespace engine::ui {
namespace {
// A swipe farther than this share of the page width turns the page.
constexpr float kTurnShare = 0.2f;
} // namespace

PageView* PageView::create() { return createAutoreleased<PageView>(); }

void PageView::removePage(Widget* page) {
    int i = entryIndex(page);
    if (i >= 0) removeEntry(static_cast<size_t>(i));
}

void PageView::removeAllPages() {
    // Reset before the entries go, because removeAllEntries() ends in entriesChanged(), which
    // should find no turn under way.
    current_ = 0;
    turning_ = false;
    removeAllEntries();
}

void PageView::layoutPages() {
    if (!inner_) return;
    const std::vector<Widget*>& pages = getPages();
    float w = size_.width;
    for (size_t i = 0; i < pages.size(); ++i) {
        Widget* p = pages[i];
        Rect bb = p->getBoundingBox();
        // Shifts by the gap between the bounding box and the page's slot, so the anchor does not
        // matter: with width 300, page 1 whose box starts at (150, 20) moves by (150, -20).
        p->setPosition(p->getPosition() + (Vec2(w * static_cast<float>(i), 0) - bb.origin));
    }
    inner_->setContentSize(Size(w * static_cast<float>(std::max<size_t>(1, pages.size())), size_.height));
    int last = static_cast<int>(pages.size()) - 1;
    current_ = std::clamp(current_, 0, std::max(0, last));
    if (!turning_ && !dragging_) inner_->setPosition(-w * static_cast<float>(current_), 0);
}

void PageView::setCurrentPageIndex(int index) {
    if (getPages().empty()) return;
    current_ = std::clamp(index, 0, static_cast<int>(getPageCount()) - 1);
    // A glide stopped here never reaches the end of update(), so it sends no TURNING event.
    turning_ = false;
    inner_->setPosition(-size_.width * static_cast<float>(current_), 0);
}

void PageView::scrollToPage(int index) {
    if (getPages().empty()) return;
    startTurn(index);
}

void PageView::startTurn(int index) {
    target_ = std::clamp(index, 0, static_cast<int>(getPageCount()) - 1);
    // The index changes when the glide starts, not when it ends, so a drag that interrupts the
    // glide is measured from the target page.
    current_ = target_;
    turning_ = true;
    turnFrom_ = inner_->getPositionX();
    turnTime_ = 0;
}

void PageView::update(float dt) {
    if (!turning_) return;
    turnTime_ += dt;
    float t = std::min(1.f, turnTime_ / kTurnTime);
    // Ease-out: halfway through the time, t = 0.5 gives 0.75, so a turn from 0 to -300 is already
    // at -225.
    float eased = 1 - (1 - t) * (1 - t);
    float to = -size_.width * static_cast<float>(target_);
    inner_->setPositionX(turnFrom_ + (to - turnFrom_) * eased);
    if (t < 1) return;
    // Cleared before the callback, which may itself start another turn.
    turning_ = false;
    current_ = target_;
    if (eventCallback_) {
        retain();
        EventCallback cb = eventCallback_;
        cb(this, PageViewEventType::TURNING);
        release();
    }
}

// --- touches ---

void PageView::dragBegin(Touch* touch) {
    tracking_ = true;
    dragging_ = false;
    dragStart_ = touch->getLocation();
}

void PageView::dragMove(Touch* touch, Widget* sender) {
    if (!tracking_ || !touchEnabled_ || getPages().empty()) return;
    if (!dragging_ && isDragAlong(dragStart_, touch->getLocation(), false)) {
        dragging_ = true;
        // A swipe stops a gliding turn and moves the pages from where they are.
        turning_ = false;
        dragStartX_ = inner_->getPositionX();
        // Measuring restarts where the drag was recognised, so the pages do not jump by the
        // distance already travelled.
        dragStart_ = touch->getLocation();
        if (sender && sender != this) sender->cancelTouch();
    }
    if (!dragging_) return;
    float dx = convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(dragStart_).x;
    float x = dragStartX_ + dx;
    float minX = -size_.width * static_cast<float>(getPageCount() - 1);
    // Past the first or last page the node follows only a share of the pull; with a single page
    // minX is 0 and both directions resist.
    if (x > 0) x *= kPullResistance;
    if (x < minX) x = minX + (x - minX) * kPullResistance;
    inner_->setPositionX(x);
}

void PageView::dragEnd(Widget*, bool) {
    if (!tracking_) return;
    tracking_ = false;
    if (!dragging_) return;
    dragging_ = false;
    float rest = -size_.width * static_cast<float>(current_);
    // With width 300, a turn to page 1 caught and released at x = -90 has moved = 210, above the
    // limit of 60, so it goes back to page 0.
    float moved = inner_->getPositionX() - rest;
    int page = current_;
    if (moved < -size_.width * kTurnShare) page = current_ + 1;
    else if (moved > size_.width * kTurnShare) page = current_ - 1;
    // Also runs when the page stays the same: the node glides back to rest and TURNING is sent all
    // the same.
    startTurn(page);
}

// --- cloning ---

Widget* PageView::createCloneInstance() const { return PageView::create(); }

void PageView::copySpecialProperties(const Widget* from) {
    ScrollLayout::copySpecialProperties(from);
    auto* p = dynamic_cast<const PageView*>(from);
    if (!p) return;
    // Pages come first, since setCurrentPageIndex() clamps to the page count and does nothing on
    // an empty view.
    cloneEntriesFrom(*p);
    setCurrentPageIndex(p->current_);
}

} // namespace engine::ui
