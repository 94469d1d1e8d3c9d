// The autoplay bot and the trapped cats: of two equal bursts it takes the one that frees a cat, on
// whichever side the cat sits, and the shot it fires does free it.
#include "board_fixture.h"

#include "app/autoplay/autoplay_bot.h"
#include "level/little_cat.h"

using board_test::BoardTest;
using engine::Vec2;

TEST_F(BoardTest, OfTwoEqualBurstsTheBotTakesTheOneThatFreesTheCat) {
    // Two red pairs, one in each top corner: either burst takes three bubbles. The cats hold on to the
    // blue row beneath the stones, so that freeing one does not end the level.
    for (int side : {0, 1}) {
        config().levels[0].targetCat = 2;
        play({"1 1 10 10 10 10 10 1 1", "0 0 0 0 2 0 0 0 0", "0 0 0 0 2 0 0 0 0"});
        ASSERT_EQ(layer->cats.size(), 2u);
        // One cat on a red of the chosen side, the other on a blue in the middle.
        LittleCat* onRed = nullptr;
        for (LittleCat* cat : layer->cats)
            if (layer->board[size_t(cat->key)]->kind == 1) onRed = cat;
        ASSERT_NE(onRed, nullptr);
        moveCat(onRed, side == 0 ? 0 : 8);
        layer->changeShootBubble(1);
        ASSERT_NE(layer->nextBubble, nullptr);
        layer->nextBubble->kind = 3;  // bursts nothing anywhere

        AutoplayBot bot(7);
        ShotChoice c = bot.choose(*layer);
        ASSERT_TRUE(c.found);
        EXPECT_EQ(c.burst, 3);
        int col = c.path.key % layer->boardCols;
        if (side == 0) {
            EXPECT_LT(col, 4) << "the cat is on the left";
        } else {
            EXPECT_GT(col, 4) << "the cat is on the right";
        }
        Vec2 launch = layer->getGunPosition();
        layer->touchBeganAt(launch + (c.target - launch) * 0.6f);
        layer->touchMovedAt(c.target);
        layer->touchEndedAt(c.target);
        for (int i = 0; i < 240 && layer->shotInFlight; ++i) frames(1);
        frames(5);
        EXPECT_EQ(layer->catsSaved, 1) << "side " << side;
        EXPECT_EQ(layer->cats.size(), 1u);
    }
}
