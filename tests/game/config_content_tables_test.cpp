// The content tables of "res/gameconfig" joined with the stored progress at load.
#include "config_test_env.h"

using config_test::ConfigTest;

namespace {

// Feeds one content document through load() and checks how list entries with the same index become
// one record. The lists differ in length, so the expected values show which lists set the number
// of records and what a missing entry reads as. Stored progress, such as cat states, prop counts
// and stamina, is joined in during the load and has to be stored beforehand. The update methods
// write back to the same store, which is why some tests load a second time. Tests about missing or
// reduced content overwrite the document before loading.
const char* kContent = R"({
    "bgSoundPath0": "res/music/a.mp3", "bgSoundPath1": "res/music/b.mp3",
    "tutorialLevel": [0, 5, 5, 7], "tutorialText": ["t0", "t1", "t2"],
    "add9bubbleprice": 250, "skipLevelPrice": 800,
    "catCount": 3,
    "catAbility": [101, 201, 301], "catPrice": [0, 2000, 3500], "catUpPrice": [0, 400, 600],
    "catUnlockLevel": [0, 2, 50],
    "catAnimData": ["f0", "n0", "f1", "n1", "f2", "n2"],
    "catDiscript": ["d0a", "d0b", "d1a", "d1b", "d2a", "d2b"], "catUpLevelDes": ["u0", "u1", "u2"],
    "goldProducts": [100, 500, 1200], "goldProductsIcon": ["g1", "g2"],
    "startPropIcon": ["s0", "s1"], "startPropPrice": [100], "startPropUnlock": [0, 6], "startPropName": ["n0", "n1"],
    "propList": [1001, 0, 13], "propPrice": [120, 150, 0], "propBuyNumber": [3, 2],
    "propUnlockLevel": [3, 7, 7], "propIcon": ["i0", "i1", "i2", "i3"], "propDes": ["p0"],
    "tiliRewardTime": 18, "maxTiliNum": 500,
    "renWuText": ["r0", "r1", "r2"], "renwuMaxPros": [3, 2, 1], "renwujiangligold": [60, 80, 50],
    "renwujiangliprop": [3, -1, 0],
    "choujianggailv": [100, 0, 5], "choujiangItemsIcon": ["c0", "c1"],
    "plists": ["res/sheets/bubbles.json"]
})";

class ContentTablesTest : public ConfigTest {
protected:
    // Both documents are in place before a test body runs, so a test that needs other content
    // writes the file again ahead of its own load().
    void SetUp() override {
        ConfigTest::SetUp();
        writeRes("res/config", R"({"col": 9})");
        writeRes("res/gameconfig", kContent);
    }
};

