// The tutorial: which level start shows a step, the paw as the only thing that takes touches, the
// action each step performs for the player, the stored progress and at most one step per start.
#include "prop_bar_fixture.h"

#include "engine/ui/image_view.h"

using engine::Vec2;
using prop_test::PropBarTest;

namespace {
const std::vector<std::string> kGrid = {"1 2 3 1 2 3 1 2 3", "2 3 1 2 3 1 2 3 1"};
} // namespace

class TutorialTest : public PropBarTest {
protected:
    // Starts level `index` with the steps from `done` on still to show.
    void startStep(int index, int done) {
        config().tutorialType = done;
        startAt(kGrid, index);
    }
    Vec2 pawPoint() { return tutorial()->paw->getWorldPosition(); }
};

TEST_F(TutorialTest, AStepStartsOnItsLevelOnlyWhileItIsNotDoneAndOnlyInStoryMode) {
    struct Case { int level; int done; int mode; bool shown; const char* what; };
    const Case cases[] = {
        {0, 0, MODE_LEVEL, true, "the first step on the first level"},
        {0, 1, MODE_LEVEL, false, "the first step done"},
        {6, 0, MODE_LEVEL, false, "no step on the seventh level"},
        {1, 0, MODE_LEVEL, true, "the swap step, with the first one skipped"},
        {1, 0, MODE_CONTEST, false, "not in a contest"},
    };
    for (const Case& c : cases) {
        config().tutorialType = c.done;
        play(kGrid, c.level);
        config().gameMode = c.mode;
        layer->phase = PHASE_START_PROPS;
        frames(1);
        EXPECT_EQ(layer->phase, c.shown ? PHASE_TUTORIAL : PHASE_READY_GO) << c.what;
        EXPECT_EQ(tutorial() != nullptr, c.shown) << c.what;
        EXPECT_EQ(veil() != nullptr, c.shown) << c.what;
        config().gameMode = MODE_LEVEL;
        layer->startGame();  // an unfinished step goes with its session
        EXPECT_EQ(tutorial(), nullptr) << c.what;
        EXPECT_EQ(veil(), nullptr) << c.what;
    }
    EXPECT_EQ(stored("tutorialType", 0), 0);  // nothing was finished
}

TEST_F(TutorialTest, DuringAStepOnlyThePawTakesTouches) {
    startStep(1, 0);  // the swap step
    ASSERT_NE(tutorial(), nullptr);
    int loaded = layer->gunBubble->kind, waiting = layer->nextBubble->kind;
    tapAt(Vec2(240, 500));                            // the board
    tapAt(middleOf(layer->swapBtn));                   // the swap button
    tapAt(middleOf(engine::ui::findWidget(layer->floor, "pauseBtn")));
    tapAt(middleOf(layer->propItem(4)));               // a converting prop
    frames(5);
    EXPECT_EQ(layer->shotsFired, 0);
    EXPECT_TRUE(layer->flyingBubbles.empty());
    EXPECT_FALSE(layer->paused);
    EXPECT_EQ(layer->gunBubble->kind, loaded);
    EXPECT_EQ(layer->nextBubble->kind, waiting);
    EXPECT_EQ(count(4), 2);
    EXPECT_EQ(layer->phase, PHASE_TUTORIAL);
    // The paw swaps for the player, and the level goes on.
    EXPECT_EQ(pawPoint(), layer->convertToWorldSpace(layer->getSeatPosition()));
    tapAt(pawPoint());
    EXPECT_EQ(layer->gunBubble->kind, waiting);
    EXPECT_EQ(layer->nextBubble->kind, loaded);
    EXPECT_EQ(stored("tutorialType", 0), 2);
    EXPECT_EQ(veil(), nullptr);
    // The level is in play at once, while the finished step's layer is still on its way out.
    frames(2);
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(layer->phase, PHASE_PLAYING);
    tapAt(Vec2(240, 500));
    EXPECT_EQ(layer->shotsFired, 1);
    frames(40);
    EXPECT_EQ(tutorial(), nullptr);
}

