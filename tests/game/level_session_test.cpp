// The level session: level kinds by index, the timed-level table, shot allowances, the dead-line
// codes, stars, and the swap hint.
#include "board_fixture.h"

#include "engine/label.h"
#include "engine/sprite.h"

using board_test::BoardTest;
using engine::Vec2;

TEST_F(BoardTest, TimedLevelsGetTheirSecondsFromTheTable) {
    struct Case { int index; float seconds; };
    const Case cases[] = {{4, 75}, {9, 75}, {14, 125}, {24, 155}, {29, 175}, {34, 200}, {104, 190},
                          {109, 145}, {114, 108}, {119, 122}, {124, 116}, {129, 127}, {134, 81},
                          {139, 60}, {144, 80}, {159, 80}, {164, 60}, {209, 60}};
    for (const Case& c : cases) EXPECT_EQ(GameLayer::timeLimitForLevel(c.index), c.seconds) << c.index;
}

TEST_F(BoardTest, LevelKindsShotsAndScoreFactorsFollowTheLevelIndex) {
    struct Case { int index; int kind; int shots; float speed; float factor; };
    const Case cases[] = {
        {0, KIND_SHOTS, 20, 0, 15},
        {4, KIND_TIMED, 500, 0, 15},
        {5, KIND_ADVANCING, 500, 0.3f, 15},
        {6, KIND_SHOTS, 20, 0, 12},
        {11, KIND_SHOTS, 20, 0, 20},
        {30, KIND_ADVANCING, 500, 0.4f, 20},
        {38, KIND_SHOTS, 20, 0, 20},   // the record's count
        {41, KIND_SHOTS, 17, 0, 20},   // from the 40th level on, three fewer
        {50, KIND_ADVANCING, 500, 0.5f, 20},
    };
    for (const Case& c : cases) {
        play({"1 2 3"}, c.index);
        EXPECT_EQ(layer->levelKind, c.kind) << c.index;
        EXPECT_EQ(layer->shotsLeft, c.shots) << c.index;
        EXPECT_FLOAT_EQ(layer->advanceSpeed, c.speed) << c.index;
        EXPECT_EQ(layer->advancing, c.kind == KIND_ADVANCING) << c.index;
        EXPECT_FLOAT_EQ(layer->scoreFactor, c.factor) << c.index;
        EXPECT_EQ(layer->levelIndex, c.index);
        if (c.kind == KIND_TIMED) EXPECT_FLOAT_EQ(layer->timeLimit, GameLayer::timeLimitForLevel(c.index));
        else EXPECT_FLOAT_EQ(layer->timeLimit, 10000000.0f);
    }
}

TEST_F(BoardTest, DeadLineCodesFollowTheDistanceOfTheLowestBubble) {
    play({"1"});
    bubble* lowest = layer->board[9];  // row 1, column 0
    setKind(9, 2);
    struct Case { float distance; bool advancing; int code; };
    const Case cases[] = {
        {300, false, 5}, {216.5f, false, 5}, {215, false, 3}, {143, false, 2}, {95, false, 1},
        {50, false, 1},  {23, false, 1},     {23, true, -1},  {50, true, 1},
    };
    for (const Case& c : cases) {
        moveCell(9, Vec2(lowest->home.x, 210 + c.distance));
        layer->advancing = c.advancing;
        EXPECT_EQ(layer->checkDeadLine(), c.code) << c.distance << (c.advancing ? " advancing" : "");
    }
    layer->advancing = false;
    moveCell(9, Vec2(lowest->home.x, 510));
    // The board hanging more than 79 units below its rest height.
    layer->mapAnchor->setPositionY(layer->boardRect.getMaxY() - 80);
    EXPECT_EQ(layer->checkDeadLine(), 4);
    layer->mapAnchor->setPositionY(layer->boardRect.getMaxY());
    // Out of shots beats everything but the entrance; the clock beats the board.
    layer->shotsLeft = 0;
    EXPECT_EQ(layer->checkDeadLine(), 0);
    layer->phase = PHASE_BOARD_ENTERING;
    EXPECT_EQ(layer->checkDeadLine(), 3);
    layer->phase = PHASE_PLAYING;
    layer->shotsLeft = 5;
    layer->elapsed = layer->timeLimit + 1;
    EXPECT_EQ(layer->checkDeadLine(), -1);
}

