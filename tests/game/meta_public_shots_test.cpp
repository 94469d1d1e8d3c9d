// Pictures of the public and account dialogs drawn headless at two screen sizes, for a person to
// look at ($PAWPOP_SHOTS_DIR, else the build folder); each must show its board over the start scene.
#include "engine/texture.h"
#include "meta/bw_player_helper_layer.h"
#include "meta/daily_tasks.h"
#include "platform/canvas.h"
#include "meta_public_fixture.h"

#include <cstdlib>

using namespace meta_test;

namespace {
struct Shot {
    const char* name;
    int type;  // a PUBLIC_UI_TYPE, or -1 for the sign-in form
};
const Shot kShots[] = {
    {"public-lottery", PUBLIC_UI_CHOUJIANG},   {"public-tasks", PUBLIC_UI_MEIRIRENWU},
    {"public-leaderboard", PUBLIC_UI_PAIHANGBANG}, {"public-starreward", PUBLIC_UI_XINGXINGJIANGLI},
    {"public-newplayergift", PUBLIC_UI_XINSHOULIBAO}, {"public-cooldown", PUBLIC_UI_HUANMANHUIFU},
    {"public-catunlock", PUBLIC_UI_GOUMAIMAO},  {"player-signin", -1},
};
} // namespace

class PublicShotsTest : public MetaTest {
protected:
    // Draws the running scene into a picture of the screen's size.
    engine::Image draw(int w, int h) {
        auto canvas = engine::makeSoftwareCanvas(w, h);
        engine::Image img;
        if (!canvas) return img;
        canvas->clear({0, 0, 0, 255});
        engine::Director::getInstance()->drawScene(*canvas);
        canvas->readPixels(img);
        return img;
    }
    static std::string outDir() {
        const char* d = std::getenv("PAWPOP_SHOTS_DIR");
        return d && *d ? std::string(d) + "/" : std::string(PAWPOP_BINARY_DIR) + "/";
    }
    // Leaderboard rows as the community service would send them.
    void fakeLeaderboard() {
        metaOutsideHandlers().communityRequestLeaderBoard = [this](int, const char*) { asked = true; };
        metaOutsideHandlers().communityHasLeaderboardData = [this] { return asked && !sent; };
        metaOutsideHandlers().communityClearLeaderboardData = [this] { sent = true; };
        metaOutsideHandlers().communityPlayerByIndex = [](int i) {
            MetaRankRecord r;
            if (i >= 8) return r;
            const char* names[] = {"Mittens", "Tiger", "Luna", "Oscar", "Nala", "Simba", "Cleo", "Milo"};
            r.rank = i + 1;
            r.nickname = names[i];
            r.score = std::to_string(98000 - 7300 * i);
            return r;
        };
    }
    bool asked = false, sent = false;
};

TEST_F(PublicShotsTest, BoardsDrawAtBothScreenSizes) {
    for (auto [w, h] : {std::pair{480, 800}, std::pair{720, 1280}}) {
        for (const Shot& s : kShots) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(w));
            start(static_cast<float>(w), static_cast<float>(h));
            asked = sent = false;
            fakeLeaderboard();
            metaOutsideHandlers().playerRandomName = [] { return std::string("Whiskers"); };
            config()->setLastRenwuTime(0);
            daily::refreshMeiriRenwu(kNoon);  // a fresh day first: it clears the endless counters too
            setStars(75);
            config()->setxingxingjiangliLevel(1);
            config()->setWujinCishu(1);
            config()->setlastWujinRewardTime(static_cast<int>(kNoon - 1000));
            config()->setCurrentCat(1);
            config()->getCatData(1)->state = 0;
            config()->finishRenwu(0);
            for (int i = 0; i < 3; ++i) config()->finishRenwu(5);
            for (int i = 0; i < 5; ++i) config()->finishRenwu(5);
            if (s.type < 0) control()->addPlayerHelperLayer({100, 100}, PLAYER_UI_DENGLU, 12);
            else control()->addPublicLayer({100, 100}, static_cast<PUBLIC_UI_TYPE>(s.type), 12, nullptr, 0);
            frames(90);
            engine::Image img = draw(w, h);
            ASSERT_EQ(img.width, w);
            const std::string path = outDir() + s.name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
            EXPECT_TRUE(engine::writePng(path, img)) << path;
            // The board covers the middle of the screen: its pixels differ from the top-left corner's.
            const uint8_t* corner = &img.pixels[0];
            const uint8_t* middle = &img.pixels[(static_cast<size_t>(h / 2) * w + w / 2) * 4];
            EXPECT_NE(std::vector<uint8_t>(corner, corner + 3), std::vector<uint8_t>(middle, middle + 3));
        }
    }
}
