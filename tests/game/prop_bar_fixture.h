#pragma once
// The level layer of the board tests with the shipped game's props, tutorial steps, daily tasks and
// launcher cats written into its configuration, and helpers to touch the screen the way a finger
// does (through the event dispatcher, so that only what is on top gets the touch).
#include "board_fixture.h"

#include "engine/event.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "level/tutorial.h"

#include <string>

namespace prop_test {

class PropBarTest : public board_test::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        GameConfig& c = config();
        // The prop bar of res/gameconfig: hammer, row paint, colour sweep, aiming line, bomb, big bomb, rainbow.
        const int types[] = {1001, 1002, 1003, 2001, 13, 27, 14};
        const int prices[] = {120, 150, 200, 100, 150, 250, 180};
        const int lots[] = {3, 3, 3, 3, 3, 2, 3};
        const int unlocks[] = {3, 7, 11, 16, 21, 26, 31};
        const char* icons[] = {"cuizi.png", "prop_shuazi.png", "prop_saoba.png", "zheshe.png",
                               "zhadan.png", "prop_dazhadan.png", "prop_caihong.png"};
        for (int i = 0; i < 7; ++i) {
            PropData p;
            p.type = types[i];
            p.price = prices[i];
            p.buyCount = lots[i];
            p.unlockLevel = unlocks[i];
            p.icon = icons[i];
            p.count = 2;
            c.props.push_back(p);
        }
        const int stepLevels[] = {0, 1, 2, 3, 4, 5, 7, 11, 16, 21, 26, 31};
        for (int j = 0; j < 12; ++j)
            c.tutorials.push_back({j, stepLevels[j], "res/tutorial/hint_" + std::to_string(j) + ".png"});
        c.tutorialType = 12;  // every step done; a test that wants one lowers it
        for (int i = 0; i < 7; ++i) {
            RenwuData task;
            task.index = i;
            task.target = 9;
            c.tasks.push_back(task);
        }
        const int catUnlocks[] = {0, 12, 28, 45, 70};
        for (int i = 0; i < 5; ++i) {
            CatData cat;
            cat.index = i;
            cat.unlockLevel = catUnlocks[i];
            cat.state = i == 0 ? 3 : -1;
            cat.animFile = "res/anim/cat" + std::to_string(i) + ".ExportJson";
            cat.animName = "cat" + std::to_string(i);
            c.cats.push_back(cat);
        }
    }

    // Starts story level `index` with that grid, in play, and lets the prop bar slide into place.
    void playWithBar(const std::vector<std::string>& rows, int index = 0) {
        play(rows, index);
        frames(70);
    }
    // Starts story level `index` and runs its start phase (start props, tutorial) once.
    void startAt(const std::vector<std::string>& rows, int index) {
        play(rows, index);
        layer->phase = PHASE_START_PROPS;
        frames(1);
    }

    // A finger down and up at a point of the screen, a frame each.
    void tapAt(engine::Vec2 p) {
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 0, p);
        frames(1);
        events->dispatchTouch(engine::TouchPhase::Ended, 0, p);
        frames(1);
    }
    static engine::Vec2 middleOf(engine::Node* n) {
        engine::Size s = n->getContentSize();
        return n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    // Taps the middle of the bar's item of prop i.
    void tapItem(int i) {
        engine::ui::Widget* item = layer->propItem(i);
        ASSERT_NE(item, nullptr) << "item " << i;
        tapAt(middleOf(item));
    }

    int count(int i) { return config().getPropByIndex(i)->count; }
    static int stored(const std::string& key, int fallback = -100) {
        return engine::SettingsStore::getInstance()->getIntegerForKey(key, fallback);
    }
    static int storedCount(int i) { return stored("prop" + std::to_string(i) + "Number"); }
    // The text of the item's count label ("" when it has none).
    std::string numberText(int i) {
        auto* t = dynamic_cast<engine::ui::Text*>(engine::ui::findWidget(layer->propItem(i), "propnumber"));
        return t ? t->getString() : "";
    }
    engine::Node* icon(int i) { return layer->propItem(i)->getChildByTag(333); }
    float normalScale(int i) { return 65.0f / icon(i)->getContentSize().height * 0.8f; }
    int taskProgress(int task) { return config().getRenwuByIndex(task)->progress; }
    static int gold() { return Resource::getInstance()->getGold(); }
    static void setGold(int g) { Resource::getInstance()->addGold(g - Resource::getInstance()->getGold()); }

    // The tutorial layer on the level layer, or null.
    Tutorial* tutorial() { return dynamic_cast<Tutorial*>(layer->getChildByName("Tutorial")); }
    // The darkening over the board (a colour layer at z-order 29), or null.
    engine::Node* veil() {
        for (engine::Node* n : layer->getChildren())
            if (n->getLocalZOrder() == 29 && dynamic_cast<engine::ColorLayer*>(n)) return n;
        return nullptr;
    }
};

} // namespace prop_test
