#pragma once
// The real game on a headless director for the menu tests: launched without the loading picture so
// that the start scene comes at once, with recorders in place of the host's plug-in and ad services,
// and small helpers to tap widgets by name.
#include "app/qd_auto_fit_control.h"
#include "app/qd_game_sound.h"
#include "bridge/qd_game_ad_control.h"
#include "bridge/qd_game_plugin_service.h"
#include "config/game_config.h"
#include "engine/event.h"
#include "engine/ui/widget.h"
#include "menus/bw_start_scene.h"
#include "support/spine_fixture.h"

#include <utility>
#include <vector>

namespace menus_test {

// Records the play-service events the game sends.
class RecordingPlugin : public qdGamePluginService {
public:
    int onGameEvent(int type, int index, int value) override {
        events.push_back({type, value});
        return 0;
    }
    std::vector<std::pair<int, int>> events;  // (type, value)
};

// Records the advertisement events and answers with `answer` (0: the host took it).
class RecordingAds : public qdGameAdControl {
public:
    int onAdEvent(EADTYPE type) override {
        events.push_back(type);
        return answer;
    }
    std::vector<int> events;
    int answer = 0;
};

class MenusTest : public spine_test::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        bwStartScene::signInSent = false;
        qdGameSound::getInst()->musicOff = 0;
        qdGameSound::getInst()->effectsOff = 0;
    }
    void TearDown() override {
        SpineTest::TearDown();
        qdGameSound::getInst()->musicOff = 0;
        qdGameSound::getInst()->effectsOff = 0;
    }
    // Starts the game without the loading screen (the start scene is there at once), then puts in
    // recorders for the host services.
    void launch() {
        engine::FileUtils::getInstance()->addFilenameAlias("res/loading_bg.png", "/nonexistent/loading_bg.png");
        GameInit();
        installRecorders();
        frames(1);
    }
    // Starts the game through the loading screen with the recorders in place before the start scene.
    void launchThroughLoading() {
        GameInit();
        installRecorders();
        frames(200);
    }
    void installRecorders() {
        delete qdGamePluginService::getInst();
        qdGamePluginService::setInst(plugin = new RecordingPlugin());
        delete qdGameAdControl::getInst();
        qdGameAdControl::setInst(nullptr);
        qdGameAdControl::setInst(ads = new RecordingAds());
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

    RecordingPlugin* plugin = nullptr;
    RecordingAds* ads = nullptr;
};

} // namespace menus_test
