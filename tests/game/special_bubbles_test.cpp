// Special bubbles on small boards: the burst areas of bombs, lightning, rainbows, magic bubbles and
// row clearers; what keys, bombs, row clearers, fillers and row painters do beside a landing shot;
// chameleons, flicker bubbles and rotators. Rows 1, 3, 5 ... are the shifted ones on these boards.
#include "board_fixture.h"

#include "board/special_areas.h"
#include "level/little_cat.h"

#include <set>

using board_test::BoardTest;
using engine::Vec2;

namespace {

// Hex distance of two cells when the odd rows are shifted right by half a cell.
int hexDistance(int r1, int c1, int r2, int c2)
{
    auto cube = [](int r, int c, int& x, int& y, int& z) {
        x = c - (r - (r & 1)) / 2;
        z = r;
        y = -x - z;
    };
    int x1, y1, z1, x2, y2, z2;
    cube(r1, c1, x1, y1, z1);
    cube(r2, c2, x2, y2, z2);
    return std::max({std::abs(x1 - x2), std::abs(y1 - y2), std::abs(z1 - z2)});
}

std::set<int> asSet(const std::vector<int>& v) { return std::set<int>(v.begin(), v.end()); }

} // namespace

class SpecialBubbles : public BoardTest {
protected:
    int key(int row, int col) const { return row * layer->boardCols + col; }
    // The rows these tests draw are the ones the layout shifts.
    void checkLayout() const {
        ASSERT_FALSE(layer->isRowShifted(0));
        ASSERT_TRUE(layer->isRowShifted(1));
    }
    static const std::vector<std::string>& fullBoard() {
        static const std::vector<std::string> rows{
            "2 3 4 5 6 2 3 4 5", "3 4 5 6 2 3 4 5 6", "4 5 6 2 3 4 5 6 2", "5 6 2 3 4 5 6 2 3",
            "6 2 3 4 5 6 2 3 4", "2 3 4 5 6 2 3 4 5", "3 4 5 6 2 3 4 5 6"};
        return rows;
    }
};

TEST_F(SpecialBubbles, ABombShotBurstsItselfAndItsOccupiedNeighboursOnly) {
    play({"2 3 4 5 6 2 3 4 5", "3 4 5 6 2 3 4 5 6", "4 5 6 2 0 4 5 6 2"});
    checkLayout();
    land(KIND_BOMB, at(2, 4));
    for (auto [r, c] : {std::pair{2, 4}, {2, 3}, {1, 3}, {1, 4}, {2, 5}}) EXPECT_EQ(kindAt(r, c), 0) << r << "," << c;
    // Two steps away, or held by the top row through other bubbles: untouched.
    for (auto [r, c] : {std::pair{0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 5}, {2, 2}, {2, 6}})
        EXPECT_GT(kindAt(r, c), 0) << r << "," << c;
}

TEST_F(SpecialBubbles, BigBombsReachEveryOccupiedCellWithinThreeSteps) {
    std::vector<std::string> rows = fullBoard();
    rows[3] = "5 6 2 3 0 5 6 2 3";  // one empty cell within reach
    play(rows);
    checkLayout();
    for (int kind : {int(KIND_BIG_BOMB), 301, 303}) {
        std::vector<int> list{key(4, 4)};
        layer->getBombList(key(4, 4), kind, FILTER_BOMB, list);
        std::set<int> expected;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 9; ++c)
                if (hexDistance(4, 4, r, c) <= 3 && kindAt(r, c) > 0) expected.insert(key(r, c));
        EXPECT_EQ(list.front(), key(4, 4));
        EXPECT_EQ(asSet(list), expected) << kind;
        EXPECT_EQ(list.size(), expected.size()) << kind;  // each once
        EXPECT_FALSE(asSet(list).count(key(3, 4)));
    }
    // A plain bomb and every other kind reach one step.
    std::vector<int> list;
    layer->getBombList(key(4, 4), KIND_BOMB, FILTER_BOMB, list);
    EXPECT_EQ(list.size(), 6u);  // the bomb and five occupied neighbours: (3,4) is empty
}

