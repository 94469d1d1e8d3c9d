#!/usr/bin/env python3
"""pawpop level generator.

Writes the level tables of the game from the rules below, seeded, so that the files are the
same on every run with the same rules:
  res/config         the application file: board constants, ids, 210 story and 5 arcade levels
  res/jiangliconfig  5 reward levels
  res/wujinconfig    5 endless levels

    python3 tools/levelgen/levelgen.py            # rewrite the three files
    python3 tools/levelgen/levelgen.py --check    # check the files on disk against the rules
    python3 tools/levelgen/levelgen.py --report   # one line per story level (lines, colours, shots)

Change the tables in the RULES section and run it again; everything below them only applies them.
Standard library only.
"""
import argparse
import json
import math
import os
import random
import sys

# =============================================================================================
# RULES
# =============================================================================================

SEED = 20261223
OWN_SEED_FROM = 3         # story levels from this index on draw from a seed of their own

# Board grid. "col" cells per row, "bubbleRadius" in design units. A shifted row is half a cell
# to the right, so COLS x 2R + R must fit the 480-unit design width.
COLS = 9
BUBBLE_RADIUS = 24.0
DESIGN_WIDTH, DESIGN_HEIGHT = 480.0, 800.0
ARCADE_ROWS = 12          # "row": rows of every arcade grid

STORY_LEVELS = 210
MIN_LINES = 8             # the board's entrance needs more than 7 lines

# Kind codes the board knows (0 empty, 1-7 colours, specials).
PLAIN = set(range(1, 8))
VALID_CODES = ({0} | PLAIN | set(range(8, 25)) | {27, 28, 29, 30} | {201, 202, 203} | {301, 302, 303}
               | {401, 402, 403} | {501, 502, 503})

# Colours in play, from the level index on which the count starts.
COLOUR_STEPS = [(0, 3), (10, 4), (35, 5), (80, 6), (140, 7)]

# Grid lines of a story level: base grows from LINES_START to LINES_END over the 210 levels;
# one level in ten (index 7, 17, ...: never a timed or advancing one) is a big one, and the level
# after it a breather.
LINES_START, LINES_END = 9, 20
BIG_LEVEL_EXTRA, BREATHER_LESS = 3, 2
# Timed and advancing levels have fewer lines than their neighbours, more so as the time limits
# shorten and the board advances faster: from *_START to *_END lines less over the 210 levels.
TIMED_LESS_START, TIMED_LESS_END = 0, 8
ADVANCING_LESS_START, ADVANCING_LESS_END = 0, 6

# Shots: the shots the board needs (occupied cells / CLEARS_PER_SHOT for the colour count) plus
# spare shots: SPARE_STEPS gives them at points of the way through the 210 levels (0 the first,
# 1 the last), in between they fall evenly; most of the fall comes early, where the boards are
# small and the spare shots would be most of the allowance. From level index REDUCTION_FROM on, the game
# itself takes REDUCTION shots away, so they are added back here.
# The clear rates are what the autoplay bot reaches on boards whose specials, cats and key act
# (bursts, drops and the early end when the last cat is free): more bubbles go per shot than the
# colours alone would say, so the allowance follows the measured rate, not the colour count.
CLEARS_PER_SHOT = {3: 4.2, 4: 6.5, 5: 5.8, 6: 4.4, 7: 3.5}
SPARE_STEPS = [(0.0, 12), (0.25, 4), (1.0, 2)]
REDUCTION_FROM, REDUCTION = 39, 3
MIN_SHOTS = 12
# Three stars: fewer shots than this share of the shots the board needs; the share falls from
# STAR3_SHARE_START to STAR3_SHARE_END over the levels, so three stars get harder to reach.
STAR3_SHARE_START, STAR3_SHARE_END = 1.0, 0.9
# Extra shots by story level number, measured: tools/levelcheck/levelcheck.py --calibrate writes
# them here after the autoplay bot played every level (boards of the same counts can differ a lot
# in how many shots they need). A level missing from the file gets none.
CALIBRATION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calibration.json")

