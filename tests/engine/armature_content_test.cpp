// The game's own skeletal animations and particle files load with the real loaders, name only pictures that
// exist, have the movements the game plays, and behave as the game expects (the launcher cat's aim, loops,
// endings, auto-removal). Also draws a sheet of poses to armature_poses.png in the build folder for review.
#include "engine/armature.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/fixtures/fx/scene_pixels.h"
#include "support/engine_fixture.h"

#include <set>

using namespace engine;
using enginetest::EngineTest;

namespace {
// Expected content of one animation file. The movement names are compared as a whole vector, so
// their order counts too, while looping is a set asked by name for each movement played.
struct ArmatureFile {
    std::string path, name;
    std::vector<std::string> movements;
    // A movement left out of this set is expected to report itself complete once it has run past
    // its last frame.
    std::set<std::string> looping;
};

// Builds the table that both the loading test and the pose sheet walk through: three single files
// and five numbered cats, eight entries in all.
std::vector<ArmatureFile> gameArmatures() {
    std::vector<ArmatureFile> files = {
        {"res/anim/littlecat.ExportJson", "littlecat",
         {"catboy_ing", "catboy_cry", "catboy_sky", "catboy_sky_Ground", "catboy_ing_Ground", "catboy_Ground"},
         {"catboy_ing", "catboy_sky", "catboy_ing_Ground", "catboy_Ground"}},
        {"res/keyfly.ExportJson", "keyfly", {"fly"}, {"fly"}},
        {"res/anim/NewAnimation.ExportJson", "NewAnimation", {"Animation1"}, {"Animation1"}},
    };
    // The cats differ in number alone, so i = 3 gives "res/anim/cat3.ExportJson" with the name
    // "cat3". Their sight, throw and fail movements are absent from the looping set and must
    // therefore end.
    for (int i = 0; i < 5; ++i)
        files.push_back({"res/anim/cat" + std::to_string(i) + ".ExportJson", "cat" + std::to_string(i),
                         {"wait", "sight", "throw", "fail", "victory"}, {"wait", "victory"}});
    return files;
}
} // namespace

class GameContentTest : public EngineTest {
protected:
    // The sprite sheets are loaded before any armature because the tests look up each picture name
    // in the frame cache. A sheet that fails to load stops the test here, instead of showing up
    // later as many unknown pictures.
    void SetUp() override {
        EngineTest::SetUp();
        clearLog();
        ArmatureDataManager::getInstance()->clear();
        for (const char* sheet : {"res/sheets/cats.json", "res/sheets/effects.json", "res/sheets/map.json"})
            ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    }
};

TEST_F(GameContentTest, ArmaturesHaveTheirMovementsAndPicturesAndLoopAsPlayed) {
    for (const ArmatureFile& f : gameArmatures()) {
        SCOPED_TRACE(f.path);
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(f.path));
        Armature* a = Armature::create(f.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getAnimation()->getMovementNames(), f.movements);
        // Every picture the bones show, at rest or in a keyframe, is a known sprite frame.
        const ArmatureData& d = a->getArmatureData();
        // A bone may have no picture at rest. An empty name is skipped, since there is no frame to
        // look up.
        for (const BoneData& b : d.bones)
            if (!b.rest.image.empty()) {
                EXPECT_TRUE(SpriteFrameCache::getInstance()->hasSpriteFrame(b.rest.image)) << b.rest.image;
            }
        // Keyframes can swap a bone's picture in the middle of a movement, so every key is checked
        // as well as the rest pose.
        for (const MovementData& m : d.movements)
            for (const auto& [bone, keys] : m.bones)
                for (const BoneKeyframe& k : keys)
                    if (!k.image.empty()) {
                        EXPECT_TRUE(SpriteFrameCache::getInstance()->hasSpriteFrame(k.image)) << k.image;
                    }
        scene->addChild(a);
        for (const std::string& m : f.movements) {
            SCOPED_TRACE(m);
            a->getAnimation()->play(m);
            // Runs 12 steps more than the movement's length, so one that plays once has reached
            // its end and a looping one has had time to start again. Checking exactly at the last
            // frame would leave no slack.
            frames(a->getAnimation()->getRawDuration() + 12);
            // count is 0 for a movement not listed as looping, which makes the expected value
            // true. A looping movement must still be incomplete after the extra steps.
            EXPECT_EQ(a->getAnimation()->isComplete(), f.looping.count(m) == 0);
        }
        // The armature leaves the stage before the next file is tried, so the steps run for one
        // file do not also animate the earlier ones.
        a->removeFromParent();
    }
}

TEST_F(GameContentTest, LauncherCatsAimTheirPawAlongTheSightFrames) {
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("res/anim/cat" + std::to_string(i) + ".ExportJson"));
        Armature* cat = Armature::create("cat" + std::to_string(i));
        ASSERT_NE(cat, nullptr);
        ArmatureAnimation* anim = cat->getAnimation();
        anim->play("sight");
        // 61 raw frames are the indices 0 to 60. The middle frame 30 is then straight up, and the
        // ends lie 60 degrees to either side.
        ASSERT_EQ(anim->getRawDuration(), 61);
        // Frame f aims (f − 30) × 2 degrees clockwise from straight up, as the game computes it.
        for (int frame : {0, 15, 30, 45, 60}) {
            SCOPED_TRACE(frame);
            // The pose is set directly and the transforms are read back at once. The cat is never
            // added to the scene, and no engine step is run.
            anim->gotoAndPause(frame);
            const Bone* shoulder = cat->getBone("aim");
            const Bone* paw = cat->getBone("paw_r");
            ASSERT_NE(shoulder, nullptr);
            ASSERT_NE(paw, nullptr);
            // Applying a bone's transform to its own origin gives the bone's position in the
            // armature's space. The aim is the direction between two such points, not a rotation
            // read from a bone.
            Vec2 from = shoulder->getArmatureTransform().apply({0, 0});
            Vec2 to = paw->getArmatureTransform().apply({0, 0});
            // With x passed first, atan2 measures from the upward axis and grows clockwise,
            // provided y points up. Frame 45 expects (45 - 30) * 2 = 30 degrees, a direction of
            // about (0.5, 0.87).
            float degreesFromUp = radToDeg(std::atan2(to.x - from.x, to.y - from.y));
            EXPECT_NEAR(degreesFromUp, (frame - 30) * 2.f, 0.01f);
            EXPECT_NEAR(paw->getWorldRotation(), 0, 0.01f);  // the paw itself stays upright
        }
    }
}

