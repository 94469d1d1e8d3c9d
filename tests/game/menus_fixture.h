#pragma once
// The real game on a headless director for the menu tests, with a recording Java host, and small
// helpers to tap widgets by name.
#include "app/qd_auto_fit_control.h"
#include "app/qd_game_sound.h"
#include "bridge/java_host.h"
#include "config/game_config.h"
#include "engine/event.h"
#include "engine/ui/widget.h"
#include "menus/bw_start_scene.h"
#include "support/spine_fixture.h"

#include <utility>
#include <vector>

namespace menus_test {

// Stands in for the Java host: records every host call; the ad method is there unless told otherwise.
class RecordingHost : public JavaHost {
public:
    struct Call {
        std::string method;
        int event;
        int value;
    };
    bool callIntStringInt(const char* method, int event, const char*, int value) override {
        calls.push_back({method, event, value});
        return true;
    }
    bool callInt(const char* method, int event) override {
        calls.push_back({method, event, 0});
        return adMethodPresent || std::string(method) != "onAdEvent";
    }
    // How many calls of a method carried that event.
    int count(const std::string& method, int event) const {
        int n = 0;
        for (const Call& c : calls)
            if (c.method == method && c.event == event) ++n;
        return n;
    }
    std::vector<Call> calls;
    bool adMethodPresent = true;
};

class MenusTest : public spine_test::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        bwStartScene::signInSent = false;
        qdGameSound::getInst()->musicOff = 0;
        qdGameSound::getInst()->effectsOff = 0;
        setJavaHost(&host);
    }
    void TearDown() override {
        SpineTest::TearDown();
        setJavaHost(nullptr);
        qdGameSound::getInst()->musicOff = 0;
        qdGameSound::getInst()->effectsOff = 0;
    }
    // Starts the game without the loading screen: the start scene is there after one frame.
    void launch() {
        engine::FileUtils::getInstance()->addFilenameAlias("res/loading_bg.png", "/nonexistent/loading_bg.png");
        GameInit();
        frames(1);
    }
    static engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }
    static GameConfig* config() { return GameConfig::getInst(); }
    // The first widget of that name on the running scene, topmost layer first.
    static engine::ui::Widget* widget(const std::string& name) {
        engine::Scene* s = scene();
        if (!s) return nullptr;
        const auto& kids = s->getChildren();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto* w = engine::ui::findWidget(*it, name)) return w;
        return nullptr;
    }
    // A finger down and up on a world point, a frame each.
    void tap(engine::Vec2 p) {
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 0, p);
        frames(1);
        events->dispatchTouch(engine::TouchPhase::Ended, 0, p);
        frames(1);
    }
    // Taps the middle of a widget; false when there is no such widget.
    bool press(const std::string& name) {
        engine::ui::Widget* w = widget(name);
        if (!w) return false;
        tap(middleOf(w));
        return true;
    }
    static engine::Vec2 middleOf(engine::Node* w) {
        engine::Size s = w->getContentSize();
        return w->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    void backKey() {
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchKey(engine::KeyCode::KEY_BACK, true);
        events->dispatchKey(engine::KeyCode::KEY_BACK, false);
        frames(1);
    }
    // Stores progress as a previous run would have left it (call before launch()).
    static void storeProgress(int maxLevel, const std::vector<int>& stars) {
        auto* store = engine::SettingsStore::getInstance();
        store->setIntegerForKey("_maxLevel", maxLevel);
        for (size_t i = 0; i < stars.size(); ++i)
            store->setIntegerForKey("star" + std::to_string(i), stars[i]);
    }

    RecordingHost host;
};

} // namespace menus_test
