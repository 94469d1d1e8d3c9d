// The node tree: ordering, lookup, transforms, cascading, life cycle.
#include "engine/node.h"
#include "engine/scheduler.h"
#include "support/engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

// Builds small trees by hand and compares what the nodes report with values worked out beforehand.
// The ordering, lookup, transform and cascade tests use detached trees and run no frames, so their
// answers must be current right after each setter. The life-cycle and schedule tests attach nodes
// to the fixture's scene and advance time with frames(), reading counters between steps. Their
// callbacks write to locals of the test by reference, so a schedule must not fire after the test
// body ends.
class NodeTest : public EngineTest {};

TEST_F(NodeTest, ZOrderIsStableByInsertion) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    root->addChild(a, 1, 10);
    root->addChild(b, 0, 11);
    root->addChild(c, 1, 12);
    root->addChild(d, -1, "dee");
    std::vector<Node*> order;
    // The visit includes the root itself, which the lambda filters out so that only children are
    // compared.
    root->visitInDrawOrder([&](Node* n) { if (n != root) order.push_back(n); });
    EXPECT_EQ(order, (std::vector<Node*>{d, b, a, c}));
    // The z value is unchanged here, yet the call counts as a new arrival: a and c both have z 1,
    // and a now comes after c.
    root->reorderChild(a, 1);  // moves behind later equals
    order.clear();
    root->visitInDrawOrder([&](Node* n) { if (n != root) order.push_back(n); });
    EXPECT_EQ(order, (std::vector<Node*>{d, b, c, a}));
    EXPECT_EQ(root->getChildByTag(12), c);
    EXPECT_EQ(root->getChildByName("dee"), d);
    EXPECT_EQ(root->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, DescendantLookupAndRemoval) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    leaf->setName("leaf");
    mid->addChild(leaf);
    root->addChild(mid);
    EXPECT_EQ(root->findDescendantByName("leaf"), leaf);
    root->removeChild(mid);
    // The leaf still hangs under mid; the search fails because root no longer reaches mid.
    EXPECT_EQ(root->findDescendantByName("leaf"), nullptr);
}

TEST_F(NodeTest, TransformsChainThroughParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise
    parent->addChild(child);
    // The child's local (10, 5) is 5 right of its centre; turned 90° clockwise it points down.
    Vec2 w = child->convertToWorldSpace(Vec2(10, 5));
    // Offset from the anchor is (5, 0), turned to (0, -5), placed at (10, -5) in the parent, then
    // doubled and shifted to (120, 190).
    EXPECT_NEAR(w.x, 100 + 2 * 10, 1e-4);
    EXPECT_NEAR(w.y, 200 - 2 * 5, 1e-4);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 5, 1e-4);
}

TEST_F(NodeTest, IgnoredAnchorPlacesCornerButScalesAroundCentre) {
    Node* layer = Node::create();
    layer->setIgnoreAnchorPointForPosition(true);
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setContentSize(Size(480, 800));
    EXPECT_EQ(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));
    layer->setScale(0.5f);
    // Scaling pivots on the centre (240, 400), so the corner moves to 240 - 0.5 * 240 = 120 and
    // 400 - 0.5 * 400 = 200.
    Vec2 corner = layer->convertToWorldSpace(Vec2(0, 0));
    EXPECT_FLOAT_EQ(corner.x, 120);
    EXPECT_FLOAT_EQ(corner.y, 200);
}

