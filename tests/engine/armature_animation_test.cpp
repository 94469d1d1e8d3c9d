// Skeletal animations: movement events and their timing, posing at a frame, tweens and blend-in, speed and
// pause, callbacks that chain or remove, bad files and names, and drawing the bones.
#include "engine/armature.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/fixtures/fx/scene_pixels.h"
#include "support/engine_fixture.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using enginetest::EngineTest;

namespace {
const std::string kFixtures = std::string(PAWPOP_SOURCE_DIR) + "/tests/engine/fixtures/fx/";

struct Event {
    MovementEventType type;
    std::string movement;
    uint64_t frame;
};
} // namespace

class ArmatureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clearLog();
        ArmatureDataManager::getInstance()->clear();
        ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(kFixtures + "puppet.ExportJson"));
        // The bone images: a white 10×16 block (and a second name for image switches).
        Texture* t = TextureCache::getInstance()->addImage(kFixtures + "mini_0.png");
        ASSERT_NE(t, nullptr);
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(12, 0, 10, 16)), "fx_block.png");
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(24, 0, 6, 16)), "fx_other.png");
    }
    // A puppet in the scene whose events are recorded with the frame they came on.
    Armature* puppet() {
        Armature* a = Armature::create("puppet");
        EXPECT_NE(a, nullptr);
        a->getAnimation()->setMovementEventCallFunc([this](Armature*, MovementEventType t, const std::string& m) {
            events.push_back({t, m, Director::getInstance()->getTotalFrames()});
        });
        scene->addChild(a);
        frames(1);  // the scene starts
        start = Director::getInstance()->getTotalFrames();
        return a;
    }
    // Frame numbers (since `start`) of the recorded events of one type.
    std::vector<uint64_t> at(MovementEventType type) const {
        std::vector<uint64_t> out;
        for (const Event& e : events)
            if (e.type == type) out.push_back(e.frame - start);
        return out;
    }
    std::vector<Event> events;
    uint64_t start = 0;
};

TEST_F(ArmatureTest, EventsComeOnTheFramesTheMovementsReach) {
    using V = std::vector<uint64_t>;
    struct Case {
        const char* movement;
        int loop;
        int frames;
        V starts, completes, loops;
    };
    const Case cases[] = {
        {"once", -1, 14, {1}, {10}, {}},       // 11 frames: from frame 0 to 10 in ten frame times
        {"cycle", -1, 16, {1}, {}, {5, 10, 15}},  // loops by itself every 5 frame times
        {"cycle", 0, 16, {1}, {5}, {}},        // loop turned off by the caller
        {"once", 1, 21, {1}, {}, {10, 20}},    // loop turned on by the caller
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " loop " + std::to_string(c.loop));
        events.clear();
        Armature* a = puppet();
        a->getAnimation()->play(c.movement, 0, c.loop);
        frames(c.frames);
        EXPECT_EQ(at(MovementEventType::START), c.starts);
        EXPECT_EQ(at(MovementEventType::COMPLETE), c.completes);
        EXPECT_EQ(at(MovementEventType::LOOP_COMPLETE), c.loops);
        for (const Event& e : events) EXPECT_EQ(e.movement, c.movement);
        a->removeFromParent();
    }
}

TEST_F(ArmatureTest, FinishedMovementHoldsItsLastPose) {
    Armature* a = puppet();
    ArmatureAnimation* anim = a->getAnimation();
    EXPECT_EQ(anim->getCurrentMovementID(), "");
    anim->play("once");
    EXPECT_EQ(anim->getCurrentMovementID(), "once");
    frames(5);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 5);
    EXPECT_NEAR(a->getBone("body")->getPose().x, 5, 1e-3);  // rest 0 + half of the 10 offset
    frames(10);
    EXPECT_TRUE(anim->isComplete());
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->getCurrentFrameIndex(), 10);
    EXPECT_FLOAT_EQ(a->getBone("body")->getPose().x, 10);
    EXPECT_FLOAT_EQ(a->getBone("body")->getPose().y, 10);      // rest y kept
    EXPECT_FLOAT_EQ(a->getBone("body")->getPose().scaleY, 2);  // "scale": 2 is both axes
    EXPECT_EQ(a->getBone("body")->getPose().image, "fx_other.png");  // named at frame 0, still shown at 10
    anim->play("cycle", 0);
    EXPECT_EQ(a->getBone("body")->getPose().image, "fx_block.png");  // another movement: the rest picture
    EXPECT_EQ(anim->getMovementNames(), (std::vector<std::string>{"once", "cycle", "sight", "eased"}));
}

