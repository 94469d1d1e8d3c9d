// Pictures decoded on the loading thread are the pictures the game thread would have decoded itself,
// a file that cannot be decoded still fails with its log lines, and a loading screen's last call gets
// every picture in.
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "storage_test_dir.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace engine;

namespace {
// The temporary stream is closed at the end of the statement, so the text is in the file before
// the next step reads it.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Its own size is 40 x 30; the sizes asked for in the tests keep this 4:3 shape.
const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30' viewBox='0 0 40 30'>"
    "<circle cx='20' cy='15' r='12' fill='#3080f0'/><rect x='2' y='2' width='10' height='6' fill='#f04020'/></svg>";

// Looks every 10 ms, at most 500 times, so it gives up after about 5 seconds. It starts no loading
// itself: prefetch must have been called first.
bool readySoon(const std::string& path, Size size) {
    for (int i = 0; i < 500 && !TextureCache::getInstance()->isReady(path, size); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return TextureCache::getInstance()->isReady(path, size);
}
} // namespace

class TextureLoading : public enginetest::EngineTest {};

// Each file is decoded twice, once through prefetch and addImage and once directly by
// decodeImageFile, and the pixels must be equal byte for byte.
TEST_F(TextureLoading, PicturesFromTheLoadingThreadMatchThoseDecodedInPlaceAndBrokenOnesStillFail) {
    storage_test::TempDir dir;
    writeFile(dir.path() + "shape.svg", kSvg);
    Image png;
    png.width = 3;
    png.height = 2;
    // Six pixels of four bytes each, 24 in all. The fourth byte takes the values 255, 128, 0 and
    // 4, so a difference in how the two ways treat it would show.
    png.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128, 9, 9, 9, 0, 200, 100, 50, 255, 1, 2, 3, 4};
    ASSERT_TRUE(writePng(dir.path() + "dots.png", png));
    writeFile(dir.path() + "broken.png", "not a picture");
    struct Case {
        std::string file;
        Size size;
        int pixelWidth, pixelHeight;  // 0: broken
    };
    // shape.svg comes twice because the size is part of the lookup: the second case must start as
    // not ready although the first has already loaded the file at 80 x 60.
    const Case cases[] = {
        {"shape.svg", Size(80, 60), 80, 60},
        {"shape.svg", Size(), 40, 30},
        {"dots.png", Size(), 3, 2},
        {"broken.png", Size(), 0, 0},
    };
    auto* cache = TextureCache::getInstance();
    for (const Case& c : cases) {
        std::string path = dir.path() + c.file;
        EXPECT_FALSE(cache->isReady(path, c.size)) << c.file;
        cache->prefetch(path, c.size);
        // Ready means that the decoding is over, not that it worked: broken.png must get here too.
        ASSERT_TRUE(readySoon(path, c.size)) << c.file;
        // Cleared after the decoding has ended, so the failure lines checked below must come from
        // addImage on this thread.
        clearLog();
        Texture* t = cache->addImage(path, c.size);
        if (c.pixelWidth == 0) {
            EXPECT_EQ(t, nullptr);
            EXPECT_TRUE(logContains("image load failed: " + path));
            EXPECT_TRUE(logContains("texture unreadable: " + path));
            continue;
        }
        ASSERT_NE(t, nullptr) << c.file;
        Image direct;
        // A case without a size passes 0 x 0, which must give the file's own size: 40 x 30 for the
        // SVG, 3 x 2 for the PNG.
        ASSERT_TRUE(decodeImageFile(path, c.size.width > 0 ? c.pixelWidth : 0, c.size.width > 0 ? c.pixelHeight : 0,
                                    direct));
        EXPECT_EQ(t->getPixelsWide(), c.pixelWidth) << c.file;
        EXPECT_EQ(t->getPixelsHigh(), c.pixelHeight) << c.file;
        EXPECT_EQ(t->getImage().pixels, direct.pixels) << c.file;
        EXPECT_TRUE(cache->isReady(path, c.size));
        EXPECT_EQ(cache->addImage(path, c.size), t);  // kept, not decoded again
    }
    cache->removeAllTextures();
}

