// The level map: buttons, locks and stars from stored progress, the marker and fog, taps and drags,
// the walk to a new level, the reward-level button, the badge pace, the rate prompt and the back key.
#include "menus_fixture.h"

#include "bridge/host_events.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "level/bw_start_game_layer.h"
#include "menus/bw_rate_layer.h"
#include "menus/bw_select_layer.h"
#include "meta/bw_public_layer.h"

#include <json/json.h>

#include <fstream>

using menus_test::MenusTest;
using engine::ui::Widget;

// Opens the level map of the real game on prepared settings, drives it with taps, drags, keys and
// direct calls, and checks the widgets, dialogs and scene that follow. Progress has to be stored
// before openMap(), which launches the game and switches to the map scene. Dialogs are found by
// their tag on the running scene, so a null lookup means that none is open. Tests that open
// several maps shut the game down and reset the director between them, and animations are followed
// by counting frames.
class LevelMapTest : public MenusTest {
protected:
    // Launches and opens the map; the tutorial is over unless `tutorialStep` says otherwise.
    bwSelectLayer* openMap(int tutorialStep = 2) {
        engine::SettingsStore::getInstance()->setIntegerForKey("mapTutorialIndex", tutorialStep);
        engine::SettingsStore::getInstance()->setBoolForKey("hasxinshoulibao", true);
        launch();
        bwMainControl::getInst()->toChooseScene();
        frames(1);
        return map();
    }
    // Null when the running scene has no map, so callers that may have left the map must check the
    // result.
    static bwSelectLayer* map() { return dynamic_cast<bwSelectLayer*>(scene()->getChildByTag(TAG_LEVEL_MAP)); }
    static std::string text(Widget* root, const std::string& name) {
        auto* t = engine::ui::findWidgetAs<engine::ui::Text>(root, name);
        // A missing label gives a text that no expected value equals, so the comparison fails with
        // a readable message instead of a crash.
        return t ? t->getString() : "<none>";
    }
    static bool visible(Widget* root, const std::string& name) {
        Widget* w = engine::ui::findWidget(root, name);
        // False for a missing widget as well as for a hidden one; a test that must tell them apart
        // has to look the widget up itself.
        return w && w->isVisible();
    }
    static bwStartGameLayer* preLevel() {
        return dynamic_cast<bwStartGameLayer*>(scene()->getChildByTag(TAG_START_GAME));
    }
    void drag(engine::Vec2 a, engine::Vec2 b, int steps) {
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(engine::TouchPhase::Began, 0, a);
        frames(1);
        // Counting from 1 makes the last move land exactly on b. The step count sets the finger's
        // speed: 200 units in 10 steps is 20 units a frame.
        for (int i = 1; i <= steps; ++i) {
            events->dispatchTouch(engine::TouchPhase::Moved, 0, a.lerp(b, float(i) / steps));
            frames(1);
        }
        events->dispatchTouch(engine::TouchPhase::Ended, 0, b);
        frames(1);
    }
};

TEST_F(LevelMapTest, LocksStarsAndCountsComeFromStoredProgress) {
    storeProgress(4, {3, 1, 0, 2, 0});
    bwSelectLayer* m = openMap();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->levelButtonCount(), 210);
    EXPECT_EQ(m->reachedLevel, 4);
    const int stars[] = {3, 1, 0, 2, 0};
    // The reached level itself is open, so progress 4 gives the five bright buttons 0 to 4, and
    // index 5 below is the first locked one.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        engine::ui::Button* b = m->levelButton(i);
        EXPECT_TRUE(b->isBright());
        EXPECT_EQ(text(b, "label"), std::to_string(i + 1));
        for (int s = 0; s < 3; ++s) EXPECT_EQ(visible(b, "star" + std::to_string(s)), s < stars[i]) << s;
    }
    for (int i : {5, 100, 209}) {
        engine::ui::Button* b = m->levelButton(i);
        EXPECT_FALSE(b->isBright()) << i;
        EXPECT_EQ(text(b, "label"), std::to_string(i + 1));
        EXPECT_EQ(engine::ui::findWidget(b, "star0"), nullptr) << "a locked level shows no stars";
    }
    // 210 levels with 3 stars each make 630; the stored 3 + 1 + 0 + 2 + 0 make the 6 the player
    // has.
    EXPECT_EQ(text(m->root, "total_stars"), "630");
    EXPECT_EQ(text(m->root, "have_stars"), "6");
}

