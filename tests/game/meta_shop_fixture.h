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

#include "engine/texture.h"
#include "platform/canvas.h"

#include <cstdlib>
#include <memory>

namespace meta_test {

// The level map of the real game on a screen of a chosen size, drawn with the software canvas.
class MetaScreenTest : public spine_test::SpineTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        setScreen(static_cast<float>(GetParam().first), static_cast<float>(GetParam().second));
        engine::clock::useVirtual(kT0);
        GameInit();
        frames(200);
        bwMainControl::getInst()->toChooseScene();
        frames(30);
    }
    void TearDown() override {
        SpineTest::TearDown();
        engine::clock::useReal();
    }
    // The running scene drawn at the screen's pixel size.
    engine::Image draw() {
        engine::Image img;
        auto canvas = engine::makeSoftwareCanvas(GetParam().first, GetParam().second);
        if (!canvas) return img;
        canvas->clear(engine::Color4B(0, 0, 0, 255));
        engine::Director::getInstance()->drawScene(*canvas);
        canvas->readPixels(img);
        return img;
    }
    // Writes the picture as <PAWPOP_SHOTS_DIR>/<name>_<w>x<h>.png when that variable names a folder.
    void keep(const engine::Image& img, const std::string& name) {
        const char* dir = std::getenv("PAWPOP_SHOTS_DIR");
        if (!dir || !*dir) return;
        const std::string path = std::string(dir) + "/" + name + "_" + std::to_string(GetParam().first) + "x" +
                                 std::to_string(GetParam().second) + ".png";
        EXPECT_TRUE(engine::writePng(path, img)) << path;
    }
    // The window pixel (RGBA) under a node's centre.
    uint32_t pixelAt(const engine::Image& img, engine::Node* n) const {
        const engine::Size s = n->getContentSize();
        const engine::Vec2 world = n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        const float k = static_cast<float>(GetParam().first) / engine::Director::getInstance()->getWinSize().width;
        const int x = static_cast<int>(world.x * k);
        const int y = img.height - 1 - static_cast<int>(world.y * k);  // rows run top down
        if (x < 0 || y < 0 || x >= img.width || y >= img.height) return 0;
        const size_t at = (static_cast<size_t>(y) * img.width + x) * 4;
        return img.pixels[at] | img.pixels[at + 1] << 8 | img.pixels[at + 2] << 16 | uint32_t(img.pixels[at + 3]) << 24;
    }
};

// The two phone screens the dialogs are checked on.
inline const std::pair<int, int> kScreens[] = {{480, 800}, {720, 1280}};

} // namespace meta_test