TEST_F(TextureLoading, LoadingAllFramesWaitsForThePicturesStillOnTheirWay) {
    storage_test::TempDir dir;
    auto* frames = SpriteFrameCache::getInstance();
    // The cache is shared by the whole process; frames left from elsewhere would upset the counts
    // below.
    frames->removeSpriteFrames();
    for (int i = 0; i < 6; ++i) {
        std::string path = dir.path() + "p" + std::to_string(i) + ".svg";
        writeFile(path, kSvg);
        // The sizes run from 400 x 300 to 420 x 315, each different, so a frame that got another's
        // picture is caught by its width.
        frames->addSpriteFrame(SpriteFrame::createLazy(path, Size(400.f + 4 * i, 300.f + 3 * i)), "frame" + std::to_string(i));
    }
    frames->loadFrames(0);  // hands them all to the loading thread, takes at most what is done
    frames->loadAllFrames();
    for (int i = 0; i < 6; ++i) {
        SpriteFrame* f = frames->getSpriteFrameByName("frame" + std::to_string(i));
        ASSERT_NE(f, nullptr);
        // Asked before getTexture, which loads a frame that isn't loaded yet and would hide a
        // missing one.
        EXPECT_TRUE(f->isLoaded());
        ASSERT_NE(f->getTexture(), nullptr);
        EXPECT_EQ(f->getTexture()->getPixelsWide(), 400 + 4 * i);
    }
    // 0 is the number of frames still to load.
    EXPECT_EQ(frames->loadFrames(0), 0u);
    frames->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
}

TEST_F(TextureLoading, LoadingTheNextFramesTakesAShareInOrderWaitingForTheOnesOnTheirWay) {
    storage_test::TempDir dir;
    auto* frames = SpriteFrameCache::getInstance();
    frames->removeSpriteFrames();
    for (int i = 0; i < 7; ++i) {
        std::string path = dir.path() + "q" + std::to_string(i) + ".svg";
        writeFile(path, kSvg);
        frames->addSpriteFrame(SpriteFrame::createLazy(path, Size(300.f + 4 * i, 225.f + 3 * i)), "frame" + std::to_string(i));
    }
    // One mark per frame, in order of registration. It asks isLoaded only, so looking doesn't load
    // anything.
    auto loaded = [&] {
        std::string s;
        for (int i = 0; i < 7; ++i) s += frames->getSpriteFrameByName("frame" + std::to_string(i))->isLoaded() ? 'x' : '.';
        return s;
    };
    // A frame drawn before its turn (it loads itself) no longer counts as one to take.
    frames->getSpriteFrameByName("frame3")->getTexture();
    // Seven were added and frame3 has loaded itself, which leaves six.
    EXPECT_EQ(frames->framesToLoad(), 6u);
    struct Step {
        size_t count, left;
        const char* loaded;
    };
    // The first step takes frames 0 and 1, leaving 4 of 6. The next takes frame 2, and the one
    // after takes 4 and 5, passing over frame3. A count of 0 takes nothing and just reports the 1
    // left; a count of 5 takes that last one and stops at 0.
    const Step steps[] = {{2, 4, "xx.x..."}, {1, 3, "xxxx..."}, {2, 1, "xxxxxx."}, {0, 1, "xxxxxx."}, {5, 0, "xxxxxxx"}};
    for (const Step& s : steps) {
        EXPECT_EQ(frames->loadNextFrames(s.count), s.left) << s.count;
        EXPECT_EQ(loaded(), s.loaded);
    }
    // Widths from 300 to 324 show that each frame holds its own picture, whether it was taken in
    // turn or loaded itself.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(frames->getSpriteFrameByName("frame" + std::to_string(i))->getTexture()->getPixelsWide(), 300 + 4 * i);
    frames->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
}
