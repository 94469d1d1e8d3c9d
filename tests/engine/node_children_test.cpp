// A parent's children under adds, removals, z changes and walks, checked against a plain list kept
// in drawing order (z, then arrival): the order read back, the count, each child's parent, and what
// a walk meets when the walk itself changes the children.
#include "engine/node.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

namespace {

// The plain reference: every child with its z and a fresh arrival number per add or z change.
struct Reference {
    struct Entry {
        int z;
        unsigned arrival;
        int id;
    };
    std::vector<Entry> list;
    unsigned arrivals = 0;

    static bool before(const Entry& a, const Entry& b) { return a.z != b.z ? a.z < b.z : a.arrival < b.arrival; }
    bool has(int id) const {
        return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.id == id; });
    }
    void add(int id, int z) {
        if (has(id)) return;  // a node that has a parent is not added again
        Entry e{z, ++arrivals, id};
        list.insert(std::upper_bound(list.begin(), list.end(), e, before), e);
    }
    void remove(int id) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.id == id; }), list.end());
    }
    void reorder(int id, int z) {
        if (!has(id)) return;
        remove(id);
        add(id, z);
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const Entry& e : list) out.push_back(e.id);
        return out;
    }
};

// One step of a case. With `at` set, the step runs inside a walk of the children, when the walk
// meets child `at`, and the case then checks what the walk met.
struct Step {
    // 'a' add, 'r' remove, 'z' change z, 'x' remove all, 'c' check the order, 'w' a plain walk,
    // 'q' remove and read the children at once
    char op;
    int id = 0;
    int z = 0;
    int at = -1;
};

// The node and the reference side by side, ids 0..n-1 naming the same children.
class Twin {
public:
    explicit Twin(int n) {
        parent_ = Node::create();
        for (int i = 0; i < n; ++i) {
            Node* c = Node::create();
            c->setTag(i);
            c->retain();
            nodes_.push_back(c);
        }
    }
    ~Twin() {
        for (Node* c : nodes_) c->release();
    }
    Node* parent() const { return parent_; }
    Node* node(int id) const { return nodes_[size_t(id)]; }
    Reference& reference() { return ref_; }

    // Does the step on both sides.
    void apply(const Step& s) {
        applyToNode(s);
        applyToReference(s);
    }
    void applyToNode(const Step& s) {
        switch (s.op) {
        case 'a': parent_->addChild(node(s.id), s.z); break;
        case 'r': case 'q': parent_->removeChild(node(s.id), true); break;
        case 'z': if (node(s.id)->getParent() == parent_) node(s.id)->setLocalZOrder(s.z); break;
        case 'x': parent_->removeAllChildren(); break;
        default: break;
        }
    }
    void applyToReference(const Step& s) {
        switch (s.op) {
        case 'a': ref_.add(s.id, s.z); break;
        case 'r': case 'q': ref_.remove(s.id); break;
        case 'z': ref_.reorder(s.id, s.z); break;
        case 'x': ref_.list.clear(); break;
        default: break;
        }
    }
    // What a walk of the reference meets, the step done on it when it meets `s.at`: each time the
    // first child after the one met last.
    std::vector<int> referenceWalk(const Step& s) {
        std::vector<int> met;
        bool done = false;
        bool started = false;
        Reference::Entry last{};
        for (;;) {
            auto it = started ? std::upper_bound(ref_.list.begin(), ref_.list.end(), last, Reference::before)
                              : ref_.list.begin();
            if (it == ref_.list.end()) break;
            last = *it;
            started = true;
            met.push_back(it->id);
            if (!done && it->id == s.at) {
                done = true;
                applyToReference(s);
            }
        }
        return met;
    }
    // Reads that look at the children without walking them: the count and each child's parent.
    void expectCountAndParents(const std::string& where) const {
        EXPECT_EQ(parent_->getChildrenCount(), ref_.list.size()) << where;
        for (size_t i = 0; i < nodes_.size(); ++i)
            EXPECT_EQ(nodes_[i]->getParent() == parent_, ref_.has(int(i))) << where << ", child " << i;
    }
    std::vector<int> order() const {
        std::vector<int> out;
        for (Node* c : parent_->getChildren()) out.push_back(c ? c->getTag() : -1);  // -1: an empty slot seen
        return out;
    }

private:
    Node* parent_ = nullptr;
    std::vector<Node*> nodes_;
    Reference ref_;
};

