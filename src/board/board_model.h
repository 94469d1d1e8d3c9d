#pragma once
// The board as its rules see it, apart from any picture: the cells as flat arrays (kind, filter,
// flicker mark, trapped cats) and the colour cloud, the shape (rows, columns, the shifted rows, cell
// centres and the cell at a point), the neighbours of every cell held in a fixed-size table, the group
// and hold searches over marks kept between searches, the burst areas of the special bubbles and the
// chain they set off, and the whole resolution of a landed shot. The level layer shows these cells
// with its bubbles; the autoplay bot tries its shots on a copy.
#include "board/bubble_kinds.h"
#include "board/neighbour_ring.h"

#include <functional>
#include <memory>
#include <vector>

// Whether row `row` is shifted right by half a cell on a board whose shifted rows have the parity
// opposite to `parity`.
inline bool rowShifted(int row, int parity) { return (row & 1) != (parity & 1); }
// The centre of cell (row, col) of a board with its left edge at `left` and top edge at `top`:
// neighbouring centres `cellSize` apart in a row, rows `rowPitch` apart, a shifted row half a cell
// to the right.
inline void cellCentreOf(float left, float top, float cellSize, float rowPitch, bool shifted, int row, int col,
                         float& x, float& y)
{
    x = left + cellSize * col + cellSize / 2;
    if (shifted) x += cellSize / 2;
    y = top - row * rowPitch - cellSize / 2;
}
// The distance of two rows of a board whose neighbouring centres are `cellSize` apart.
inline float rowPitchFor(float cellSize) { return float(double(cellSize) * 0.8660253948528064); }
// The neighbours of `key` on a board of `cols` x `rows` cells, those off the board left out.
NeighbourRing neighbourRingOf(int cols, int rows, int parity, int key);

// A source of random numbers: r(n) is an integer in [0, n).
using BoardRandom = std::function<int(int)>;

// What a burst area came from and the step between its bursts (seconds).
struct BurstArea {
    bool bursts = false;     // the area bursts (three or more of a group, or a special's area)
    float interval = -1;     // the step between its bursts; -1 when the rule leaves the step as it was
    bool lightning = false;  // a lightning chain (drawn as strokes between its cells)
};

struct LandingOutcome;
struct AfterShot;

class Board {
public:
    // ---- shape and place ----
    // Gives the board `cols` x `rows` cells; when the shape changes every cell is emptied.
    void reshape(int cols, int rows, int parity);
    // Where the board lies: the left edge, the top edge and the distance of neighbouring centres.
    void place(float left, float top, float cellSize);
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    int parity() const { return parity_; }
    int cellCount() const { return int(kinds_.size()); }
    float cellSize() const { return cellSize_; }
    float rowPitch() const { return rowPitch_; }
    bool isRowShifted(int row) const { return rowShifted(row, parity_); }
    // Centre of a cell: where `place` puts it, or where the layer's board has moved it since.
    float centreX(int key) const { return cx_[size_t(key)]; }
    float centreY(int key) const { return cy_[size_t(key)]; }
    void setCentre(int key, float x, float y);
    // The cell whose centre is nearest to a point on the board, -1 for a point off it.
    int keyAt(float x, float y) const;

    // ---- neighbours ----
    const NeighbourRing& ring(int key) const { return (*rings_)[size_t(key)]; }
    // The neighbour keys into `out`; their count.
    int neighbours(int key, int out[6]) const;

    // ---- cells ----
    int kindAt(int key) const { return kinds_[size_t(key)]; }
    int filterAt(int key) const { return filters_[size_t(key)]; }
    bool flickerAt(int key) const { return flicker_[size_t(key)] != 0; }
    int catsAt(int key) const { return cats_[size_t(key)]; }
    const std::vector<int>& kinds() const { return kinds_; }
    // A cell takes a kind with the filter that stands for it in the burst rule (a flicker mark goes).
    void setCell(int key, int kind);
    // A cell as the layer shows it: kind, filter and flicker mark.
    void setCell(int key, int kind, int filter, bool flicker);
    // Every trapped cat leaves the board, or one more is trapped on `key`.
    void clearCats();
    void addCat(int key);
    // The colour cloud floating over the board: the colour it gives to a shot flying through it (0 for
    // no cloud), its centre and half its width and height.
    void setCloud(int colour, float x, float y, float halfWidth, float halfHeight);
    int cloudColour() const { return cloud_.colour; }
    // The colour a shot at a point takes from the cloud (the cloud's box, edges included), 0 outside
    // it or with no cloud.
    int cloudColourAt(float x, float y) const;
    // Whether any cell holds a bubble.
    bool hasBubbles() const;

