// Actions end on the right frame with the right values, and compose.
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/node.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;

class ActionTest : public EngineTest {
protected:
    Node* node() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(ActionTest, MoveOfPointTwoSecondsEndsOnFrameTwelve) {
    Node* n = node();
    n->runAction(MoveTo::create(0.2f, Vec2(120, 60)));
    frames(11);
    EXPECT_LT(n->getPositionX(), 120.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 120.f);
    EXPECT_FLOAT_EQ(n->getPositionY(), 60.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EndValuesOfEachKind) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> check;
    };
    std::vector<Case> cases = {
        {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(10, -20)); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 110); EXPECT_FLOAT_EQ(n->getPositionY(), 80); }},
        {"ScaleTo xy", [] { return ScaleTo::create(0.3f, 2.f, 0.5f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2.f); EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f); }},
        {"ScaleBy", [] { return ScaleBy::create(0.3f, 3.f); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 3.f); }},
        {"RotateBy", [] { return RotateBy::create(0.25f, 450.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 450.f); }},
        {"RotateTo short way", [] { return RotateTo::create(0.25f, 350.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -10.f); }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [] { return FadeTo::create(0.2f, 100); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"TintTo", [] { return TintTo::create(0.2f, 10, 20, 30); },
         [](Node* n) { EXPECT_EQ(n->getColor(), (Color3B{10, 20, 30})); }},
        {"Hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"BezierTo", [] { return BezierTo::create(0.4f, {{0, 300}, {300, 300}, {200, 50}}); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 200, 1e-3); EXPECT_NEAR(n->getPositionY(), 50, 1e-3); }},
        {"BezierBy", [] { return BezierBy::create(0.4f, {{0, 300}, {300, 300}, {50, 50}}); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 150, 1e-3); EXPECT_NEAR(n->getPositionY(), 150, 1e-3); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = node();
        n->setPosition(100, 100);
        FiniteTimeAction* a = c.make();
        n->runAction(a);
        frames(std::max(1, static_cast<int>(std::lround(a->getDuration() * 60))));  // instants run on the next frame
        c.check(n);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, BezierPassesNearItsControlPointsHalfway) {
    Node* n = node();
    n->runAction(BezierBy::create(1.f, {{0, 100}, {100, 100}, {100, 0}}));
    frames(30);
    // The cubic's midpoint is (3/8 c1 + 3/8 c2 + 1/8 end) = (50, 75).
    EXPECT_NEAR(n->getPositionX(), 50, 0.5);
    EXPECT_NEAR(n->getPositionY(), 75, 0.5);
}

TEST_F(ActionTest, SequenceCarriesOvershootIntoTheNextStep) {
    Node* n = node();
    // 0.1 s is 6 frames; 0.125 s is 7.5 frames: the second step starts half a frame into frame 7... and ends
    // within frame 14 (0.225 s total = 13.5 frames).
    n->runAction(Sequence::create({MoveBy::create(0.125f, Vec2(100, 0)), MoveBy::create(0.1f, Vec2(0, 100))}));
    frames(8);  // 0.1333 s: 0.00833 s into the second step
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
    EXPECT_NEAR(n->getPositionY(), 100 * (8.f / 60 - 0.125f) / 0.1f, 1e-3);
    frames(6);
    EXPECT_FLOAT_EQ(n->getPositionY(), 100.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// Sequences and spawns keep up to six steps inside themselves and more on the heap: at every length,
// with missing steps left out, each step runs once and in order, clones run the same, and the
// memory of finished actions, reused by the next ones, leaves them unchanged.
TEST_F(ActionTest, SequencesAndSpawnsOfAnyLengthRunEveryStepInOrder) {
    for (int length : {1, 6, 7, 13}) {
        for (int round = 0; round < 2; ++round) {  // the second round runs on memory the first gave back
            std::vector<int> log, ended;
            std::vector<FiniteTimeAction*> steps, side;
            for (int i = 0; i < length; ++i) {
                // Even steps move one unit in 0.05 s, odd ones note their number; every fifth is missing.
                if (i % 5 == 4) steps.push_back(nullptr);
                else if (i % 2 == 0) steps.push_back(MoveBy::create(0.05f, Vec2(1, 0)));
                else steps.push_back(CallFunc::create([&log, i] { log.push_back(i); }));
                // The spawn's steps end one after the other, each noting its number.
                side.push_back(Sequence::create({DelayTime::create(0.05f * float(i + 1)),
                                                 CallFunc::create([&ended, i] { ended.push_back(i); })}));
            }
            int moves = 0;
            std::vector<int> noted;
            for (int i = 0; i < length; ++i) {
                if (i % 5 == 4) continue;
                if (i % 2 == 0) ++moves;
                else noted.push_back(i);
            }
            const std::string what = "length " + std::to_string(length) + ", round " + std::to_string(round);
            auto* sequence = Sequence::create(steps);
            auto* spawn = Spawn::create(side);
            EXPECT_FLOAT_EQ(sequence->getDuration(), 0.05f * float(moves)) << what;
            EXPECT_FLOAT_EQ(spawn->getDuration(), 0.05f * float(length)) << what;
            Node* a = node();
            Node* b = node();
            Node* c = node();
            a->runAction(sequence);
            b->runAction(sequence->clone());
            c->runAction(spawn);
            frames(3 * length + 1);
            EXPECT_FLOAT_EQ(a->getPositionX(), float(moves)) << what;
            EXPECT_FLOAT_EQ(b->getPositionX(), float(moves)) << what;
            std::vector<int> all(size_t(length), 0);
            for (int i = 0; i < length; ++i) all[size_t(i)] = i;
            EXPECT_EQ(ended, all) << what << ", the spawn's steps";
            std::vector<int> twice;
            for (int i : noted) twice.insert(twice.end(), {i, i});
            std::sort(log.begin(), log.end());
            EXPECT_EQ(log, twice) << what << ": every note once per copy";
            for (Node* n : {a, b, c}) {
                EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << what;
                n->removeFromParent();
            }
            AutoreleasePool::instance().drain();
        }
    }
}

// Within a frame, the actions of different nodes step in the order the nodes got their actions,
// wherever the nodes lie in memory, so what they do in one frame (sounds played, nodes added) comes
// in the same order on every run. A node whose actions all ended starts again at the back.
TEST_F(ActionTest, NodesStepInTheOrderTheyGotTheirActions) {
    const int n = 40;
    std::vector<Node*> nodes;
    for (int i = 0; i < n; ++i) nodes.push_back(node());
    for (bool reversed : {false, true}) {
        std::vector<int> given, stepped;
        for (int i = 0; i < n; ++i) given.push_back((i * 17) % n);
        if (reversed) std::reverse(given.begin(), given.end());
        for (int k : given)
            nodes[size_t(k)]->runAction(
                Sequence::create({DelayTime::create(0.05f), CallFunc::create([&stepped, k] { stepped.push_back(k); })}));
        frames(3);
        EXPECT_EQ(stepped, given) << (reversed ? "given again in reverse" : "given first");
    }
}

TEST_F(ActionTest, SpawnRepeatAndCallbacksCompose) {
    Node* n = node();
    int calls = 0;
    Node* seen = nullptr;
    auto* body = Sequence::create({DelayTime::create(0.1f), CallFuncN::create([&](Node* x) { ++calls; seen = x; })});
    n->runAction(Spawn::create({Repeat::create(body, 3), ScaleTo::create(0.2f, 2.f)}));
    frames(6);
    EXPECT_EQ(calls, 1);
    frames(6);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(n->getScale(), 2.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);  // the spawn lasts as long as the repeat (0.3 s)
    frames(6);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(seen, n);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingUntilStopped) {
    Node* n = node();
    int ticks = 0;
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { ++ticks; })})));
    frames(60);
    EXPECT_EQ(ticks, 20);
    n->stopAllActions();
    frames(60);
    EXPECT_EQ(ticks, 20);
}