TEST_F(GameContentTest, ParticleFilesLoadWithPicturesAndTheBurstEnds) {
    struct Case {
        const char* path;
        // True for an effect that must have finished and left the scene within the 180 steps run
        // below.
        bool endsByItself;
    };
    for (Case c : {Case{"res/starsflash.plist", true}, Case{"res/starFlash.plist", false},
                   Case{"res/mytest2.plist", false}, Case{"res/snowdown.plist", false}}) {
        SCOPED_TRACE(c.path);
        ParticleSystem* p = ParticleSystem::create(c.path);
        ASSERT_NE(p, nullptr);
        RefPtr<ParticleSystem> hold(p);  // stays readable after it removes itself
        EXPECT_TRUE(p->hasPicture());
        // With this set, losing the parent is the visible sign that the system has finished, which
        // the check after the second wait relies on.
        p->setAutoRemoveOnFinish(true);
        p->setPosition(240, 400);
        scene->addChild(p);
        // The particle count is read half a second in, before the burst is expected to be over.
        frames(30);
        EXPECT_GT(p->getParticleCount(), 0);
        frames(150);  // 3 s
        EXPECT_EQ(p->getParent() == nullptr, c.endsByItself);
        // An endless system is taken off by hand, so it does not keep running during the next
        // case.
        if (p->getParent()) p->removeFromParent();
    }
}

TEST_F(GameContentTest, PoseSheetShowsEveryCat) {
    // Armature::create below works by name, so every file is registered first.
    for (const ArmatureFile& f : gameArmatures()) ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(f.path));
    // Rows: cats 0-4; columns: sight 0, sight 30, sight 60, wait, victory.
    struct Pose {
        const char* movement;
        int frame;
    };
    // The order here is the column order of the sheet. Each entry picks a movement and the raw
    // frame at which it is frozen.
    const Pose poses[] = {{"sight", 0}, {"sight", 30}, {"sight", 60}, {"wait", 0}, {"victory", 12}};
    std::vector<Armature*> cats;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            Armature* a = Armature::create("cat" + std::to_string(i));
            ASSERT_NE(a, nullptr);
            // Cells are 96 wide and 120 high, and a cat stands at the bottom centre of its own.
            // Cat 0 gets y = 680, the lower edge of image rows 0 to 119 in an 800 high picture.
            a->setPosition(48 + 96 * j, 800 - 120 * (i + 1));
            a->getAnimation()->play(poses[j].movement, 0);
            // The frame belongs to the current movement, so play comes first. Pausing keeps the
            // pose unchanged through the step run before drawing.
            a->getAnimation()->gotoAndPause(poses[j].frame);
            scene->addChild(a);
        }
    }
    const char* little[] = {"catboy_ing", "catboy_cry", "catboy_sky", "catboy_Ground"};
    for (int j = 0; j < 4; ++j) {
        Armature* a = Armature::create("littlecat");
        // The last row of cats stands at y = 200, so the small figures at y = 110 stay out of the
        // cells counted below.
        a->setPosition(40 + 70 * j, 110);
        a->getAnimation()->play(little[j], 0);
        a->getAnimation()->gotoAndPause(12);
        scene->addChild(a);
    }
    Armature* key = Armature::create("keyfly");
    key->setPosition(330, 140);
    key->getAnimation()->play("fly");
    key->getAnimation()->gotoAndPause(30);
    scene->addChild(key);
    Armature* marker = Armature::create("NewAnimation");
    marker->setPosition(420, 60);
    marker->getAnimation()->play("Animation1");
    scene->addChild(marker);
    frames(1);
    // The pixel count further down compares with this same colour, 40, 44, 80. Change one and the
    // other must follow, or the whole background counts as drawn.
    Image img = fxtest::drawScenePixels({40, 44, 80, 255});
    ASSERT_FALSE(img.pixels.empty());
    EXPECT_TRUE(writePng(std::string(PAWPOP_BINARY_DIR) + "/armature_poses.png", img));
    // Each cat's cell holds a figure: many pixels differ from the background.
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            int drawn = 0;
            // The first 10 rows of a cell are left out, so what hangs just below the baseline of
            // the cat above is not counted here. For i = 1 the rows are 130 to 239.
            for (int y = 120 * i + 10; y < 120 * (i + 1); ++y)
                for (int x = 96 * j; x < 96 * (j + 1); ++x) {
                    const uint8_t* p = fxtest::pixelAt(img, x, y);
                    if (p[0] != 40 || p[1] != 44 || p[2] != 80) ++drawn;
                }
            // 96 * 110 = 10560 pixels are scanned per cell, so a figure must cover a little more
            // than 14 percent of them.
            EXPECT_GT(drawn, 1500) << "cat " << i << " pose " << j;
        }
    }
}
