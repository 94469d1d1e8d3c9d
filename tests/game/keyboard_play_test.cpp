// Keyboard play: the arrows turn the launcher through the same steps as a finger, space shoots along
// the aim, tab swaps the loaded and the waiting bubble, and none of them acts while the game is paused.
#include "board_fixture.h"

#include "engine/director.h"
#include "engine/event.h"

using board_test::BoardTest;
using engine::KeyCode;

namespace {
void press(KeyCode k, int times = 1)
{
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    for (int i = 0; i < times; ++i) events->dispatchKey(k, true);
    events->dispatchKey(k, false);
}
} // namespace

TEST_F(BoardTest, ArrowsAimSpaceShootsTabSwaps)
{
    play({"1 1 2 2 3 3 1 1 2", "2 2 3 3 1 1 2 2 3"});
    frames(2);
    ASSERT_NE(layer->gunBubble, nullptr);
    ASSERT_NE(layer->nextBubble, nullptr);

    // Ten presses to the right: the launcher turns 20 degrees clockwise and the dotted path shows.
    press(KeyCode::KEY_RIGHT_ARROW, 10);
    EXPECT_TRUE(layer->aiming);
    EXPECT_NEAR(layer->gunRotationFor(layer->aimPoint), 20.0f, 0.5f);
    EXPECT_GT(layer->aimPoint.x, layer->getGunPosition().x);
    // The aim stops short of the walls however long the key is held.
    press(KeyCode::KEY_LEFT_ARROW, 200);
    EXPECT_NEAR(layer->gunRotationFor(layer->aimPoint), -80.0f, 0.5f);
    EXPECT_GE(layer->aimPoint.y, 210.0f);

    // Tab swaps the two bubbles.
    bubble* loaded = layer->gunBubble;
    bubble* waiting = layer->nextBubble;
    press(KeyCode::KEY_TAB);
    EXPECT_EQ(layer->gunBubble, waiting);
    EXPECT_EQ(layer->nextBubble, loaded);

    // Paused, the keys do nothing.
    layer->paused = true;
    int fired = layer->shotsFired;
    press(KeyCode::KEY_SPACE);
    press(KeyCode::KEY_TAB);
    EXPECT_EQ(layer->shotsFired, fired);
    EXPECT_EQ(layer->gunBubble, waiting);
    layer->paused = false;

    // Space shoots the loaded bubble along the aim.
    press(KeyCode::KEY_RIGHT_ARROW, 40);
    press(KeyCode::KEY_SPACE);
    EXPECT_TRUE(layer->shotInFlight);
    EXPECT_FALSE(layer->aiming);
    EXPECT_EQ(layer->shotsFired, fired + 1);
}
