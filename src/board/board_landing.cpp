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

void Board::burstChain(const std::vector<int>& first, LandingOutcome& out, bool fromShot)
{
    const int shotKey = fromShot && !first.empty() ? first.front() : -1;
    std::vector<int>& wave = wave_;
    wave.assign(first.begin(), first.end());
    while (!wave.empty()) {
        bombs_.clear();
        clearers_.clear();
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
                        out.recoloured.push_back({n, kind});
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
    }
}

void Board::dropLoose(LandingOutcome& out)
{
    std::vector<int>& loose = loose_;
    loose.clear();
    holdSearch(loose);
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

void Board::land(int key, int shotKind, const std::vector<int>& pierced, const BoardRandom& random, LandingOutcome& out)
{
    out.opened = false;
    out.burst.clear();
    out.dropped.clear();
    out.freedCats.clear();
    out.specials.clear();
    out.recoloured.clear();
    out.shotBurst = 0;
    out.points = 0;
    if (++landing_ == 0) {
        std::fill(burstMarks_.begin(), burstMarks_.end(), 0);
        landing_ = 1;
    }
    const int cells = cellCount();
    // Coins pierced on the way burst (and what hung from them falls) before the shot lands.
    std::vector<int>& area = area_;
    area.clear();
    for (int k : pierced)
        if (k >= 0 && k < cells && kinds_[size_t(k)] > 0) area.push_back(k);
    if (!area.empty()) {
        burstChain(area, out, false);
        dropLoose(out);
    }
    if (key < 0 || key >= cells) return;
    setCell(key, shotKind);

    // A key beside the landing cell opens the board: every bubble on it falls, in key order.
    for (int n : ring(key)) {
        if (kinds_[size_t(n)] != KIND_KEY) continue;
        out.opened = true;
        out.specials.push_back({n, KIND_KEY});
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
        }
        return;
    }

    if (burstArea(key, area, random).bursts) {
        out.shotBurst = int(area.size());
        if (filterTypeForKind(shotKind) != FILTER_SAME_COLOR) out.specials.push_back({key, shotKind});
        burstChain(area, out, true);
    }
    dropLoose(out);

    // Then the neighbours of the landing cell, each as it is when its turn comes.
    const bool plainShot = shotKind >= KIND_COLOR_1 && shotKind <= KIND_COLOR_7;
    bool burst = false;
    for (int p : ring(key)) {
        const int pk = kinds_[size_t(p)];
        if (pk <= 0) continue;
        std::vector<int> cellsToPaint;
        int colour = 0;
        if (pk == KIND_BOMB || pk == KIND_ROW_CLEARER) {
            burstArea(p, area, random);
            if (area.empty()) continue;
            out.specials.push_back({p, pk});
            burstChain(area, out, true);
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
        for (int k : cellsToPaint) {
            setCell(k, colour);
            out.recoloured.push_back({k, colour});
        }
    }
    // Painting keeps every cell as full as it was or fills one beside a held bubble: only a burst
    // here can cut more loose.
    if (burst) dropLoose(out);
}
