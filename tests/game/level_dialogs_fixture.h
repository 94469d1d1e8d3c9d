#pragma once
// The real game on a headless director for the pre-level and pause dialog tests: the level map with
// progress, gold and cats as a previous run left them, and the statistics counters the host received.
#include "menus_fixture.h"

#include "app/bw_main_control.h"
#include "bridge/qd_game_ad_control.h"
#include "config/resource.h"
#include "engine/settings_store.h"
#include "engine/ui/widget.h"
#include "engine/ui/page_view.h"
#include "level/bw_start_game_layer.h"

#include <string>
#include <utility>
#include <vector>

namespace level_dialogs_test {

// The recording host that also keeps which statistics counter each call carried.
class CounterHost : public menus_test::RecordingHost {
public:
    // Keeps the counter id (the text) and value of every call, then records it as the base does.
    bool callIntStringInt(const char* method, int event, const char* text, int value) override {
        if (text) counters.push_back({text, value});
        return RecordingHost::callIntStringInt(method, event, text, value);
    }
    // How many times a counter was sent with that value.
    int sent(int counter, int value) const {
        const char* id = tongjiId(counter);
        int n = 0;
        for (const auto& [c, v] : counters)
            if (id && c == id && v == value) ++n;
        return n;
    }
    std::vector<std::pair<std::string, int>> counters;  // (counter id, value) of every call
};

class LevelDialogsTest : public menus_test::MenusTest {
protected:
    // The menus' set-up with this fixture's host, which starts with no calls.
    void SetUp() override {
        MenusTest::SetUp();
        counterHost.counters.clear();
        counterHost.calls.clear();
        setJavaHost(&counterHost);
    }
    // Stores a run's progress, gold and cat states (-2 leaves a cat as loading makes it), then
    // launches and opens the level map with its tutorial and every level's tutorial step done.
    void openMap(int maxLevel, int gold, const std::vector<int>& catStates = {}) {
        auto* store = engine::SettingsStore::getInstance();
        store->setIntegerForKey("_maxLevel", maxLevel);
        store->setIntegerForKey("mapTutorialIndex", 2);
        store->setIntegerForKey("tutorialType", 12);
        store->setBoolForKey("hasxinshoulibao", true);
        for (size_t i = 0; i < catStates.size(); ++i)
            if (catStates[i] != -2) store->setIntegerForKey("cat" + std::to_string(i) + "State", catStates[i]);
        launch();
        Resource* wallet = Resource::getInstance();
        wallet->addGold(gold - wallet->getGold());
        bwMainControl::getInst()->toChooseScene();
        frames(1);
    }
    // Opens the pre-level dialog for story level `level` (0-based) the way the map's button does,
    // and lets its opening animation finish.
    bwStartGameLayer* openDialog(int level, int mode = MODE_LEVEL) {
        config()->setChooseClickInfo(level);
        bwMainControl::getInst()->addStartGameLayer(engine::Vec2(240, 400), mode);
        frames(30);
        return dialog();
    }
    // The pre-level dialog on the running scene (tag 116), or null.
    static bwStartGameLayer* dialog() {
        return dynamic_cast<bwStartGameLayer*>(scene()->getChildByTag(TAG_START_GAME));
    }
    // Turns the dialog's cat pages to page `page` and waits for the turn to rest.
    void turnTo(bwStartGameLayer* d, int page) {
        d->catPages->scrollToPage(page);
        frames(30);
    }
    // Taps a widget found under `root`; false when it is not there.
    bool tapIn(engine::Node* root, const std::string& name) {
        engine::ui::Widget* w = root ? engine::ui::findWidget(root, name) : nullptr;
        if (!w) return false;
        tap(middleOf(w));
        return true;
    }
    // Gold in the wallet.
    static int gold() { return Resource::getInstance()->getGold(); }

    CounterHost counterHost;  // the Java host of these tests
};

} // namespace level_dialogs_test