TEST_F(TutorialTest, TheShootingStepShootsAtThePaw) {
    startStep(0, 0);
    ASSERT_NE(tutorial(), nullptr);
    const int loaded = layer->gunBubble->kind;
    EXPECT_EQ(pawPoint(), Vec2(240, 400));
    EXPECT_TRUE(layer->tutorialCat->isVisible());
    auto* hint = dynamic_cast<engine::ui::ImageView*>(engine::ui::findWidget(layer->tutorialCat, "textpic"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getImage().name, "res/tutorial/hint_0.png");
    tapAt(pawPoint());
    EXPECT_EQ(layer->shotsFired, 1);
    ASSERT_EQ(layer->flyingBubbles.size(), 1u);
    EXPECT_EQ(layer->flyingBubbles[0]->kind, loaded);
    EXPECT_GT(layer->flyingBubbles[0]->dir.y, 0.9f);  // straight up at the middle of the field
    EXPECT_EQ(stored("tutorialType", 0), 1);
    EXPECT_FALSE(layer->tutorialCat->isVisible());
    // The same level started again shows no step.
    startAt(kGrid, 0);
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_EQ(layer->phase, PHASE_READY_GO);
}

TEST_F(TutorialTest, TheShootingStepLoadsTheColourThatBurstsWhereItsShotLands) {
    // The middle of the lowest row is blue (3) and the straight shot at the paw joins beside it; the
    // sides are red (2). A red shot would only stick: the step loads blue, and the shot bursts.
    config().tutorialType = 0;
    startAt({"1 1 1 1 1 1 1 1 1", "2 2 2 3 3 3 2 2 2"}, 0);
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(layer->gunBubble->kind, 3);
    const int before = layer->getBubblesNumber(FILTER_OCCUPIED);
    tapAt(pawPoint());
    frames(120);
    EXPECT_LE(layer->getBubblesNumber(FILTER_OCCUPIED), before - 3) << "the taught shot bursts three or more";
}

TEST_F(TutorialTest, SpaceFiresTheTaughtShotAsATapOnThePawWould) {
    // The hint names the keys: during the step, space is the paw's tap, and the shot bursts as taught.
    config().tutorialType = 0;
    startAt({"1 1 1 1 1 1 1 1 1", "2 2 2 3 3 3 2 2 2"}, 0);
    ASSERT_NE(tutorial(), nullptr);
    const int before = layer->getBubblesNumber(FILTER_OCCUPIED);
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchKey(engine::KeyCode::KEY_LEFT_ARROW, true);  // the step takes no other aim
    events->dispatchKey(engine::KeyCode::KEY_LEFT_ARROW, false);
    events->dispatchKey(engine::KeyCode::KEY_SPACE, true);
    events->dispatchKey(engine::KeyCode::KEY_SPACE, false);
    frames(120);
    EXPECT_EQ(layer->shotsFired, 1);
    EXPECT_LE(layer->getBubblesNumber(FILTER_OCCUPIED), before - 3) << "the taught shot bursts three or more";
}

TEST_F(TutorialTest, TheHintRisesClearOfAPawItWouldCover) {
    // On a tall screen the paw stands higher, where the hint's card is: the cat and its hint rise
    // until the card is above the paw; a paw clear of the card leaves them where they are.
    startStep(0, 0);
    ASSERT_NE(tutorial(), nullptr);
    auto* card = engine::ui::findWidget(layer->tutorialCat, "textpic");
    ASSERT_NE(card, nullptr);
    auto cardBottom = [card] { return card->convertToWorldSpace(Vec2(0, 0)).y; };
    const float home = layer->tutorialCat->getPositionY();
    tutorial()->keepHintClearOfPaw();
    EXPECT_FLOAT_EQ(layer->tutorialCat->getPositionY(), home) << "the paw at the middle is clear of the card";
    const float middle = card->convertToWorldSpace(Vec2(card->getContentSize().width / 2, card->getContentSize().height / 2)).y;
    tutorial()->paw->setPosition(tutorial()->convertToNodeSpace(Vec2(card->getWorldPosition().x, middle)));
    tutorial()->keepHintClearOfPaw();
    EXPECT_GE(cardBottom(), pawPoint().y + 30) << "the card still covers the paw";
}

TEST_F(TutorialTest, ReadyGoWaitsForThePraiseOfTheTaughtShot) {
    // The taught shot bursts four and earns a praise word; "Ready Go!" must not be drawn over it.
    config().tutorialType = 0;
    startAt({"1 1 1 1 1 1 1 1 1", "2 2 2 3 3 3 2 2 2"}, 0);
    ASSERT_NE(tutorial(), nullptr);
    tapAt(pawPoint());
    auto shown = [this](const char* name) {
        engine::Node* n = layer->getChildByName(name);
        return n && n->isVisible() && n->getOpacity() > 0;
    };
    int praiseFrames = 0, bannerFrames = 0, together = 0;
    for (int i = 0; i < 360; ++i) {
        frames(1);
        const bool praise = shown(GameLayer::kPraiseName), banner = shown(GameLayer::kReadyGoName);
        praiseFrames += praise;
        bannerFrames += banner;
        together += praise && banner;
    }
    EXPECT_GT(praiseFrames, 0) << "the taught shot earns a praise word";
    EXPECT_GT(bannerFrames, 0) << "the level still says Ready Go";
    EXPECT_EQ(together, 0) << "frames with the banner over the praise word";
}

TEST_F(TutorialTest, ThePowerStepStartsWithAFullBarAndFiresThePower) {
    startStep(2, 0);
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_FLOAT_EQ(layer->energy, 100.0f);
    tapAt(pawPoint());
    EXPECT_FLOAT_EQ(layer->energy, 1.0f);  // the power spent the bar
    EXPECT_EQ(stored("tutorialType", 0), 3);
}

TEST_F(TutorialTest, APropStepWithNoneOfThePropIsSkippedAndCountedAsDone) {
    config().maxLevel = 20;
    config().updatePropData(0, 0);
    startStep(3, 0);
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_EQ(layer->phase, PHASE_READY_GO);
    EXPECT_EQ(stored("tutorialType", 0), 4);
    EXPECT_TRUE(layer->tutorialPropItems.empty());
}

TEST_F(TutorialTest, TheHammerStepSelectsTheHammerThenSmashesTheLowestRightBubble) {
    config().maxLevel = 20;
    startStep(3, 0);
    ASSERT_NE(tutorial(), nullptr);
    ASSERT_EQ(layer->tutorialPropItems.size(), 1u);
    EXPECT_EQ(layer->tutorialPropItems[0], layer->propItem(0));
    frames(70);  // the bar has slid in; the paw stays on its item
    EXPECT_LT(pawPoint().distance(middleOf(layer->propItem(0))), 0.5f);
    tapAt(pawPoint());
    EXPECT_EQ(layer->selectedProp, 0);
    EXPECT_EQ(layer->phase, PHASE_TUTORIAL);
    // The paw now points beside the lowest bubble at the right edge.
    int lowest = 17;  // the last cell of the second row
    ASSERT_NE(layer->board[lowest]->kind, 0);
    EXPECT_NEAR(pawPoint().y, layer->board[lowest]->pos.y, 1.0f);
    EXPECT_FLOAT_EQ(pawPoint().x, 450);
    ASSERT_EQ(layer->getBubbleToMapKey(pawPoint()), lowest);
    tapAt(pawPoint());
    EXPECT_EQ(layer->selectedProp, -1);
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(layer->propsUsed, 1);
    EXPECT_EQ(stored("tutorialType", 0), 4);
    EXPECT_EQ(layer->phase, PHASE_PLAYING);
    frames(90);
    EXPECT_EQ(layer->board[lowest]->kind, 0);
}

TEST_F(TutorialTest, AtMostOneStepRunsPerLevelStart) {
    // Two steps on the first level: the second waits for the next start.
    config().tutorials[1].level = 0;
    startStep(0, 0);
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(tutorial()->type, 0);
    tapAt(pawPoint());
    frames(40);
    EXPECT_EQ(tutorial(), nullptr);
    EXPECT_NE(layer->phase, PHASE_TUTORIAL);
    startAt(kGrid, 0);
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(tutorial()->type, 1);
}