    // ---- what the level changes (board_cells.cpp) ----
    // Every cell empty and every trapped cat gone; the shape and the centres stay.
    void clear();
    // A cell takes a kind from a level grid or a new row: a flicker bubble comes as one of the seven
    // colours (random(7) + 1) with its mark, any other kind with the filter that stands for it.
    void setKind(int key, int kind, const BoardRandom& random);
    // How a bubble of `kind` stands once it is placed on the board or loaded into the launcher (the
    // rule of `setKind`, for bubbles that are not cells too).
    struct Placed {
        int kind, filter;
        bool flicker;
    };
    static Placed placed(int kind, const BoardRandom& random);
    // The rows shifted to the right change (a new row came in on top); the cells stay as they are.
    void setParity(int parity);
    // The content of every cell moves `cells` keys on, with its centre: the last `cells` cells go and
    // the first `cells` are left empty, their centres for the caller to set. Trapped cats keep their
    // keys.
    void moveKeysDown(int cells);
    // The centres of the cells from `fromKey` on move by (dx, dy).
    void moveCentres(float dx, float dy, int fromKey = 0);
    // A shot stopped at a point joins the nearest empty cell, which now holds the shot's kind; the
    // cell, or -1 when no empty cell is near enough.
    int joinShot(float x, float y, int kind);
    // The trapped cats of a cell go free.
    void freeCats(int key);
    // One trapped cat of `from` moves to `to`; whether there was one.
    bool moveCat(int from, int to);

    // ---- cells near a point ----
    // The empty cell whose centre is nearest to a point (closer than `within`): the one a shot
    // stopping there joins; -1 for none. Of cells at the same distance the first key wins.
    int nearestEmpty(float x, float y, float within = 1000.0f) const;
    // The occupied cell whose centre is nearest to a point and closer than `radius` (100 at most),
    // -1 for none.
    int bubbleNear(float x, float y, float radius) const;

    // ---- searches ----
    // Breadth first from the listed keys through the cells passing test(kind, b, filter), appended
    // in the order they are reached.
    void floodFill(std::vector<int>& list, int b, int filter);
    // Appends the neighbours of key passing test(kind, b, filter) that are not listed yet.
    void appendNeighbours(int key, std::vector<int>& list, int b, int filter) const;
    // Appends, from the bottom cell up, every bubble that no longer hangs from an occupied top-row
    // cell (the top-row cells in `leaving` do not hold).
    void holdSearch(std::vector<int>& dropped, const std::vector<int>& leaving = {});
    // What bursts when the bubble at key goes off, by its filter: a special's area, or its group of
    // three or more. `area` is emptied first and stays empty when nothing bursts.
    BurstArea burstArea(int key, std::vector<int>& area, const BoardRandom& random);
    // The cells the row clearers and bombs caught in a burst set off next (row clearers first).
    void chainArea(const std::vector<int>& rowClearers, const std::vector<int>& bombs, std::vector<int>& next) const;

    // ---- landing ----
    // Lands `shotKind` in the empty cell `key` after the flight burst the coins `pierced`, and
    // resolves it on this board as the game does; the board is left as the landing leaves it.
    LandingOutcome land(int key, int shotKind, const std::vector<int>& pierced, const BoardRandom& random);
    // Bursts the listed cells (`interval` seconds apart; `quiet` when no burst sound is due) and the
    // chain they set off, into `out` (emptied first), as a prop or a coin the shot flew through does.
    void burstAll(const std::vector<int>& list, float interval, bool quiet, LandingOutcome& out);
    // The same into `out`, which is emptied first and keeps its room for the next landing.
    void land(int key, int shotKind, const std::vector<int>& pierced, const BoardRandom& random, LandingOutcome& out);

    // ---- after every shot ----
    // Flicker bubbles among the `shown` cells (in key order) step to their next colour, then every
    // rotator among them still standing turns its ring one cell on, carrying kinds, flicker marks
    // and trapped cats; the board is left turned and `out` (emptied first) lists every change.
    void afterShot(const std::vector<int>& shown, AfterShot& out);

private:
    unsigned newMark();
    // One rotator's ring turns one cell on, into the outcome.
    void turnRing(int rotator, AfterShot& out);
    // The cell `key` takes the contents of `from` (as `kind` and `flicker`), into the outcome.
    void takeOver(int key, int from, int kind, bool flicker, AfterShot& out);
    // One trapped cat of `from` moves to `to`; whether there was one.
    bool moveCat(int from, int to, AfterShot& out);
    // Empties an outcome for a new landing.
    void startOutcome(LandingOutcome& out);
    template <int Filter>
    void fill(std::vector<int>& list, size_t from, int b, unsigned mark);
    // Bursts a list and the chain it sets off, into the outcome.
    // `interval` is the first wave's step; `shotKey` the landing cell when the shot set it off, else -1.
    void burstChain(const std::vector<int>& first, float interval, bool quiet, int shotKey, LandingOutcome& out);
    // Everything no longer held falls, into the outcome.
    void dropLoose(LandingOutcome& out, bool afterShot);
    // The neighbour table for the current columns, rows and parity (one per cell).
    void buildRings();

