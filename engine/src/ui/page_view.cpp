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

PageView::~PageView() {
    for (Widget* w : pages_) w->release();
}

bool PageView::init() {
    Layout::init();
    clipping_ = true;
    touchEnabled_ = true;
    inner_ = Node::create();
    addChild(inner_);
    return true;
}

void PageView::pruneItems() const {
    auto gone = [this](Widget* w) {
        if (w->getParent() == inner_) return false;
        w->release();
        return true;
    };
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(), gone), pages_.end());
}

const std::vector<Widget*>& PageView::getPages() const {
    pruneItems();
    return pages_;
}

Widget* PageView::getPage(size_t index) const {
    pruneItems();
    return index < pages_.size() ? pages_[index] : nullptr;
}

void PageView::addPage(Widget* page) { insertPage(page, pages_.size()); }

void PageView::insertPage(Widget* page, size_t index) {
    if (!page) return;
    if (page->getParent()) {
        log("ui: page view '%s': page '%s' already has a parent", name_.c_str(), page->getName().c_str());
        return;
    }
    pruneItems();
    index = std::min(index, pages_.size());
    page->retain();
    pages_.insert(pages_.begin() + static_cast<long>(index), page);
    inner_->addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page) {
    pruneItems();
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it != pages_.end()) removePageAtIndex(static_cast<size_t>(it - pages_.begin()));
}

void PageView::removePageAtIndex(size_t index) {
    pruneItems();
    if (index >= pages_.size()) return;
    Widget* page = pages_[index];
    pages_.erase(pages_.begin() + static_cast<long>(index));
    inner_->removeChild(page, true);
    page->release();
    layoutPages();
}

void PageView::removeAllPages() {
    std::vector<Widget*> gone;
    gone.swap(pages_);
    for (Widget* w : gone) {
        if (w->getParent() == inner_) inner_->removeChild(w, true);
        w->release();
    }
    current_ = 0;
    turning_ = false;
    layoutPages();
}

void PageView::layoutPages() {
    if (!inner_) return;
    pruneItems();
    float w = size_.width;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* p = pages_[i];
        Rect bb = p->getBoundingBox();
        p->setPosition(p->getPosition() + (Vec2(w * static_cast<float>(i), 0) - bb.origin));
    }
    inner_->setContentSize(Size(w * static_cast<float>(std::max<size_t>(1, pages_.size())), size_.height));
    int last = static_cast<int>(pages_.size()) - 1;
    current_ = std::clamp(current_, 0, std::max(0, last));
    if (!turning_ && !dragging_) inner_->setPosition(-w * static_cast<float>(current_), 0);
}

void PageView::setCurrentPageIndex(int index) {
    pruneItems();
    if (pages_.empty()) return;
    current_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
    turning_ = false;
    inner_->setPosition(-size_.width * static_cast<float>(current_), 0);
}

void PageView::scrollToPage(int index) {
    pruneItems();
    if (pages_.empty()) return;
    startTurn(index);
}

void PageView::startTurn(int index) {
    target_ = std::clamp(index, 0, static_cast<int>(pages_.size()) - 1);
    current_ = target_;
    turning_ = true;
    turnFrom_ = inner_->getPositionX();
    turnTime_ = 0;
}

void PageView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void PageView::update(float dt) {
    if (!turning_) return;
    turnTime_ += dt;
    float t = std::min(1.f, turnTime_ / kTurnTime);
    float eased = 1 - (1 - t) * (1 - t);
    float to = -size_.width * static_cast<float>(target_);
    inner_->setPositionX(turnFrom_ + (to - turnFrom_) * eased);
    if (t < 1) return;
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
    if (!tracking_ || !touchEnabled_ || pages_.empty()) return;
    if (!dragging_ && isDragAlong(dragStart_, touch->getLocation(), false)) {
        dragging_ = true;
        // A swipe stops a gliding turn and moves the pages from where they are.
        turning_ = false;
        dragStartX_ = inner_->getPositionX();
        dragStart_ = touch->getLocation();
        if (sender && sender != this) sender->cancelTouch();
    }
    if (!dragging_) return;
    float dx = convertToNodeSpace(touch->getLocation()).x - convertToNodeSpace(dragStart_).x;
    float x = dragStartX_ + dx;
    float minX = -size_.width * static_cast<float>(pages_.size() - 1);
    if (x > 0) x *= kPullResistance;
    if (x < minX) x = minX + (x - minX) * kPullResistance;
    inner_->setPositionX(x);
}

void PageView::dragEnd() {
    if (!tracking_) return;
    tracking_ = false;
    if (!dragging_) return;
    dragging_ = false;
    float rest = -size_.width * static_cast<float>(current_);
    float moved = inner_->getPositionX() - rest;
    int page = current_;
    if (moved < -size_.width * kTurnShare) page = current_ + 1;
    else if (moved > size_.width * kTurnShare) page = current_ - 1;
    startTurn(page);
}

bool PageView::handleTouchBegan(Touch* touch) {
    if (!Layout::handleTouchBegan(touch)) return false;
    dragBegin(touch);
    return true;
}

void PageView::handleTouchMoved(Touch* touch) {
    Layout::handleTouchMoved(touch);
    if (!touchCancelled_) dragMove(touch, nullptr);  // an outer scroller may have taken the touch
}

void PageView::handleTouchEnded(Touch* touch) {
    Layout::handleTouchEnded(touch);
    dragEnd();
}

void PageView::handleTouchCancelled(Touch* touch) {
    Layout::handleTouchCancelled(touch);
    dragEnd();
}

void PageView::interceptTouch(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
    case TouchEventType::BEGAN: dragBegin(touch); break;
    case TouchEventType::MOVED: dragMove(touch, sender); break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED: dragEnd(); break;
    }
    passToParents(type, touch, sender);
}

// --- cloning ---

Widget* PageView::createCloneInstance() const { return PageView::create(); }

void PageView::copySpecialProperties(const Widget* from) {
    Layout::copySpecialProperties(from);
    auto* p = dynamic_cast<const PageView*>(from);
    if (!p) return;
    removeAllPages();
    for (Widget* page : p->getPages())
        if (Widget* c = page->clone()) addPage(c);
    setCurrentPageIndex(p->current_);
}

} // namespace engine::ui