TEST_F(LevelMapTest, AFreshPlayerSeesLevelOneMarkedAndFogFromThreeHundredFiftyAbove) {
    bwSelectLayer* m = openMap();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->reachedLevel, 0);
    engine::ui::Button* first = m->levelButton(0);
    EXPECT_TRUE(first->isBright());
    EXPECT_FALSE(m->levelButton(1)->isBright());
    Widget* marker = engine::ui::findWidget(m->root, "arcView");
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->getPositionX(), first->getPositionX());
    // The marker may stand up to 10 above or below the button; the extra 0.01 only takes up
    // rounding.
    EXPECT_NEAR(marker->getPositionY(), first->getPositionY(), 10.01f);
    Widget* fog = engine::ui::findWidget(m->root, "yunwu");
    Widget* edge = engine::ui::findWidget(m->root, "yunwudi");
    ASSERT_TRUE(fog && edge);
    // The stretch from the fog line, 350 above the level, up to 10400. The scaled veil and the
    // soft edge together must fill exactly this height, with neither gap nor overlap.
    float excess = 10400 - first->getPositionY() - 350;
    EXPECT_TRUE(fog->isVisible());
    EXPECT_EQ(fog->getOpacity(), 128);
    // The soft edge stands on the line 350 above the level; the even veil reaches down to the edge's top.
    EXPECT_NEAR(edge->getPositionY(), first->getPositionY() + 350, 0.01f);
    EXPECT_EQ(edge->getAnchorPoint(), engine::Vec2(0, 0)) << "the edge rises from the line, it veils nothing below";
    EXPECT_NEAR(fog->getScaleY() * fog->getContentSize().height + edge->getContentSize().height, excess, 0.01f);
    // The map starts at its bottom with level 1 low on the screen.
    EXPECT_EQ(engine::ui::findWidget(m->root, "page0")->getPosition(), engine::Vec2(0, 0));
}

TEST_F(LevelMapTest, ALayoutWhoseButtonsStopAtFiftyNineCountsOneHundredEightyStars) {
    // The shipped layout with every level button from 60 on taken out.
    std::ifstream in(engine::FileUtils::getInstance()->fullPathForFilename("res/ui/levelMapLayer.ExportJson"));
    Json::Value doc;
    Json::CharReaderBuilder b;
    std::string errs;
    ASSERT_TRUE(Json::parseFromStream(b, in, &doc, &errs)) << errs;
    // Taken by reference, so that assigning the shortened list below changes the document that is
    // written out.
    for (auto& child : doc["root"]["children"]) {
        if (child["name"].asString() != "page0") continue;
        Json::Value kept(Json::arrayValue);
        for (const auto& c : child["children"]) {
            std::string n = c["name"].asString();
            // The prefix test has to come first: std::stoi throws on a name without a number.
            // "levelBtn" is 8 characters long, so "levelBtn60" yields 60 and is dropped while
            // "levelBtn59" stays.
            if (n.rfind("levelBtn", 0) == 0 && std::stoi(n.substr(8)) >= 60) continue;
            kept.append(c);
        }
        child["children"] = kept;
    }
    std::string path = data_ + "shortMap.ExportJson";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // map loads it through the alias.
    std::ofstream(path) << doc;
    engine::FileUtils::getInstance()->addFilenameAlias("res/ui/levelMapLayer.ExportJson", path);
    bwSelectLayer* m = openMap();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->levelButtonCount(), 60);
    EXPECT_EQ(text(m->root, "total_stars"), "180");
}

TEST_F(LevelMapTest, TappingAnOpenLevelOpensThePreLevelDialogAndALockedOneDoesNothing) {
    storeProgress(3, {});
    bwSelectLayer* m = openMap();
    // Progress 3 opens the indexes 0 to 3, so 5 is locked and 2 is open.
    tap(middleOf(m->levelButton(5)));
    EXPECT_EQ(preLevel(), nullptr);
    tap(middleOf(m->levelButton(2)));
    ASSERT_NE(preLevel(), nullptr);
    EXPECT_EQ(config()->currentLevel, 2);
    EXPECT_EQ(preLevel()->gameMode, MODE_LEVEL);
    // What the dialog's start button does once stamina was granted: the level runs.
    config()->gameMode = preLevel()->gameMode;
    // The map runs in fit mode 3. The test stands in for the start button here, so it changes the
    // mode itself before the scene switch.
    bwMainControl::getInst()->getAutoFit()->setMode(1);
    bwMainControl::getInst()->toGameScene();
    frames(2);
    EXPECT_EQ(topLayer(), "GameLayer");
    EXPECT_EQ(config()->currentLevel, 2);
}

