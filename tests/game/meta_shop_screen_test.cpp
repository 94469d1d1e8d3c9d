// The meta-game dialogs drawn over the level map on two phone screens: each shows its board where the
// map was, and (with PAWPOP_SHOTS_DIR set) leaves a picture of every page for review.
#include "meta/bw_dayreward_ui.h"
#include "meta/bw_flower_garden.h"
#include "meta/bw_player_helper_layer.h"
#include "meta/bw_shop_layer.h"
#include "meta_shop_fixture.h"

namespace {

using meta_test::MetaScreenTest;

class MetaScreens : public MetaScreenTest {
protected:
    // Draws the dialog's board against the same place without it; the board must change the picture.
    void expectDrawn(engine::Node* board, const engine::Image& without, const std::string& name) {
        ASSERT_NE(board, nullptr);
        frames(40);
        engine::Image with = draw();
        ASSERT_EQ(with.width, GetParam().first);
        EXPECT_NE(pixelAt(with, board), pixelAt(without, board)) << name << ": the board left no mark";
        keep(with, name);
    }
};

TEST_P(MetaScreens, ShopPages) {
    GameConfig* c = GameConfig::getInst();
    c->maxLevel = 12;
    c->updateCatData(1, 0);
    const engine::Image map = draw();
    bwShopLayer* s = bwMainControl::getInst()->addShopLayer(engine::Vec2(240, 400), 0);
    ASSERT_NE(s, nullptr);
    engine::Node* board = engine::ui::findWidget(s, "shop_board");
    expectDrawn(board, map, "shop_cats");
    for (int i = 0; i < 5; ++i) s->catNode(i)->setPositionX(s->catlistMiddle() + (i - 1) * bwShopLayer::kSlot);
    s->setCatlistScale();
    expectDrawn(board, map, "shop_cat_for_sale");
    EXPECT_EQ(s->shownCat, 1);
    s->setToShopIndex(1);
    expectDrawn(board, map, "shop_props");
    s->setToShopIndex(2);
    expectDrawn(board, map, "shop_gold");
}

TEST_P(MetaScreens, DailyRewardWithDayThreeDue) {
    GameConfig* c = GameConfig::getInst();
    c->worldTime = meta_test::kT0 + 86400;
    c->lastRewardTime = meta_test::kT0;
    c->lastRewardIndex = 2;
    c->rewardTimeFresh = 0;  // the start's own time (the device clock) is not this player's first
    const engine::Image map = draw();
    auto* d = dynamic_cast<bwDayrewardUI*>(bwMainControl::getInst()->addDayRewardUI());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->offeredDay, 3);
    expectDrawn(engine::ui::findWidget(d, "rewardboard"), map, "dayreward");
}

TEST_P(MetaScreens, FlowerGardenWithPotsAtEveryStage) {
    GameConfig* c = GameConfig::getInst();
    c->setUnlockHuayuanNumber(7);
    const int ago[7] = {0, 14400, 3000, 28800, 20000, 1000, 0};  // seconds since each pot was harvested
    for (int i = 0; i < 7; ++i) {
        c->setHuayuanRewardStateByIndex(i, ago[i] == 0 ? 100 : 0);
        c->setHuayuanRewardTimeByIndex(i, meta_test::kT0 - ago[i]);
    }
    c->setHuayuanRewardTime(2);
    const engine::Image map = draw();
    auto* g = dynamic_cast<bwFlowerGarden*>(bwMainControl::getInst()->addFlowerGarden());
    ASSERT_NE(g, nullptr);
    expectDrawn(engine::ui::findWidget(g, "board"), map, "garden");
}

TEST_P(MetaScreens, AccountDialogSayingThereIsNoService) {
    auto* d = bwMainControl::getInst()->addPlayerHelperLayer(engine::Vec2(240, 400), PLAYER_UI_DENGLU, 12);
    ASSERT_NE(d, nullptr);
    frames(30);
    const engine::Image form = draw();
    d->showNotAvailable();
    ASSERT_NE(d->notice, nullptr);
    expectDrawn(d->notice, form, "account_not_available");
}

INSTANTIATE_TEST_SUITE_P(Phones, MetaScreens, ::testing::ValuesIn(meta_test::kScreens),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
