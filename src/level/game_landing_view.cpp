// How a landing and every burst look and sound: the board model works out what bursts, what falls
// and what changes colour, step by step, and the level shows each step with its timeline (burst
// animations, points, gold, freed cats, chameleons changing, the fall, the painters' strokes).
#include "board/board_events.h"
#include "level/game_layer.h"

#include <algorithm>
#include <cstdlib>

int GameLayer::gameRandom(int n) { return n > 0 ? int(lrand48() % n) : 0; }

float GameLayer::dropStep(int n) { return n <= 3 ? 0.1f : 0.4f / float(n); }

void GameLayer::doEraseBubble(float delay, int silent)
{
    LandingOutcome out;
    boardModel.burstAll(eraseList, eraseInterval, silent != 0, out);
    eraseList.clear();
    if (out.steps.empty()) {
        boardDelay = -delay;
        eraseInterval = 0.015f;
    }
    showSteps(out, delay, silent, 0, out.steps.size());
}

int GameLayer::landShot(int key, int kind, engine::Vec2 at)
{
    LandingOutcome out;
    boardModel.land(key, kind, {}, gameRandom, out);
    if (key >= 0) comboCount = out.shotBurst > 0 ? comboCount + 1 : 0;
    // A lightning shot draws its strokes as soon as its chain is known.
    if (out.lightning)
        for (const LandingStep& step : out.steps)
            if (step.kind == LandingStep::Burst) {
                std::vector<int> chain(out.cells.begin() + step.first, out.cells.begin() + step.first + step.count);
                doLightningFlash(0, chain);
                break;
            }
    int erased = out.shotBurst;
    bool shotBurstShown = false;
    for (size_t s = 0; s < out.steps.size(); ++s) {
        const LandingStep& step = out.steps[s];
        if (step.kind == LandingStep::Burst) shotBurstShown = true;
        if (step.kind != LandingStep::Drop || !step.afterShot) continue;
        if (!shotBurstShown) {
            // No burst: the board's wait starts again from now.
            boardDelay = -0.0f;
            eraseInterval = 0.015f;
        }
        // What the shot burst and cut loose makes the praise; then its neighbours have their say.
        erased += step.count;
        showSteps(out, 0, 0, 0, s + 1);
        showCombo(at, erased);
        showSteps(out, 0, 0, s + 1, out.steps.size());
        return erased;
    }
    showSteps(out, 0, 0, 0, out.steps.size());
    return erased;
}

void GameLayer::showSteps(const LandingOutcome& out, float delay, int silent, size_t from, size_t to)
{
    float t = delay;
    size_t recolour = 0;
    while (recolour < out.recoloured.size() && out.recoloured[recolour].step < int(from)) ++recolour;
    for (size_t s = from; s < to && s < out.steps.size(); ++s) {
        const LandingStep& step = out.steps[s];
        const int* cells = out.cells.data() + step.first;
        switch (step.kind) {
        case LandingStep::Open:
            if (step.key >= 0 && step.key < int(board.size())) playGetKeyAnim(board[size_t(step.key)]->home);
            break;
        case LandingStep::Burst: {
            // A chain's first wave starts the clock; the waves it sets off go on with it.
            if (!step.chained) t = delay;
            const int sound = step.chained || step.quiet ? 3 : silent;
            for (int i = 0; i < step.count; ++i) {
                const int key = cells[i];
                if (key < 0 || key >= int(board.size())) continue;
                removeCatByMapKey(key, t);
                for (; recolour < out.recoloured.size() && out.recoloured[recolour].step == int(s) &&
                       out.recoloured[recolour].entry == i;
                     ++recolour) {
                    const Recolour& r = out.recoloured[recolour];
                    board[size_t(r.key)]->changeBubble(r.kind, t, this, nullptr, false, true);
                }
                bubble* old = swapInEmpty(key);
                old->playEraseAnim(t, sound);
                addScore(pointsForBubble(i), old->pos, t);
                if (old->kind == KIND_GOLD) flyGold(old->pos, goldPerGoldBubble, t);
                destroyBubble(old);
                t += step.interval;
            }
            boardDelay = -t;
            eraseInterval = 0.015f;
            break;
        }
        case LandingStep::Drop:
            dropList.assign(cells, cells + step.count);
            showDrop();
            break;
        case LandingStep::Paint: {
            const int painter = step.key >= 0 && step.key < int(board.size()) ? board[size_t(step.key)]->kind : 0;
            showPaint(std::vector<int>(cells, cells + step.count), step.colour);
            while (recolour < out.recoloured.size() && out.recoloured[recolour].step == int(s)) ++recolour;
            onBoardEvent(painter == KIND_FILLER ? BoardEvent::FillerFilled : BoardEvent::RowPainted, step.key);
            break;
        }
        }
    }
}

void GameLayer::SeparateBubble(float)
{
    // The cells empty on the board first; their bubbles then fall.
    for (int key : dropList)
        if (key >= 0 && key < int(board.size()) && boardModel.kindAt(key) > 0) {
            boardModel.setCell(key, KIND_EMPTY);
            boardModel.freeCats(key);
        }
    showDrop();
}

void GameLayer::showDrop()
{
    int n = int(dropList.size());
    std::vector<int> list;
    list.swap(dropList);
    float step = dropStep(n);
    float t = 0;
    for (int i = 0; i < n; ++i) {
        int key = list[i];
        if (key < 0 || key >= int(board.size()) || board[key]->kind <= 0) continue;
        removeCatByMapKey(key, t);
        bubble* old = swapInEmpty(key);
        old->playSeparateAction(t);
        addScore(pointsForBubble(i), old->pos + engine::Vec2(0, -80), t + 0.5f);
        if (old->kind == KIND_GOLD) flyGold(old->pos, goldPerGoldBubble, t);
        destroyBubble(old);
        t += step;
    }
    dropList.clear();
}

