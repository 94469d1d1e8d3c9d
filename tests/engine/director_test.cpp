// The director: design resolution with no border, window↔design conversion, scene replacement order.
#include "engine/director.h"
#include "engine/scene.h"
#include "support/engine_fixture.h"

using namespace engine;

TEST(ViewTest, NoBorderCoversAndCrops) {
    // fw and fh are the window size, dw and dh the design size. The scale and the visible part of
    // the design area are what must come out.
    struct Case {
        float fw, fh, dw, dh;
        float scale;
        Size visible;
    };
    // The scale is the larger of the two ratios, so the window is always filled. For 720 x 1280,
    // 720 / 480 = 1.5 and 1280 / 800 = 1.6 give 1.6, and 720 / 1.6 = 450 units of width stay
    // visible.
    const Case cases[] = {
        {480, 800, 480, 800, 1.f, {480, 800}},
        {720, 1280, 480, 800, 1.6f, {450, 800}},   // taller screen: sides cropped
        {1200, 1600, 480, 800, 2.5f, {480, 640}},  // wider screen: top and bottom cropped
        {720, 1280, 480, 853.333f, 1.5f, {480, 853.333f}},
    };
    for (const auto& c : cases) {
        View v("t");
        v.setFrameSize(c.fw, c.fh);
        v.setDesignResolutionSize(c.dw, c.dh, ResolutionPolicy::NO_BORDER);
        EXPECT_NEAR(v.getScaleX(), c.scale, 1e-3) << c.fw << "x" << c.fh;
        EXPECT_NEAR(v.getVisibleSize().width, c.visible.width, 1e-2);
        EXPECT_NEAR(v.getVisibleSize().height, c.visible.height, 1e-2);
        // The window's centre is the design area's centre; the top-left pixel is the visible origin's top.
        Vec2 centre = v.windowToDesign({c.fw / 2, c.fh / 2});
        EXPECT_NEAR(centre.x, c.dw / 2, 1e-3);
        EXPECT_NEAR(centre.y, c.dh / 2, 1e-3);
        Vec2 topLeft = v.windowToDesign({0, 0});
        EXPECT_NEAR(topLeft.x, v.getVisibleOrigin().x, 1e-3);
        // Window y grows downwards and design y upwards, so window row 0 is the top of the visible
        // area. For 1200 x 1600 that is 80 + 640 = 720.
        EXPECT_NEAR(topLeft.y, v.getVisibleOrigin().y + v.getVisibleSize().height, 1e-2);
        Vec2 round = v.designToWindow(v.windowToDesign({13, 17}));
        EXPECT_NEAR(round.x, 13, 1e-3);
        EXPECT_NEAR(round.y, 17, 1e-3);
    }
}

class DirectorTest : public enginetest::EngineTest {};

TEST_F(DirectorTest, ReplaceSceneExitsTheOldBeforeEnteringTheNew) {
    std::vector<std::string> log;
    // Notes its id before passing each call on to Scene. It writes through a pointer to the test's
    // own log, so no Probe may exit after that log is gone.
    struct Probe : Scene {
        std::vector<std::string>* log;
        std::string id;
        void onEnter() override { log->push_back("enter " + id); Scene::onEnter(); }
        void onExit() override { log->push_back("exit " + id); Scene::onExit(); }
    };
    auto make = [&](const char* id) {
        // The scene is built by hand with init and autorelease. The caller therefore holds no
        // reference of its own, and the director has to keep the scene alive.
        auto* s = new Probe;
        s->init();
        s->log = &log;
        s->id = id;
        s->autorelease();
        return s;
    };
    auto* d = Director::getInstance();
    Scene* a = make("a");
    d->replaceScene(a);
    frames(1);
    Scene* b = make("b");
    d->replaceScene(b);
    EXPECT_EQ(d->getRunningScene(), a);  // takes effect at the end of the frame
    frames(1);
    EXPECT_EQ(d->getRunningScene(), b);
    // The exit of a stands before the entry of b, so the two scenes are never both entered.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
    d->reset();  // while `log` still lives: b exits here
    EXPECT_EQ(log.back(), "exit b");
}

TEST_F(DirectorTest, PauseStopsActionsAndTimers) {
    auto* d = Director::getInstance();
    Node* n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "t");
    d->pause();
    frames(5);
    EXPECT_EQ(ticks, 0);
    d->resume();
    frames(5);
    // Exactly 5 and not 10: the steps run while paused are not made up for after resume.
    EXPECT_EQ(ticks, 5);
}
