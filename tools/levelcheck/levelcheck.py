#!/usr/bin/env python3
"""levelcheck: the autoplay bot plays every table of levels several times with different seeds.

Story and reward levels: win rate, stars, shots used against the allowance, time used on timed
levels, survival of advancing levels, bubbles left on lost plays. The contest (one session of the
endless tables on a shot allowance): score, shots, rows cleared and blocks refilled until its shots
run out. Endless (no end of its own): how long the bot survives, up to a frame limit, and how many
rows it clears meanwhile. The single rows fed from the arcade table after emptied boards are
counted in both. PNG thumbnails show every level's grid. Exits 1 when a story or reward level was
never won by the bot, or any play could not be played to its end. Standard library only; it runs
the game binary headless, one process per level and seed, in parallel.

    python3 tools/levelcheck/levelcheck.py --binary build/release/pawpop
    python3 tools/levelcheck/levelcheck.py --binary ... --tables story --levels 1-40 --seeds 5 --out /tmp/lc
    python3 tools/levelcheck/levelcheck.py --binary ... --tables reward,contest,endless --session-seeds 8
"""
import argparse
import concurrent.futures
import importlib.util
import json
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KIND_SHOTS, KIND_TIMED, KIND_ADVANCING = 0, 1, 2
CLOCK = 1767225600  # a fixed device clock (2026-01-01), so that a seed repeats its play exactly
KIND_NAMES = {KIND_SHOTS: "shots", KIND_TIMED: "timed", KIND_ADVANCING: "advancing"}


def load_levelgen():
    path = os.path.join(ROOT, "tools", "levelgen", "levelgen.py")
    spec = importlib.util.spec_from_file_location("levelgen", path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


# ---- thumbnails ---------------------------------------------------------------------------------

COLOURS = {
    1: (230, 60, 60), 2: (60, 160, 230), 3: (250, 210, 60), 4: (80, 200, 90),
    5: (170, 90, 220), 6: (250, 140, 40), 7: (240, 120, 190),
    8: (255, 215, 0), 10: (120, 120, 120), 30: (40, 40, 90),
}
SPECIAL = (255, 255, 255)
BACK = (24, 28, 40)


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def thumbnail(path, grid, cols, shifted_row, cell=12):
    """A dot per bubble, shifted rows half a cell to the right, top line first."""
    rows = len(grid)
    width, height = cols * cell + cell // 2, max(1, rows) * cell
    pixels = [[BACK] * width for _ in range(height)]
    r2 = (cell / 2 - 1) ** 2
    for r, line in enumerate(grid):
        for c, kind in enumerate(line):
            if kind <= 0:
                continue
            colour = COLOURS.get(kind, SPECIAL)
            cx = c * cell + cell / 2 + (cell / 2 if shifted_row(r) else 0)
            cy = r * cell + cell / 2
            for y in range(r * cell, (r + 1) * cell):
                for x in range(int(cx - cell / 2), int(cx + cell / 2)):
                    if 0 <= x < width and (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r2:
                        pixels[y][x] = colour
    write_png(path, width, height, pixels)


# ---- runs ---------------------------------------------------------------------------------------

TABLES = ("story", "reward", "contest", "endless")
MODE_OF = {"story": "level", "reward": "reward", "contest": "contest", "endless": "endless"}
ENDLESS_FRAMES = 60 * 60 * 5  # five minutes of play: an endless session that lasts this long survived


def play(binary, table, level, seed, frames=None):
    """One headless autoplay of a level of a table; the run as the game reported it."""
    with tempfile.TemporaryDirectory(prefix="levelcheck-") as tmp:
        dump = os.path.join(tmp, "runs.json")
        cmd = [binary, "--headless", "--seed", str(seed), "--data-dir", os.path.join(tmp, "data"),
               "--mode", MODE_OF[table], "--autoplay", str(level), "--dump", dump, "--clock", str(CLOCK)]
        if frames:
            cmd += ["--frames", str(frames)]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS="detect_leaks=0")
        proc = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=1800)
        try:
            with open(dump) as f:
                run = json.load(f)["runs"][0]
        except (OSError, ValueError, KeyError, IndexError):
            tail = (proc.stdout + proc.stderr).strip().splitlines()[-3:]
            run = {"level": level, "played": False, "won": False, "stars": 0, "score": 0,
                   "shots": 0, "frames": 0, "seconds": 0, "timeLimit": 0, "levelKind": -1,
                   "shotAllowance": 0, "bubblesLeft": 0, "survived": False, "rowsCleared": 0,
                   "rowsFed": 0, "blocks": 0, "singleRows": 0,
                   "error": " / ".join(tail) or "exit %d" % proc.returncode}
        run["seed"] = seed
        run["table"] = table
        return run