TEST_F(BoardTest, InAnOrdinaryLevelTheBoardDescendsWhenFarAndRisesWhenClose) {
    play({"1"});
    bubble* lowest = layer->board[0];
    moveCell(0, Vec2(lowest->home.x, 510));  // 300 above the dead line: code 5, down at 60 units a second
    float anchor = layer->mapAnchor->getPositionY();
    layer->moveDownBubbleMap(0.5f, 5);
    EXPECT_NEAR(layer->mapAnchor->getPositionY(), anchor - 30, 1e-3f);
    EXPECT_NEAR(lowest->home.y, 480, 1e-3f);
    layer->moveDownBubbleMap(0.5f, 1);  // too close: up again
    EXPECT_NEAR(lowest->home.y, 510, 1e-3f);
    // Right after a burst the board waits for the burst's duration.
    layer->boardDelay = -0.3f;
    layer->moveDownBubbleMap(0.2f, 5);
    EXPECT_NEAR(lowest->home.y, 510, 1e-3f);
    layer->moveDownBubbleMap(0.2f, 5);
    EXPECT_LT(lowest->home.y, 510);
}

TEST_F(BoardTest, TheEntranceRaisesTheBoardUntilItsLowestBubblesAre400AboveTheDeadLine) {
    setGrid(0, std::vector<std::string>(9, "1 2 3 4 5 6 7 1 2"));
    config().currentLevel = 0;
    layer->startGame();
    EXPECT_EQ(layer->phase, PHASE_BOARD_ENTERING);
    int n = 0;
    while (layer->phase == PHASE_BOARD_ENTERING && n < 300) {
        frames(1);
        ++n;
    }
    EXPECT_LT(n, 120);  // 200 units a second
    EXPECT_GT(layer->getBottomToDeadLineDestans(), 400);
    // Visible occupied cells got their bodies and springs.
    int withBody = 0;
    for (bubble* b : layer->board)
        if (b->kind > 0 && b->body && b->joint) ++withBody;
    EXPECT_GT(withBody, 0);
    frames(2);
    EXPECT_EQ(layer->phase, PHASE_PLAYING);
}

TEST_F(BoardTest, FinalStarsCountShotsWhenTheLevelHasTwoShotTargetsElseScore) {
    config().levels[0].targetScore = 20;
    config().levels[0].targetScore1 = 30;
    play({"1 2 3"});
    struct Case { int shots; int stars; };
    for (Case c : {Case{19, 3}, Case{20, 2}, Case{29, 2}, Case{30, 1}, Case{60, 1}}) {
        layer->shotsFired = c.shots;
        layer->score = 0;
        EXPECT_EQ(layer->getFinalStar(), c.stars) << c.shots;
    }
    config().levels[0].targetScore1 = -1;
    play({"1 2 3"});
    float unit = float(config().levels[0].targetBubble + layer->placedBubbles) * layer->scoreFactor;  // (20+3)×15
    layer->score = 0;
    EXPECT_EQ(layer->getFinalStar(), 0);
    layer->score = int(unit) - 1;
    EXPECT_EQ(layer->getFinalStar(), 0);
    layer->score = int(unit * 2);
    EXPECT_EQ(layer->getFinalStar(), 2);
    layer->score = int(unit * 7);
    EXPECT_EQ(layer->getFinalStar(), 3);
}

TEST_F(BoardTest, TheStarBarLightsTheFirstStarExactlyAtTheTarget) {
    play({"1 2 3"});
    int unit = (config().levels[0].targetBubble + layer->placedBubbles) * 15;
    layer->score = unit - 1;
    layer->updateStarsLoadingbar(0);
    EXPECT_EQ(layer->starsLit, 0);
    layer->score = unit;
    layer->updateStarsLoadingbar(0);
    EXPECT_EQ(layer->starsLit, 1);
    layer->score = unit * 5;
    layer->updateStarsLoadingbar(0);
    EXPECT_EQ(layer->starsLit, 3);
}

