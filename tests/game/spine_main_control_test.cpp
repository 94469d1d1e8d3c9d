// The main control: loading screen timing, scene flow, dialog operations, the rate counter and the
// host's sign-in call.
#include "app/bw_loading_layer.h"
#include "config/game_config.h"
#include "engine/bmfont.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "level/bw_finish_layer.h"
#include "level/bw_start_game_layer.h"
#include "meta/bw_shop_layer.h"
#include "support/spine_fixture.h"

using spine_test::SpineTest;

class MainControlTest : public SpineTest {
protected:
    bwLoadingLayer* loading() {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        if (!s) return nullptr;
        for (engine::Node* c : s->getChildren())
            if (auto* l = dynamic_cast<bwLoadingLayer*>(c)) return l;
        return nullptr;
    }
    void withSheets(int n) {
        auto& plists = GameConfig::getInst()->plists;
        plists.clear();
        for (int i = 0; i < n; ++i) plists.push_back("res/sheets/none" + std::to_string(i) + ".json");
    }
    engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }
};

TEST_F(MainControlTest, TenSheetsLoadOneEverySixFramesThenTheStartSceneFollows) {
    GameInit();
    withSheets(10);
    ASSERT_NE(loading(), nullptr);
    frames(60);
    EXPECT_EQ(loading()->sheetIndex, 9);
    frames(1);  // frame 61 loads the last sheet
    EXPECT_EQ(loading()->sheetIndex, 10);
    frames(6);  // frame 67 finds no more sheets and waits 1.5 s
    EXPECT_EQ(topLayer(), "bwLoadingLayer");
    EXPECT_FALSE(engine::logContains("world time"));
    frames(89);
    EXPECT_EQ(topLayer(), "bwLoadingLayer");
    frames(1);
    EXPECT_EQ(topLayer(), "bwStartScene");
    // As shipped no world-time host is configured: the time comes from the device clock.
    EXPECT_TRUE(engine::logContains("world time: no world-time host configured, the device clock gives"));
}

TEST_F(MainControlTest, WithNoSheetsTheStartSceneComesOneAndAHalfSecondsAfterTheSeventhFrame) {
    GameInit();
    withSheets(0);
    frames(7 + 89);
    EXPECT_EQ(topLayer(), "bwLoadingLayer");
    frames(1);
    EXPECT_EQ(topLayer(), "bwStartScene");
}

// The loading frames draw the sheets' pictures a few milliseconds at a time, so the start scene and
// the levels after it never stop for one: when the start scene shows, every frame of every sheet is in.
TEST_F(MainControlTest, TheLoadingScreenDrawsEverySheetsPicturesBeforeTheStartScene) {
    GameInit();
    ASSERT_NE(loading(), nullptr);
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (int i = 0; i < 400 && topLayer() != "bwStartScene"; ++i) frames(1);
    ASSERT_EQ(topLayer(), "bwStartScene");
    std::vector<std::string> names = cache->frameNames();
    ASSERT_GT(names.size(), 100u);
    for (const std::string& n : names) {
        engine::SpriteFrame* f = cache->getSpriteFrameByName(n);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isLoaded()) << n;
    }
    EXPECT_EQ(cache->loadFrames(0), 0u);
}

// Headless frames run faster than the loading thread decodes, so many pictures are still to come when
// the loading screen nears its end: its last frames take an equal share each, then build the start
// scene, then make its drawing ready, and the screen still leaves at the same frame.
TEST_F(MainControlTest, TheLastLoadingFramesShareOutThePicturesLeftAndBuildTheStartSceneAhead) {
    engine::BMFont::clearCache();  // fonts an earlier test loaded would keep their pages out of the cache
    GameInit();
    ASSERT_NE(loading(), nullptr);
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (int i = 0; i < 200 && !loading()->sheetsLoaded; ++i) frames(1);
    ASSERT_TRUE(loading()->sheetsLoaded);
    while (loading()->framesAfterSheets < 67) frames(1);
    // However far the thread got, forty more frames whose pictures nobody has asked for yet.
    for (int i = 0; i < 40; ++i)
        cache->addSpriteFrame(engine::SpriteFrame::createLazy("res/art/bubbles/bubble_1.svg", {50.f + i, 50.f + i}),
                              "late" + std::to_string(i));
    const size_t left = cache->framesToLoad();
    ASSERT_GE(left, 40u);
    const size_t share = (left + 19) / 20;
    for (int i = 0; i < 20; ++i) {
        size_t before = cache->framesToLoad();
        frames(1);
        EXPECT_LE(before - cache->framesToLoad(), share) << "frame " << loading()->framesAfterSheets;
    }
    EXPECT_EQ(loading()->framesAfterSheets, 87);
    EXPECT_EQ(cache->framesToLoad(), 0u);
    EXPECT_TRUE(cache->getSpriteFrameByName("late39")->isLoaded());
    // The fonts' pages and the pictures outside the sheets (the start title, the level map's last
    // background) came with them.
    for (const char* picture :
         {"res/number_0.png", "res/fonts/ui_text_0.png", "res/yinxiaoui-7.png", "res/ditu_5.png"})
        EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(picture), nullptr) << picture;
    EXPECT_FALSE(engine::logContains("world time"));
    frames(1);  // builds the start scene, asking for the world time as it does
    EXPECT_TRUE(engine::logContains("world time"));
    EXPECT_EQ(topLayer(), "bwLoadingLayer");
    frames(2);
    EXPECT_EQ(topLayer(), "bwStartScene");
}

