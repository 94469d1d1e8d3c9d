// Bursts and drops as the player sees and hears them: the cells empty at once for the rules, while
// the bubbles' sprites stay on the layer, fading or falling, and their sounds play; the sprites go
// when their animations end.
#include "board_fixture.h"

#include "engine/audio.h"
#include "engine/sprite.h"

#include <string>

using board_test::BoardTest;

namespace {

int effectsPlayed(const std::string& path)
{
    int n = 0;
    for (const auto& c : engine::AudioEngine::getInstance()->calls())
        n += (c.kind == engine::AudioCallKind::PlayEffect && c.path == path) ? 1 : 0;
    return n;
}

// Keeps a cell's sprite alive for the test, so it can be asked where it is after the cell let it go.
struct Watched {
    engine::Sprite* sprite = nullptr;
    engine::Vec2 home;
};

} // namespace

TEST_F(BoardTest, ABurstAndADropAreDrawnAndHeardUntilTheirAnimationsEnd) {
    // The red shot at (1,1) bursts (0,0), (0,1) and itself; (1,0) and (2,0) hang only through them.
    play({"1 1 0 0 0 0 0 0 5",
          "4 0 0 0 0 0 0 0 5",
          "4 0 0 0 0 0 0 0 5"});
    std::vector<Watched> burst, dropped;
    for (auto [r, c] : {std::pair{0, 0}, std::pair{0, 1}}) burst.push_back({layer->board[size_t(r * 9 + c)]->sprite, at(r, c)});
    for (auto [r, c] : {std::pair{1, 0}, std::pair{2, 0}}) dropped.push_back({layer->board[size_t(r * 9 + c)]->sprite, at(r, c)});
    for (auto* list : {&burst, &dropped})
        for (Watched& w : *list) {
            ASSERT_NE(w.sprite, nullptr);
            w.sprite->retain();
        }
    engine::AudioEngine::getInstance()->clearCalls();

    land(1, at(1, 1));
    EXPECT_EQ(kindAt(0, 0), 0) << "the rules see the burst cells empty at once";
    EXPECT_EQ(kindAt(1, 0), 0) << "and the dropped ones";
    EXPECT_EQ(kindAt(2, 0), 0);

    frames(15);  // 0.25 s: the bursts (0.08 s apart) are fading, the drops hopping
    EXPECT_GE(effectsPlayed("res/music/ballblast.mp3"), 1) << "the burst is heard";
    for (const Watched& w : burst) {
        EXPECT_EQ(w.sprite->getParent(), layer) << "a bursting bubble is still drawn while it fades";
        EXPECT_TRUE(w.sprite->isVisible());
        EXPECT_GT(w.sprite->getOpacity(), 0);
        EXPECT_LT(w.sprite->getOpacity(), 255) << "and it is fading";
    }
    frames(18);  // 0.55 s: the drops have hopped and are falling below their cells
    for (const Watched& w : dropped) {
        EXPECT_EQ(w.sprite->getParent(), layer) << "a dropped bubble is still drawn while it falls";
        EXPECT_TRUE(w.sprite->isVisible());
        EXPECT_GT(w.sprite->getOpacity(), 0);
        EXPECT_LT(w.sprite->getPositionY(), w.home.y) << "it is falling";
    }

    frames(90);  // every animation is over: the sprites have left the layer
    for (auto* list : {&burst, &dropped})
        for (Watched& w : *list) {
            EXPECT_EQ(w.sprite->getParent(), nullptr) << "the sprite is freed after its animation";
            w.sprite->release();
        }
}

TEST_F(BoardTest, EachSpecialBurstPlaysItsOwnSound) {
    struct Case {
        const char* top;    // the top row; the shot lands at (1,0), below its first two cells
        const char* sound;  // heard a few frames later
    };
    const Case cases[] = {
        {"13 2 0 0 0 0 0 0 5", "res/music/bomb1.mp3"},       // a bomb beside the shot goes off
        {"24 2 0 0 0 0 0 0 5", "res/music/lightning.mp3"},   // a row clearer beside the shot clears its row
        {"2 2 0 0 0 0 0 0 5", "res/music/ballblast.mp3"},    // a plain burst of three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        play({c.top});
        engine::AudioEngine::getInstance()->clearCalls();
        land(2, at(1, 0));
        EXPECT_EQ(kindAt(0, 0), 0);
        frames(5);
        EXPECT_GE(effectsPlayed(c.sound), 1);
        layer->clearMap();
    }
}