TEST_F(NodeTest, OpacityAndColourCascadeUnlessTurnedOff) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor({255, 0, 128});
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    // The switch sits on the parent and governs what it hands down, so the child falls back to its
    // own 128.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, EnterAndExitReachChildrenAndCleanupStopsSchedules) {
    struct Probe : Node {
        std::vector<std::string>* log;
        std::string id;
        // Logging before the base call puts the parent ahead of the child, because Node::onEnter
        // is what reaches the children.
        void onEnter() override { log->push_back("enter " + id); Node::onEnter(); }
        void onExit() override { log->push_back("exit " + id); Node::onExit(); }
    };
    std::vector<std::string> log;
    auto* p = new Probe;
    p->log = &log;
    p->id = "parent";
    p->autorelease();
    auto* c = new Probe;
    c->log = &log;
    c->id = "child";
    c->autorelease();
    p->addChild(c);
    int ticks = 0;
    // Scheduled before the node enters the scene; the three frames after attaching must still give
    // exactly three ticks.
    p->schedule([&](float) { ++ticks; }, "tick");
    scene->addChild(p);
    frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child"}));
    // Keeps the node alive past its removal, so the halted ticks are down to cleanup and not to
    // destruction.
    p->retain();
    p->removeFromParentAndCleanup(true);
    frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(log.back(), "exit child");
    p->release();
}

TEST_F(NodeTest, ScheduleOnceFiresAfterItsDelay) {
    Node* n = Node::create();
    scene->addChild(n);
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 1.5f, "later");
    // Frames last 1/60 s, so 1.5 s is 90 frames: nothing may fire at 89, and the next one must.
    frames(89);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(100);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(n->isScheduled("later"));
}

TEST_F(NodeTest, UpdateRunsEveryFrameWhileScheduled) {
    struct Counter : Node {
        int n = 0;
        void update(float) override { ++n; }
    };
    auto* c = new Counter;
    c->autorelease();
    scene->addChild(c);
    c->scheduleUpdate();
    frames(5);
    c->unscheduleUpdate();
    frames(5);
    EXPECT_EQ(c->n, 5);
}

// Children are found by halving their (z, arrival) order: taking many away in any order, after
// z changes and re-adds, leaves exactly the others in drawing order, and a node that is not a child
// (or a child of another parent) is left alone.
TEST_F(NodeTest, RemovingManyChildrenInAnyOrderKeepsTheRestInDrawingOrder) {
    Node* root = Node::create();
    Node* other = Node::create();
    std::vector<Node*> kids;
    for (int i = 0; i < 300; ++i) {
        Node* n = Node::create();
        // The z values cycle through -2, 0, 2, -1, 1, and the tag records arrival order for the
        // checks below.
        root->addChild(n, (i * 7) % 5 - 2, i);
        kids.push_back(n);
    }
    // Going up in i keeps tags ascending among the nodes that now share z 3.
    for (int i = 0; i < 300; i += 11) kids[size_t(i)]->setLocalZOrder(3);  // moved to the top
    Node* stranger = Node::create();
    other->addChild(stranger);
    root->removeChild(stranger, true);
    EXPECT_EQ(stranger->getParent(), other);
    // Every child whose number is a multiple of three goes, in a scattered order.
    std::vector<Node*> gone;
    // 37 shares no factor with 300, so no child repeats, and multiples of three stay so: 3 gives
    // 111, 9 gives 33.
    for (int i = 0; i < 300; i += 3) gone.push_back(kids[size_t((i * 37) % 300)]);
    // Holds each node across its removal so its parent can still be read afterwards.
    for (Node* n : gone) n->retain();
    for (Node* n : gone) root->removeChild(n, true);
    for (Node* n : gone) {
        EXPECT_EQ(n->getParent(), nullptr);
        n->release();
    }
    ASSERT_EQ(root->getChildrenCount(), 200u);
    const auto& left = root->getChildren();
    for (size_t i = 1; i < left.size(); ++i) {
        EXPECT_LE(left[i - 1]->getLocalZOrder(), left[i]->getLocalZOrder());
        // Tags need only rise within one z; across different z values they may fall.
        if (left[i - 1]->getLocalZOrder() == left[i]->getLocalZOrder())
            EXPECT_LT(left[i - 1]->getTag(), left[i]->getTag()) << "equal z keeps arrival order";
    }
    for (Node* n : left) EXPECT_NE(n->getTag() % 3, 0) << "the removed ones are every multiple of three";
}