TEST_F(SpecialBubbles, ABigBombCaughtInABombsBlastGoesOffWithReachOne) {
    play({"2 3 4 5 6 2 3 4 5", "3 4 5 6 27 3 4 5 6", "4 5 6 2 0 4 5 6 2"});
    checkLayout();
    land(KIND_BOMB, at(2, 4));
    // The big bomb at (1,4) went off: its own neighbours in the top row burst ...
    EXPECT_EQ(kindAt(1, 4), 0);
    EXPECT_EQ(kindAt(0, 4), 0);
    EXPECT_EQ(kindAt(0, 5), 0);
    EXPECT_EQ(kindAt(1, 5), 0);
    // ... but no further than one step from it.
    EXPECT_EQ(kindAt(0, 3), 5);
    EXPECT_EQ(kindAt(0, 6), 3);
    EXPECT_EQ(kindAt(0, 2), 4);
}

TEST_F(SpecialBubbles, ALightningChainOnFiveConnectedBubblesBurstsThoseFiveAndStops) {
    for (long seed : {1L, 7L, 99L}) {
        srand48(seed);
        play({"1 2 3 0 0 0 3 4 0", "4 0 0 0 0 0 0 0 0"});
        land(403, at(1, 1));
        for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}) EXPECT_EQ(kindAt(r, c), 0) << seed;
        EXPECT_EQ(kindAt(0, 6), 3) << seed;
        EXPECT_EQ(kindAt(0, 7), 4) << seed;
    }
}

TEST_F(SpecialBubbles, ALightningChainRunsThroughAdjacentBubblesToItsLength) {
    play(fullBoard());
    for (auto [kind, length] : {std::pair{401, 8u}, {402, 13u}, {403, 18u}}) {
        for (long seed : {3L, 4L, 5L}) {
            srand48(seed);
            int start = key(3, 4);
            std::vector<int> chain{start};
            layer->getLightningList(start, kind, FILTER_LIGHTNING, chain);
            ASSERT_EQ(chain.size(), length) << kind << " seed " << seed;
            EXPECT_EQ(chain.front(), start);
            EXPECT_EQ(asSet(chain).size(), chain.size()) << "a cell twice in the chain";
            for (size_t i = 1; i < chain.size(); ++i) {
                bool touches = false;
                for (size_t j = 0; j < i && !touches; ++j) touches = listHasKey(layer->neighbourKeys(chain[j]), chain[i]);
                EXPECT_TRUE(touches) << "link " << i << " of " << kind;
            }
        }
    }
}

TEST_F(SpecialBubbles, ALightningShotDrawsOneStrokePerLinkOfItsChain) {
    play({"1 2 3 0 0 0 0 0 0", "4 0 0 0 0 0 0 0 0"});
    auto strokes = [&] {
        int n = 0;
        for (engine::Node* child : layer->getChildren())
            n += child->getLocalZOrder() == 50 && child->getAnchorPoint() == Vec2(0, 0.5f) ? 1 : 0;
        return n;
    };
    int before = strokes();
    engine::clearLog();
    land(401, at(1, 1));
    EXPECT_EQ(strokes() - before, 4);  // five bubbles, four links
    EXPECT_TRUE(engine::logContains("res/music/lightning.mp3"));
    frames(120);
    EXPECT_EQ(strokes(), before);  // each stroke removes itself
}

TEST_F(SpecialBubbles, ARainbowShotBurstsTheColourGroupsThatReachThreeWithIt) {
    // (1,1) touches (0,1) and (0,2); red (0,0)-(0,1) makes three with the rainbow, blue (0,2) alone does not.
    play({"1 1 2 3 0 0 0 0 5"});
    checkLayout();
    land(KIND_RAINBOW, at(1, 1));
    EXPECT_EQ(kindAt(0, 0), 0);
    EXPECT_EQ(kindAt(0, 1), 0);
    EXPECT_EQ(kindAt(1, 1), 0);
    EXPECT_EQ(kindAt(0, 2), 2);
    EXPECT_EQ(kindAt(0, 3), 3);

    // Two groups at once: red on the left, blue on the right of the landing cell.
    play({"1 1 0 2 2 0 0 0 5", "0 0 0 0 0 0 0 0 0"});
    land(KIND_RAINBOW, at(0, 2));
    EXPECT_EQ(kindAt(0, 0) + kindAt(0, 1) + kindAt(0, 2) + kindAt(0, 3) + kindAt(0, 4), 0);
}