struct Case {
    const char* name;
    int children;
    std::vector<Step> steps;
};

// Adds children 0..n-1 at z (i % zs) - 1.
std::vector<Step> filled(int n, int zs) {
    std::vector<Step> out;
    for (int i = 0; i < n; ++i) out.push_back({'a', i, i % zs - 1});
    return out;
}
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class NodeChildrenTest : public EngineTest {};

TEST_F(NodeChildrenTest, EverySequenceReadsBackAsThePlainDrawingOrder) {
    const std::vector<Case> cases = {
        {"removals on both sides of a z, then one read", 12,
         filled(12, 3) + std::vector<Step>{{'r', 4}, {'r', 0}, {'r', 11}, {'r', 7}, {'r', 5}, {'c'}}},
        {"the last child goes, then an earlier one, then one comes back at the end", 6,
         filled(6, 1) + std::vector<Step>{{'r', 5}, {'r', 2}, {'a', 5, -1}, {'c'}, {'a', 2, -1}, {'c'}}},
        {"removed and added again: it goes behind the others of its z", 8,
         filled(8, 2) + std::vector<Step>{{'r', 2}, {'r', 3}, {'a', 2, 0}, {'a', 3, -1}, {'c'}}},
        {"a child added next to an empty slot, before and after the slot's z", 9,
         filled(9, 3) + std::vector<Step>{{'r', 4}, {'r', 1}, {'a', 4, 0}, {'a', 1, -1}, {'r', 8}, {'a', 8, 1}, {'c'}}},
        {"z changes among empty slots", 10,
         filled(10, 2) + std::vector<Step>{{'r', 3}, {'z', 2, -5}, {'r', 6}, {'z', 9, 4}, {'z', 0, 0}, {'c'}}},
        {"remove all with empty slots, then fill again", 7,
         filled(7, 2) + std::vector<Step>{{'r', 1}, {'r', 4}, {'x'}, {'c'}, {'a', 4, 2}, {'a', 1, 2}, {'a', 0, -2}, {'c'}}},
        {"every child taken away one by one", 5,
         filled(5, 5) + std::vector<Step>{{'r', 2}, {'r', 0}, {'r', 4}, {'r', 1}, {'r', 3}, {'c'}, {'a', 3, 0}, {'c'}}},
        {"taking away what is not a child changes nothing", 4,
         filled(3, 2) + std::vector<Step>{{'r', 3}, {'r', 1}, {'r', 1}, {'z', 3, 5}, {'c'}}},
        {"a walk meets a child removed before its turn no more", 8,
         filled(8, 3) + std::vector<Step>{{'r', 7, 0, 0}, {'r', 5, 0, 2}, {'c'}}},
        {"a walk goes on past a child that removed itself", 6,
         filled(6, 1) + std::vector<Step>{{'r', 2, 0, 2}, {'r', 5, 0, 5}, {'c'}}},
        {"a walk meets a child added behind its place, not one added before it", 6,
         filled(5, 2) + std::vector<Step>{{'a', 5, 0, 1}, {'c'}, {'r', 5}, {'a', 5, -1, 4}, {'c'}}},
        {"a walk after a z change meets the child at its new place", 6,
         filled(6, 2) + std::vector<Step>{{'z', 0, 3, 1}, {'z', 5, -3, 3}, {'c'}}},
        {"a walk whose first child removes them all", 6,
         filled(6, 2) + std::vector<Step>{{'x', 0, 0, 1}, {'c'}}},
        {"a walk whose child takes one it met away and reads the children, which closes the gap", 40,
         filled(40, 2) + std::vector<Step>{{'r', 2}, {'r', 9}, {'w'}, {'q', 0, 0, 14}, {'q', 3, 0, 37}, {'c'}}},
    };
    for (const Case& c : cases) {
        Twin t(c.children);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const std::string where = std::string(c.name) + ", step " + std::to_string(i);
            if (s.at >= 0 || s.op == 'w') {
                std::vector<int> met, readInside;
                bool done = false;
                t.parent()->visitInDrawOrder([&](Node* n) {
                    if (n == t.parent()) return;
                    met.push_back(n->getTag());
                    if (done || n->getTag() != s.at) return;
                    done = true;
                    t.applyToNode(s);
                    if (s.op == 'q') readInside = t.order();
                });
                EXPECT_EQ(met, t.referenceWalk(s)) << where;
                if (s.op == 'q') {
                    EXPECT_EQ(readInside, t.reference().ids()) << where << ", read inside the walk";
                }
            } else if (s.op == 'c') {
                EXPECT_EQ(t.order(), t.reference().ids()) << where;
            } else {
                t.apply(s);
            }
            t.expectCountAndParents(where);
        }
        EXPECT_EQ(t.order(), t.reference().ids()) << c.name << ", at the end";
    }
}

