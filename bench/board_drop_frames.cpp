// The frames of a big drop on the 60-row board, as the player sees them: one shot bursts a band
// across the top of the board and a column down to the shot, so nearly the whole board loses its
// hold; then every frame of 1/60 s until the falling bubbles and their point labels are gone. Each
// frame is the level layer's update with its physics step and the engine's actions and timers
// (logic), then the whole scene drawn into a software canvas (drawing), each timed in the processor
// time of this thread as the frame-time report does. Reports the worst frame and the p99 of all the
// frames of all iterations, in milliseconds. `BOARD_DROP_SHOT=file.png` saves the canvas of frame
// 40 of the first drop (another with `BOARD_DROP_SHOT_FRAME=N`).
#include "board_bench_env.h"

#include "app/qd_auto_fit_control.h"
#include "config/config_outside.h"
#include "config/json_read.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "platform/canvas.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

namespace {

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct Frame {
    int index = 0;  // frame of its drop, 0 the one that resolves the shot
    double logic = 0, draw = 0;
    int drawCalls = 0;
    double total() const { return logic + draw; }
};

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(q * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

constexpr int kCut = 3;  // the colour of the band and the column

// Paints the cut on a fresh board and puts a shot of its colour in an opened cell of the lowest row:
// row 1 whole and the shot's column from row 2 down are of the cut's colour, no other cell is. Row 0
// hangs from the ceiling and keeps its hold; everything else is held only through row 1. Returns the
// counts the board must give (the group that bursts, with the shot, and the cells that drop) and
// the shot's cell.
struct Cut {
    int burst = 0, dropped = 0, shotKey = -1;
};
Cut paintCut(GameLayer* layer) {
    const int cols = layer->boardCols;
    int lowest = -1;
    for (int k = int(layer->board.size()) - 1; k >= 0 && lowest < 0; --k)
        if (layer->board[size_t(k)]->kind > 0) lowest = k;
    const int lastRow = lowest / cols, column = cols / 2;
    int burst = 0, dropped = 0;
    for (int k = 0; k <= lastRow * cols + cols - 1; ++k) {
        bubble* b = layer->board[size_t(k)];
        if (b->kind <= 0) continue;
        const int row = k / cols, col = k % cols;
        const bool inCut = row == 1 || (row > 1 && col == column);
        int kind = b->kind;
        if (inCut) kind = kCut;
        else if (kind == kCut) kind = kCut % 7 + 1;
        if (kind != b->kind) {
            layer->model().setCell(k, kind);
            layer->showCellFields(b, k, false);
        }
        if (inCut) ++burst;
        else if (row > 1) ++dropped;
    }
    const int key = lastRow * cols + column;
    destroyBubble(layer->takeCell(key));
    auto* shot = new bubble();
    shot->kind = kCut;
    shot->setFilterTypeByState();
    shot->pos = layer->board[size_t(key)]->home;
    shot->state = STATE_FIXED;
    layer->shotInFlight = true;
    layer->landedBubbles.push_back(shot);
    return {burst, dropped, key};  // the shot stands in the opened cell, which `burst` counted
}

// The drop is over when every bubble that left its cell has left the layer and nothing the shot
// added to the layer still shows and moves (the launcher's reloaded bubbles aside).
bool dropOver(GameLayer* layer, const board_bench::Env::Snapshot& held) {
    std::unordered_set<engine::Node*> cellSprites, launcher;
    for (bubble* b : layer->board)
        if (b->sprite) cellSprites.insert(b->sprite);
    for (bubble* b : {layer->gunBubble, layer->nextBubble})
        if (b && b->sprite) launcher.insert(b->sprite);
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    for (engine::Node* c : layer->getChildren()) {
        if (held.children.count(c)) {
            if (held.cellSprites.count(c) && !cellSprites.count(c)) return false;  // still falling
        } else if (!launcher.count(c) && c->isVisible() && actions->getNumberOfRunningActionsInTarget(c) > 0) {
            return false;
        }
    }
    return true;
}

void dropFrames(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    board_bench::Env env;
    GameLayer* layer = env.layer;
    engine::Director* director = engine::Director::getInstance();
    director->getView()->setFrameSize(float(width), float(height));
    director->getView()->setDesignResolutionSize(480, 480.0f * float(height) / float(width),
                                                 engine::ResolutionPolicy::NO_BORDER);
    // The bubbles' pictures from the game's sprite sheets, as the loading screen leaves them.
    Json::Value game;
    if (config_json::loadDocument("res/gameconfig", game) != 0) {
        state.SkipWithError("res/gameconfig did not load");
        return;
    }
    for (int i = 0; i < config_json::itemCount(game, "plists"); ++i) configLoadSpriteSheet(config_json::stringItem(game, "plists", i));
    engine::SpriteFrameCache::getInstance()->loadAllFrames();
    // Behind the board, the level's background picture, fitted to the screen as the level scene fits it.
    engine::Node* background = bwAutoFitBgLayer::getFittedBg("changjing_3.png", true);
    if (!background) {
        state.SkipWithError("the level's background picture did not load");
        return;
    }
    layer->getParent()->addChild(background, -1);
    auto canvas = engine::makeSoftwareCanvas(width, height);
    const char* shotPath = std::getenv("BOARD_DROP_SHOT");
    const int shotFrame = std::getenv("BOARD_DROP_SHOT_FRAME") ? std::atoi(std::getenv("BOARD_DROP_SHOT_FRAME")) : 40;
    bool shotSaved = false;
    std::vector<Frame> frames;
    int burst = 0, dropped = 0, framesPerDrop = 0;
    double resolution = 0;
    for (auto _ : state) {
        state.PauseTiming();
        env.freshBoard(300);
        layer->shotsLeft = 30;  // the shot is not the last one: no level end opens during the drop
        const Cut cut = paintCut(layer);
        const int wantBurst = cut.burst, wantDropped = cut.dropped;
        const int before = layer->getBubblesNumber(FILTER_OCCUPIED) + 1;  // with the shot
        std::vector<int> kinds(layer->board.size());
        for (size_t k = 0; k < kinds.size(); ++k) kinds[k] = layer->board[k]->kind;
        kinds[size_t(cut.shotKey)] = kCut;
        board_bench::Env::Snapshot held = env.snapshot();
        engine::ActionManager* actions = director->getActionManager();
        // One drawing before the shot, so the pictures of the board are already made, as in play.
        canvas->clear({0, 0, 0, 255});
        director->drawScene(*canvas);
        state.ResumeTiming();
        int n = 0;
        bool gone = false;
        for (; n < 1200 && !gone; ++n) {
            Frame f;
            f.index = n;
            double t0 = threadMs();
            layer->update(1.0f / 60);
            director->mainLoop(1.0f / 60);
            double t1 = threadMs();
            canvas->clear({0, 0, 0, 255});
            director->drawScene(*canvas);
            canvas->present();
            double t2 = threadMs();
            f.logic = t1 - t0;
            f.draw = t2 - t1;
            f.drawCalls = canvas->drawCalls();
            frames.push_back(f);
            if (n == 0) {
                state.PauseTiming();
                resolution = std::max(resolution, f.logic);
                int burstNow = 0, removed = before - layer->getBubblesNumber(FILTER_OCCUPIED);
                for (size_t k = 0; k < kinds.size(); ++k)
                    if (kinds[k] == kCut && layer->board[k]->kind <= 0) ++burstNow;
                burst = burstNow;
                dropped = removed - burstNow;
                state.ResumeTiming();
                if (burst != wantBurst || dropped != wantDropped) break;
            }
            if (shotPath && !shotSaved && n == shotFrame) {
                state.PauseTiming();
                engine::Image img;
                if (canvas->readPixels(img)) {
                    engine::makeOpaque(img);
                    shotSaved = engine::writePng(shotPath, img);
                }
                state.ResumeTiming();
            }
            if (n > 0) gone = dropOver(layer, held);
        }
        state.PauseTiming();
        if (burst != wantBurst || dropped != wantDropped) {
            state.SkipWithError(("the cut gave " + std::to_string(burst) + " burst and " + std::to_string(dropped) +
                                 " dropped, not " + std::to_string(wantBurst) + " and " +
                                 std::to_string(wantDropped))
                                    .c_str());
            break;
        }
        if (!gone) {
            state.SkipWithError("the falling bubbles were not gone after 1,200 frames");
            break;
        }
        framesPerDrop = n;
        env.removeShotLeftovers(held);
        state.ResumeTiming();
    }
    std::vector<double> logic, draw, total;
    for (const Frame& f : frames) {
        logic.push_back(f.logic);
        draw.push_back(f.draw);
        total.push_back(f.total());
    }
    auto worst = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
    state.counters["burst"] = burst;
    state.counters["dropped"] = dropped;
    state.counters["framesPerDrop"] = framesPerDrop;
    state.counters["resolveMs"] = resolution;
    state.counters["logicMaxMs"] = worst(logic);
    state.counters["logicP99Ms"] = percentile(logic, 0.99);
    state.counters["drawMaxMs"] = worst(draw);
    state.counters["drawP99Ms"] = percentile(draw, 0.99);
    state.counters["totalMaxMs"] = worst(total);
    state.counters["totalP99Ms"] = percentile(total, 0.99);
    size_t over = 0;
    for (double t : total) over += t > 1000.0 / 60 ? 1 : 0;
    int mostCalls = 0;
    for (const Frame& f : frames) mostCalls = std::max(mostCalls, f.drawCalls);
    state.counters["drawCallsMax"] = mostCalls;
    state.counters["framesOver16.7ms"] = double(over);
    // Which frame of its drop the worst one was, and how it splits.
    auto heaviest = std::max_element(frames.begin(), frames.end(),
                                     [](const Frame& a, const Frame& b) { return a.total() < b.total(); });
    if (heaviest != frames.end()) {
        state.counters["worstFrameAt"] = heaviest->index;
        state.counters["worstFrameLogicMs"] = heaviest->logic;
        state.counters["worstFrameDrawMs"] = heaviest->draw;
        state.counters["worstFrameDrawCalls"] = heaviest->drawCalls;
    }
}

// The whole drop per iteration, at the two screen sizes of the frame-time report.
void BM_BigDropFrames(benchmark::State& state) { dropFrames(state); }
BENCHMARK(BM_BigDropFrames)->Args({720, 1280})->Args({480, 800})->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