TEST_F(SpecialBubbles, ARainbowShotWithNoPairBesideItStaysARainbow) {
    play({"1 2 0 0 0 0 0 0 5"});
    land(KIND_RAINBOW, at(1, 0));
    EXPECT_EQ(kindAt(1, 0), KIND_RAINBOW);
    EXPECT_EQ(kindAt(0, 0), 1);
    EXPECT_EQ(kindAt(0, 1), 2);
    EXPECT_EQ(layer->comboCount, 0);
}

TEST_F(SpecialBubbles, MagicBubblesActAsTheLightningBigBombOrRainbowOfTheirTier) {
    play(fullBoard());
    Board& board = layer->model();
    const int start = key(3, 4);
    for (int tier = 0; tier < 3; ++tier) {
        int magic = 501 + tier;
        std::vector<int> asBomb, asBigBomb;
        special::magicArea(board, start, magic, asBomb, [](int) { return 1; });
        special::bombArea(board, start, 301 + tier, FILTER_BOMB, asBigBomb);
        EXPECT_EQ(asBomb, asBigBomb) << magic;
        EXPECT_GT(asBomb.size(), 7u) << "three steps, not one";

        std::vector<int> asLightning;
        EXPECT_EQ(special::magicArea(board, start, magic, asLightning, [](int) { return 0; }), special::MagicAct::Lightning);
        EXPECT_EQ(asLightning.size(), size_t(special::lightningLength(401 + tier))) << magic;

        std::vector<int> asRainbow, rainbow;
        EXPECT_EQ(special::magicArea(board, start, magic, asRainbow, [](int n) { return 2 % n; }), special::MagicAct::Rainbow);
        special::rainbowArea(board, start, rainbow);
        EXPECT_EQ(asRainbow, rainbow) << magic;
    }
    // On the board one draw of the game's generator decides; the big bomb bursts at its quick step.
    int bombs = 0;
    for (long seed = 1; seed < 12; ++seed) {
        srand48(seed);
        bool bomb = lrand48() % 3 == 1;
        srand48(seed);
        std::vector<int> list{start};
        layer->getMagicList(start, 501, FILTER_MAGIC, list);
        EXPECT_FLOAT_EQ(layer->eraseInterval, bomb ? 0.015f : 0.08f) << seed;
        if (bomb) {
            std::vector<int> bigBomb;
            layer->getBombList(start, 301, FILTER_BOMB, bigBomb);
            EXPECT_EQ(list, bigBomb);
            ++bombs;
        }
    }
    EXPECT_GT(bombs, 0);
}