TEST_F(ContentTablesTest, RecordsAreBuiltFromTheParallelLists) {
    GameConfig& cfg = load();
    EXPECT_EQ(cfg.bgSoundPath0, "res/music/a.mp3");
    EXPECT_EQ(cfg.bgSoundPath1, "res/music/b.mp3");
    EXPECT_EQ(cfg.add9BubblePrice, 250);
    EXPECT_EQ(cfg.skipLevelPrice, 800);

    // There is one record per tutorialLevel entry, four in all, although only three texts exist.
    ASSERT_EQ(cfg.tutorials.size(), 4u);
    EXPECT_EQ(cfg.tutorials[1].level, 5);
    EXPECT_EQ(cfg.tutorials[1].text, "t1");
    EXPECT_EQ(cfg.tutorials[3].text, "") << "a missing text reads empty";

    ASSERT_EQ(cfg.cats.size(), 3u);
    // Two of the lists hold a pair of strings per cat, so cat 1 takes entries 2 and 3 of
    // catAnimData and catDiscript. The other cat lists hold one entry per cat and are read at
    // index 1.
    const CatData* cat1 = cfg.getCatData(1);
    EXPECT_EQ(cat1->ability, 201);
    EXPECT_EQ(cat1->price, 2000);
    EXPECT_EQ(cat1->upgradePrice, 400);
    EXPECT_EQ(cat1->unlockLevel, 2);
    EXPECT_EQ(cat1->animFile, "f1");
    EXPECT_EQ(cat1->animName, "n1");
    EXPECT_EQ(cat1->description1, "d1a");
    EXPECT_EQ(cat1->description2, "d1b");
    EXPECT_EQ(cat1->upgradeText, "u1");

    // The three amounts in goldProducts set the number of products; with two icons listed, the
    // third product has an empty one.
    ASSERT_EQ(cfg.products.size(), 3u);
    EXPECT_EQ(cfg.getProductByIndex(1)->icon, "g2");
    EXPECT_EQ(cfg.getProductByIndex(2)->icon, "");

    // Two records are built although startPropPrice has a single entry, so the second start prop
    // costs 0.
    ASSERT_EQ(cfg.startProps.size(), 2u);
    EXPECT_EQ(cfg.getStartPropList(0)->price, 100);
    EXPECT_EQ(cfg.getStartPropList(1)->price, 0);
    EXPECT_EQ(cfg.getStartPropList(1)->unlockLevel, 6);
    EXPECT_EQ(cfg.getStartPropList(1)->index, 1);
    EXPECT_EQ(cfg.getStartPropList(1)->selected, 0);
    EXPECT_EQ(cfg.getStartPropList(1)->name, "n1");

    // The three types in propList decide the count: a fourth icon adds no record, and the missing
    // third buy number and second and third descriptions read as 0 and empty.
    ASSERT_EQ(cfg.props.size(), 3u);
    const PropData* p0 = cfg.getPropByIndex(0);
    EXPECT_EQ(p0->type, 1001);
    EXPECT_EQ(p0->price, 120);
    EXPECT_EQ(p0->buyCount, 3);
    EXPECT_EQ(p0->count, 2) << "two of each prop to start";
    EXPECT_EQ(p0->unlockLevel, 3);
    EXPECT_EQ(p0->chosen, 1);
    EXPECT_EQ(p0->icon, "i0");
    EXPECT_EQ(p0->description, "p0");
    EXPECT_EQ(cfg.getPropByIndex(2)->buyCount, 0);
    EXPECT_EQ(cfg.getPropByIndex(2)->description, "");

    ASSERT_EQ(cfg.tasks.size(), 3u);
    EXPECT_EQ(cfg.getRenwuByIndex(1)->target, 2);
    EXPECT_EQ(cfg.getRenwuByIndex(1)->rewardGold, 80);
    EXPECT_EQ(cfg.getRenwuByIndex(1)->rewardProp, -1);
    EXPECT_EQ(cfg.getRenwuByIndex(2)->icon, "i2") << "a task's icon is the prop icon of its index";
    EXPECT_EQ(cfg.getRenwuByIndex(2)->text, "r2");

    // The keys maxTiliNum and tiliRewardTime fill these two fields. An interval of 18 is kept,
    // while one far out of range would become 600.
    EXPECT_EQ(cfg.maxStamina, 500);
    EXPECT_EQ(cfg.staminaInterval, 18);
    EXPECT_EQ(cfg.stamina, 5) << "never refilled before: five";

    // These two tables have fixed sizes, 85 and 17, however few entries the document lists.
    ASSERT_EQ(cfg.lotteryOdds.size(), 85u);
    ASSERT_EQ(cfg.lotteryIcons.size(), 17u);
    EXPECT_EQ(cfg.getChoujianggailv(0), 100);
    EXPECT_EQ(cfg.getChoujianggailv(2), 5);
    // Index 84 is the last slot and 85 the first outside. Both give 0, as does -1, so a caller
    // can't tell an unfilled slot from a wrong index.
    EXPECT_EQ(cfg.getChoujianggailv(84), 0) << "missing entries read 0";
    EXPECT_EQ(cfg.getChoujianggailv(85), 0);
    EXPECT_EQ(cfg.getChoujianggailv(-1), 0);
    EXPECT_EQ(cfg.getchoujiangItemsIcon(1), "c1");
    EXPECT_EQ(cfg.getchoujiangItemsIcon(16), "");
    EXPECT_EQ(cfg.getchoujiangItemsIcon(17), "");
    EXPECT_EQ(cfg.plists, (std::vector<std::string>{"res/sheets/bubbles.json"}));

    // The four tables each hold three records, which makes 3 the first index past the end. Start
    // props hold two and are checked separately below.
    for (int bad : {-1, 3, 1000}) {
        EXPECT_EQ(cfg.getCatData(bad), nullptr);
        EXPECT_EQ(cfg.getPropByIndex(bad), nullptr);
        EXPECT_EQ(cfg.getRenwuByIndex(bad), nullptr);
        EXPECT_EQ(cfg.getProductByIndex(bad), nullptr);
    }
    EXPECT_EQ(cfg.getStartPropList(2), nullptr);
}