TEST_F(MainControlTest, WithoutTheLoadingPictureEverythingLoadsAtOnce) {
    engine::FileUtils::getInstance()->addFilenameAlias("res/loading_bg.png", "/nonexistent/loading_bg.png");
    GameInit();
    EXPECT_EQ(topLayer(), "bwStartScene");
    for (const auto& sheet : GameConfig::getInst()->plists)
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSheetLoaded(sheet)) << sheet;
    EXPECT_FALSE(engine::logContains("world time"));
}

TEST_F(MainControlTest, AShownPreLevelDialogOrShopIsReturnedAgain) {
    GameInit();
    frames(200);
    bwMainControl* m = bwMainControl::getInst();
    bwStartGameLayer* a = m->addStartGameLayer({100, 100}, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(m->addStartGameLayer({50, 50}, 1), a);
    EXPECT_EQ(a->gameMode, 0);
    bwShopLayer* shop = m->addShopLayer({0, 0}, 2);
    EXPECT_EQ(m->addShopLayer({0, 0}, 1), shop);
    EXPECT_EQ(shop->shopIndex, 2);  // the requested page is not applied to a shown shop
    EXPECT_EQ(scene()->getChildByTag(TAG_START_GAME), a);
    EXPECT_EQ(a->getLocalZOrder(), 10);
}

TEST_F(MainControlTest, FinishDialogsStackAndCloseWithTheirAnimation) {
    GameInit();
    frames(200);
    bwMainControl* m = bwMainControl::getInst();
    bwFinishLayer* first = m->addFinishLayer();
    bwFinishLayer* second = m->addFinishLayer();
    ASSERT_NE(first, second);
    int count = 0;
    for (engine::Node* c : scene()->getChildren())
        if (c->getTag() == TAG_FINISH) ++count;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first->getDescription(), "GameFinishLayer");
    frames(30);  // the slide-in takes 0.5 s
    EXPECT_EQ(first->showState, 2);
    m->removeFinishLayer();
    EXPECT_TRUE(engine::logContains("removeFinishLayer playRemoveAnim"));
    frames(31);
    EXPECT_TRUE(engine::logContains("GameFinishLayer::removeAnimEnd"));
}

TEST_F(MainControlTest, RateCounterIsDueAfterTheSixthStepUntilReset) {
    GameInit();
    bwMainControl* m = bwMainControl::getInst();
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(m->addRateNumber(false)) << i;
    EXPECT_TRUE(m->addRateNumber(false));
    EXPECT_TRUE(m->isNeedRate());
    EXPECT_FALSE(m->addRateNumber(true));
    EXPECT_FALSE(m->isNeedRate());
    GameConfig::getInst()->setRateFlag(true);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(m->addRateNumber(false));
    EXPECT_EQ(m->rateCounter, 0);
}

TEST_F(MainControlTest, SignInStateIsStoredWithNoDialogOpen) {
    GameInit();
    frames(200);
    bwMainControl* m = bwMainControl::getInst();
    EXPECT_EQ(m->onJavaCall(0, 0, 0), 0);
    EXPECT_EQ(GameConfig::getInst()->signState, 0);
    bwFinishLayer* f = m->addFinishLayer();
    m->onJavaCall(0, 1, 0);
    EXPECT_EQ(GameConfig::getInst()->signState, 1);
    EXPECT_EQ(f->signState, 1);
    m->onJavaCall(3, 0, 0);  // other types change nothing
    EXPECT_EQ(GameConfig::getInst()->signState, 1);
}

TEST_F(MainControlTest, BackFromTheStartSceneStaysAndFromElsewhereGoesBack) {
    GameInit();
    frames(200);
    bwMainControl* m = bwMainControl::getInst();
    EXPECT_FALSE(m->wpKeyBackClick());
    m->toChooseScene();
    frames(1);
    EXPECT_EQ(topLayer(), "bwSelectLayer");
    EXPECT_TRUE(m->wpKeyBackClick());
    frames(1);
    EXPECT_EQ(topLayer(), "bwStartScene");
}
