// Little cats on fixture boards: where they are placed, freed by a burst and by a drop, the counter
// and the copy that flies to it, the last cat ending the level into the bonus, cats moving with the
// board, the fall and the landing heights, and a restart taking every cat away.
#include "board_fixture.h"

#include "engine/armature.h"
#include "engine/armature_animation.h"
#include "engine/ui/text.h"
#include "level/bw_finish_layer.h"
#include "level/little_cat.h"

#include <set>

using board_test::BoardTest;
using engine::Vec2;

namespace {

// A row of nine stones: no plain bubble for a cat.
const char* const kStones = "10 10 10 10 10 10 10 10 10";

// The little-cat animations that are children of the layer at a z-order (any z-order for -999).
int catPictures(GameLayer* layer, int z = -999)
{
    int n = 0;
    for (engine::Node* child : layer->getChildren())
        if (auto* a = dynamic_cast<engine::Armature*>(child))
            if (a->getArmatureName() == "littlecat" && (z == -999 || a->getLocalZOrder() == z)) ++n;
    return n;
}

std::string movementOf(const LittleCat* cat) { return cat->armature->getAnimation()->getCurrentMovementID(); }

} // namespace

class CatsTest : public BoardTest {
protected:
    // Plays story level `index` with that grid and `cats` trapped cats.
    void playWithCats(const std::vector<std::string>& rows, int cats, int index = 0) {
        config().levels[size_t(index)].targetCat = cats;
        play(rows, index);
    }
    // Row of each trapped cat, sorted.
    std::vector<int> catRows() const {
        std::vector<int> rows;
        for (LittleCat* cat : layer->cats) rows.push_back(cat->key / layer->boardCols);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::string label(engine::ui::Text* t) const { return t ? t->getString() : "<none>"; }
};

TEST_F(CatsTest, CatsAreSpreadOverTheRowsAndARowWithoutAPlainBubblePassesTheSearchOn) {
    const std::string plain = "1 2 3 4 5 6 7 1 2";
    struct Case {
        int stoneRow;               // -1: none
        std::vector<int> expected;  // rows of the three cats
    } cases[] = {
        {-1, {0, 4, 8}},  // 12 lines, 3 cats: every fourth row from the top
        {4, {0, 5, 9}},   // row 4 has no plain bubble: the next row takes its cat, the step goes on from there
        {0, {1, 5, 9}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows(12, plain);
        if (c.stoneRow >= 0) rows[size_t(c.stoneRow)] = kStones;
        playWithCats(rows, 3);
        EXPECT_EQ(catRows(), c.expected) << "stones on row " << c.stoneRow;
        for (LittleCat* cat : layer->cats) {
            EXPECT_EQ(cat->state, CAT_TRAPPED);
            int kind = layer->board[size_t(cat->key)]->kind;
            EXPECT_TRUE(kind >= 1 && kind <= 7) << kind;
            ASSERT_NE(cat->armature, nullptr);
            EXPECT_EQ(cat->armature->getParent(), layer);
            EXPECT_EQ(cat->armature->getLocalZOrder(), -4);
            EXPECT_EQ(movementOf(cat), "catboy_ing");
        }
        EXPECT_EQ(label(layer->needSaveNum), "3");
        EXPECT_EQ(label(layer->saveCatNum), "0");
    }
}

TEST_F(CatsTest, CatsSitOnPlainBubblesOnlyOneCatEach) {
    // Three cats, one line: the row's three plain bubbles among coins, stones and a key take one each.
    playWithCats({"8 1 10 8 2 10 9 3 10"}, 3);
    std::set<int> keys;
    for (LittleCat* cat : layer->cats) keys.insert(cat->key);
    EXPECT_EQ(keys, (std::set<int>{1, 4, 7}));
}

TEST_F(CatsTest, ALevelAskingForMoreCatsThanItHasPlainBubblesPlacesWhatFitsAndAsksForThatMany) {
    playWithCats({"1 10 10 10 10 10 10 10 2", kStones}, 3);
    EXPECT_EQ(layer->cats.size(), 2u);
    EXPECT_EQ(layer->catsToSave, 2);
    EXPECT_EQ(label(layer->needSaveNum), "2");

    // None at all: no cat, nothing to free, the level plays on.
    playWithCats({kStones, kStones}, 2);
    EXPECT_TRUE(layer->cats.empty());
    EXPECT_EQ(layer->catsToSave, 0);
    frames(3);
    EXPECT_EQ(layer->phase, PHASE_PLAYING);
    EXPECT_EQ(kindAt(0, 0), 10);
}

TEST_F(CatsTest, ALevelWithoutCatsIsNotClearedAtTheStartOfPlay) {
    playWithCats({"1 2 3 4 5 6 7 1 2"}, 0);
    frames(5);
    EXPECT_EQ(layer->phase, PHASE_PLAYING);
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 9);
}

TEST_F(CatsTest, ABurstFreesTheCatOnItsBubbleWhichFliesACopyToTheCounterAndFallsToTheGround) {
    // Row 0: a cat on one of the two reds; row 1: the second cat on the yellow at (1,7).
    playWithCats({"1 1 10 10 10 10 10 10 10", "0 0 0 0 0 0 0 4 0"}, 2);
    ASSERT_EQ(layer->cats.size(), 2u);
    LittleCat* onRed = layer->getNeedMoveCat(0) ? layer->getNeedMoveCat(0) : layer->getNeedMoveCat(1);
    ASSERT_NE(onRed, nullptr);
    float x = onRed->pos.x;
    land(1, at(1, 1));  // red, red and the red shot burst
    EXPECT_EQ(kindAt(0, 0), 0);
    ASSERT_EQ(layer->cats.size(), 1u);
    EXPECT_EQ(layer->cats[0]->key, 1 * layer->boardCols + 7);
    ASSERT_EQ(layer->freedCats.size(), 1u);
    EXPECT_EQ(layer->freedCats[0], onRed);
    EXPECT_EQ(onRed->state, CAT_RELEASED);
    EXPECT_EQ(layer->catsSaved, 1);
    EXPECT_EQ(label(layer->saveCatNum), "1");
    // The copy waits hidden in front of everything, then flies and goes.
    EXPECT_EQ(catPictures(layer, 50), 1);
    frames(150);
    EXPECT_EQ(catPictures(layer, 50), 0);
    frames(100);
    // The cat itself has reached the ground, left of the launcher: 100 to 149.
    EXPECT_EQ(onRed->state, CAT_LANDED);
    EXPECT_FLOAT_EQ(onRed->pos.x, x);
    EXPECT_GE(onRed->pos.y, 100.0f);
    EXPECT_LT(onRed->pos.y, 150.0f);
    EXPECT_EQ(onRed->armature->getPosition(), onRed->pos);
    // One cat is still trapped: the level goes on.
    EXPECT_EQ(layer->phase, PHASE_PLAYING);
    EXPECT_EQ(kindAt(1, 7), 4);
}

TEST_F(CatsTest, ACatFreedByADropStartsToFallWithItsBubble) {
    // Coins on the top row burst with a coin shot; the blue (1,0) and the green (2,0) under them drop,
    // the lower one first (0 s), the blue 0.1 s later. The only plain bubble of row 1 holds the cat.
    playWithCats({"8 8 10 10 10 10 10 10 10", "2 0 0 0 0 0 0 0 0", "3 0 0 0 0 0 0 0 0"}, 1);
    ASSERT_EQ(layer->cats.size(), 1u);
    LittleCat* cat = layer->cats[0];
    ASSERT_EQ(cat->key, 1 * layer->boardCols + 0);
    land(8, at(1, 1));
    EXPECT_EQ(kindAt(1, 0), 0);
    EXPECT_EQ(kindAt(2, 0), 0);
    ASSERT_EQ(layer->freedCats.size(), 1u);
    EXPECT_EQ(cat->state, CAT_RELEASED);
    EXPECT_FLOAT_EQ(cat->fallDelay, 0.1f);
    EXPECT_EQ(layer->catsSaved, 1);
    frames(5);  // 0.083 s
    EXPECT_EQ(cat->state, CAT_RELEASED);
    frames(2);
    EXPECT_EQ(cat->state, CAT_FALLING);
    EXPECT_EQ(movementOf(cat), "catboy_sky");
}

TEST_F(CatsTest, FreeingTheLastCatBurstsTheWholeBoardAndTheLevelEndsWonThroughTheBonus) {
    playWithCats({"1 1 10 10 10 10 10 10 10"}, 1);
    ASSERT_EQ(layer->cats.size(), 1u);
    land(1, at(1, 1));
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 7);  // the stones are left
    int scoreBefore = layer->score;
    frames(1);
    EXPECT_EQ(layer->phase, PHASE_CLEARING);
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 0);
    EXPECT_NEAR(layer->bonusCountdown + 1.0f / 60, 0.08f * 7 + 1.0f, 1e-5f);  // counted down once already
    frames(55);
    EXPECT_EQ(layer->score, scoreBefore + 20);  // only the reds' delayed points so far: the stones wait 1 s
    bool cheered = false;
    for (int i = 0; i < 60 * 20 && !layer->finishPanel(); ++i) {
        frames(1);
        if (layer->phase == PHASE_BONUS && !cheered) {
            cheered = true;
            // Every stone burst with its points: 10, 10, 10, 20, 30, 40, 50.
            EXPECT_EQ(layer->score, scoreBefore + 20 + 170);
            ASSERT_EQ(layer->freedCats.size(), 1u);
            EXPECT_TRUE(layer->freedCats[0]->cheering || layer->freedCats[0]->state == CAT_CHEERING);
        }
    }
    EXPECT_TRUE(cheered);
    EXPECT_EQ(layer->result, 1);
    auto* panel = dynamic_cast<bwFinishLayer*>(layer->finishPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->won);
}

