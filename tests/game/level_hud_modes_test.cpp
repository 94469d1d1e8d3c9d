// The level display's top bar in each mode: in the endless modes the running score takes the cat
// counter's place and must stay on the screen, and the captions over the columns name what they hold.
#include "board_fixture.h"

#include "engine/sprite_frame_cache.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

using board_test::BoardTest;
using engine::Vec2;

namespace {

class HudModesTest : public BoardTest {
protected:
    // The level display from its layout, with the interface art that gives its pictures their size.
    void SetUp() override {
        BoardTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/sheets/ui.json");
        LevelData endless;
        endless.totalLineNum = 30;
        for (int r = 0; r < 30; ++r) endless.targetGrids.push_back(std::vector<int>(9, r % 5 + 1));
        config().endlessLevels.assign(5, endless);
        config().rewardLevels.assign(5, endless);
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        BoardTest::TearDown();
    }
    // A new level layer started in `mode`.
    void startIn(int mode) {
        engine::Node* scene = layer->getParent();
        layer->removeFromParent();
        layer = GameLayer::create();
        scene->addChild(layer);
        config().gameMode = mode;
        layer->startGame();
    }
    std::string caption(const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(engine::ui::findWidget(layer, name));
        return t ? t->getString() : "(missing)";
    }
};

} // namespace

TEST_F(HudModesTest, EachModeShowsItsScoresUnderTheRightCaptionsAndInsideTheScreen) {
    struct Case {
        int mode;
        const char* middle;  // caption over the middle column
        const char* other;   // caption of the running score (story: of the best score)
        bool catCounter;
        const char* level;   // caption of the level column (the endless family has no level to count)
    } cases[] = {{MODE_LEVEL, "SCORE", "BEST", true, "LEVEL"},
                 {MODE_REWARD_LEVEL, "SCORE", "BEST", true, "LEVEL"},
                 {MODE_ENDLESS, "BEST", "SCORE", false, "ENDLESS"},
                 {MODE_CONTEST, "BEST", "SCORE", false, "CONTEST"}};
    for (const Case& c : cases) {
        startIn(c.mode);
        ASSERT_NE(layer->scoreLabel, nullptr);
        ASSERT_NE(layer->catNumberUi, nullptr);
        EXPECT_EQ(caption("scoreCaption"), c.middle) << c.mode;
        EXPECT_EQ(caption("bestCaption"), c.other) << c.mode;
        EXPECT_EQ(layer->catNumberUi->isVisible(), c.catCounter) << c.mode;
        EXPECT_EQ(caption("levelCaption"), c.level) << c.mode;
        ASSERT_NE(layer->levelLabel, nullptr);
        EXPECT_EQ(layer->levelLabel->isVisible(), c.catCounter) << c.mode << ": no \"0\" under the mode's name";
        // Points scored show under the SCORE caption.
        layer->showScoreChange(40);
        auto* running = std::string(c.middle) == "SCORE" ? layer->targetLabel : layer->scoreLabel;
        EXPECT_EQ(running->getString(), std::to_string(layer->score)) << c.mode;
        // The score label, a few digits long, lies wholly inside the 480-unit width.
        layer->scoreLabel->setString("123456");
        engine::Size s = layer->scoreLabel->getContentSize();
        Vec2 left = layer->scoreLabel->convertToWorldSpace(Vec2(0, 0));
        Vec2 right = layer->scoreLabel->convertToWorldSpace(Vec2(s.width, s.height));
        EXPECT_GE(left.x, 0.0f) << c.mode;
        EXPECT_LE(right.x, 480.0f) << c.mode << ": the score runs off the screen";
        EXPECT_GT(s.width, 0.0f);
    }
}

TEST_F(HudModesTest, SixDigitScoresInTheStoryColumnsKeepClearOfEachOtherAndOfTheGold) {
    startIn(MODE_LEVEL);
    auto span = [](engine::ui::Text* t) {
        t->setString("888888");
        engine::Size s = t->getContentSize();
        return std::make_pair(t->convertToWorldSpace(Vec2(0, 0)).x, t->convertToWorldSpace(Vec2(s.width, 0)).x);
    };
    ASSERT_NE(layer->targetLabel, nullptr);
    ASSERT_NE(layer->scoreLabel, nullptr);
    auto score = span(layer->targetLabel), best = span(layer->scoreLabel);
    auto* gold = engine::ui::findWidget(layer, "gold");
    ASSERT_NE(gold, nullptr);
    const float goldLeft = gold->convertToWorldSpace(Vec2(0, 0)).x;
    EXPECT_LT(score.second + 4, best.first) << "SCORE " << score.second << " runs into BEST " << best.first;
    EXPECT_LT(best.second, goldLeft) << "BEST runs into the gold counter";
}
