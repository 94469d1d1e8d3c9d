#include "engine/action.h"

#include "engine/node.h"

#include <algorithm>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace engine {

// --- the memory of actions ---

namespace {
// Sizes are rounded up to 16 bytes; actions up to 256 bytes are kept, larger ones use the heap.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kKeptSizes = 16;
// At most this many blocks wait on one size's list; more go back to the heap.
constexpr unsigned kMostKept = 8192;

struct FreeBlock {
    FreeBlock* next;
};
struct FreeList {
    FreeBlock* head;
    unsigned count;
};
// The lists belong to the first thread that makes an action (the game thread); any other thread uses
// the heap. Every block is of its rounded size, so one made on any thread may later be kept.
FreeList g_free[kKeptSizes];

bool onListsThread() {
    static const std::thread::id owner = std::this_thread::get_id();
    return std::this_thread::get_id() == owner;
}

std::size_t sizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }
} // namespace

void* Action::operator new(std::size_t size) {
    const std::size_t c = sizeClass(size);
    if (c == 0 || c > kKeptSizes) return ::operator new(size);
    FreeList& list = g_free[c - 1];
    if (!onListsThread()) return ::operator new(c * kGrain);
    if (FreeBlock* b = list.head) {
        ASAN_UNPOISON_MEMORY_REGION(b, c * kGrain);
        list.head = b->next;
        --list.count;
        return b;
    }
    return ::operator new(c * kGrain);
}

void Action::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = sizeClass(size);
    if (c == 0 || c > kKeptSizes) {
        ::operator delete(p);
        return;
    }
    FreeList& list = g_free[c - 1];
    if (list.count >= kMostKept || !onListsThread()) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = list.head;
    list.head = b;
    ++list.count;
    // A kept block reads as freed memory to the address checker until it is handed out again, all but
    // its link, which the leak checker follows to the next one.
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(b) + sizeof(FreeBlock), c * kGrain - sizeof(FreeBlock));
}

// --- Action ---

void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() {}

bool ActionInterval::initWithDuration(float d) {
    duration_ = d > 0 ? d : 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_ - kActionTimeEpsilon; }

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ > 0 ? elapsed_ / duration_ : 1.f;
    // Within the epsilon of the end the action lands exactly on its end value.
    if (elapsed_ >= duration_ - kActionTimeEpsilon) t = 1.f;
    update(std::clamp(t, 0.f, 1.f));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1);
}

// --- ActionManager ---

ActionManager::~ActionManager() {
    for (auto& [t, e] : targets_)
        for (Action* a : e.actions) a->release();
}

ActionManager::Targets::iterator ActionManager::findEntry(const Node* target) {
    auto it = targets_.find(target);
    return it == targets_.end() || it->second.gone ? targets_.end() : it;
}

ActionManager::Targets::const_iterator ActionManager::findEntry(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() || it->second.gone ? targets_.end() : it;
}

std::pair<ActionManager::Targets::iterator, bool> ActionManager::enter(const Node* target) {
    auto [it, made] = targets_.try_emplace(target);
    Entry& e = it->second;
    if (!made && !e.gone) return {it, false};
    if (e.gone) {
        e.gone = false;
        e.paused = false;
        --goneEntries_;
    }
    e.arrival = ++arrivals_;
    order_.push_back({target, &e, e.arrival});
    return {it, true};
}

void ActionManager::forget(Targets::iterator it) {
    Entry& e = it->second;
    e.actions.clear();
    e.paused = false;
    e.gone = true;
    ++goneEntries_;
    // Once most places in the order are stale, the ended entries and the stale places go in one pass.
    const size_t live = targets_.size() - goneEntries_;
    if (order_.size() < 64 || order_.size() < 2 * live) return;
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [](const Arrival& o) { return o.entry->gone || o.entry->arrival != o.arrival; }),
                 order_.end());
    for (auto t = targets_.begin(); t != targets_.end();)
        t = t->second.gone ? targets_.erase(t) : std::next(t);
    goneEntries_ = 0;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto [it, fresh] = enter(target);
    if (fresh) it->second.paused = paused;
    // The level's labels and effects run three actions each: room for them at once.
    if (it->second.actions.capacity() == 0) it->second.actions.reserve(4);
    action->retain();
    it->second.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto it = targets_.begin(); it != targets_.end(); ++it) {
        auto& v = it->second.actions;
        auto f = std::find(v.begin(), v.end(), action);
        if (f != v.end()) {
            v.erase(f);
            action->release();
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = findEntry(target);
    if (it == targets_.end()) return;
    std::pmr::vector<Action*> v(std::move(it->second.actions));
    forget(it);
    for (Action* a : v) a->release();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = findEntry(target);
    if (it == targets_.end()) return;
    auto& v = it->second.actions;
    for (auto f = v.begin(); f != v.end(); ++f) {
        if ((*f)->getTag() == tag) {
            Action* a = *f;
            v.erase(f);
            a->release();
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = findEntry(target);
    if (it == targets_.end()) return nullptr;
    for (Action* a : it->second.actions)
        if (a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = findEntry(target);
    return it == targets_.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(Node* target) {
    auto it = findEntry(target);
    if (it != targets_.end()) it->second.paused = true;
    else enter(target).first->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = findEntry(target);
    if (it == targets_.end()) return;
    it->second.paused = false;
    if (it->second.actions.empty()) forget(it);
}

size_t ActionManager::totalActions() const {
    size_t n = 0;
    for (auto& [t, e] : targets_) n += e.actions.size();
    return n;
}

void ActionManager::update(float dt) {
    // Snapshot the targets: actions may remove nodes, actions or whole targets while they run. The
    // lists are the manager's own, kept from frame to frame (an update inside an update, which no
    // action does, would start with empty ones).
    std::vector<Node*> nodes;
    std::vector<Action*> acts;
    nodes.swap(frameTargets_);
    acts.swap(frameActions_);
    nodes.clear();
    nodes.reserve(targets_.size());
    for (const Arrival& o : order_) {
        const Entry& e = *o.entry;
        if (e.gone || e.arrival != o.arrival) continue;  // ended, or the node's later entry
        if (!e.paused && !e.actions.empty()) nodes.push_back(const_cast<Node*>(o.node));
    }
    for (Node* node : nodes) {
        auto it = findEntry(node);
        if (it == targets_.end() || it->second.paused) continue;
        node->retain();  // an action may remove its own node; keep it alive until its step ends
        acts.assign(it->second.actions.begin(), it->second.actions.end());
        for (Action* a : acts) a->retain();
        for (Action* a : acts) {
            auto cur = findEntry(node);
            if (cur == targets_.end() || cur->second.paused) break;
            auto& v = cur->second.actions;
            auto pos = std::find(v.begin(), v.end(), a);
            if (pos == v.end()) continue;  // removed meanwhile
            a->step(dt);
            if (a->isDone()) {
                a->stop();
                // stop() may have changed the list: look the action up again.
                auto again = findEntry(node);
                if (again != targets_.end()) {
                    auto& w = again->second.actions;
                    auto p2 = std::find(w.begin(), w.end(), a);
                    if (p2 != w.end()) {
                        w.erase(p2);
                        a->release();
                    }
                }
            }
        }
        for (Action* a : acts) a->release();
        auto cur = findEntry(node);
        if (cur != targets_.end() && cur->second.actions.empty() && !cur->second.paused) forget(cur);
        node->release();
    }
    nodes.clear();
    acts.clear();
    frameTargets_.swap(nodes);
    frameActions_.swap(acts);
}
} // namespace engine
