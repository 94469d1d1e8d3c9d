// The prop bar and the tutorial in the real game, with the shipped configuration: a purchase short of
// gold opens the shop on its gold page, purchases and uses reach the statistics and the daily tasks,
// the pre-level dialog shows its booster names whole, and the first level opens with its hint.
#include "level_dialogs_fixture.h"

#include "app/bw_main_control.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "level/game_layer.h"
#include "level/tutorial.h"
#include "meta/bw_shop_layer.h"

using engine::Vec2;
using level_dialogs_test::LevelDialogsTest;

namespace {

class PropBarGameTest : public LevelDialogsTest {
protected:
    // Opens the map with that progress and gold, and that many tutorial steps done.
    void openMapAt(int maxLevel, int gold, int tutorialsDone = 12) {
        openMap(maxLevel, gold);
        config()->tutorialType = tutorialsDone;
        engine::SettingsStore::getInstance()->setIntegerForKey("tutorialType", tutorialsDone);
    }
    // Enters story level `level` (0-based) as the map does and waits until the board is in.
    GameLayer* enterLevel(int level) {
        config()->setChooseClickInfo(level);
        config()->gameMode = MODE_LEVEL;
        bwMainControl::getInst()->toGameScene();
        auto* layer = dynamic_cast<GameLayer*>(bwMainControl::getInst()->getGameLayer());
        for (int i = 0; i < 900 && layer && layer->phase < PHASE_TUTORIAL; ++i) frames(1);
        frames(70);  // the prop bar has risen into place
        return layer;
    }
    void tapItem(GameLayer* layer, int i) {
        engine::ui::Widget* item = layer->propItem(i);
        ASSERT_NE(item, nullptr) << i;
        tap(middleOf(item));
    }
    // How many statistics events carried that text and value (prop icons for uses).
    int events(const std::string& text, int value) const {
        int n = 0;
        for (const auto& [t, v] : counterHost.counters) n += (t == text && v == value) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(PropBarGameTest, BuyingWithTooLittleGoldOpensTheShopOnItsGoldPage) {
    openMapAt(20, 100);
    GameLayer* layer = enterLevel(8);
    ASSERT_NE(layer, nullptr);
    config()->updatePropData(0, 0);
    tapItem(layer, 0);  // the hammer costs 120
    auto* shop = dynamic_cast<bwShopLayer*>(scene()->getChildByTag(TAG_SHOP));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->shopIndex, 2);
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(config()->getPropByIndex(0)->count, 0);
    EXPECT_EQ(layer->selectedProp, -1);
}

TEST_F(PropBarGameTest, PurchasesAndUsesReachTheStatisticsAndTheDailyTasks) {
    openMapAt(40, 5000);
    GameLayer* layer = enterLevel(8);
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 7; ++i) config()->updatePropData(i, 0);
    counterHost.counters.clear();
    for (int i = 0; i < 7; ++i) tapItem(layer, i);
    // Each purchase sends its counter with the prop's own value.
    const int values[] = {1, 2, 3, 4, 7, 5, 6};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(counterHost.sent(TONGJI_LEVEL_BUY_PROP, values[i]), 1) << i;
    // The aiming line and the bomb are used at once (the big bomb and the rainbow find a bomb loaded).
    EXPECT_EQ(layer->propsUsed, 2);
    EXPECT_EQ(events("zheshe.png", 9), 1);
    EXPECT_EQ(events("zhadan.png", 9), 1);
    EXPECT_EQ(events("prop_dazhadan.png", 9), 0);
    EXPECT_EQ(counterHost.sent(TONGJI_TUTORIAL_PROP, 9), 2);
    EXPECT_EQ(config()->getRenwuByIndex(0)->progress, 2);  // props used
    EXPECT_EQ(config()->getRenwuByIndex(1)->progress, 2);  // props bought (its target is 2)
    int spent = 0;
    for (int i = 0; i < 7; ++i) spent += config()->getPropByIndex(i)->price;
    EXPECT_EQ(gold(), 5000 - spent);
}

TEST_F(PropBarGameTest, TheBoosterNamesOfThePreLevelDialogShowWhole) {
    openMapAt(30, 1000);
    bwStartGameLayer* d = openDialog(5);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->propList, nullptr);
    engine::Rect list = d->propList->getBoundingBox();
    list.origin = d->propList->getParent()->convertToWorldSpace(list.origin);
    int names = 0;
    for (size_t i = 0; i < config()->startProps.size(); ++i) {
        engine::ui::Widget* item = d->propList->getItem(i);
        ASSERT_NE(item, nullptr);
        for (engine::Node* child : item->getChildren()) {
            auto* image = dynamic_cast<engine::ui::ImageView*>(child);
            if (!image || image->getImage().name != config()->startProps[i].name) continue;
            ++names;
            engine::Size s = image->getContentSize();
            Vec2 low = image->convertToWorldSpace(Vec2(0, 0)), high = image->convertToWorldSpace(Vec2(s.width, s.height));
            EXPECT_GE(low.x, list.getMinX()) << i;
            EXPECT_GE(low.y, list.getMinY()) << i;
            EXPECT_LE(high.x, list.getMaxX()) << i;
            EXPECT_LE(high.y, list.getMaxY()) << i;
        }
    }
    EXPECT_EQ(names, 4);
}

TEST_F(PropBarGameTest, TheFirstLevelOpensWithItsShippedHintAndThePawShoots) {
    openMapAt(0, 0, 0);
    GameLayer* layer = enterLevel(0);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->phase, PHASE_TUTORIAL);
    auto* step = dynamic_cast<Tutorial*>(layer->getChildByName("Tutorial"));
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(layer->tutorialCat->isVisible());
    auto* hint = dynamic_cast<engine::ui::ImageView*>(engine::ui::findWidget(layer->tutorialCat, "textpic"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getImage().name, "res/tutorial/hint_0.png");
    EXPECT_NE(hint->getSpriteFrame(), nullptr);  // the picture was found
    tap(step->paw->getWorldPosition());
    EXPECT_EQ(layer->shotsFired, 1);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("tutorialType", 0), 1);
    frames(60);
    EXPECT_EQ(layer->getChildByName("Tutorial"), nullptr);
    EXPECT_EQ(layer->phase, PHASE_PLAYING);
}