TEST_F(CatsTest, TheLastCatFreedWhileAShotFliesWaitsForTheShotToResolve) {
    playWithCats({"1 1 10 10 10 10 10 10 10"}, 1);
    land(1, at(1, 1));
    ASSERT_TRUE(layer->cats.empty());
    layer->shotInFlight = true;  // another shot is still on its way
    frames(3);
    EXPECT_EQ(layer->phase, PHASE_PLAYING);
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 7);
    layer->shotInFlight = false;
    frames(1);
    EXPECT_EQ(layer->phase, PHASE_CLEARING);
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 0);
}

TEST_F(CatsTest, TrappedCatsFollowTheirBubblesAndMoveWithTheBoardOrWithARotatedBubble) {
    playWithCats({"1 2 3 4 5 6 7 1 2", "1 2 3 4 5 6 7 1 2", "1 2 3 4 5 6 7 1 2"}, 1);
    ASSERT_EQ(layer->cats.size(), 1u);
    LittleCat* cat = layer->cats[0];
    bubble* b = layer->board[size_t(cat->key)];
    frames(2);
    EXPECT_EQ(cat->pos, b->pos);
    float y = b->pos.y;
    layer->shiftBoard(-60, true);
    frames(120);
    EXPECT_LT(b->pos.y, y - 50);  // the bubble came down with the board
    EXPECT_EQ(cat->pos, b->pos);
    EXPECT_EQ(cat->armature->getPosition(), cat->pos);

    // A rotator hands the cat to the neighbouring cell: it follows that bubble now.
    int from = cat->key, to = from + layer->boardCols;
    EXPECT_TRUE(layer->ChangCatMapKey(from, to));
    EXPECT_FALSE(layer->ChangCatMapKey(from, to));  // nobody left on `from`
    frames(1);
    EXPECT_EQ(cat->key, to);
    EXPECT_EQ(cat->pos, layer->board[size_t(to)]->pos);
}