// A long run of adds, removals and z changes at random, with reads only now and then so that many
// empty slots build up between them (more than half the list at times).
TEST_F(NodeChildrenTest, ALongRandomRunMatchesThePlainList) {
    const int n = 300;
    Twin t(n);
    std::mt19937 rng(16);
    for (int i = 0; i < n; ++i) t.apply({'a', i, int(rng() % 5) - 2});
    for (int round = 0; round < 4000; ++round) {
        const int id = int(rng() % n);
        const unsigned pick = rng() % 10;
        if (pick < 5) t.apply({'r', id});
        else if (pick < 8) t.apply({'a', id, int(rng() % 5) - 2});
        else t.apply({'z', id, int(rng() % 5) - 2});
        ASSERT_EQ(t.parent()->getChildrenCount(), t.reference().list.size()) << "round " << round;
        if (round % 97 == 0) {
            ASSERT_EQ(t.order(), t.reference().ids()) << "round " << round;
            // Lookups and the drawing walk agree with the list too.
            std::vector<int> met;
            t.parent()->visitInDrawOrder([&](Node* c) { if (c != t.parent()) met.push_back(c->getTag()); });
            ASSERT_EQ(met, t.reference().ids()) << "round " << round;
        }
    }
    t.expectCountAndParents("the end");
    for (int id = 0; id < n; ++id)
        EXPECT_EQ(t.parent()->getChildByTag(id), t.reference().has(id) ? t.node(id) : nullptr) << id;
}

// Removal during a frame's update: the layer takes children away and at once reads the rest, and the
// frame's drawing then draws exactly those, in order.
TEST_F(NodeChildrenTest, ChildrenTakenAwayInAnUpdateAreGoneForTheSameFramesReaders) {
    struct Layer : Node {
        std::vector<Node*> kids;
        std::vector<std::vector<Node*>> seen;
        int frame = 0;
        void update(float) override {
            // Every frame, three of the children go: the last, the middle one and the first.
            for (size_t k : {kids.size() - 1, kids.size() / 2, size_t(0)}) {
                removeChild(kids[k], true);
                kids.erase(kids.begin() + std::ptrdiff_t(k));
            }
            seen.push_back(getChildren());
            ++frame;
        }
    };
    auto* layer = new Layer;
    layer->autorelease();
    for (int i = 0; i < 30; ++i) {
        Node* c = Node::create();
        layer->addChild(c, i % 3);
        layer->kids.push_back(c);
    }
    std::stable_sort(layer->kids.begin(), layer->kids.end(),
                     [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    scene->addChild(layer);
    layer->scheduleUpdate();
    frames(5);
    ASSERT_EQ(layer->seen.size(), 5u);
    for (const auto& s : layer->seen) EXPECT_EQ(std::count(s.begin(), s.end(), nullptr), 0);
    EXPECT_EQ(layer->seen.back(), layer->kids);
    EXPECT_EQ(layer->getChildrenCount(), 15u);
    std::vector<Node*> drawn;
    layer->visitInDrawOrder([&](Node* n) { if (n != layer) drawn.push_back(n); });
    EXPECT_EQ(drawn, layer->kids);
}
