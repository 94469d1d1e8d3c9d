/*
 * Stacks items along one axis in an inner container and scrolls by moving that container. The
 * shared state is offset_: 0 shows the start, getMaxScrollOffset the end, and with bounce on it
 * may run outside that range for a while. A touch passes through dragBegin, dragMove and dragEnd;
 * update measures the finger's speed during the drag, then glides and springs back after release.
 */
#include "engine/ui/list_view.h"

#include "drag_tracker.h"
#include "engine/event.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

ListView* ListView::create() { return createAutoreleased<ListView>(); }

ListView::~ListView() {
    if (model_) model_->release();
}

void ListView::setDirection(ListDirection d) {
    direction_ = d;
    // The offset is measured along the scroll axis, so it means nothing once the axis changes.
    offset_ = 0;
    refreshView();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setItemModel(Widget* model) {
    // Retaining first keeps the model alive when the one already held is set again.
    if (model) model->retain();
    if (model_) model_->release();
    model_ = model;
}

void ListView::pushBackDefaultItem() { insertDefaultItem(getItems().size()); }

void ListView::insertDefaultItem(size_t index) {
    if (!model_) {
        log("ui: list view '%s' has no item model", name_.c_str());
        return;
    }
    insertCustomItem(model_->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, getItems().size()); }

void ListView::insertCustomItem(Widget* item, size_t index) { insertEntry(item, index, "item"); }

void ListView::removeItem(size_t index) { removeEntry(index); }

void ListView::removeLastItem() {
    // On an empty list size() - 1 would wrap round to a huge index.
    if (!getItems().empty()) removeEntry(getItems().size() - 1);
}

void ListView::removeAllItems() {
    selected_ = -1;
    offset_ = 0;
    removeAllEntries();
}

// --- placing ---

void ListView::refreshView() {
    if (!inner_) return;
    // The items are laid out first because the largest offset is read from the inner container's
    // new size. A drag is exempt from the clamp, which would undo a pull past the end.
    layoutItems();
    float maxOffset = getMaxScrollOffset();
    if (!dragging_) offset_ = std::clamp(offset_, 0.f, maxOffset);
    applyOffset();
}

// Three items 100 high with margin 10 in a list 300 high total 320: their lower edges land at 220,
// 110 and 0, and the largest offset is 20. The container is never smaller than the list, so a
// short list still starts at the top.
void ListView::layoutItems() {
    const std::vector<Widget*>& items = getItems();
    bool vertical = direction_ == ListDirection::VERTICAL;
    float total = 0;
    for (Widget* w : items) {
        Rect bb = w->getBoundingBox();
        total += vertical ? bb.size.height : bb.size.width;
    }
    if (items.size() > 1) total += margin_ * static_cast<float>(items.size() - 1);
    Size inner = vertical ? Size(size_.width, std::max(size_.height, total))
                          : Size(std::max(size_.width, total), size_.height);
    inner_->setContentSize(inner);
    // Vertical lists run from the top down, horizontal ones from the left; items are centred across.
    float cursor = vertical ? inner.height : 0;
    for (Widget* w : items) {
        Rect bb = w->getBoundingBox();
        Vec2 want = vertical ? Vec2((inner.width - bb.size.width) / 2, cursor - bb.size.height)
                             : Vec2(cursor, (inner.height - bb.size.height) / 2);
        // Shifting by the gap between the wanted and the actual box corner works whatever the
        // item's anchor.
        w->setPosition(w->getPosition() + (want - bb.origin));
        cursor += vertical ? -(bb.size.height + margin_) : bb.size.width + margin_;
    }
}

float ListView::getMaxScrollOffset() const {
    if (!inner_) return 0;
    const Size& in = inner_->getContentSize();
    float m = direction_ == ListDirection::VERTICAL ? in.height - size_.height : in.width - size_.width;
    return std::max(0.f, m);
}

void ListView::setScrollOffset(float offset) {
    offset_ = std::clamp(offset, 0.f, getMaxScrollOffset());
    velocity_ = 0;
    applyOffset();
}

void ListView::applyOffset() {
    const Size& in = inner_->getContentSize();
    // With the container 320 high in a list of 300, offset 0 gives y -20 (tops aligned) and offset
    // 20 gives y 0 (bottoms aligned).
    if (direction_ == ListDirection::VERTICAL) inner_->setPosition(0, size_.height - in.height + offset_);
    else inner_->setPosition(-offset_, 0);
}

// --- scrolling ---

void ListView::fireEvent(ListViewEventType type) {
    if (!eventCallback_) return;
    // The callback may drop the list or replace the callback itself, hence the retain and the
    // copy.
    retain();
    EventCallback cb = eventCallback_;
    cb(this, type);
    release();
}

void ListView::dragBegin(Touch* touch) {
    tracking_ = true;
    dragging_ = false;
    dragStart_ = touch->getLocation();
    velocity_ = 0;
    frameMove_ = lastMoveSpeed_ = 0;
}

void ListView::dragMove(Touch* touch, Widget* sender) {
    if (!tracking_ || !touchEnabled_) return;
    if (!dragging_ && isDragAlong(dragStart_, touch->getLocation(), direction_ == ListDirection::VERTICAL)) {
        dragging_ = true;
        // The list takes the touch over: the item under the finger gets a CANCELED.
        if (sender && sender != this) sender->cancelTouch();
    }
    if (!dragging_) return;
    Vec2 d = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    // The signs make the offset grow when the finger moves up a vertical list or left along a
    // horizontal one.
    float step = direction_ == ListDirection::VERTICAL ? d.y : -d.x;
    float maxOffset = getMaxScrollOffset();
    float before = offset_;
    if (bounce_) {
        // Only a pull farther out is halved: from -10 a step of -8 gives -14, while a step of 8
        // counts in full.
        bool past = (offset_ < 0 && step < 0) || (offset_ > maxOffset && step > 0);
        offset_ += past ? step * kPullResistance : step;
    } else {
        offset_ = std::clamp(offset_ + step, 0.f, maxOffset);
    }
    frameMove_ += offset_ - before;
    applyOffset();
    if (offset_ != before) fireEvent(ListViewEventType::SCROLLED);
}

void ListView::dragEnd(Widget* sender, bool tapped) {
    if (!tracking_) return;
    tracking_ = false;
    if (dragging_) {
        dragging_ = false;
        // This is the speed over the last frame update measured, so a finger that rested before
        // lifting starts no glide.
        velocity_ = lastMoveSpeed_;
        return;
    }
    if (!tapped || !sender) return;
    // The tapped item is the one that holds the widget that took the touch.
    for (Node* n = sender; n && n != this; n = n->getParent()) {
        // The sender may sit deep inside an item, so the climb goes on until an ancestor is a list
        // entry.
        int i = getIndex(dynamic_cast<Widget*>(n));
        if (i >= 0) {
            selected_ = i;
            fireEvent(ListViewEventType::ITEM_SELECTED);
            return;
        }
    }
}

void ListView::update(float dt) {
    if (dt <= 0) return;
    if (dragging_) {
        // Several moves can arrive in one frame, so their sum is divided: 20 units in 0.02 s is
        // 1000 per second.
        lastMoveSpeed_ = frameMove_ / dt;
        frameMove_ = 0;
        return;
    }
    float maxOffset = getMaxScrollOffset();
    float before = offset_;
    if (velocity_ != 0) {
        offset_ += velocity_ * dt;
        float slow = kGlideFriction * dt;
        // At speed 900 and dt 0.1 the list moves 90 and slows by 180 to 720. Stopping at 0 keeps
        // friction from reversing the glide.
        velocity_ = std::fabs(velocity_) <= slow ? 0 : velocity_ - std::copysign(slow, velocity_);
        if (offset_ < 0 || offset_ > maxOffset) {
            if (bounce_) velocity_ *= 0.5f;  // running past an end brakes hard
            else {
                offset_ = std::clamp(offset_, 0.f, maxOffset);
                velocity_ = 0;
            }
        }
    }
    // The spring waits until the glide has died down. From -20 with dt 0.05 it covers 12 * 0.05 =
    // 0.6 of the way, to -8; the cap of 1 stops a long frame overshooting, and the last half unit
    // is snapped.
    if (velocity_ == 0 || std::fabs(velocity_) < 1) {
        velocity_ = 0;
        float limit = std::clamp(offset_, 0.f, maxOffset);
        if (offset_ != limit) {
            // Spring back to the end it was pulled past.
            offset_ += (limit - offset_) * std::min(1.f, kSpringRate * dt);
            if (std::fabs(limit - offset_) < 0.5f) offset_ = limit;
        }
    }
    if (offset_ != before) {
        applyOffset();
        fireEvent(ListViewEventType::SCROLLED);
    }
}

// --- cloning ---

Widget* ListView::createCloneInstance() const { return ListView::create(); }

void ListView::copySpecialProperties(const Widget* from) {
    ScrollLayout::copySpecialProperties(from);
    auto* l = dynamic_cast<const ListView*>(from);
    if (!l) return;
    direction_ = l->direction_;
    margin_ = l->margin_;
    bounce_ = l->bounce_;
    // The copy gets its own clone of the model, so the two lists do not share one.
    setItemModel(l->model_ ? l->model_->clone() : nullptr);
    cloneEntriesFrom(*l);
}

} // namespace engine::ui
