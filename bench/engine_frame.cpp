// One frame of 2,000 sprites with running actions: the logic alone, and logic plus software drawing
// at 480×800. Reports microseconds per frame. Also the actions of a big drop's point labels, built and
// played out, with the heap allocations they make counted.
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "platform/canvas.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

using namespace engine;

// Every heap allocation of this program is counted, so a case can report how many it made. Kept out
// of line so the compiler does not pair an inlined malloc with a delete it cannot see through.
namespace {
std::atomic<unsigned long> g_allocations{0};
}
[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
Texture* bubbleTexture() {
    Image img;
    img.width = img.height = 48;
    img.pixels.resize(48 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            uint8_t* p = &img.pixels[static_cast<size_t>(y * 48 + x) * 4];
            float dx = x - 23.5f, dy = y - 23.5f;
            bool in = dx * dx + dy * dy < 23.5f * 23.5f;
            p[0] = 80; p[1] = 160; p[2] = 240; p[3] = in ? 255 : 0;
        }
    return Texture::createWithImage(std::move(img));
}

Scene* buildScene(int count, bool turning) {
    Director* d = Director::getInstance();
    d->reset();
    auto view = std::make_unique<View>("bench");
    view->setFrameSize(480, 800);
    view->setDesignResolutionSize(480, 800, ResolutionPolicy::NO_BORDER);
    d->setView(std::move(view));
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    Texture* tex = bubbleTexture();
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(static_cast<float>((i * 37) % 480), static_cast<float>((i * 53) % 800));
        s->setScale(0.5f);
        scene->addChild(s);
        auto* move = MoveBy::create(1.0f + (i % 7) * 0.1f, Vec2(20, -10));
        FiniteTimeAction* body = move;
        if (turning) body = Spawn::create({move, RotateBy::create(1.0f, 90)});
        s->runAction(RepeatForever::create(Sequence::create({static_cast<FiniteTimeAction*>(body),
                                                              static_cast<FiniteTimeAction*>(body->clone())})));
    }
    d->mainLoop(1.f / 60);
    return scene;
}

void BM_UpdateOnly(benchmark::State& state) {
    buildScene(2000, state.range(0) != 0);
    for (auto _ : state) Director::getInstance()->mainLoop(1.f / 60);
    state.counters["actions"] = static_cast<double>(Director::getInstance()->getActionManager()->totalActions());
}
BENCHMARK(BM_UpdateOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UpdateAndSoftwareDraw(benchmark::State& state) {
    buildScene(2000, state.range(0) != 0);
    auto canvas = makeSoftwareCanvas(480, 800);
    for (auto _ : state) {
        Director::getInstance()->mainLoop(1.f / 60);
        canvas->clear({0, 0, 0, 255});
        Director::getInstance()->drawScene(*canvas);
    }
    state.counters["drawCalls"] = canvas->drawCalls();
}
BENCHMARK(BM_UpdateAndSoftwareDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A big drop as the level shows it: one point label per removed bubble (66 burst and 467 dropped on
// the 60-row cut), each with the three sequences that float, fade and shrink it, the last step handing
// it back to its owner. Every label stands for one that came out of a pool.
struct DropLabels {
    Scene* scene = nullptr;
    std::vector<Node*> labels;
    int handedBack = 0;

    explicit DropLabels(int count) {
        Director* d = Director::getInstance();
        d->reset();
        scene = Scene::create();
        d->runWithScene(scene);
        for (int i = 0; i < count; ++i) {
            Node* n = Node::create();
            n->retain();
            labels.push_back(n);
        }
        d->mainLoop(1.f / 60);
    }
    ~DropLabels() {
        for (Node* n : labels) n->release();
    }
    void build() {
        for (size_t i = 0; i < labels.size(); ++i) {
            Node* label = labels[i];
            scene->addChild(label, 50);
            const float delay = 0.02f * float(i % 60);
            const Vec2 p(float(i % 10) * 48, float(i / 10) * 42);
            label->setPosition(p);
            label->setScale(0.1f);
            label->setVisible(false);
            label->runAction(Sequence::create({DelayTime::create(delay), Show::create(), FadeIn::create(0.4f),
                                               FadeOut::create(0.5f), CallFunc::create([this, label] {
                                                   ++handedBack;
                                                   label->removeFromParentAndCleanup(true);
                                               })}));
            label->runAction(Sequence::create({DelayTime::create(delay + 0.4f), MoveTo::create(1.0f, p + Vec2(0, 20))}));
            label->runAction(
                Sequence::create({DelayTime::create(delay), ScaleTo::create(0.3f, 0.8f), ScaleTo::create(0.1f, 0.5f)}));
        }
        AutoreleasePool::instance().drain();  // what the end of the frame frees
    }
    void playOut() {
        ActionManager* actions = Director::getInstance()->getActionManager();
        while (actions->totalActions() > 0) Director::getInstance()->mainLoop(1.f / 60);
    }
};

// A big drop's labels built each iteration, and played out to their end, timed or not. Counts the
// heap allocations of the timed part per label.
void bigDrop(benchmark::State& state, bool timePlay) {
    DropLabels drop(int(state.range(0)));
    unsigned long allocations = 0;
    for (auto _ : state) {
        const unsigned long before = g_allocations.load();
        drop.build();
        if (!timePlay) {
            allocations += g_allocations.load() - before;
            state.PauseTiming();
        }
        drop.playOut();
        if (!timePlay) state.ResumeTiming();
        else allocations += g_allocations.load() - before;
    }
    const double labels = double(state.iterations()) * double(state.range(0));
    state.counters["allocsPerLabel"] = double(allocations) / labels;
    state.counters["handedBack"] = double(drop.handedBack) / double(state.iterations());
}
// Building the drop's actions and starting them, the cost of the frame that resolves the drop.
void BM_BigDropActionsBuilt(benchmark::State& state) { bigDrop(state, false); }
BENCHMARK(BM_BigDropActionsBuilt)->Arg(533)->Unit(benchmark::kMicrosecond);
// The same drop built and then played frame by frame until every label is handed back.
void BM_BigDropActionsPlayed(benchmark::State& state) { bigDrop(state, true); }
BENCHMARK(BM_BigDropActionsPlayed)->Arg(533)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
