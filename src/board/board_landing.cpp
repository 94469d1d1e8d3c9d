// A landed shot resolved on the board: the key that opens the board, the shot's burst and the chain
// of bombs and row clearers it catches, chameleons taking the colour that bursts beside them, the
// bubbles that lose their hold, then the bombs, row clearers, fillers and painters beside the
// landing cell.
#include "board/board_model.h"
#include "board/special_areas.h"

BurstArea Board::burstArea(int key, std::vector<int>& area, const BoardRandom& random)
{
    area.clear();
    BurstArea out;
    if (key < 0 || key >= cellCount() || kinds_[size_t(key)] <= 0) return out;
    const int kind = kinds_[size_t(key)];
    area.push_back(key);
    switch (filters_[size_t(key)]) {
    case FILTER_BOMB:
        special::bombArea(*this, key, kind, FILTER_BOMB, area);
        out.interval = 0.015f;
        break;
    case FILTER_LIGHTNING:
        special::lightningArea(*this, key, kind, FILTER_LIGHTNING, area, random);
        out.interval = 0.15f;
        out.lightning = true;
        break;
    case FILTER_RAINBOW:
        special::rainbowArea(*this, key, area);
        out.interval = 0.08f;
        break;
    case FILTER_MAGIC:
        out.interval = special::magicArea(*this, key, kind, area, random) == special::MagicAct::Bomb ? 0.015f : 0.08f;
        break;
    case FILTER_ROW_CLEAR:
        special::rowArea(*this, key, area, 0, FILTER_OCCUPIED);
        out.interval = 0.08f;
        break;
    default:
        floodFill(area, kind, filters_[size_t(key)]);
        if (area.size() < 3) {
            area.clear();
            return out;
        }
        out.interval = 0.08f;
    }
    out.bursts = !area.empty();
    return out;
}

void Board::chainArea(const std::vector<int>& rowClearers, const std::vector<int>& bombs, std::vector<int>& next) const
{
    std::vector<int> area;
    for (int key : rowClearers) {
        area.clear();
        special::rowArea(*this, key, area, 0, FILTER_OCCUPIED);
        next.insert(next.end(), area.begin(), area.end());
    }
    for (int key : bombs) {
        special::bombArea(*this, key, KIND_BOMB, FILTER_BOMB, area);
        next.insert(next.end(), area.begin(), area.end());
    }
}

void Board::burstChain(const std::vector<int>& first, float interval, bool quiet, int shotKey, LandingOutcome& out)
{
    std::vector<int>& wave = wave_;
    wave.assign(first.begin(), first.end());
    bool chained = false;
    while (!wave.empty()) {
        bombs_.clear();
        clearers_.clear();
        const int step = int(out.steps.size());
        LandingStep s{LandingStep::Burst, int(out.cells.size()), int(wave.size())};
        s.interval = interval;
        s.chained = chained;
        s.quiet = quiet;
        out.steps.push_back(s);
        out.cells.insert(out.cells.end(), wave.begin(), wave.end());
        for (size_t i = 0; i < wave.size(); ++i) {
            const int k = wave[i];
            if (k < 0 || k >= cellCount()) continue;
            out.points += pointsForBurst(int(i));
            if (cats_[size_t(k)] > 0) {
                cats_[size_t(k)] = 0;
                out.freedCats.push_back(k);
            }
            const int kind = kinds_[size_t(k)];
            if (kind <= 0) continue;
            // A plain colour bursting passes its colour to the chameleons beside it.
            if (kind >= KIND_COLOR_1 && kind <= KIND_COLOR_7)
                for (int n : ring(k))
                    if (bubbleFilterTest(kinds_[size_t(n)], 0, FILTER_CHAMELEON)) {
                        setCell(n, kind);
                        out.recoloured.push_back({n, kind, step, int(i)});
                    }
            if (isBombKind(kind)) bombs_.push_back(k);
            if (kind == KIND_ROW_CLEARER) clearers_.push_back(k);
            if ((isBombKind(kind) || kind == KIND_ROW_CLEARER) && k != shotKey) out.specials.push_back({k, kind});
            setCell(k, KIND_EMPTY);
            if (burstMarks_[size_t(k)] != landing_) {
                burstMarks_[size_t(k)] = landing_;
                out.burst.push_back(k);
            }
        }
        nextWave_.clear();
        chainArea(clearers_, bombs_, nextWave_);
        wave.swap(nextWave_);
        // What a wave sets off bursts at the bombs' quick step, quietly, on the same clock.
        interval = 0.015f;
        quiet = true;
        chained = true;
    }
}

void Board::dropLoose(LandingOutcome& out, bool afterShot)
{
    std::vector<int>& loose = loose_;
    loose.clear();
    holdSearch(loose);
    LandingStep s{LandingStep::Drop, int(out.cells.size()), int(loose.size())};
    s.afterShot = afterShot;
    out.steps.push_back(s);
    out.cells.insert(out.cells.end(), loose.begin(), loose.end());
    for (size_t i = 0; i < loose.size(); ++i) {
        const int k = loose[i];
        out.points += pointsForBurst(int(i));
        if (cats_[size_t(k)] > 0) {
            cats_[size_t(k)] = 0;
            out.freedCats.push_back(k);
        }
        setCell(k, KIND_EMPTY);
        out.dropped.push_back(k);
    }
}