TEST_F(ArmatureTest, SightPosesAtAFrameAndStaysThere) {
    Armature* a = puppet();
    ArmatureAnimation* anim = a->getAnimation();
    anim->stop();
    anim->play("sight");
    anim->gotoAndPause(30);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 30);
    EXPECT_NEAR(a->getBone("arm")->getPose().rotation, 0, 1e-4);  // frame 30 of 61: straight up
    frames(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 30);  // paused there
    EXPECT_TRUE(anim->isPaused());

    struct Case {
        int frame, shown;
        float rotation;
    };
    for (Case c : {Case{0, 0, -60}, Case{15, 15, -30}, Case{60, 60, 60}, Case{99, 60, 60}, Case{-5, 0, -60}}) {
        SCOPED_TRACE(c.frame);
        anim->gotoAndPause(c.frame);
        EXPECT_EQ(anim->getCurrentFrameIndex(), c.shown);
        EXPECT_NEAR(a->getBone("arm")->getPose().rotation, c.rotation, 1e-3);
    }
    // Frame 0 leans left: the hat (16 up the arm, which stands 30 up the armature) swings to the left.
    anim->gotoAndPause(0);
    Vec2 hat = a->getBone("hat")->getArmatureTransform().apply({0, 0});
    EXPECT_NEAR(hat.x, -16 * std::sin(degToRad(60)), 1e-3);
    EXPECT_NEAR(hat.y, 30 + 16 * std::cos(degToRad(60)), 1e-3);
    EXPECT_NEAR(a->getBone("hat")->getWorldRotation(), -60, 1e-3);

    anim->gotoAndPlay(30);  // plays on from there
    frames(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 40);
}

TEST_F(ArmatureTest, TweensAndBlendInShapeThePose) {
    struct TweenCase {
        TweenType type;
        float t, value;
    };
    for (TweenCase c : {TweenCase{TweenType::LINEAR, 0.25f, 0.25f}, TweenCase{TweenType::STEP, 0.99f, 0},
                        TweenCase{TweenType::STEP, 1, 1}, TweenCase{TweenType::SINE_IN_OUT, 0.5f, 0.5f},
                        TweenCase{TweenType::QUAD_IN, 0.5f, 0.25f}, TweenCase{TweenType::QUAD_OUT, 0.5f, 0.75f},
                        TweenCase{TweenType::BACK_OUT, 0.5f, 1.0877f}, TweenCase{TweenType::SINE_IN, 2, 1}}) {
        EXPECT_NEAR(applyTween(c.type, c.t), c.value, 1e-3) << static_cast<int>(c.type) << " at " << c.t;
    }
    Armature* a = puppet();
    ArmatureAnimation* anim = a->getAnimation();
    anim->play("eased");  // blends in over its own 10 frames from the rest pose (arm at 0°) to 90°
    EXPECT_NEAR(a->getBone("arm")->getPose().rotation, 0, 1e-3);
    frames(5);
    EXPECT_NEAR(a->getBone("arm")->getPose().rotation, 45, 0.5);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 0);
    frames(5);
    EXPECT_NEAR(a->getBone("arm")->getPose().rotation, 90, 0.5);
    frames(5);  // frame 5: sine in-out halfway from 90 to 0
    EXPECT_NEAR(a->getBone("arm")->getPose().rotation, 45, 0.5);
    frames(10);  // frame 15: the step keyframe holds 0 until frame 20
    EXPECT_NEAR(a->getBone("arm")->getPose().rotation, 0, 1e-3);
    EXPECT_EQ(a->getBone("arm")->getPose().image, "fx_block.png");
    frames(5);
    EXPECT_NEAR(a->getBone("arm")->getPose().rotation, 40, 1e-3);
    EXPECT_EQ(a->getBone("arm")->getPose().image, "fx_other.png");
    // Opacity keyframes replace the rest opacity; bones without keyframes keep theirs.
    anim->play("cycle", 0);
    EXPECT_FLOAT_EQ(a->getBone("hat")->getPose().opacity, 0);
    EXPECT_FLOAT_EQ(a->getBone("body")->getPose().opacity, 255);
}

TEST_F(ArmatureTest, SpeedScaleAndPauseChangeTheClock) {
    Armature* a = puppet();
    ArmatureAnimation* anim = a->getAnimation();
    anim->setSpeedScale(2);
    anim->play("once");
    frames(5);
    EXPECT_EQ(at(MovementEventType::COMPLETE), (std::vector<uint64_t>{5}));
    anim->setSpeedScale(1);
    anim->play("sight");
    frames(3);
    anim->pause();
    frames(10);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 3);
    anim->resume();
    frames(2);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 5);
    anim->stop();
    frames(4);
    EXPECT_EQ(anim->getCurrentFrameIndex(), 5);
    EXPECT_EQ(anim->getCurrentMovementID(), "sight");
}

TEST_F(ArmatureTest, CallbacksMayPlayTheNextMovementOrRemoveTheArmature) {
    Armature* a = puppet();
    // Like a cat that goes on to another movement when one completes.
    a->getAnimation()->setMovementEventCallFunc([this](Armature* arm, MovementEventType t, const std::string& m) {
        events.push_back({t, m, Director::getInstance()->getTotalFrames()});
        if (t == MovementEventType::COMPLETE && m == "once") {
            arm->getAnimation()->stop();
            arm->getAnimation()->play("cycle");
        }
    });
    a->getAnimation()->play("once");
    frames(11);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "cycle");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].type, MovementEventType::START);
    EXPECT_EQ(events[2].movement, "cycle");

    Armature* b = Armature::create("puppet");
    b->getAnimation()->setMovementEventCallFunc([](Armature* arm, MovementEventType t, const std::string&) {
        if (t == MovementEventType::COMPLETE) arm->removeFromParent();
    });
    scene->addChild(b);
    b->getAnimation()->play("once");
    frames(12);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // only `a` is left; `b` went away inside its own callback
}