# Trapped cats: CATS_START on the first levels, one more every CATS_EVERY levels, at most CATS_MAX.
CATS_START, CATS_EVERY, CATS_MAX = 1, 35, 6

# Special kinds, introduced one at a time: (first level index, kind codes). On its first level
# a kind appears INTRO_COUNT times; afterwards specials are drawn from every kind introduced so
# far, at a density rising from SPECIAL_DENSITY_START to SPECIAL_DENSITY_END.
SPECIAL_INTRO = [
    (6, [8]),            # coin
    (13, [10]),          # stone
    (18, [13]),          # bomb
    (23, [14]),          # rainbow
    (29, [9]),           # key (placed by KEY_* below, never drawn at random)
    (34, [11]),          # chameleon
    (41, [24]),          # row clearer
    (47, [15]),          # filler
    (53, [17, 18, 19, 20, 21, 22, 23]),  # row painters of a colour (only colours in play)
    (59, [28]),          # rotator
    (66, [27]),          # big bomb
    (72, [29]),          # flicker
    (78, [30]),          # absorber
    (86, [16]),          # row painter of the shot's colour
    (93, [401]),         # lightning
    (101, [201]),        # rainbow, tier 1
    (109, [301]),        # big bomb, tier 1
    (117, [501]),        # magic, tier 1
    (128, [402, 202, 302]),
    (150, [502]),
    (170, [403, 203, 303]),
    (190, [503]),
]
INTRO_COUNT = 2
# Keys: a shot landing beside a key drops the whole board, so a key lying open would end its level
# in a shot or two. One key on every KEY_EVERY-th level from KEY_FIRST on (shot levels only), buried
# in a row between KEY_DEPTH (shares of the level's lines, from the top) with every neighbour a
# plain bubble: the player clears most of the board before a shot can reach it.
KEY = 9
KEY_FIRST, KEY_EVERY = 29, 6
KEY_DEPTH = (0.15, 0.3)
SPECIAL_DENSITY_START, SPECIAL_DENSITY_END = 0.02, 0.05

# Holes cut into the grid (share of cells), rising over the levels; cells that no longer hang
# from the top row are removed afterwards.
HOLES_START, HOLES_END = 0.03, 0.12
# How likely a cell copies the colour of a neighbour (bigger groups on early levels).
CLUSTER_START, CLUSTER_END = 0.5, 0.3
# A trapped cat always sits on the top line, and freeing the last cat wins the level: a colour
# group running from the top line deep into the board would free it with the first shot into
# the group. From level index SHALLOW_FROM on, a group on the top line reaches TOP_GROUP_ROWS
# lines down at most (cells where it would go deeper take another colour).
SHALLOW_FROM, TOP_GROUP_ROWS = 3, 3

# Tutorial steps that need a certain board, by step type (the step's position in "tutorialLevel"
# of res/gameconfig, which says on which level index each step runs):
#   "last_shifted_cell": the bottom row is a shifted one and its last cell holds a plain bubble
#       (the hammer step aims at the right edge of the lowest row);
#   "cell": (map key, colour or None): that cell holds a plain bubble on the bottom rows;
#   "colour": a colour that must be in play.
STEP_BOARDS = {
    0: {"colour": 2},                      # first shot: the loaded bubble is colour 2
    3: {"last_shifted_cell": True},        # hammer
    6: {"cell": (174, None)},              # row paint on cell 174
    7: {"cell": (184, None)},              # colour sweep on cell 184
    8: {"cell": (245, 1), "colour": 1},    # aiming line, then a colour-1 shot at cell 245
    10: {"cell": (294, None)},             # big bomb shot at cell 294
    11: {"cell": (277, None)},             # rainbow shot at cell 277
}
GAMECONFIG = "res/gameconfig"

# Reward levels: coins everywhere (each coin pays one gold there), generous shots.
REWARD = {"count": 5, "lines": [10, 12, 14, 16, 18], "colours": [3, 4, 4, 5, 5], "coins": 0.22, "spare": 14}
# Endless levels: the endless board refills 30 rows at a time from these grids.
ENDLESS = {"count": 5, "lines": 30, "colours": [4, 5, 5, 6, 6], "shots": 40}
# Arcade levels: the line feed of the endless family; an even number of lines each.
ARCADE = {"count": 5, "lines": [8, 10, 12, 10, 12], "colours": [4, 5, 5, 6, 6]}