TEST_F(SpecialBubbles, TheRowIsCollectedOutwardsFromTheKey) {
    play({"1 2 0 4 5 6 7 1 2"});
    std::vector<int> row;
    layer->getOneLineBubble(key(0, 4), row, 0, FILTER_OCCUPIED);
    EXPECT_EQ(row, (std::vector<int>{4, 5, 3, 6, 7, 1, 8, 0}));
    std::vector<int> any;
    layer->getOneLineBubble(key(0, 0), any, 0, FILTER_ANY);
    EXPECT_EQ(any, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(SpecialBubbles, BombsAndRowClearersBesideALandingShotGoOff) {
    // (2,0) touches the row clearer at (1,0): the whole row 1 bursts.
    play({"2 3 4 5 6 2 3 4 5", "24 4 5 6 2 3 4 5 6", "0 0 0 0 0 0 0 0 0"});
    checkLayout();
    land(3, at(2, 0));
    for (int c = 0; c < 9; ++c) EXPECT_EQ(kindAt(1, c), 0) << c;
    EXPECT_EQ(kindAt(2, 0), 0);  // the shot lost its hold and fell
    for (int c = 0; c < 9; ++c) EXPECT_GT(kindAt(0, c), 0) << c;

    // A bomb beside the landing cell goes off with its neighbours.
    play({"2 3 4 5 6 2 3 4 5", "3 4 13 6 2 3 4 5 6", "0 0 0 0 0 0 0 0 0"});
    land(6, at(2, 2));
    EXPECT_EQ(kindAt(1, 2), 0);
    EXPECT_EQ(kindAt(1, 1), 0);
    EXPECT_EQ(kindAt(1, 3), 0);
    EXPECT_EQ(kindAt(0, 2), 0);
    EXPECT_EQ(kindAt(0, 3), 0);
    EXPECT_EQ(kindAt(0, 1), 3);
    EXPECT_EQ(kindAt(1, 0), 3);
}

TEST_F(SpecialBubbles, AFillerFillsItselfAndItsEmptyNeighboursWithTheShotsColour) {
    // The filler (1,1) touches (1,2) and (2,2), both empty, and the landing cell (2,1).
    play({"2 3 4 5 6 2 3 4 5", "3 15 0 5 6 2 3 4 5", "0 0 0 0 0 0 0 0 0"});
    checkLayout();
    land(4, at(2, 1));
    EXPECT_EQ(kindAt(1, 1), 4);
    EXPECT_EQ(kindAt(1, 2), 4);
    EXPECT_EQ(kindAt(2, 2), 4);
    EXPECT_EQ(kindAt(2, 1), 4);
    EXPECT_EQ(kindAt(1, 0), 3);
    EXPECT_NE(layer->board[size_t(key(1, 2))]->body, nullptr);  // the filled cells take part in physics
    EXPECT_NE(layer->board[size_t(key(2, 2))]->joint, nullptr);
    frames(30);
    EXPECT_TRUE(engine::logContains("res/music/addball.mp3"));
}

TEST_F(SpecialBubbles, AFillerBesideASpecialShotFillsNothing) {
    play({"2 3 4 5 6 2 3 4 5", "4 15 0 5 6 2 3 4 5", "0 0 0 0 0 0 0 0 0"});
    land(KIND_RAINBOW, at(2, 1));  // stays: no colour pair beside it
    EXPECT_EQ(kindAt(2, 1), KIND_RAINBOW);
    EXPECT_EQ(kindAt(1, 1), KIND_FILLER);
    EXPECT_EQ(kindAt(1, 2), 0);
    EXPECT_EQ(kindAt(2, 2), 0);
}

TEST_F(SpecialBubbles, RowPaintersPaintTheirRow) {
    // 16 paints with the shot's colour; the empty cells of the row stay empty.
    play({"2 3 4 5 6 2 3 4 5", "3 16 5 0 6 2 0 4 5", "0 0 0 0 0 0 0 0 0"});
    land(2, at(2, 1));
    for (int c : {0, 1, 2, 4, 5, 7, 8}) EXPECT_EQ(kindAt(1, c), 2) << c;
    EXPECT_EQ(kindAt(1, 3), 0);
    EXPECT_EQ(kindAt(1, 6), 0);
    EXPECT_EQ(kindAt(0, 0), 2);  // other rows keep their colours
    frames(1);
    EXPECT_TRUE(engine::logContains("res/music/linecolour.mp3"));

    // 17-23 paint with their own colour, whatever the shot.
    for (int painter = KIND_ROW_PAINTER_1; painter <= KIND_ROW_PAINTER_7; ++painter) {
        play({"2 3 4 5 6 2 3 4 5", "3 " + std::to_string(painter) + " 5 6 2 3 4 5 6", "0 0 0 0 0 0 0 0 0"});
        land(6, at(2, 1));
        for (int c = 0; c < 9; ++c) EXPECT_EQ(kindAt(1, c), painter - 16) << painter << " col " << c;
    }
}

TEST_F(SpecialBubbles, ARowPainterBesideASpecialShotPaintsTheRowWithTheShotsKind) {
    play({"2 3 4 5 6 2 3 4 5", "4 16 5 6 2 3 4 5 6", "0 0 0 0 0 0 0 0 0"});
    land(KIND_RAINBOW, at(2, 1));  // stays: no colour pair beside it
    EXPECT_EQ(kindAt(2, 1), KIND_RAINBOW);
    for (int c = 0; c < 9; ++c) EXPECT_EQ(kindAt(1, c), KIND_RAINBOW) << "col " << c;
    EXPECT_EQ(kindAt(0, 0), 2) << "other rows keep their colours";
}

TEST_F(SpecialBubbles, AShotBesideAKeyDropsTheWholeBoard) {
    // Away from the key nothing special happens.
    play({"9 2 3 4 5 6 2 3 4", "0 4 5 6 2 0 4 5 6"});
    int occupied = layer->getBubblesNumber(FILTER_OCCUPIED);
    land(5, at(1, 5));
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), occupied + 1);
    EXPECT_EQ(layer->getChildByTag(5000), nullptr);
    // Beside it, every bubble drops and the key flies.
    land(5, at(1, 0));
    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 0);
    engine::Node* keyAnim = layer->getChildByTag(5000);
    ASSERT_NE(keyAnim, nullptr);
    EXPECT_EQ(keyAnim->getPosition(), layer->cellCentre(0, 0));
    frames(60);
}