LandingOutcome Board::land(int key, int shotKind, const std::vector<int>& pierced, const BoardRandom& random)
{
    LandingOutcome out;
    land(key, shotKind, pierced, random, out);
    return out;
}

void Board::burstAll(const std::vector<int>& list, float interval, bool quiet, LandingOutcome& out)
{
    startOutcome(out);
    if (!list.empty()) burstChain(list, interval, quiet, -1, out);
}

void Board::startOutcome(LandingOutcome& out)
{
    out.opened = false;
    out.burst.clear();
    out.dropped.clear();
    out.freedCats.clear();
    out.specials.clear();
    out.recoloured.clear();
    out.steps.clear();
    out.cells.clear();
    out.shotBurst = 0;
    out.lightning = false;
    out.points = 0;
    if (++landing_ == 0) {
        std::fill(burstMarks_.begin(), burstMarks_.end(), 0);
        landing_ = 1;
    }
}

void Board::land(int key, int shotKind, const std::vector<int>& pierced, const BoardRandom& random, LandingOutcome& out)
{
    startOutcome(out);
    const int cells = cellCount();
    // Coins pierced on the way burst (and what hung from them falls) before the shot lands.
    std::vector<int>& area = area_;
    area.clear();
    for (int k : pierced)
        if (k >= 0 && k < cells && kinds_[size_t(k)] > 0) area.push_back(k);
    if (!area.empty()) {
        burstChain(area, 0.015f, false, -1, out);
        dropLoose(out, false);
    }
    if (key < 0 || key >= cells) {
        // A shot that joins no cell bursts where it stopped: the board still drops what hangs free.
        dropLoose(out, true);
        return;
    }
    // The shot takes its cell (a cell that shows it already keeps the filter the shot came with).
    if (kinds_[size_t(key)] != shotKind) setCell(key, shotKind);

    // A key beside the landing cell opens the board: every bubble on it falls, in key order.
    for (int n : ring(key)) {
        if (kinds_[size_t(n)] != KIND_KEY) continue;
        out.opened = true;
        out.specials.push_back({n, KIND_KEY});
        out.steps.push_back({LandingStep::Open, int(out.cells.size()), 0, n});
        LandingStep drop{LandingStep::Drop, int(out.cells.size()), 0};
        int i = 0;
        for (int k = 0; k < cells; ++k) {
            if (kinds_[size_t(k)] <= 0) continue;
            out.points += pointsForBurst(i++);
            if (cats_[size_t(k)] > 0) {
                cats_[size_t(k)] = 0;
                out.freedCats.push_back(k);
            }
            setCell(k, KIND_EMPTY);
            out.dropped.push_back(k);
            out.cells.push_back(k);
            drop.count += 1;
        }
        out.steps.push_back(drop);
        // Nothing is left for the shot to burst or cut.
        out.steps.push_back({LandingStep::Drop, int(out.cells.size()), 0});
        out.steps.back().afterShot = true;
        return;
    }

    const BurstArea shot = burstArea(key, area, random);
    if (shot.bursts) {
        out.shotBurst = int(area.size());
        out.lightning = shot.lightning;
        if (filterTypeForKind(shotKind) != FILTER_SAME_COLOR) out.specials.push_back({key, shotKind});
        burstChain(area, shot.interval, false, key, out);
    }
    dropLoose(out, true);

    // Then the neighbours of the landing cell, each as it is when its turn comes.
    const bool plainShot = shotKind >= KIND_COLOR_1 && shotKind <= KIND_COLOR_7;
    bool burst = false;
    for (int p : ring(key)) {
        const int pk = kinds_[size_t(p)];
        if (pk <= 0) continue;
        std::vector<int> cellsToPaint;
        int colour = 0;
        if (pk == KIND_BOMB || pk == KIND_ROW_CLEARER) {
            const BurstArea blast = burstArea(p, area, random);
            if (area.empty()) continue;
            out.specials.push_back({p, pk});
            burstChain(area, blast.interval, true, p, out);
            burst = true;
            continue;
        } else if (pk == KIND_FILLER) {
            if (!plainShot) continue;
            cellsToPaint.push_back(p);
            appendNeighbours(p, cellsToPaint, 0, FILTER_SAME_COLOR);  // the empty cells and rainbows around it
            colour = shotKind;
        } else if (pk == KIND_ROW_PAINTER) {
            // Paints its row with the shot's kind, whatever it is: a special shot makes a row of specials.
            special::rowArea(*this, p, cellsToPaint, 0, FILTER_OCCUPIED);
            colour = shotKind;
        } else if (pk >= KIND_ROW_PAINTER_1 && pk <= KIND_ROW_PAINTER_7) {
            special::rowArea(*this, p, cellsToPaint, 0, FILTER_OCCUPIED);
            colour = pk - (KIND_ROW_PAINTER_1 - 1);
        } else {
            continue;
        }
        out.specials.push_back({p, pk});
        LandingStep paint{LandingStep::Paint, int(out.cells.size()), int(cellsToPaint.size()), p, colour};
        const int step = int(out.steps.size());
        out.steps.push_back(paint);
        for (int k : cellsToPaint) {
            setCell(k, colour);
            out.recoloured.push_back({k, colour, step});
            out.cells.push_back(k);
        }
    }
    // Painting keeps every cell as full as it was or fills one beside a held bubble: only a burst
    // here can cut more loose.
    if (burst) dropLoose(out, false);
}