TEST_F(BoardTest, TheSwapHintShowsOnTheSecondLevelOnlyAndOncePerLayer) {
    play({"1 2 3"}, 0);
    layer->showSwapTittle();
    EXPECT_EQ(layer->swapHint, nullptr);
    play({"1 2 3"}, 1);
    layer->showSwapTittle();
    EXPECT_NE(layer->swapHint, nullptr);
    layer->showSwapTittle();
    EXPECT_EQ(layer->swapHint, nullptr);
}

TEST_F(BoardTest, TheStateDescriptionCarriesTheSessionAndTheBoard) {
    play({"1 2 3", "0 4"});
    Json::Value out;
    layer->describeState(out);
    EXPECT_EQ(out["phase"].asInt(), PHASE_PLAYING);
    EXPECT_EQ(out["boardCols"].asInt(), 9);
    EXPECT_EQ(out["boardRows"].asInt(), 22);
    EXPECT_EQ(out["shotsLeft"].asInt(), 20);
    ASSERT_EQ(out["board"].size(), 22u);
    EXPECT_EQ(out["board"][0][2].asInt(), 3);
    EXPECT_EQ(out["board"][1][1].asInt(), 4);
    EXPECT_EQ(out["gun"].asInt(), layer->gunBubble->kind);
    EXPECT_EQ(out["next"].asInt(), layer->nextBubble->kind);
}

TEST_F(BoardTest, ChoosingALevelSetsTheConfigurationAsTheLevelMapDoes) {
    EXPECT_TRUE(GameLayer::chooseLevel(7, "level"));
    EXPECT_EQ(config().currentLevel, 6);
    EXPECT_EQ(config().gameMode, MODE_LEVEL);
    EXPECT_TRUE(GameLayer::chooseLevel(1, "endless"));
    EXPECT_EQ(config().gameMode, MODE_ENDLESS);
    EXPECT_FALSE(GameLayer::chooseLevel(0, "level"));
    EXPECT_FALSE(GameLayer::chooseLevel(211, "level"));
    EXPECT_FALSE(GameLayer::chooseLevel(3, "arcade"));
    EXPECT_EQ(config().gameMode, MODE_ENDLESS);
}

TEST_F(BoardTest, ChosenStartPropsGiveTheAimingAidFiveShotsAndABigBombInTheLauncher) {
    config().startProps.resize(4);
    for (int i = 0; i < 3; ++i) config().startProps[size_t(i)].selected = 1;
    play({"1 2 3"});
    int shots = layer->shotsLeft;
    layer->getStartProp();
    EXPECT_TRUE(layer->aimLineActive);
    frames(60 * 4);  // the icons fly one after the other, a second apart
    EXPECT_EQ(layer->shotsLeft, shots + 5);
    ASSERT_NE(layer->gunBubble, nullptr);
    EXPECT_EQ(layer->gunBubble->kind, KIND_BIG_BOMB);
}

TEST_F(BoardTest, ALevelLayerReplacedByANewOneLeavesTheNewWorldAlone) {
    // As when the game scene is replaced by a fresh one: the new layer (and its world) exists
    // before the old one goes.
    play({"1 1 0 2 2 0 3 3 0", "4 4 0 5 5 0 6 6"});
    GameLayer* old = layer;
    old->retain();
    GameLayer* fresh = GameLayer::create();
    old->getParent()->addChild(fresh);
    old->removeFromParent();
    old->release();  // the old board, its bodies and its world go
    layer = fresh;
    play({"1 1 0 2 2 0 3 3 0"});
    frames(30);
    land(1, at(1, 0));
    EXPECT_EQ(kindAt(0, 0), 0);
    frames(30);
    EXPECT_EQ(gWorld, fresh->world);
    EXPECT_EQ(fresh->world->GetBodyCount(), [&] {
        int n = 2;  // ceiling and walls
        for (bubble* b : fresh->board) n += b->body ? 1 : 0;
        for (bubble* b : {fresh->gunBubble, fresh->nextBubble}) n += b && b->body ? 1 : 0;
        return n;
    }());
}