TEST_F(ContentTablesTest, CatStatesAreUnlockedByProgressAndTheFirstCatOwned) {
    // Level 2 exactly meets the unlock level of cat 1, so the comparison must include equality;
    // cat 2 needs level 50 and stays locked.
    store()->setIntegerForKey("_maxLevel", 2);
    // The stored -1 would leave the first cat locked. Loading has to override it and also write
    // the new state back.
    store()->setIntegerForKey("cat0State", -1);
    GameConfig& cfg = load();
    EXPECT_EQ(cfg.getCatData(0)->state, 3) << "the first cat is owned and fully upgraded";
    EXPECT_EQ(store()->getIntegerForKey("cat0State", 0), 3);
    EXPECT_EQ(cfg.getCatData(1)->state, 0) << "unlock level 2 reached";
    // The fallback of -9 can't be mistaken for a state, so reading 0 proves that the unlocked
    // state was written.
    EXPECT_EQ(store()->getIntegerForKey("cat1State", -9), 0);
    EXPECT_EQ(cfg.getCatData(2)->state, -1);
    EXPECT_FALSE(store()->hasKey("cat2State")) << "a locked cat is not written";
}

TEST_F(ContentTablesTest, ChosenCatMustBeOwned) {
    // Cat 1 is refused in state 0 and accepted in state 2. The numbers 7 and -2 match none of the
    // three cats, so state 3 of cat 1 doesn't help them. A refused choice falls back to cat 0,
    // which loading makes owned.
    struct Case { int stored, state, expected; } cases[] = {{1, 0, 0}, {1, 2, 1}, {7, 3, 0}, {-2, 3, 0}};
    for (const auto& c : cases) {
        store()->setIntegerForKey("currectCat", c.stored);
        store()->setIntegerForKey("cat1State", c.state);
        EXPECT_EQ(load().currentCat, c.expected) << "stored cat " << c.stored << " in state " << c.state;
    }
}

TEST_F(ContentTablesTest, ContinuePriceDefaultsToAThousand) {
    // A price of 0 is treated like an absent key. The first entry brings its own comma, so the
    // text stays valid JSON with or without it.
    for (const char* entry : {R"("add9bubbleprice": 0,)", ""}) {
        writeRes("res/gameconfig", std::string("{") + entry + R"("catCount": 1})");
        EXPECT_EQ(load().add9BubblePrice, 1000) << entry;
    }
}

TEST_F(ContentTablesTest, NoCatsStopsTheLoadAfterThePrices) {
    // Props, tasks and lottery odds each have an entry here, so their empty tables show that the
    // load stopped early and not that there was nothing to read.
    writeRes("res/gameconfig", R"({"catCount": 0, "skipLevelPrice": 5, "propList": [1001], "renWuText": ["r"],
                                   "choujianggailv": [1], "plists": ["res/sheets/x.json"]})");
    GameConfig& cfg = load();
    EXPECT_EQ(cfg.skipLevelPrice, 5);
    EXPECT_TRUE(cfg.cats.empty());
    EXPECT_TRUE(cfg.props.empty());
    EXPECT_TRUE(cfg.tasks.empty());
    // Even the fixed 85 slots are not created, so lookups must cope with an empty table too.
    EXPECT_TRUE(cfg.lotteryOdds.empty());
    EXPECT_EQ(cfg.plists.size(), 1u) << "the sheet list is read apart from the tables";
}

TEST_F(ContentTablesTest, MissingFileLeavesEveryTableEmpty) {
    // The set-up has already written the full document, so it is replaced by empty text. That
    // counts as a failed read and not as a parse error, as the expected message shows.
    writeRes("res/gameconfig", "");
    GameConfig& cfg = load();
    EXPECT_TRUE(engine::logContains("config file read error: 0,[res/gameconfig]"));
    EXPECT_TRUE(cfg.document2.isNull());
    // Lookups stay callable without tables, and the answer for nothing found depends on the return
    // type: a null record, -1 for an index, an empty name or 0 for a number.
    EXPECT_EQ(cfg.getCatData(0), nullptr);
    EXPECT_EQ(cfg.getPropByIndex(0), nullptr);
    EXPECT_EQ(cfg.getTutorialTypeByLevel(0), nullptr);
    EXPECT_EQ(cfg.getUnlockProp(3), -1);
    EXPECT_EQ(cfg.getUnlockIconName(3), "");
    EXPECT_EQ(cfg.getChoujianggailv(0), 0);
    EXPECT_EQ(cfg.getRenwuNumber(0), 0);
    EXPECT_TRUE(cfg.plists.empty());
}