TEST_F(CatsTest, KeysHoldingACatAreTakenOutOfAListOnce) {
    playWithCats({"1 10 10 10 10 10 10 10 10"}, 1);
    ASSERT_EQ(layer->cats.size(), 1u);
    std::vector<int> keys{5, 0, 3, 0};
    layer->removeKeyFromCat(keys);
    EXPECT_EQ(keys, (std::vector<int>{5, 3, 0}));
}

TEST_F(CatsTest, ARestartTakesEveryCatAwayTrappedAndFreed) {
    playWithCats({"1 1 10 10 10 10 10 10 10", "0 0 0 0 0 0 0 4 0"}, 2);
    land(1, at(1, 1));
    ASSERT_EQ(layer->freedCats.size(), 1u);
    frames(2);
    EXPECT_EQ(catPictures(layer), 3);  // two cats and the flying copy
    playWithCats({"1 2 3 4 5 6 7 1 2"}, 1);
    EXPECT_TRUE(layer->freedCats.empty());
    EXPECT_EQ(layer->cats.size(), 1u);
    EXPECT_EQ(layer->catsSaved, 0);
    EXPECT_EQ(catPictures(layer, -4), 1);
}

TEST_F(CatsTest, AFreedCatLandsHigherAroundTheLauncherAndStandsFurtherBackTheHigherItLands) {
    struct Case {
        float x;
        float low, high;  // landing height range
    } cases[] = {{100, 100, 150}, {200, 170, 220}, {140, 100, 150}, {141, 170, 220}, {343, 170, 220}, {344, 100, 150}};
    for (const Case& c : cases)
        for (long seed = 1; seed <= 12; ++seed) {
            srand48(seed);
            LittleCat cat;
            ASSERT_NE(cat.initCat(CAT_TRAPPED, 0, Vec2(c.x, 600)), nullptr);
            cat.playDownAction(0.05f, Vec2(c.x, 100));
            cat.update(0.04f);
            EXPECT_EQ(cat.state, CAT_RELEASED);
            cat.update(0.02f);
            ASSERT_EQ(cat.state, CAT_FALLING);
            for (int i = 0; i < 600 && cat.state == CAT_FALLING; ++i) cat.update(1.0f / 60);
            ASSERT_EQ(cat.state, CAT_LANDED);
            EXPECT_GE(cat.pos.y, c.low) << c.x;
            EXPECT_LT(cat.pos.y, c.high) << c.x;
            EXPECT_FLOAT_EQ(cat.pos.x, c.x);
            EXPECT_EQ(cat.armature->getLocalZOrder(), -int((cat.pos.y - 100) / 10));
        }
}