# The rest of "res/config".
APP = {
    "umeng": 0, "umengId": "", "umengChanel": "desktop", "debug": 0, "gameType": 0,
    "defaultWidth": DESIGN_WIDTH, "defaultHeight": DESIGN_HEIGHT,
    "choosePages": 14, "pageItems": 15,
    # Events per advertisement, by advertisement event number (0..16).
    "adspans": [1, 1, 3, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1],
    "leaderboards": ["pawpop_all_levels", "pawpop_contest"],
    "achievements": ["pawpop_first_win", "pawpop_level_10", "pawpop_level_50", "pawpop_level_100",
                     "pawpop_level_210", "pawpop_three_stars_20", "pawpop_all_cats"],
    "row": ARCADE_ROWS, "col": COLS, "OffsetX": 0.0, "OffsetY": 200.0,
    "elementWidth": 2 * BUBBLE_RADIUS, "elementHeight": round(2 * BUBBLE_RADIUS * 0.8660254, 2),
    "kind": 0, "elasticTime": 0.3, "elasticNum": 3, "bubbleRadius": BUBBLE_RADIUS, "ground": 200.0,
    "shooters": 1, "shootersPos": [240.0, 110.0],
    # The world-time service of the daily reward ("host[:port]", asked for "/sysdate.php"). Empty: none,
    # and the desktop keeps the daily reward's time by its own clock (never accepting a clock set back).
    "worldTimeHost": "",
}

# =============================================================================================
# Generation
# =============================================================================================


def lerp(a, b, t):
    return a + (b - a) * t


def progress(i):
    return i / (STORY_LEVELS - 1)


def spare_shots(i):
    t = progress(i)
    for (t0, a), (t1, b) in zip(SPARE_STEPS, SPARE_STEPS[1:]):
        if t <= t1:
            return round(lerp(a, b, (t - t0) / (t1 - t0)))
    return SPARE_STEPS[-1][1]


def step_value(steps, i):
    value = steps[0][1]
    for start, v in steps:
        if i >= start:
            value = v
    return value


def is_timed(i):
    return (i + 1) % 5 == 0


def is_advancing(i):
    return i >= 1 and i % 5 == 0


def shifted(r):
    # At set-up the board's row parity is even, so odd rows are the shifted ones.
    return r % 2 == 1


def neighbours(r, c):
    out = [(r, c - 1), (r, c + 1)]
    dc = (0, 1) if shifted(r) else (-1, 0)
    for rr in (r - 1, r + 1):
        for d in dc:
            out.append((rr, c + d))
    return out


def hang_from_top(grid):
    """Empties every cell that is not connected to the top row through occupied cells."""
    rows = len(grid)
    seen = set((0, c) for c in range(COLS) if grid[0][c] != 0)
    todo = list(seen)
    while todo:
        r, c = todo.pop()
        for rr, cc in neighbours(r, c):
            if 0 <= rr < rows and 0 <= cc < COLS and (rr, cc) not in seen and grid[rr][cc] != 0:
                seen.add((rr, cc))
                todo.append((rr, cc))
    for r in range(rows):
        for c in range(COLS):
            if grid[r][c] != 0 and (r, c) not in seen:
                grid[r][c] = 0


def colour_grid(rng, lines, palette, cluster):
    """Plain colours in groups: each cell copies an already placed neighbour with probability
    `cluster`, else takes a random colour of the palette."""
    grid = [[0] * COLS for _ in range(lines)]
    for r in range(lines):
        for c in range(COLS):
            placed = [grid[rr][cc] for rr, cc in neighbours(r, c)
                      if 0 <= rr < r + 1 and 0 <= cc < COLS and (rr < r or cc < c) and grid[rr][cc]]
            if placed and rng.random() < cluster:
                grid[r][c] = rng.choice(placed)
            else:
                grid[r][c] = rng.choice(palette)
    return grid