TEST_F(LevelMapTest, ADragThatStartsOnALockedLevelStillScrollsTheMapAndItGlidesWithinBounds) {
    bwSelectLayer* m = openMap();
    Widget* page = engine::ui::findWidget(m->root, "page0");
    engine::Vec2 from = middleOf(m->levelButton(3));
    // Moving the finger down pulls the page down, so its y turns negative as the view climbs to
    // higher levels.
    drag(from, from + engine::Vec2(0, -200), 10);
    EXPECT_EQ(preLevel(), nullptr);
    float released = page->getPositionY();
    EXPECT_LT(released, -50);  // followed the finger up the path
    frames(120);
    EXPECT_LT(page->getPositionY(), released) << "glides on after the release";
    EXPECT_EQ(m->scrollSpeed, 0);
    // Dragging the other way is held at the bottom edge.
    drag(engine::Vec2(240, 300), engine::Vec2(240, 700), 10);
    // These frames let any remaining glide run out, so the check sees the resting place and not a
    // passing one.
    frames(120);
    EXPECT_NEAR(page->getPositionY(), 0, 0.01f);
    // Near the top, a long drag stops at the top edge of the map.
    page->setPosition(engine::Vec2(0, m->scrollMin.height + 100));
    // The page starts 100 short of its lowest y and the finger travels 600, so the drag would
    // overshoot by far without the limit.
    drag(engine::Vec2(240, 700), engine::Vec2(240, 100), 40);
    frames(120);
    EXPECT_FLOAT_EQ(page->getPositionY(), m->scrollMin.height);
}

TEST_F(LevelMapTest, AfterWinningTheHighestLevelTheMarkerWalksBeforeTheDialogOpens) {
    storeProgress(5, {});
    bwSelectLayer* m = openMap();
    Widget* marker = engine::ui::findWidget(m->root, "arcView");
    // Index 5 equals the stored highest level, which is the case that walks. The marker is first
    // put back on button 4, and `busy` blocks taps until it arrives.
    m->gotoNextLevelBtn(5);
    EXPECT_TRUE(m->busy);
    EXPECT_EQ(marker->getPosition(), m->levelButton(4)->getPosition());
    tap(middleOf(m->levelButton(2)));
    EXPECT_EQ(preLevel(), nullptr) << "taps wait for the walk";
    // At 60 frames a second the 1.8 s are 108 frames. The tap above used 2, so this stops at 102,
    // just before the end, and the next 12 frames go past it.
    frames(100);  // 0.5 + 0.8 + 0.5 s in all
    EXPECT_EQ(preLevel(), nullptr);
    frames(12);
    ASSERT_NE(preLevel(), nullptr);
    EXPECT_FALSE(m->busy);
    EXPECT_EQ(config()->currentLevel, 5);
    EXPECT_FLOAT_EQ(marker->getPositionX(), m->levelButton(5)->getPositionX());
}

TEST_F(LevelMapTest, ALevelBelowTheHighestOpensItsDialogAtOnce) {
    storeProgress(5, {});
    bwSelectLayer* m = openMap();
    // Level 3 is below the highest, 5, so there is no walk and the dialog is there before a single
    // frame has run.
    m->gotoNextLevelBtn(3);
    ASSERT_NE(preLevel(), nullptr);
    EXPECT_FALSE(m->busy);
    EXPECT_EQ(config()->currentLevel, 3);
}