def parse_range(text, top):
    a, _, b = text.partition("-")
    first, last = int(a), int(b or a)
    if not 1 <= first <= last <= top:
        raise argparse.ArgumentTypeError("levels within 1-%d" % top)
    return first, last


def summarise(level, runs, lv, colours):
    won = [r for r in runs if r["won"]]
    kind = max((r["levelKind"] for r in runs), default=-1)
    s = {
        "level": level, "kind": KIND_NAMES.get(kind, "?"), "lines": lv["totalLineNum"], "colours": colours,
        "runs": len(runs), "played": sum(1 for r in runs if r["played"]), "wins": len(won),
        "winRate": len(won) / len(runs) if runs else 0.0,
        "stars": statistics.mean(r["stars"] for r in won) if won else 0.0,
        "threeStars": sum(1 for r in won if r["stars"] == 3) / len(runs) if runs else 0.0,
        "shots": statistics.mean(r["shots"] for r in runs) if runs else 0.0,
        "allowance": max((r["shotAllowance"] for r in runs), default=0),
        "seconds": statistics.mean(r["seconds"] for r in runs) if runs else 0.0,
        "timeLimit": max((r["timeLimit"] for r in runs), default=0.0),
        "wonShotsMax": max((r["shots"] for r in won), default=0),
        "left": statistics.mean(r.get("bubblesLeft", 0) for r in runs if not r["won"]) if len(won) < len(runs) else 0.0,
        "errors": [r["error"] for r in runs if "error" in r],
    }
    return s


def target_rate(level, count, end):
    """The win rate aimed at: nearly always at the start, `end` on the last level."""
    return 1.0 - (1.0 - end) * (level - 1) / max(1, count - 1)