    int cols_ = 0, rows_ = 0, parity_ = 0;
    float left_ = 0, top_ = 0, cellSize_ = 48.0f, rowPitch_ = 41.569f;
    std::shared_ptr<const std::vector<NeighbourRing>> rings_ = std::make_shared<std::vector<NeighbourRing>>();
    std::vector<float> cx_, cy_;
    std::vector<int> kinds_, filters_;
    std::vector<unsigned char> flicker_, cats_;
    struct {
        int colour = 0;
        float x = 0, y = 0, halfWidth = 0, halfHeight = 0;
    } cloud_;
    std::vector<unsigned> marks_;  // per cell: the number of the last search that reached it
    unsigned mark_ = 0;
    std::vector<int> queue_;       // the hold search's cells to visit
    std::vector<unsigned> burstMarks_;  // per cell: the landing that burst it
    unsigned landing_ = 0;
    std::vector<int> wave_, nextWave_, bombs_, clearers_, area_, loose_;  // a landing's lists, kept for the next
};

// A special bubble that went off or recoloured in a landing.
struct FiredSpecial {
    int key;
    int kind;
};

// A cell that changed colour in a landing (a chameleon beside a burst, a filler's or painter's cell).
struct Recolour {
    int key;
    int kind;
    int step = -1;   // the step that recoloured it
    int entry = -1;  // for a chameleon: the entry of the burst beside it (it changes at that entry's time)
};

// One step of a landing, in the order the game shows them.
struct LandingStep {
    enum Kind {
        Open,   // a key beside the landing cell opens the board (`key`: the key's cell)
        Burst,  // one wave of bursts, its cells in `cells` as the rule lists them (a cell listed twice
                // bursts once and scores at both places)
        Drop,   // the cells in `cells` fall, in this order
        Paint,  // a filler or painter at `key` gives `colour` to the cells in `cells`
    };
    Kind kind;
    int first = 0, count = 0;  // its cells: LandingOutcome::cells[first .. first + count)
    int key = -1;
    int colour = 0;
    float interval = 0;        // Burst: seconds between its bursts
    bool chained = false;      // Burst: set off by the wave before it, whose clock it goes on with
    bool quiet = false;        // Burst: a wave set off by a chain or beside the landing, not by the shot itself
    bool afterShot = false;    // Drop: the fall right after the shot's own burst (the landing's count)
};

// What one landing did, in the order the game shows it.
struct LandingOutcome {
    bool opened = false;              // a key beside the landing cell dropped the whole board
    std::vector<int> burst;           // cells that burst, each once, in burst order (pierced coins first)
    std::vector<int> dropped;         // cells that fell, in falling order
    std::vector<int> freedCats;       // cells whose trapped cats went free, in order
    std::vector<FiredSpecial> specials;  // bombs, row clearers, lightning, rainbows, magic, fillers and painters
    std::vector<Recolour> recoloured; // in order
    std::vector<LandingStep> steps;   // in order
    std::vector<int> cells;           // the steps' cells
    int shotBurst = 0;                // bubbles the shot's own burst took (its area, before any chain)
    bool lightning = false;           // the shot's burst is a lightning chain (drawn between its cells)
    int points = 0;                   // points of the bursts and the falls (10, 10, 10, 20, 30, ...)
};

// Points of the i-th bubble of one burst or fall: 10, 10, 10, 20, 30, ...
inline int pointsForBurst(int i) { return i <= 2 ? 10 : 10 * i - 10; }

// A cell that took over the contents of the cell beside it in a rotator's turn: it now holds `kind`
// (with the flicker mark when `flicker`), which travels in from `from`'s place.
struct CellMove {
    int key;
    int from;
    int kind;
    bool flicker;
};

// A trapped cat that went from one cell to another in a turn.
struct CatMove {
    int from;
    int to;
};

// One rotator's turn: its cell moves and cat moves, in the outcome's lists.
struct RingTurn {
    int rotator;
    int firstMove = 0, moveCount = 0;
    int firstCat = 0, catCount = 0;
};

// What the board did after a shot, in the order the game shows it.
struct AfterShot {
    std::vector<Recolour> flickered;  // flicker bubbles and their next colour, in key order
    std::vector<RingTurn> turns;      // in turning order; a rotator with no neighbours still turns
    std::vector<CellMove> moves;      // the turns' cell moves
    std::vector<CatMove> cats;        // the turns' cat moves
};