TEST_F(CatsTest, AFallingCatMovesTwoHundredUnitsASecond) {
    LittleCat cat;
    ASSERT_NE(cat.initCat(CAT_TRAPPED, 0, Vec2(60, 600)), nullptr);
    cat.playDownAction(0, Vec2(60, 100));
    cat.update(0.01f);
    ASSERT_EQ(cat.state, CAT_FALLING);
    cat.update(0.5f);
    EXPECT_NEAR(cat.pos.y, 500.0f, 0.01f);
    EXPECT_EQ(cat.armature->getPosition(), cat.pos);
}

TEST_F(CatsTest, ATrappedCatCriesNowAndThenAndALandedOneSitsDownAndCheersWhenTheLevelIsWon) {
    for (int i = 0; i < 200; ++i) {
        float t = LittleCat::randomCryTime();
        ASSERT_GE(t, 5.0f);
        ASSERT_LT(t, 11.0f);
    }
    // Two cats, so that freeing one does not end the level.
    playWithCats({"1 2 3 4 5 6 7 1 2", "1 2 3 4 5 6 7 1 2"}, 2);
    ASSERT_EQ(layer->cats.size(), 2u);
    LittleCat* cat = layer->cats[0];
    cat->cryTimer = 0.001f;
    frames(1);
    EXPECT_EQ(movementOf(cat), "catboy_cry");
    EXPECT_GE(cat->cryTimer, 5.0f);
    frames(70);  // the cry ends (61 frames): back to the trapped movement
    EXPECT_EQ(movementOf(cat), "catboy_ing");

    layer->removeCatByMapKey(cat->key, 0);
    for (int i = 0; i < 600 && cat->state != CAT_LANDED; ++i) frames(1);
    ASSERT_EQ(cat->state, CAT_LANDED);
    EXPECT_EQ(movementOf(cat), "catboy_sky_Ground");
    frames(30);  // the landing ends (25 frames): the cat sits
    EXPECT_EQ(movementOf(cat), "catboy_ing_Ground");

    cat->setVectory(true);
    EXPECT_GE(cat->cheerTimer, 0.0f);
    EXPECT_LT(cat->cheerTimer, 1.0f);
    frames(70);
    EXPECT_EQ(cat->state, CAT_CHEERING);
    EXPECT_FALSE(cat->cheering);
    EXPECT_EQ(movementOf(cat), "catboy_Ground");
}
