#pragma once
// The real game on a headless director, started straight into the start scene with every sprite
// sheet loaded, the device clock and the random seed fixed; helpers to open the public dialog,
// press its widgets the way a finger does, and read what it shows.
#include "app/bw_main_control.h"
#include "config/game_config.h"
#include "config/resource.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/event.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "meta/bw_public_layer.h"
#include "meta/meta_outside.h"
#include "support/spine_fixture.h"

#include <cstdlib>
#include <string>

namespace meta_test {

// 2026-06-15 12:00:00 UTC, a moment in the middle of a day and of a month.
inline constexpr int64_t kNoon = 1781524800;

class MetaTest : public spine_test::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        engine::clock::useVirtual(static_cast<double>(kNoon));
        metaOutsideHandlers() = MetaOutsideHandlers();
        metaOutsideHandlers().statisticsEvent = [this](int type, const char* name, int value) {
            stats.push_back(std::to_string(type) + ":" + (name ? name : "") + ":" + std::to_string(value));
        };
    }
    void TearDown() override {
        metaOutsideHandlers() = MetaOutsideHandlers();
        SpineTest::TearDown();
        engine::clock::useReal();
    }
    // Starts the game on a w × h screen; the start scene comes at once.
    void start(float w = 480, float h = 800) {
        if (bwMainControl::getInst()) GameUnit();  // a table of cases starts the game once per case
        engine::Director::getInstance()->reset();
        setScreen(w, h);
        engine::FileUtils::getInstance()->addFilenameAlias("res/loading_bg.png", "/nonexistent/loading_bg.png");
        GameInit();
        srand48(7);
        frames(2);
    }
    static GameConfig* config() { return GameConfig::getInst(); }
    static bwMainControl* control() { return bwMainControl::getInst(); }
    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }
    static int gold() { return Resource::getInstance()->getGold(); }
    static void setGold(int g) { Resource::getInstance()->addGold(g - Resource::getInstance()->getGold()); }

    // Opens a board the way a screen does and lets its opening animation finish.
    bwPublicLayer* open(PUBLIC_UI_TYPE t, engine::Node* owner = nullptr, int z = 12) {
        bwPublicLayer* l = control()->addPublicLayer({100, 100}, t, z, owner, 0);
        frames(20);
        return l;
    }
    // A finger down and up on a widget's middle.
    void tap(engine::ui::Widget* w) {
        ASSERT_NE(w, nullptr);
        press(w->getWorldPosition());
    }
    void press(engine::Vec2 p) {
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(engine::TouchPhase::Began, 1, p);
        d->dispatchTouch(engine::TouchPhase::Ended, 1, p);
        frames(1);
    }
    // Runs a bare scene instead of the start scene (whose back key would end the game).
    void bareScene() {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        frames(2);
    }
    void backKey() {
        engine::Director::getInstance()->getEventDispatcher()->dispatchKey(engine::KeyCode::KEY_BACK, false);
    }
    // A widget by name path below a node (null when missing).
    static engine::ui::Widget* at(engine::Node* n, const std::string& path) { return engine::ui::findWidgetByPath(n, path); }
    // The text a text widget shows ("<none>" when it is missing).
    static std::string textOf(engine::Node* n, const std::string& path) {
        auto* t = dynamic_cast<engine::ui::Text*>(at(n, path));
        return t ? t->getString() : "<none>";
    }
    // Whether a widget is shown: it and every widget above it visible.
    static bool shown(engine::Node* n, const std::string& path) {
        engine::ui::Widget* w = at(n, path);
        return w && w->isVisibleInTree();
    }
    // Whether the layer is still on the running scene.
    static bool onScene(engine::Node* l) {
        for (engine::Node* c : scene()->getChildren())
            if (c == l) return true;
        return false;
    }
    // How many of prop i the player owns.
    static int props(int i) { return config()->getPropByIndex(i)->count; }
    // Gives the player exactly `stars` stars over the first levels.
    static void setStars(int stars) {
        GameConfig* c = config();
        for (auto& l : c->levels) l.stars = 0;
        int i = 0;
        for (; stars > 0; ++i) {
            c->levels[static_cast<size_t>(i)].stars = std::min(3, stars);
            stars -= 3;
        }
        c->maxLevel = std::max(i, 1);
    }
    std::vector<std::string> stats;  // statistics events "type:name:value"
};

} // namespace meta_test
