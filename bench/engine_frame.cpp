// One frame of 2,000 sprites with running actions: the logic alone, and logic plus software drawing
// at 480×800. Reports microseconds per frame.
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "platform/canvas.h"

#include <benchmark/benchmark.h>

using namespace engine;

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
} // namespace

BENCHMARK_MAIN();