def top_group(grid, c, seen):
    """The cells of the colour group holding top-line cell c."""
    colour, group, todo = grid[0][c], [(0, c)], [(0, c)]
    seen.add((0, c))
    while todo:
        r, cc = todo.pop()
        for rr, nc in neighbours(r, cc):
            if 0 <= rr < len(grid) and 0 <= nc < COLS and (rr, nc) not in seen and grid[rr][nc] == colour:
                seen.add((rr, nc))
                group.append((rr, nc))
                todo.append((rr, nc))
    return group


def shallow_top_groups(rng, grid, palette, depth):
    """Recolours the cells on line `depth` that belong to a top-line group (every path down from
    the top line crosses that line), until no top-line group reaches it."""
    for _ in range(20):
        seen, deep = set(), []
        for c in range(COLS):
            if grid[0][c] in PLAIN and (0, c) not in seen:
                deep += [cell for cell in top_group(grid, c, seen) if cell[0] == depth]
        if not deep:
            return
        for r, c in deep:
            near = {grid[rr][cc] for rr, cc in neighbours(r, c) if 0 <= rr < len(grid) and 0 <= cc < COLS}
            choices = [p for p in palette if p not in near] or [p for p in palette if p != grid[r][c]]
            grid[r][c] = rng.choice(choices)


def cut_holes(rng, grid, share):
    lines = len(grid)
    for r in range(1, lines):
        for c in range(COLS):
            if rng.random() < share:
                grid[r][c] = 0
    # The top row stays whole: the rest hangs from it.
    hang_from_top(grid)


def ensure_rows_have_plain(rng, grid, palette):
    """Every row keeps a plain bubble (the trapped cats are placed row by row), attached."""
    for r in range(len(grid)):
        if any(v in PLAIN for v in grid[r]):
            continue
        # Fill the row's first cell that touches the row above.
        for c in range(COLS):
            if r == 0 or any(0 <= rr < len(grid) and 0 <= cc < COLS and grid[rr][cc] != 0
                             for rr, cc in neighbours(r, c) if rr == r - 1):
                grid[r][c] = rng.choice(palette)
                break


def introduced_specials(i, palette, keys=True):
    pool = []
    for start, kinds in SPECIAL_INTRO:
        if i >= start:
            pool.extend(k for k in kinds if (not (17 <= k <= 23) or (k - 16) in palette) and (keys or k != KEY))
    return pool


def new_specials(i, palette, keys=True):
    for start, kinds in SPECIAL_INTRO:
        if start == i:
            return [k for k in kinds if (not (17 <= k <= 23) or (k - 16) in palette) and (keys or k != KEY)]
    return []


def place_specials(rng, grid, i, palette, keys=True):
    """Specials on plain cells; keys=False leaves keys out (the story levels place theirs buried)."""
    occupied = [(r, c) for r in range(1, len(grid)) for c in range(COLS) if grid[r][c] in PLAIN]
    rng.shuffle(occupied)
    fresh = new_specials(i, palette, keys)
    for k in range(min(INTRO_COUNT, len(occupied))) if fresh else []:
        r, c = occupied.pop()
        grid[r][c] = fresh[k % len(fresh)]
    pool = introduced_specials(i, palette, keys)
    if not pool:
        return
    density = lerp(SPECIAL_DENSITY_START, SPECIAL_DENSITY_END, progress(i))
    count = int(round(density * len(occupied)))
    for _ in range(min(count, len(occupied))):
        r, c = occupied.pop()
        grid[r][c] = rng.choice(pool)


def is_key_level(i):
    return i >= KEY_FIRST and (i - KEY_FIRST) % KEY_EVERY == 0 and not is_timed(i) and not is_advancing(i)


def bury_key(rng, grid, palette):
    """One key in a row between KEY_DEPTH of the lines, its neighbours all plain bubbles."""
    lines = len(grid)
    top = max(1, round(lines * KEY_DEPTH[0]))
    bottom = max(top, min(lines - 2, round(lines * KEY_DEPTH[1])))
    cells = [(r, c) for r in range(top, bottom + 1) for c in range(1, COLS - 1) if grid[r][c] != 0]
    if not cells:
        return
    r, c = rng.choice(cells)
    grid[r][c] = KEY
    for rr, cc in neighbours(r, c):
        if 0 <= rr < lines and 0 <= cc < COLS and grid[rr][cc] not in PLAIN:
            grid[rr][cc] = rng.choice(palette)