// A point label floats, leaves the layer when its float ends and waits in the pool; the next points
// take it back with their own number, so a big drop builds no more labels than float at once.
TEST_F(BoardTest, PointLabelsLeaveWhenTheirFloatEndsAndAreTakenAgainForNewPoints) {
    play({"1"});
    auto labelsOnLayer = [&] {
        int n = 0;
        for (engine::Node* c : layer->getChildren())
            if (dynamic_cast<engine::Label*>(c) && c->getLocalZOrder() == 50) ++n;
        return n;
    };
    int before = labelsOnLayer();
    for (int i = 0; i < 3; ++i) layer->addScore(10 * (i + 1), Vec2(100, 400), 0.1f * float(i));
    EXPECT_EQ(labelsOnLayer(), before + 3);
    EXPECT_TRUE(layer->scoreLabelPool.empty());
    frames(50);  // the first is gone after 0.9 s, the last (shown after 0.2 s) after 1.1 s
    EXPECT_EQ(labelsOnLayer(), before + 3);
    frames(25);
    EXPECT_EQ(labelsOnLayer(), before);
    ASSERT_EQ(layer->scoreLabelPool.size(), 3u);
    engine::Label* reused = layer->scoreLabelPool.back();
    int score = layer->score;
    layer->addScore(70, Vec2(200, 300), 0);
    EXPECT_EQ(layer->scoreLabelPool.size(), 2u);
    EXPECT_EQ(reused->getParent(), layer);
    EXPECT_EQ(reused->getString(), "70");
    EXPECT_EQ(reused->getOpacity(), 255);
    EXPECT_EQ(layer->score, score + 70);
    frames(10);
    EXPECT_TRUE(reused->isVisible());
}

// A pooled sprite leaves its parent when given back and returns as it was made: opaque, upright, at
// scale 1 and shown, on the parent that takes it.
TEST_F(BoardTest, ASpritePoolHandsBackTheSpriteItWasGivenAsNew) {
    SpritePool pool("texiao_erase.png");
    engine::Sprite* first = pool.take(layer, 7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), layer);
    EXPECT_EQ(first->getLocalZOrder(), 7);
    first->setOpacity(0);
    first->setScale(0.05f);
    first->setRotation(30);
    first->setVisible(false);
    pool.give(first);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(pool.waiting(), 1u);
    engine::Node* other = engine::Node::create();
    layer->addChild(other);
    engine::Sprite* again = pool.take(other, 3);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool.waiting(), 0u);
    EXPECT_EQ(again->getParent(), other);
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_FLOAT_EQ(again->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(again->getRotation(), 0.0f);
    EXPECT_TRUE(again->isVisible());
}

// Each bursting bubble shows a star and a ring; when their animation ends they wait in the layer's
// pools, and the next burst shows them again instead of building new ones.
TEST_F(BoardTest, BurstStarsAndRingsWaitInPoolsForTheNextBurst) {
    play({"2 2 3 4 5 6 3 4 5", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0"});
    land(2, at(1, 0));
    ASSERT_EQ(kindAt(0, 0), 0);  // the group of three burst
    EXPECT_EQ(layer->burstStars.waiting(), 0u);
    frames(60);  // every star and ring has played out within half a second of its delay
    // Each of the three brings its star and ring back (the landed shot has its picture too).
    EXPECT_EQ(layer->burstStars.waiting(), 3u);
    EXPECT_EQ(layer->burstRings.waiting(), 3u);

    play({"4 4 3 2 5 6 3 2 5", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0"});
    land(4, at(1, 0));
    ASSERT_EQ(kindAt(0, 0), 0);
    EXPECT_EQ(layer->burstStars.waiting(), 0u);
    EXPECT_EQ(layer->burstRings.waiting(), 0u);
    frames(60);
    EXPECT_EQ(layer->burstStars.waiting(), 3u);
    EXPECT_EQ(layer->burstRings.waiting(), 3u);
}