TEST_F(ActionTest, EaseRatesShapeProgress) {
    Node* in = node();
    Node* out = node();
    in->runAction(EaseIn::create(MoveTo::create(1.f, Vec2(100, 0)), 2.f));
    out->runAction(EaseOut::create(MoveTo::create(1.f, Vec2(100, 0)), 2.f));
    frames(30);
    EXPECT_NEAR(in->getPositionX(), 25.f, 0.5);   // 0.5^2
    EXPECT_NEAR(out->getPositionX(), 70.71f, 0.5); // 0.5^(1/2)
    frames(30);
    EXPECT_FLOAT_EQ(in->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(out->getPositionX(), 100.f);
}

TEST_F(ActionTest, RemoveSelfInsideSequenceIsSafe) {
    Node* n = node();
    n->retain();
    bool after = false;
    n->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
    frames(3);
    EXPECT_EQ(n->getParent(), nullptr);
    // The steps after the removal still run in the same frame (dialogs remove themselves, then report it).
    EXPECT_TRUE(after);
    n->release();
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOffStage) {
    Node* n = Node::create();
    n->retain();
    n->runAction(MoveTo::create(0.1f, Vec2(10, 0)));
    frames(10);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.f);
    scene->addChild(n);
    frames(6);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10.f);
    n->release();
}

TEST_F(ActionTest, FrameAnimationShowsEachFrameForItsDelayOnce) {
    std::vector<SpriteFrame*> frames3;
    for (int i = 0; i < 3; ++i) {
        Image img;
        img.width = img.height = 2 + i;  // tell the frames apart by size
        img.pixels.assign(static_cast<size_t>(img.width * img.height * 4), 255);
        frames3.push_back(SpriteFrame::createWithTexture(Texture::createWithImage(std::move(img))));
    }
    Sprite* s = Sprite::createWithSpriteFrame(frames3[0]);
    scene->addChild(s);
    s->runAction(Animate::create(Animation::create(frames3, 0.1f)));
    auto shown = [&] { return static_cast<int>(s->getContentSize().width) - 2; };
    frames(5);
    EXPECT_EQ(shown(), 0);
    frames(1);  // 0.1 s
    EXPECT_EQ(shown(), 1);
    frames(6);
    EXPECT_EQ(shown(), 2);
    frames(6);  // the animation ends on its last frame and stops
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
}
