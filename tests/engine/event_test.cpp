// Touches go to the node drawn on top first; a claimed, swallowed touch stops there; keys propagate
// until handled.
#include "engine/event.h"
#include "engine/node.h"
#include "support/engine_fixture.h"

using namespace engine;
using enginetest::EngineTest;

class EventTest : public EngineTest {
protected:
    EventDispatcher* events() { return Director::getInstance()->getEventDispatcher(); }
    // Adds a listener to n that notes what it hears. claim is the answer given to began, and
    // swallow decides whether a claimed touch stops there. The log is held by reference and must
    // outlive the dispatches, while id and claim are copied.
    EventListenerTouchOneByOne* listen(Node* n, bool claim, bool swallow, std::vector<std::string>& log,
                                       const std::string& id) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [&log, id, claim](Touch*, Event*) { log.push_back(id + " began"); return claim; };
        l->onTouchEnded = [&log, id](Touch*, Event*) { log.push_back(id + " ended"); };
        events()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
};

TEST_F(EventTest, TopmostNodeIsAskedFirstAndSwallows) {
    Node* below = Node::create();
    Node* above = Node::create();
    scene->addChild(above, 5);
    scene->addChild(below, 1);
    std::vector<std::string> log;
    // The lower node's listener is registered first and its node was added last, so neither order
    // can explain the result. The z values 5 and 1 decide.
    listen(below, true, true, log, "below");
    listen(above, true, true, log, "above");
    events()->dispatchTouch(TouchPhase::Began, 0, {10, 10});
    events()->dispatchTouch(TouchPhase::Ended, 0, {10, 10});
    // As the upper node swallowed the touch, the lower one is never asked, and so it does not hear
    // the end either.
    EXPECT_EQ(log, (std::vector<std::string>{"above began", "above ended"}));
}

TEST_F(EventTest, UnclaimedOrUnswallowedTouchesGoOn) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    scene->addChild(a, 1);
    scene->addChild(b, 2);
    scene->addChild(c, 3);
    std::vector<std::string> log;
    listen(a, true, true, log, "a");
    listen(b, true, false, log, "b");  // claims, does not swallow
    listen(c, false, true, log, "c");  // declines
    events()->dispatchTouch(TouchPhase::Began, 0, {0, 0});
    events()->dispatchTouch(TouchPhase::Ended, 0, {0, 0});
    // c is asked first and declines, so its swallow setting has no effect and it gets no end. b
    // claims but lets the touch pass, so a is asked too, and both claimants hear the end, again
    // topmost first.
    EXPECT_EQ(log, (std::vector<std::string>{"c began", "b began", "a began", "b ended", "a ended"}));
}

TEST_F(EventTest, ChildDrawnAfterParentComesFirstAndOffStageNodesHearNothing) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    Node* offStage = Node::create();
    // No parent holds this node, so the test keeps its own reference until the release at the end.
    offStage->retain();
    std::vector<std::string> log;
    listen(parent, false, false, log, "parent");
    listen(child, false, false, log, "child");
    // This listener would claim and swallow, so if it were asked first the other two would stay
    // silent.
    listen(offStage, true, true, log, "off");
    events()->dispatchTouch(TouchPhase::Began, 0, {0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"child began", "parent began"}));
    offStage->release();
}

// A node that has entered the stage but hangs in no running scene hears no touch, whether it is the
// only listener of its kind or one of several; listeners of the running scene hear moves topmost first.
TEST_F(EventTest, WholeTouchListenersHearOnlyInTheRunningSceneTopmostFirst) {
    Node* detached = Node::create();
    detached->retain();
    // Entering by hand makes the node count as running without a parent, which separates that
    // state from really belonging to the running scene.
    detached->onEnter();  // running, yet in no scene
    std::vector<std::string> log;
    auto listenAll = [&](Node* n, const std::string& id) {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesMoved = [&log, id](const std::vector<Touch*>&, Event*) { log.push_back(id + " moved"); };
        events()->addEventListenerWithSceneGraphPriority(l, n);
    };
    listenAll(detached, "detached");
    // Sends one whole touch from began to ended, so no touch is left open for the next round. The
    // listeners have a handler for the move alone, so a round gives at most one entry each.
    auto move = [&] {
        events()->dispatchTouch(TouchPhase::Began, 0, {0, 0});
        events()->dispatchTouch(TouchPhase::Moved, 0, {1, 1});
        events()->dispatchTouch(TouchPhase::Ended, 0, {1, 1});
    };
    // The detached node's listener is the sole one of its kind here. The later rounds repeat the
    // touch with one and then two listeners on stage.
    move();
    EXPECT_TRUE(log.empty());

    Node* low = Node::create();
    Node* high = Node::create();
    scene->addChild(high, 2);
    scene->addChild(low, 1);
    listenAll(low, "low");
    move();
    EXPECT_EQ(log, (std::vector<std::string>{"low moved"}));
    log.clear();
    listenAll(high, "high");
    move();
    // low was registered first, yet high comes first, because its z value is 2 against 1.
    EXPECT_EQ(log, (std::vector<std::string>{"high moved", "low moved"}));
    // Balances the onEnter made by hand before the last reference is given up.
    detached->onExit();
    detached->release();
}

TEST_F(EventTest, KeysStopWhenHandled) {
    Node* low = Node::create();
    Node* high = Node::create();
    scene->addChild(low, 0);
    scene->addChild(high, 1);
    std::vector<int> seen;
    auto* k1 = EventListenerKeyboard::create();
    // Adding 1000 marks entries from the lower node, so one list shows both the key and who heard
    // it.
    k1->onKeyReleased = [&](KeyCode k, Event*) { seen.push_back(1000 + static_cast<int>(k)); };
    auto* k2 = EventListenerKeyboard::create();
    k2->onKeyReleased = [&](KeyCode k, Event* e) {
        seen.push_back(static_cast<int>(k));
        if (k == KeyCode::KEY_BACK) e->stopPropagation();
    };
    events()->addEventListenerWithSceneGraphPriority(k1, low);
    events()->addEventListenerWithSceneGraphPriority(k2, high);
    events()->dispatchKey(KeyCode::KEY_BACK, false);
    events()->dispatchKey(KeyCode::KEY_MENU, false);
    // KEY_BACK is 6 and stops at the upper node. KEY_MENU is 15 and goes on to the lower one,
    // which adds 1000 + 15 = 1015.
    EXPECT_EQ(seen, (std::vector<int>{6, 15, 1015}));
}

TEST_F(EventTest, ListenersOfCleanedNodesAreGone) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<std::string> log;
    listen(n, true, true, log, "n");
    // The count is compared with its value just before the removal, so other listeners registered
    // at the time do not matter.
    size_t before = events()->listenerCount();
    // The listener is not removed by name. Taking its node out of the tree has to be enough, or
    // its callback would outlive the node.
    n->removeFromParent();
    EXPECT_EQ(events()->listenerCount(), before - 1);
}