TEST_F(SpecialBubbles, AChameleonTakesTheColourOfAPlainBubbleBurstingBesideIt) {
    play({"1 1 11 3 0 0 0 0 5", "0 0 11 0 0 0 0 0 0"});
    land(1, at(1, 0));
    EXPECT_EQ(kindAt(0, 0), 0);
    EXPECT_EQ(kindAt(0, 2), 1);   // beside (0,1)
    EXPECT_EQ(kindAt(1, 2), 11);  // touches none of the burst
    EXPECT_EQ(kindAt(0, 3), 3);
}

TEST_F(SpecialBubbles, FlickerBubblesStepTheirColourAfterEveryShot) {
    play({"29 2 3 4 5 6 2 3 4"});
    bubble* flicker = layer->board[0];
    ASSERT_EQ(flicker->buff, 1);
    ASSERT_GE(flicker->kind, 1);
    ASSERT_LE(flicker->kind, 7);
    EXPECT_NE(flicker->buffMark, nullptr);
    setKind(0, 6, /*flicker=*/true);
    layer->updateShootEndBubble();
    EXPECT_EQ(flicker->kind, 7);
    layer->updateShootEndBubble();
    EXPECT_EQ(flicker->kind, 1);
    EXPECT_EQ(kindAt(0, 1), 2);  // an ordinary bubble keeps its colour
}

TEST_F(SpecialBubbles, ARotatorTurnsItsRingOneStepAfterEveryShot) {
    play({"2 3 4 5 6 2 3 4 5", "3 4 5 1 2 3 4 5 6", "4 5 6 6 28 3 4 5 6", "5 6 2 0 4 5 6 2 3"});
    checkLayout();
    // The ring of (2,4) from the left, clockwise: (2,3), (1,3), (1,4), (2,5), (3,4), (3,3).
    const std::vector<int> ring{key(2, 3), key(1, 3), key(1, 4), key(2, 5), key(3, 4), key(3, 3)};
    ASSERT_EQ(layer->neighbourKeys(key(2, 4)), ring);
    std::vector<int> before;
    for (int k : ring) before.push_back(layer->board[size_t(k)]->kind);
    layer->updateShootEndBubble();
    for (size_t s = 0; s < ring.size(); ++s)
        EXPECT_EQ(layer->board[size_t(ring[s])]->kind, before[(s + 1) % ring.size()]) << s;
    EXPECT_EQ(kindAt(2, 4), KIND_ROTATOR);
    // Each bubble starts at its neighbour's place and travels into its own cell.
    bubble* left = layer->board[size_t(ring[0])];
    EXPECT_LT(left->pos.distance(layer->board[size_t(ring[1])]->home), 1.0f);
    frames(90);
    EXPECT_LT(left->pos.distance(left->home), 4.0f);
    // The empty cell (3,3) travelled to (3,4).
    EXPECT_EQ(kindAt(3, 4), 0);
    EXPECT_EQ(layer->board[size_t(key(3, 4))]->body, nullptr);
    EXPECT_NE(layer->board[size_t(key(3, 3))]->body, nullptr);
}

