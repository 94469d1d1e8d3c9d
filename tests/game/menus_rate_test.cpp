// The rate dialog's answers: rating and refusing stop every later prompt (also after a restart),
// "later" starts the count again, and a second tap while it closes does nothing.
#include "menus_fixture.h"

#include "bridge/host_events.h"
#include "menus/bw_rate_layer.h"

using menus_test::MenusTest;

class RateDialogTest : public MenusTest {
protected:
    bwRateLayer* openRate() {
        bwRateLayer* r = bwMainControl::getInst()->addRateLayer(scene());
        frames(15);  // the board grows in 0.2 s
        return r;
    }
    static bwRateLayer* shown() { return dynamic_cast<bwRateLayer*>(scene()->getChildByTag(TAG_RATE)); }
};

TEST_F(RateDialogTest, EachAnswerClosesTheDialogAndSetsThePromptState) {
    struct Case {
        const char* button;
        bool flag;         // no more prompts
        bool rateEvent;    // the host opens the store page
    };
    for (Case c : {Case{"rateBtn", true, true}, Case{"noBtn", true, false}, Case{"laterBtn", false, false}}) {
        SCOPED_TRACE(c.button);
        launch();
        bwMainControl* m = bwMainControl::getInst();
        for (int i = 0; i < 7; ++i) m->addRateNumber(false);
        bwRateLayer* r = openRate();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->showState, 2);
        ASSERT_TRUE(press(c.button));
        EXPECT_EQ(r->showState, 0);
        EXPECT_EQ(config()->rateFlag, c.flag);
        EXPECT_EQ(engine::SettingsStore::getInstance()->getBoolForKey("rateflag", false), c.flag);
        EXPECT_EQ(host.count("onAdEvent", AD_RATE), c.rateEvent ? 1 : 0);
        EXPECT_EQ(m->isNeedRate(), false);
        frames(20);
        EXPECT_EQ(shown(), nullptr);
        EXPECT_TRUE(engine::logContains("bwRateLayer::removeAnimEnd"));
        GameUnit();
        engine::Director::getInstance()->reset();
        engine::SettingsStore::getInstance()->setBoolForKey("rateflag", false);
        host.calls.clear();
    }
}

TEST_F(RateDialogTest, ARefusalHoldsAfterARestart) {
    launch();
    openRate();
    ASSERT_TRUE(press("noBtn"));
    GameUnit();
    engine::Director::getInstance()->reset();
    launch();
    bwMainControl* m = bwMainControl::getInst();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(m->addRateNumber(false));
    EXPECT_FALSE(m->isNeedRate());
}

TEST_F(RateDialogTest, ASecondTapWhileClosingChangesNothing) {
    launch();
    bwMainControl* m = bwMainControl::getInst();
    for (int i = 0; i < 7; ++i) m->addRateNumber(false);
    bwRateLayer* r = openRate();
    engine::Vec2 later = middleOf(widget("laterBtn"));
    engine::Vec2 no = middleOf(widget("noBtn"));
    tap(later);
    EXPECT_EQ(m->rateCounter, 0);
    m->addRateNumber(false);
    tap(no);  // the board is shrinking, the dialog is leaving
    EXPECT_FALSE(config()->rateFlag);
    EXPECT_EQ(m->rateCounter, 1);
    EXPECT_EQ(r->showState, 0);
}