TEST_F(ArmatureTest, UnknownNamesAndBrokenFilesAreLoggedAndRefused) {
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    EXPECT_TRUE(logContains("armature not found: nobody"));
    Armature* a = puppet();
    a->getAnimation()->play("sight");
    a->getAnimation()->play("dance");
    a->getAnimation()->playWithIndex(9);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "sight");
    EXPECT_TRUE(logContains("has no movement dance"));
    EXPECT_TRUE(logContains("has no movement number 9"));

    struct Case {
        const char* name;
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "{\"armatures\": [", "not JSON"},
        {"no armatures", "{}", "armatures"},
        {"no bones", R"({"armatures":[{"name":"x","bones":[]}]})", "bones"},
        {"parent after child", R"({"armatures":[{"name":"x","bones":[{"name":"a","parent":"b"},{"name":"b"}]}]})",
         "is not listed before it"},
        {"twice", R"({"armatures":[{"name":"x","bones":[{"name":"a"},{"name":"a"}]}]})", "listed twice"},
        {"rotation text", R"({"armatures":[{"name":"x","bones":[{"name":"a","rotation":"up"}]}]})", "must be a number"},
        {"position short", R"({"armatures":[{"name":"x","bones":[{"name":"a","position":[1]}]}]})", "[number, number]"},
        {"zero frames", R"({"armatures":[{"name":"x","bones":[{"name":"a"}],"movements":[{"name":"m","frames":0}]}]})",
         "\"frames\""},
        {"key past the end",
         R"({"armatures":[{"name":"x","bones":[{"name":"a"}],"movements":[{"name":"m","frames":5,"bones":{"a":[{"frame":5}]}}]}]})",
         "keyframe frame must be 0..4"},
        {"key for no bone",
         R"({"armatures":[{"name":"x","bones":[{"name":"a"}],"movements":[{"name":"m","frames":5,"bones":{"q":[{"frame":0}]}}]}]})",
         "unknown bone"},
        {"bad tween",
         R"({"armatures":[{"name":"x","bones":[{"name":"a"}],"movements":[{"name":"m","frames":5,"bones":{"a":[{"frame":0,"tween":"wobble"}]}}]}]})",
         "unknown tween"},
        {"loop text", R"({"armatures":[{"name":"x","bones":[{"name":"a"}],"movements":[{"name":"m","frames":2,"loop":"yes"}]}]})",
         "true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ArmatureData> out;
        std::string error;
        EXPECT_FALSE(parseArmatureFile(c.json, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    namespace fs = std::filesystem;
    fs::path dir = fs::path(PAWPOP_BINARY_DIR) / "armature_test_files";
    fs::create_directories(dir);
    std::ofstream(dir / "broken.ExportJson") << "{\"armatures\": 3}";
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo((dir / "broken.ExportJson").string()));
    EXPECT_TRUE(logContains("is malformed"));
    EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo((dir / "absent.ExportJson").string()));
    EXPECT_TRUE(logContains("armature file not found"));

    // Dropping the file keeps living armatures working; new ones can no longer be made.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kFixtures + "puppet.ExportJson");
    EXPECT_EQ(Armature::create("puppet"), nullptr);
    a->getAnimation()->play("once");
    frames(3);
    EXPECT_EQ(a->getAnimation()->getCurrentFrameIndex(), 3);
}

TEST_F(ArmatureTest, DrawsBonesWhereTheirPoseSaysAndTheAnchorFollowsTheBox) {
    Armature* a = puppet();
    // The box is [-20, 0, 40, 60]: by default the armature's origin sits on the node position.
    EXPECT_FLOAT_EQ(a->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(a->getAnchorPoint().y, 0);
    EXPECT_EQ(a->getContentSize(), Size(40, 60));
    a->setPosition(240, 400);
    a->getAnimation()->play("sight");
    a->getAnimation()->gotoAndPause(0);  // arm leaning 60° left
    Image img = fxtest::drawScenePixels();
    ASSERT_FALSE(img.pixels.empty());
    auto red = [&](int x, int y) { return fxtest::pixelAt(img, x, y)[0]; };
    // Arm centre: (0, 30) + 8 along −60° → armature (−6.9, 34) → window (233, 366); its mirror stays dark.
    EXPECT_GT(red(233, 366), 200);
    EXPECT_LT(red(247, 366), 40);
    // Body block: armature x −5..5, y 10..26 → window rows 374..390.
    EXPECT_GT(red(240, 382), 200);
}