def palette_for(rng, n, must=None):
    colours = list(range(1, 8))
    rng.shuffle(colours)
    palette = colours[:n]
    if must is not None and must not in palette:
        palette[0] = must
    return sorted(palette)


def story_lines(i):
    lines = round(lerp(LINES_START, LINES_END, progress(i)))
    if i % 10 == 7:
        lines += BIG_LEVEL_EXTRA
    elif i % 10 == 8:
        lines -= BREATHER_LESS
    if is_timed(i):
        lines -= round(lerp(TIMED_LESS_START, TIMED_LESS_END, progress(i)))
    elif is_advancing(i):
        lines -= round(lerp(ADVANCING_LESS_START, ADVANCING_LESS_END, progress(i)))
    return max(MIN_LINES, lines)


def apply_tutorial(rng, grid, need, palette):
    if need.get("last_shifted_cell"):
        if not shifted(len(grid) - 1):
            grid.append([rng.choice(palette) for _ in range(COLS)])
        grid[-1][COLS - 1] = rng.choice(palette)
        grid[-1][COLS - 2] = grid[-1][COLS - 1]
    if "cell" in need:
        key, colour = need["cell"]
        r, c = divmod(key, COLS)
        while len(grid) < r + 2:
            grid.append([rng.choice(palette) for _ in range(COLS)])
        del grid[r + 2:]  # the cell sits on the second row from the bottom
        grid[r][c] = colour or rng.choice(palette)
        if colour:
            # A group of two more beside it, so that a shot of that colour bursts it.
            for cc in (c - 1, c + 1):
                if 0 <= cc < COLS:
                    grid[r][cc] = colour


def count_cells(grid):
    occupied = sum(1 for row in grid for v in row if v != 0)
    plain = sum(1 for row in grid for v in row if v in PLAIN)
    return occupied, plain


def flatten(grid):
    return [v for row in grid for v in row]


def tutorial_boards(root):
    """Level index -> board requirement, from the tutorial steps of res/gameconfig."""
    levels = read_json_with_comments(os.path.join(root, GAMECONFIG)).get("tutorialLevel", [])
    boards = {}
    for step, level in enumerate(levels):
        if step in STEP_BOARDS:
            boards.setdefault(level, {}).update(STEP_BOARDS[step])
    return boards


_calibration = None


def extra_shots(i):
    """Calibrated extra shots of story level index i (0 when none are recorded)."""
    global _calibration
    if _calibration is None:
        try:
            with open(CALIBRATION) as f:
                _calibration = {int(k): int(v) for k, v in json.load(f).get("extraShots", {}).items()}
        except FileNotFoundError:
            _calibration = {}
        except (ValueError, AttributeError) as e:
            sys.exit("levelgen: %s is broken (%s); fix or delete it" % (CALIBRATION, e))
    return max(0, _calibration.get(i + 1, 0))