TEST_F(SpecialBubbles, WhatARotatorsTurnCutsOffDropsAtOnce) {
    // The ring of the top-row rotator (0,1): (0,0), (0,2), (1,1), (1,0). The 3 at (1,0) holds up the
    // 4 at (2,0); the turn carries the 3 on to (1,1), beside the rotator, and leaves the 4 hanging.
    play({"0 28 0 0 0 0 0 0 5", "3 0 0 0 0 0 0 0 5", "4 0 0 0 0 0 0 0 5"});
    layer->updateShootEndBubble();
    EXPECT_EQ(kindAt(1, 1), 3) << "the ring turned";
    EXPECT_EQ(kindAt(1, 0), 0);
    EXPECT_EQ(kindAt(2, 0), 0) << "the bubble the turn cut off dropped";
    std::vector<int> hanging;
    layer->getSeparateBubble(hanging);
    EXPECT_TRUE(hanging.empty()) << "nothing is left hanging after the turn";
    EXPECT_EQ(kindAt(2, 8), 5);
}

TEST_F(SpecialBubbles, ARotatorAtTheLeftEdgeTurnsOnlyTheNeighboursItHas) {
    play({"2 3 4 5 6 2 3 4 5", "3 4 5 1 2 3 4 5 6", "28 5 6 6 2 3 4 5 6", "6 6 2 0 4 5 6 2 3"});
    const std::vector<int> ring{key(1, 0), key(2, 1), key(3, 0)};
    ASSERT_EQ(layer->neighbourKeys(key(2, 0)), ring);
    layer->updateShootEndBubble();
    EXPECT_EQ(kindAt(1, 0), 5);
    EXPECT_EQ(kindAt(2, 1), 6);
    EXPECT_EQ(kindAt(3, 0), 3);
    EXPECT_EQ(kindAt(1, 1), 4);  // not in the ring
}

TEST_F(SpecialBubbles, AFlickerBubbleCarriedByARotatorKeepsFlickering) {
    play({"2 3 4 5 6 2 3 4 5", "3 4 5 29 2 3 4 5 6", "4 5 6 6 28 3 4 5 6", "5 6 2 1 4 5 6 2 3"});
    // (1,3) is ring[1]: after the turn its contents sit in ring[0] = (2,3).
    bubble* flicker = layer->board[size_t(key(1, 3))];
    ASSERT_EQ(flicker->buff, 1);
    int colour = flicker->kind;
    layer->updateShootEndBubble();
    bubble* moved = layer->board[size_t(key(2, 3))];
    EXPECT_EQ(moved->kind, colour == 7 ? 1 : colour + 1);  // stepped, then carried
    EXPECT_EQ(moved->buff, 1);
    EXPECT_NE(moved->buffMark, nullptr);
    EXPECT_EQ(layer->board[size_t(key(1, 3))]->buff, 0);  // took the plain bubble of (1,4)
    EXPECT_EQ(layer->board[size_t(key(1, 3))]->buffMark, nullptr);
}

TEST_F(SpecialBubbles, TrappedCatsTurnWithTheirBubblesAroundARotator) {
    config().levels[0].targetCat = 2;
    play({"2 3 4 5 6 2 3 4 5", "3 4 5 1 2 3 4 5 6", "4 5 6 6 28 3 4 5 6", "5 6 2 1 4 5 6 2 3"});
    ASSERT_EQ(layer->cats.size(), 2u);
    // One cat on the ring's first cell, one on its second.
    const std::vector<int> ring = layer->neighbourKeys(key(2, 4));
    moveCat(layer->cats[0], ring[0]);
    moveCat(layer->cats[1], ring[1]);
    int kind0 = layer->board[size_t(ring[0])]->kind, kind1 = layer->board[size_t(ring[1])]->kind;
    layer->updateShootEndBubble();
    // Each cat went with its bubble: the second cell's moved into the first, the first's to the last.
    EXPECT_EQ(layer->cats[1]->key, ring[0]);
    EXPECT_EQ(layer->cats[0]->key, ring.back());
    EXPECT_EQ(layer->board[size_t(ring[0])]->kind, kind1);
    EXPECT_EQ(layer->board[size_t(ring.back())]->kind, kind0);
}
