#pragma once
// The real game started headless and left on its start scene, for the meta-game dialogs (shop,
// daily reward, flower garden): the device clock is virtual and set by each test, and a tap on a
// widget goes through the real touch dispatch as a finger would.
#include "app/bw_main_control.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/ui/widget.h"
#include "support/spine_fixture.h"

#include <string>

namespace meta_test {

// A quiet moment to start from: 2026-03-10 12:00:00 UTC.
inline constexpr int kT0 = 1773144000;

class MetaDialogTest : public spine_test::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        engine::clock::useVirtual(kT0);
        GameInit();
        frames(200);  // the loading screen hands over to the start scene
    }
    void TearDown() override {
        SpineTest::TearDown();
        engine::clock::useReal();
    }
    static GameConfig* config() { return GameConfig::getInst(); }
    static Resource* wallet() { return Resource::getInstance(); }
    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }
    // Sets the gold held to exactly `gold`.
    static void setGold(int gold) { wallet()->addGold(gold - wallet()->getGold()); }
    // The widget named by a path below `root`; fails the test when it is missing.
    static engine::ui::Widget* widget(engine::Node* root, const std::string& path) {
        engine::ui::Widget* w = engine::ui::findWidgetByPath(root, path);
        EXPECT_NE(w, nullptr) << "no widget " << path << " in the dialog's layout";
        return w;
    }
    // A finger down and up on the middle of a widget, through the touch dispatcher.
    void tap(engine::Node* w) {
        ASSERT_NE(w, nullptr);
        const engine::Size s = w->getContentSize();
        const engine::Vec2 p = w->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 0, p);
        frames(1);
        events->dispatchTouch(engine::TouchPhase::Ended, 0, p);
        frames(1);
    }
    // A finger dragged from a to b (world points) over n frames.
    void drag(engine::Vec2 a, engine::Vec2 b, int n) {
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 0, a);
        frames(1);
        for (int i = 1; i <= n; ++i) {
            events->dispatchTouch(engine::TouchPhase::Moved, 0, a.lerp(b, static_cast<float>(i) / n));
            frames(1);
        }
        events->dispatchTouch(engine::TouchPhase::Ended, 0, b);
        frames(1);
    }
    void backKey() {
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(engine::KeyCode::KEY_BACK, true);
        events->dispatchKey(engine::KeyCode::KEY_BACK, false);
        frames(1);
    }
};

} // namespace meta_test