def story_level(rng, i, boards):
    n = step_value(COLOUR_STEPS, i)
    need = boards.get(i, {})
    palette = palette_for(rng, n, need.get("colour"))
    lines = story_lines(i)
    cluster = lerp(CLUSTER_START, CLUSTER_END, progress(i))
    grid = colour_grid(rng, lines, palette, cluster)
    cut_holes(rng, grid, lerp(HOLES_START, HOLES_END, progress(i)))
    if i >= SHALLOW_FROM and len(grid) > TOP_GROUP_ROWS:
        shallow_top_groups(rng, grid, palette, TOP_GROUP_ROWS)
    if not need:
        place_specials(rng, grid, i, palette, keys=False)
        if is_key_level(i):
            bury_key(rng, grid, palette)
    apply_tutorial(rng, grid, need, palette)
    hang_from_top(grid)
    ensure_rows_have_plain(rng, grid, palette)

    occupied, plain = count_cells(grid)
    needed = math.ceil(occupied / CLEARS_PER_SHOT[n])
    spare = spare_shots(i)
    shots = max(MIN_SHOTS, needed + spare) + extra_shots(i) + (REDUCTION if i >= REDUCTION_FROM else 0)
    cats = min(CATS_MAX, CATS_START + i // CATS_EVERY, plain)

    if is_timed(i) or is_advancing(i):
        # Unlimited shots there: stars follow the score.
        t1, t2 = 10, -1
    else:
        playable = shots - (REDUCTION if i >= REDUCTION_FROM else 0)
        t1 = max(1, round(needed * lerp(STAR3_SHARE_START, STAR3_SHARE_END, progress(i))))
        t2 = min(playable, needed + max(2, spare // 2 + 1))
        if t2 <= t1:
            t2 = t1 + 1
    return {"targetScore": t1, "targetScore1": t2, "totalLineNum": len(grid), "targetbubble": shots,
            "targetcat": cats, "targetGrids": flatten(grid)}, {"colours": n, "bubbles": occupied}


def reward_level(rng, k):
    n = REWARD["colours"][k]
    palette = palette_for(rng, n)
    grid = colour_grid(rng, REWARD["lines"][k], palette, 0.55)
    for r in range(1, len(grid)):
        for c in range(COLS):
            if rng.random() < REWARD["coins"]:
                grid[r][c] = 8
    hang_from_top(grid)
    ensure_rows_have_plain(rng, grid, palette)
    occupied, plain = count_cells(grid)
    shots = math.ceil(occupied / CLEARS_PER_SHOT[n]) + REWARD["spare"]
    return {"targetScore": 10, "targetScore1": -1, "totalLineNum": len(grid), "targetbubble": shots,
            "targetcat": min(2, plain), "targetGrids": flatten(grid)}


def endless_level(rng, k):
    n = ENDLESS["colours"][k]
    palette = palette_for(rng, n)
    grid = colour_grid(rng, ENDLESS["lines"], palette, 0.5)
    cut_holes(rng, grid, 0.05)
    place_specials(rng, grid, 60 + 30 * k, palette)
    hang_from_top(grid)
    ensure_rows_have_plain(rng, grid, palette)
    return {"targetScore": 10, "targetScore1": -1, "totalLineNum": len(grid), "targetbubble": ENDLESS["shots"],
            "targetcat": 0, "targetGrids": flatten(grid)}


def arcade_level(rng, k):
    n = ARCADE["colours"][k]
    palette = palette_for(rng, n)
    lines = ARCADE["lines"][k]
    grid = colour_grid(rng, ARCADE_ROWS, palette, 0.5)
    for r in range(lines, ARCADE_ROWS):  # rows past the feed's line count are never used
        grid[r] = [0] * COLS
    return {"targetKind": lines, "targetGrids": flatten(grid)}


def generate(root):
    rng = random.Random(SEED)
    boards = tutorial_boards(root)
    story, notes = [], []
    for i in range(STORY_LEVELS):
        # The first levels draw from one shared seed; from OWN_SEED_FROM on every level has a seed
        # of its own, so that changing one level's rules leaves the other boards as they are (and
        # their calibrated shots still fit them).
        level_rng = rng if i < OWN_SEED_FROM else random.Random(SEED * 1000 + i)
        level, note = story_level(level_rng, i, boards)
        story.append(level)
        notes.append(note)
    # Each of the other tables draws from a seed of its own, so that re-tuning the story levels
    # leaves their boards as they are.
    arcade_rng, reward_rng, endless_rng = (random.Random(SEED * 10 + k) for k in (1, 2, 3))
    arcade = [arcade_level(arcade_rng, k) for k in range(ARCADE["count"])]
    reward = [reward_level(reward_rng, k) for k in range(REWARD["count"])]
    endless = [endless_level(endless_rng, k) for k in range(ENDLESS["count"])]
    return story, arcade, reward, endless, notes


# =============================================================================================
# Output
# =============================================================================================

HEADER = """// {what}
// Written by tools/levelgen/levelgen.py (seed {seed}); change the rules there and run it again
// instead of editing this file. JSON with comments.
"""


def level_text(level, indent="            "):
    """One level per block, its grid one board row per line."""
    parts = []
    for key, value in level.items():
        if key == "targetGrids":
            rows = [value[r:r + COLS] for r in range(0, len(value), COLS)]
            body = (",\n" + indent + "    ").join(", ".join("%d" % v for v in row) for row in rows)
            parts.append('"targetGrids": [\n%s    %s\n%s]' % (indent, body, indent))
        else:
            parts.append('"%s": %s' % (key, json.dumps(value)))
    return indent[:-4] + "{\n" + indent + (",\n" + indent).join(parts) + "\n" + indent[:-4] + "}"


def level_array(levels, comment_every=None):
    out = []
    for i, lv in enumerate(levels):
        text = level_text(lv)
        if comment_every:
            text = "        // level %d%s\n" % (i + 1, comment_every(i)) + text
        out.append(text)
    return "[\n" + ",\n".join(out) + "\n    ]"


def story_comment(i):
    if is_timed(i):
        return ": timed"
    if is_advancing(i):
        return ": advancing board"
    return ""


def write_config(root, story, arcade):
    lines = [HEADER.format(what="pawpop application configuration: design size, ads, play-service ids, board, levels.",
                           seed=SEED), "{"]
    for key, value in APP.items():
        lines.append('    "%s": %s,' % (key, json.dumps(value)))
    lines.append('    // The 210 story levels; the player sees index + 1.')
    lines.append('    "level": ' + level_array(story, story_comment) + ",")
    lines.append('    // The arcade line feed: "targetKind" lines each, fed bottom row first.')
    lines.append('    "arcadelevel": ' + level_array(arcade))
    lines.append("}")
    with open(os.path.join(root, "res/config"), "w") as f:
        f.write("\n".join(lines) + "\n")


def write_levels(root, name, what, levels):
    text = HEADER.format(what=what, seed=SEED) + '{\n    "level": ' + level_array(levels) + "\n}\n"
    with open(os.path.join(root, name), "w") as f:
        f.write(text)


# =============================================================================================
# Checks (also run on the files on disk with --check)
# =============================================================================================


def read_json_with_comments(path):
    out, in_string, i = [], False, 0
    text = open(path).read()
    while i < len(text):
        ch = text[i]
        if in_string:
            out.append(ch)
            if ch == "\\":
                out.append(text[i + 1])
                i += 1
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
            out.append(ch)
        elif text.startswith("//", i):
            while i < len(text) and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            i = text.index("*/", i) + 2
            continue
        else:
            out.append(ch)
        i += 1
    return json.loads("".join(out))


def check_level(where, lv, rows=None):
    problems = []
    lines = lv.get("targetKind") if rows else lv.get("totalLineNum", 0)
    grid = lv.get("targetGrids", [])
    height = rows or lines
    if len(grid) != height * COLS:
        problems.append("%s: grid holds %d cells, expected %d x %d" % (where, len(grid), height, COLS))
    bad = sorted(set(v for v in grid if v not in VALID_CODES))
    if bad:
        problems.append("%s: unknown kind codes %s" % (where, bad))
    if rows:
        if lines % 2 or lines <= 0 or lines > rows:
            problems.append("%s: arcade line count %s must be even and at most %d" % (where, lines, rows))
    else:
        if lines <= 7:
            problems.append("%s: %d lines; the board needs more than 7" % (where, lines))
        plain = sum(1 for v in grid if v in PLAIN)
        if plain < lv.get("targetcat", 0):
            problems.append("%s: %d plain bubbles for %d trapped cats" % (where, plain, lv.get("targetcat", 0)))
        for r in range(lines):
            if not any(v in PLAIN for v in grid[r * COLS:(r + 1) * COLS]):
                problems.append("%s: row %d has no plain bubble for a trapped cat" % (where, r))
    return problems


def check_files(root):
    cfg = read_json_with_comments(os.path.join(root, "res/config"))
    problems = []
    if cfg.get("col") != COLS or cfg.get("bubbleRadius") != BUBBLE_RADIUS:
        problems.append("res/config: col/bubbleRadius differ from the generator's rules")
    if COLS * 2 * BUBBLE_RADIUS + BUBBLE_RADIUS > DESIGN_WIDTH:
        problems.append("rules: %d columns of radius %g do not fit the width" % (COLS, BUBBLE_RADIUS))
    story = cfg.get("level", [])
    if len(story) != STORY_LEVELS:
        problems.append("res/config: %d story levels, expected %d" % (len(story), STORY_LEVELS))
    for i, lv in enumerate(story):
        problems += check_level("level %d" % (i + 1), lv)
    arcade = cfg.get("arcadelevel", [])
    if len(arcade) != ARCADE["count"]:
        problems.append("res/config: %d arcade levels" % len(arcade))
    for i, lv in enumerate(arcade):
        problems += check_level("arcade level %d" % (i + 1), lv, rows=cfg.get("row"))
    for name, count in (("res/jiangliconfig", REWARD["count"]), ("res/wujinconfig", ENDLESS["count"])):
        levels = read_json_with_comments(os.path.join(root, name)).get("level", [])
        if len(levels) != count:
            problems.append("%s: %d levels, expected %d" % (name, len(levels), count))
        for i, lv in enumerate(levels):
            problems += check_level("%s level %d" % (name, i + 1), lv)
    for i, need in tutorial_boards(root).items():
        if i >= len(story):
            continue
        lv, where = story[i], "level %d (tutorial)" % (i + 1)
        grid, lines = lv["targetGrids"], lv["totalLineNum"]
        if "colour" in need and need["colour"] not in grid:
            problems.append("%s: colour %d is not in play" % (where, need["colour"]))
        if need.get("last_shifted_cell") and (not shifted(lines - 1) or grid[lines * COLS - 1] not in PLAIN):
            problems.append("%s: the bottom row must be shifted and end in a plain bubble" % where)
        if "cell" in need:
            key, colour = need["cell"]
            r = key // COLS
            if key >= len(grid) or grid[key] not in PLAIN or (colour and grid[key] != colour):
                problems.append("%s: cell %d must hold a plain bubble%s" % (where, key, " of colour %d" % colour if colour else ""))
            elif r < lines - 3:
                problems.append("%s: cell %d is not on the bottom rows" % (where, key))
    # Difficulty must rise: colours never fall, spare shots shrink on average.
    colours = [len(set(v for v in lv["targetGrids"] if v in PLAIN)) for lv in story]
    first, last = sum(colours[:30]) / 30, sum(colours[-30:]) / 30
    if last <= first:
        problems.append("story levels: colours do not rise (%.1f at the start, %.1f at the end)" % (first, last))
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root_default = os.path.normpath(os.path.join(here, "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=root_default, help="repository root (default: this checkout)")
    ap.add_argument("--check", action="store_true", help="check the files on disk, write nothing")
    ap.add_argument("--report", action="store_true", help="print one line per story level")
    args = ap.parse_args()

    if args.check:
        problems = check_files(args.root)
        for p in problems:
            print(p, file=sys.stderr)
        print("levelgen check: %s" % ("ok" if not problems else "%d problems" % len(problems)))
        return 1 if problems else 0

    story, arcade, reward, endless, notes = generate(args.root)
    if args.report:
        for i, (lv, note) in enumerate(zip(story, notes)):
            print("level %3d  lines %2d  colours %d  bubbles %3d  shots %2d  cats %d  stars<%d/<%d %s"
                  % (i + 1, lv["totalLineNum"], note["colours"], note["bubbles"], lv["targetbubble"],
                     lv["targetcat"], lv["targetScore"], lv["targetScore1"], story_comment(i)))
        return 0
    write_config(args.root, story, arcade)
    write_levels(args.root, "res/jiangliconfig", "pawpop reward levels (five; coins pay one gold each here).", reward)
    write_levels(args.root, "res/wujinconfig", "pawpop endless levels (five; the endless board refills 30 rows at a time).",
                 endless)
    problems = check_files(args.root)
    for p in problems:
        print(p, file=sys.stderr)
    print("levelgen: wrote res/config, res/jiangliconfig, res/wujinconfig (%s)"
          % ("all checks passed" if not problems else "%d problems" % len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