TEST_F(LevelMapTest, TheRewardLevelButtonShowsWhileARewardLevelIsOpen) {
    struct Case {
        int maxLevel, rewardIndex;
        bool shown;
    };
    // The cases fit a threshold of 8 * (rewardIndex + 1): 8 is enough for reward 0 and 7 is one
    // short, while reward 1 needs 16, so 8 hides it and 16 shows it.
    for (Case c : {Case{8, 0, true}, Case{8, 1, false}, Case{7, 0, false}, Case{16, 1, true}, Case{16, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "maxLevel " << c.maxLevel << " reward " << c.rewardIndex);
        engine::SettingsStore::getInstance()->setIntegerForKey("jiangliguan", c.rewardIndex);
        storeProgress(c.maxLevel, {});
        bwSelectLayer* m = openMap();
        EXPECT_EQ(engine::ui::findWidget(m->root, "jiangliguan") != nullptr, c.shown);
        // Each case launches its own game, so this one is shut down and the director reset before
        // the next settings are stored.
        GameUnit();
        engine::Director::getInstance()->reset();
    }
}

TEST_F(LevelMapTest, BadgesFollowTheCountsAtMostEveryTwoSeconds) {
    bwSelectLayer* m = openMap();
    Widget* lottery = engine::ui::findWidget(m->root, "xinyunbtn");
    ASSERT_NE(lottery, nullptr);
    EXPECT_TRUE(visible(lottery, "numberdi"));
    EXPECT_EQ(text(lottery, "number"), "1");
    frames(60);
    // Uses up the one draw the badge shows. The badge must keep its old state until the next
    // refresh and then hide, rather than show a zero.
    config()->useChoujiangTime();
    frames(60);  // the refresh after 2 s has not come yet
    EXPECT_TRUE(visible(lottery, "numberdi"));
    frames(10);
    EXPECT_FALSE(visible(lottery, "numberdi"));
}

TEST_F(LevelMapTest, GoldAndStaminaShowTheWalletAndTheStaminaCount) {
    Resource::getInstance()->addGold(1234);
    bwSelectLayer* m = openMap();
    // Compared with the wallet's own total and not with 1234, so the check holds whatever gold a
    // first start brings.
    EXPECT_EQ(text(m->root, "gold_lable"), std::to_string(Resource::getInstance()->getGold()));
    Resource::getInstance()->addGold(66);
    bwMainControl::getInst()->refreshLevelMapGoldText(true);
    EXPECT_EQ(text(m->root, "gold_lable"), std::to_string(Resource::getInstance()->getGold()));
    // Stamina is kept in hundredths of the number on screen, hence the division by 100.
    EXPECT_EQ(text(m->root, "tilimax"), std::to_string(config()->getMaxTiliNum() / 100));
    EXPECT_EQ(text(m->root, "tilinum"), std::to_string(config()->getMaxTiliNum() / 100))
        << "a first start has full stamina";
}

TEST_F(LevelMapTest, TheMapTutorialShowsTwoStepsThenGoesForGood) {
    bwSelectLayer* m = openMap(0);
    Widget* page = engine::ui::findWidget(m->root, "page0");
    ASSERT_NE(engine::ui::findWidget(page, "tutorial"), nullptr);
    EXPECT_FALSE(m->giftOnEnter);
    // The index already moves to 1 when the first step is shown, not when it is finished.
    EXPECT_EQ(config()->mapTutorialIndex, 1);
    auto* text0 = dynamic_cast<engine::ui::ImageView*>(engine::ui::findWidget(page, "textpic"));
    ASSERT_NE(text0, nullptr);
    EXPECT_EQ(text0->getImage().name, "tutorialtext0.png");
    // A touch with one short move is enough to go on to the next step.
    drag(engine::Vec2(240, 500), engine::Vec2(240, 480), 1);
    auto* text1 = dynamic_cast<engine::ui::ImageView*>(engine::ui::findWidget(page, "textpic"));
    ASSERT_NE(text1, nullptr);
    EXPECT_EQ(text1->getImage().name, "tutorialtext1.png");
    drag(engine::Vec2(240, 500), engine::Vec2(240, 480), 1);
    EXPECT_EQ(engine::ui::findWidget(page, "tutorial"), nullptr);
    // 2 is the finished state, the same value openMap() stores by default to keep the tutorial
    // away.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("mapTutorialIndex", 0), 2);
}

TEST_F(LevelMapTest, TheSixthCountedStepOpensTheRatePromptAndLaterStartsTheCountAgain) {
    storeProgress(20, {});
    bwSelectLayer* m = openMap();
    auto rate = [] { return dynamic_cast<bwRateLayer*>(scene()->getChildByTag(TAG_RATE)); };
    // All steps stay below the stored level 20, so no walk starts and the calls can follow each
    // other without frames between them.
    for (int step = 1; step <= 5; ++step) m->gotoNextLevelBtn(step);
    EXPECT_EQ(rate(), nullptr);
    m->gotoNextLevelBtn(6);
    ASSERT_NE(rate(), nullptr);
    frames(15);
    ASSERT_TRUE(press("laterBtn"));
    // The count is held by bwMainControl and not by the map. Setting it to 0 means five more steps
    // pass quietly and the sixth asks again.
    EXPECT_EQ(bwMainControl::getInst()->rateCounter, 0);
    frames(30);
    EXPECT_EQ(rate(), nullptr);
    for (int step = 1; step <= 5; ++step) m->gotoNextLevelBtn(step);
    EXPECT_EQ(rate(), nullptr);
    m->gotoNextLevelBtn(6);
    EXPECT_NE(rate(), nullptr);
}

TEST_F(LevelMapTest, TheBackKeyGoesToTheStartSceneInTheWholeScreenFit) {
    bwSelectLayer* m = openMap();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(bwMainControl::getInst()->getAutoFit()->getMode(), 3);
    config()->currentLevel = 3;
    // Drops the calls recorded while the game started and the map opened, so that the count below
    // covers the back key alone.
    host.calls.clear();
    backKey();
    // The back-key counter "760" goes out as a statistics event with the current level.
    ASSERT_EQ(host.count("onStatisticsEvent", STAT_COUNTER), 1);
    for (const auto& c : host.calls)
        if (c.method == "onStatisticsEvent") {
            EXPECT_EQ(c.value, 3);
        }
    frames(1);
    EXPECT_EQ(topLayer(), "bwStartScene");
    EXPECT_EQ(bwMainControl::getInst()->getAutoFit()->getMode(), 1);
    EXPECT_TRUE(engine::logContains("press key board:6"));
}

TEST_F(LevelMapTest, MetaGameEntriesOpenTheirDialogs) {
    struct Case {
        const char* button;
        int tag;
    };
    // The endless entry shares its tag with the pre-level dialog, because a free run opens that
    // same dialog in another mode.
    for (Case c : {Case{"Button_shop", TAG_SHOP}, Case{"addBtn", TAG_SHOP}, Case{"huayuan", TAG_FLOWER_GARDEN},
                   Case{"qiandao", TAG_DAY_REWARD}, Case{"wujin", TAG_START_GAME}}) {
        SCOPED_TRACE(c.button);
        // The map is opened anew for each entry, so a dialog left from the previous case cannot
        // lie over the next button.
        openMap();
        ASSERT_TRUE(press(c.button));
        EXPECT_NE(scene()->getChildByTag(c.tag), nullptr);
        GameUnit();
        engine::Director::getInstance()->reset();
    }
}

TEST_F(LevelMapTest, TheEndlessButtonOpensEndlessModeOnlyWhenARunIsFree) {
    // A fresh player: no runs used, the last one long ago.
    openMap();
    ASSERT_TRUE(press("wujin"));
    ASSERT_NE(preLevel(), nullptr);
    EXPECT_EQ(preLevel()->gameMode, MODE_ENDLESS);
    GameUnit();
    engine::Director::getInstance()->reset();
    // Three runs used today: no dialog of the level, the public board instead.
    engine::SettingsStore::getInstance()->setIntegerForKey("wujincishu", 3);
    openMap();
    size_t before = scene()->getChildrenCount();
    ASSERT_TRUE(press("wujin"));
    EXPECT_EQ(preLevel(), nullptr);
    // The board is recognised only by the one child it adds to the scene, so the count has to be
    // taken right before the press.
    EXPECT_EQ(scene()->getChildrenCount(), before + 1);
}

TEST_F(LevelMapTest, TheBackButtonLeavesWithoutTheBackKeyCounter) {
    openMap();
    host.calls.clear();
    ASSERT_TRUE(press("backBtn"));
    frames(1);
    EXPECT_EQ(topLayer(), "bwStartScene");
    // The back key sends this event and the button does not, though both lead to the start scene.
    EXPECT_EQ(host.count("onStatisticsEvent", STAT_COUNTER), 0);
}

TEST_F(LevelMapTest, ANewPlayerIsOfferedTheStarterGiftOnceTheTutorialIsOver) {
    struct Case {
        int maxLevel;
        bool giftTaken;
        int tutorialStep;
        bool offered;
    };
    // 3 and 4 mark the two sides of the progress limit; the other two cases have progress 0 and
    // are refused for a taken gift and for an unfinished tutorial.
    for (Case c : {Case{3, false, 2, true}, Case{4, false, 2, false}, Case{0, true, 2, false},
                   Case{0, false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "maxLevel " << c.maxLevel << " taken " << c.giftTaken << " step "
                                        << c.tutorialStep);
        storeProgress(c.maxLevel, {});
        openMap(c.tutorialStep);
        // openMap() stores its own settings before the launch, so the case's flag can only be set
        // now, and the map is then opened a second time.
        config()->setNewbieGift(c.giftTaken);
        bwMainControl::getInst()->toChooseScene();  // a fresh map sees the flag
        frames(3);
        bwPublicLayer* gift = nullptr;
        for (engine::Node* n : scene()->getChildren())
            if (auto* p = dynamic_cast<bwPublicLayer*>(n)) gift = p;
        EXPECT_EQ(gift != nullptr, c.offered);
        if (gift) {
            // The layer class serves several dialogs, so finding one is not enough and its type is
            // checked too.
            EXPECT_EQ(gift->type, PUBLIC_UI_XINSHOULIBAO);
            EXPECT_EQ(gift->getLocalZOrder(), 12);
        }
        GameUnit();
        engine::Director::getInstance()->reset();
    }
}