TEST_F(ContentTablesTest, StoredStaminaIsUsedOnceItWasRefilled) {
    // A refill time other than 0 is what brings the stored amount into use; without one, stamina
    // starts at 5 as in the records test.
    store()->setIntegerForKey("lastTiliRewardTime", 1700000000);
    store()->setIntegerForKey("currectTiliNum", 230);
    GameConfig& cfg = load();
    EXPECT_EQ(cfg.stamina, 230);
    EXPECT_EQ(cfg.lastStaminaTime, 1700000000);
}

TEST_F(ContentTablesTest, UnlockQueriesAndPropUpdates) {
    GameConfig& cfg = load();
    // Props 1 and 2 both unlock at level 7. The search stops at the first match, so it gives 1 and
    // the icon "i1".
    EXPECT_EQ(cfg.getUnlockProp(7), 1) << "the first prop that unlocks there";
    EXPECT_EQ(cfg.getUnlockIconName(7), "i1");
    // The unlock level has to match exactly: 50 finds cat 2, but 51 finds nothing even though that
    // cat is unlocked by then.
    EXPECT_EQ(cfg.getUnlockCat(50), 2);
    EXPECT_EQ(cfg.getUnlockCat(51), -1);

    // A negative count is raised to 0 both in the record and in the store; reading with a fallback
    // of 99 proves that the 0 was written.
    EXPECT_TRUE(cfg.updatePropData(2, -4));
    EXPECT_EQ(cfg.getPropByIndex(2)->count, 0);
    EXPECT_EQ(store()->getIntegerForKey("prop2Number", 99), 0);
    EXPECT_TRUE(cfg.updatePropData(0, 9));
    EXPECT_FALSE(cfg.updatePropData(3, 1));
    EXPECT_FALSE(cfg.updatePropData(-1, 1));
    // A new load takes the stored 9 in place of the starting count of two.
    EXPECT_EQ(load().getPropByIndex(0)->count, 9) << "the count survives a restart";

    GameConfig& again = load();
    // Loading marks each of the three props as chosen, so the count is 3 until the choice is
    // cleared.
    EXPECT_EQ(again.getPropChooseNumber(), 3);
    again.clearPropChoose();
    EXPECT_EQ(again.getPropChooseNumber(), 0);
    EXPECT_TRUE(again.updateCatData(2, 1));
    EXPECT_FALSE(again.updateCatData(3, 1));
    EXPECT_EQ(store()->getIntegerForKey("cat2State", 0), 1);
}

TEST_F(ContentTablesTest, TutorialStepsSkipThoseAlreadyDone) {
    GameConfig& cfg = load();
    // Level 5 stands at positions 1 and 2 of the tutorial list. The search skips positions below
    // the stored progress, so progress 0 finds 1, progress 2 finds 2 and progress 3 finds none.
    ASSERT_NE(cfg.getTutorialTypeByLevel(5), nullptr);
    EXPECT_EQ(cfg.getTutorialTypeByLevel(5)->index, 1);
    cfg.setTutorialType(2);
    EXPECT_EQ(cfg.getTutorialTypeByLevel(5)->index, 2) << "position 1 is below the progress";
    cfg.setTutorialType(1);
    EXPECT_EQ(cfg.tutorialType, 2) << "the progress is only raised";
    cfg.setTutorialType(3);
    EXPECT_EQ(cfg.getTutorialTypeByLevel(5), nullptr);
    // Level 0 exists only at position 0, which is below the progress of 3.
    EXPECT_EQ(cfg.getTutorialTypeByLevel(0), nullptr);
    EXPECT_EQ(load().tutorialType, 3) << "stored";
}

TEST_F(ContentTablesTest, CatPriceAndPowerCodeFollowTheState) {
    // The record is filled by hand and nothing is loaded, because both methods work from its own
    // ability, prices and state.
    CatData cat;
    cat.ability = 301;
    cat.price = 3500;
    cat.upgradePrice = 600;
    // In states 1 and 2 the price is the upgrade price times the state, 600 and 1200; other states
    // give the base price. The code is the ability plus the state minus one for states 1 to 3, so
    // 301 becomes 301, 302 and 303. State 0 gives 0, and states outside 0 to 3 give -1.
    struct Case { int state, price, code; } cases[] = {
        {-1, 3500, -1}, {0, 3500, 0}, {1, 600, 301}, {2, 1200, 302}, {3, 3500, 303}, {4, 3500, -1}};
    for (const auto& c : cases) {
        cat.state = c.state;
        EXPECT_EQ(cat.getPrice(), c.price) << "state " << c.state;
        EXPECT_EQ(cat.getCatSpecelBubbleState(), c.code) << "state " << c.state;
    }
}

} // namespace