def calibrate(gen, rows, count, end):
    """Adds shots to shot levels won clearly less often than aimed at: enough for the bubbles the
    lost plays left, at the clear rate the plays showed. Takes calibrated shots back from levels
    won clearly more often than aimed at: half the shots the longest won play left over, never
    more than were added, so rounds settle instead of only ever loosening. Writes the
    generator's calibration file and returns report lines; run the generator and this check
    again afterwards."""
    try:
        with open(gen.CALIBRATION) as f:
            data = json.load(f)
    except FileNotFoundError:
        data = {}
    extra = {int(k): int(v) for k, v in data.get("extraShots", {}).items()}
    notes = []
    for s in rows:
        aim = target_rate(s["level"], count, end)
        given = extra.get(s["level"], 0)
        if s["kind"] == "shots" and given > 0 and s["winRate"] >= aim + 0.15:
            take = min(given, (s["allowance"] - s["wonShotsMax"]) // 2)
            if take > 0:
                extra[s["level"]] = given - take
                notes.append("- level %d: win rate %.0f%% against %.0f%% aimed at: %d shots fewer (now %d extra)" % (
                    s["level"], 100 * s["winRate"], 100 * aim, take, given - take))
            continue
        if s["kind"] != "shots" or s["winRate"] >= aim - 0.2:
            continue
        if extra.get(s["level"], 0) >= 10 and s["left"] <= 6:
            # Many shots given already and still a handful of bubbles left: what stops the bot is not
            # the count of shots (bubbles it cannot burst or drop), so more would not help.
            notes.append("- level %d: win rate %.0f%%, %.0f bubbles left with %d extra shots: not a matter of shots" % (
                s["level"], 100 * s["winRate"], s["left"], extra[s["level"]]))
            continue
        rate = max(1.0, (s["lines"] * gen.COLS * 0.8) / max(1.0, s["shots"]))
        add = min(max(2, min(10, int(s["left"] / rate + 0.999))), 30 - given)
        if add <= 0:
            notes.append("- level %d: win rate %.0f%% against %.0f%% aimed at, already at the cap of 30 extra shots" % (
                s["level"], 100 * s["winRate"], 100 * aim))
            continue
        extra[s["level"]] = given + add
        notes.append("- level %d: win rate %.0f%% against %.0f%% aimed at: %d more shots (now %d extra)" % (
            s["level"], 100 * s["winRate"], 100 * aim, add, extra[s["level"]]))
    data["extraShots"] = {str(k): v for k, v in sorted(extra.items()) if v > 0}
    with open(gen.CALIBRATION, "w") as f:
        json.dump(data, f, indent=1, sort_keys=True)
        f.write("\n")
    return notes or ["- nothing to change"]


def grid_of(lv, cols):
    return [lv["targetGrids"][r * cols:(r + 1) * cols] for r in range(lv.get("totalLineNum", 0))]


def level_table_lines(title, rows):
    """The story and reward report: one row per level."""
    lines = ["## " + title, "",
             "| level | kind | lines | colours | win rate | stars (won) | 3 stars | shots used / allowed |"
             " time used / limit | bubbles left when lost |", "|---|---|---|---|---|---|---|---|---|---|"]
    for s in rows:
        shots = "%.1f / %d" % (s["shots"], s["allowance"]) if s["kind"] == "shots" else "%.1f" % s["shots"]
        time = "%.0f s / %.0f s" % (s["seconds"], s["timeLimit"]) if s["kind"] == "timed" else "%.0f s" % s["seconds"]
        left = "%.0f" % s["left"] if s["wins"] < s["runs"] else "-"
        lines.append("| %d | %s | %d | %d | %.0f%% | %.2f | %.0f%% | %s | %s | %s |" % (
            s["level"], s["kind"], s["lines"], s["colours"], 100 * s["winRate"], s["stars"],
            100 * s["threeStars"], shots, time, left))
    return lines


def session_table_lines(title, runs, endless, frames):
    """The contest and endless report: one row per seed, then the summary."""
    lines = ["## " + title, ""]
    if endless:
        lines.append("Each play lasts until the bubbles reach the dead line or %d frames (%.0f s of game time) have "
                     "passed; a play still going then has survived." % (frames, frames / 60.0))
        lines.append("")
    lines += ["| seed | end | play time | shots | score | rows cleared | rows / minute | blocks | single rows |",
              "|---|---|---|---|---|---|---|---|---|"]
    for r in runs:
        end = ("not finished" if not r["played"] else "survived" if r.get("survived")
               else "lost" if endless else "shots out")
        minutes = r["seconds"] / 60.0
        lines.append("| %d | %s | %.0f s | %d | %d | %d | %.1f | %d | %d |" % (
            r["seed"], end, r["seconds"], r["shots"], r["score"], r.get("rowsCleared", 0),
            r.get("rowsCleared", 0) / minutes if minutes > 0 else 0.0, r.get("blocks", 0), r.get("singleRows", 0)))
    played = [r for r in runs if r["played"]]
    if played:
        lines.append("")
        rows = [r.get("rowsCleared", 0) for r in played]
        if endless:
            survived = sum(1 for r in played if r.get("survived"))
            lines.append("- survived %d of %d plays; median play time %.0f s; rows cleared: median %.0f, %d to %d" % (
                survived, len(runs), statistics.median(r["seconds"] for r in played), statistics.median(rows),
                min(rows), max(rows)))
        else:
            scores = [r["score"] for r in played]
            lines.append("- score: median %.0f, %d to %d; shots used: median %.0f of %d; rows cleared: median %.0f" % (
                statistics.median(scores), min(scores), max(scores), statistics.median(r["shots"] for r in played),
                max(r["shotAllowance"] for r in played), statistics.median(rows)))
        lines.append("- blocks of 30 endless rows brought in: %d in all; single rows from the arcade table: %d" % (
            sum(r.get("blocks", 0) for r in played), sum(r.get("singleRows", 0) for r in played)))
    return lines


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", required=True, help="the pawpop binary (a release build is quickest)")
    ap.add_argument("--tables", default=",".join(TABLES),
                    help="tables to play, comma-separated among %s (default: all)" % ", ".join(TABLES))
    ap.add_argument("--levels", default="1-210", help="story levels A-B (default 1-210)")
    ap.add_argument("--seeds", type=int, default=3, help="plays per story and reward level, seeds 1..N (default 3)")
    ap.add_argument("--session-seeds", type=int, default=6,
                    help="contest and endless sessions, seeds 1..N (default 6)")
    ap.add_argument("--endless-frames", type=int, default=ENDLESS_FRAMES,
                    help="frames an endless play lasts at most (default %d, five minutes)" % ENDLESS_FRAMES)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "levelcheck"), help="report folder")
    ap.add_argument("--no-thumbnails", action="store_true")
    ap.add_argument("--calibrate", action="store_true",
                    help="add shots to shot levels the bot wins too rarely (tools/levelgen/calibration.json)")
    ap.add_argument("--target-end", type=float, default=0.55,
                    help="win rate aimed at on the last level (falls evenly from 1.0 on the first)")
    args = ap.parse_args()
    tables = [t.strip() for t in args.tables.split(",") if t.strip()]
    unknown = [t for t in tables if t not in TABLES]
    if unknown or not tables:
        ap.error("--tables takes %s, not %s" % (", ".join(TABLES), ", ".join(unknown) or "nothing"))
    if args.calibrate and "story" not in tables:
        ap.error("--calibrate calibrates the story levels: include the story table")

    gen = load_levelgen()
    config = gen.read_json_with_comments(os.path.join(ROOT, "res", "config"))
    story = config["levels"] if "levels" in config else config["level"]
    reward = gen.read_json_with_comments(os.path.join(ROOT, "res", "jiangliconfig"))["level"]
    endless = gen.read_json_with_comments(os.path.join(ROOT, "res", "wujinconfig"))["level"]
    arcade = config.get("arcadelevel", [])
    first, last = parse_range(args.levels, len(story))
    os.makedirs(args.out, exist_ok=True)

    cols = int(config.get("col", gen.COLS))
    if not args.no_thumbnails:
        thumbs = os.path.join(args.out, "thumbs")
        os.makedirs(thumbs, exist_ok=True)
        if "story" in tables:
            for i in range(first - 1, last):
                thumbnail(os.path.join(thumbs, "level%03d.png" % (i + 1)), grid_of(story[i], cols), cols, gen.shifted)
        if "reward" in tables:
            for i, lv in enumerate(reward):
                thumbnail(os.path.join(thumbs, "reward%d.png" % (i + 1)), grid_of(lv, cols), cols, gen.shifted)
        if "contest" in tables or "endless" in tables:
            for i, lv in enumerate(endless):
                thumbnail(os.path.join(thumbs, "endless%d.png" % (i + 1)), grid_of(lv, cols), cols, gen.shifted)
            rows = int(config.get("row", gen.ARCADE_ROWS))
            for i, lv in enumerate(arcade):
                grid = [lv["targetGrids"][r * cols:(r + 1) * cols] for r in range(min(rows, lv.get("targetKind", 0)))]
                thumbnail(os.path.join(thumbs, "arcade%d.png" % (i + 1)), grid, cols, gen.shifted)

    jobs = []
    if "story" in tables:
        jobs += [("story", lv, s, None) for lv in range(first, last + 1) for s in range(1, args.seeds + 1)]
    if "reward" in tables:
        jobs += [("reward", lv, s, None) for lv in range(1, len(reward) + 1) for s in range(1, args.seeds + 1)]
    if "contest" in tables:
        jobs += [("contest", 1, s, None) for s in range(1, args.session_seeds + 1)]
    if "endless" in tables:
        jobs += [("endless", 1, s, args.endless_frames) for s in range(1, args.session_seeds + 1)]
    # The long sessions first, so that they do not finish last on their own.
    jobs.sort(key=lambda j: j[0] not in ("endless", "contest"))
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for run in pool.map(lambda j: play(args.binary, *j), jobs):
            runs.setdefault((run["table"], run["level"]), []).append(run)
    for key in runs:
        runs[key].sort(key=lambda r: r["seed"])

    def level_rows(table, levels, first_level):
        out = []
        for i, lv in enumerate(levels):
            level = first_level + i
            colours = len({k for k in lv["targetGrids"] if 1 <= k <= 7})
            out.append(summarise(level, runs[(table, level)], lv, colours))
        return out

    with open(os.path.join(args.out, "runs.json"), "w") as f:
        json.dump({"runs": [r for key in sorted(runs) for r in runs[key]]}, f, indent=1)
    names = {"story": "%d story levels" % (last - first + 1), "reward": "%d reward levels" % len(reward),
             "contest": "the contest", "endless": "endless"}
    lines = ["# Level check: %s" % ", ".join(names[t] for t in tables), "",
             "Seeds: %d per story and reward level, %d contest and endless sessions." % (
                 args.seeds, args.session_seeds), ""]
    problems = []
    never = []
    story_rows = []
    if "story" in tables:
        story_rows = level_rows("story", story[first - 1:last], first)
        lines += level_table_lines("Story levels", story_rows)
        lines += ["", "### By ten levels", "", "| levels | win rate | 3 stars | mean stars (won) |", "|---|---|---|---|"]
        for b in range(first, last + 1, 10):
            block = [s for s in story_rows if b <= s["level"] < b + 10]
            wins = sum(s["wins"] for s in block)
            total = sum(s["runs"] for s in block)
            three = sum(s["threeStars"] * s["runs"] for s in block)
            stars = [s["stars"] for s in block if s["wins"]]
            lines.append("| %d-%d | %.0f%% | %.0f%% | %.2f |" % (b, min(b + 9, last), 100 * wins / total,
                                                               100 * three / total, statistics.mean(stars) if stars else 0))
        lines.append("")
        for s in story_rows:
            if s["wins"] == 0:
                never.append("story level %d (%s)" % (s["level"], s["kind"]))
                problems.append("- story level %d (%s): never won in %d plays" % (s["level"], s["kind"], s["runs"]))
            if s["played"] < s["runs"]:
                problems.append("- story level %d: %d of %d plays did not reach the finish panel: %s" % (
                    s["level"], s["runs"] - s["played"], s["runs"], "; ".join(s["errors"][:2])))
    if "reward" in tables:
        reward_rows = level_rows("reward", reward, 1)
        lines += level_table_lines("Reward levels", reward_rows) + [""]
        for s in reward_rows:
            if s["wins"] == 0:
                never.append("reward level %d" % s["level"])
                problems.append("- reward level %d: never won in %d plays" % (s["level"], s["runs"]))
            if s["played"] < s["runs"]:
                problems.append("- reward level %d: %d of %d plays did not reach the finish panel: %s" % (
                    s["level"], s["runs"] - s["played"], s["runs"], "; ".join(s["errors"][:2])))
    for table, title in (("contest", "Contest (endless tables on 100 shots)"), ("endless", "Endless")):
        if table not in tables:
            continue
        table_runs = runs.get((table, 1), [])
        lines += session_table_lines(title, table_runs, table == "endless", args.endless_frames) + [""]
        for r in table_runs:
            if not r["played"]:
                problems.append("- %s, seed %d: did not play to its end: %s" % (table, r["seed"], r.get("error", "")))
    lines += ["## Problems", ""] + (problems or ["- none"])
    if args.calibrate:
        lines += ["", "## Calibration", ""] + calibrate(gen, story_rows, len(story), args.target_end)
    report = "\n".join(lines) + "\n"
    with open(os.path.join(args.out, "report.md"), "w") as f:
        f.write(report)
    total = sum(len(v) for v in runs.values())
    won = sum(1 for v in runs.values() for r in v if r["won"] and r["table"] in ("story", "reward"))
    print("levelcheck: %d plays (%d story and reward levels won); report in %s" % (
        total, won, os.path.join(args.out, "report.md")))
    for name in never:
        print("levelcheck: %s was never won by the bot" % name)
    broken = [p for p in problems if "did not" in p]
    for p in broken:
        print("levelcheck:" + p[1:])
    return 1 if never or broken else 0


if __name__ == "__main__":
    sys.exit(main())
