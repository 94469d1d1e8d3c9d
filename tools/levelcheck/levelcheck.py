#!/usr/bin/env python3
"""levelcheck: the autoplay bot plays every story level several times with different seeds.

Writes a report (win rate, stars, shots used against the allowance, time used on timed levels,
survival of advancing levels) and a PNG thumbnail of each level's grid, and exits 1 when some
level was never won by the bot (or could not be played to its end). Standard library only; it
runs the game binary headless, one process per level and seed, in parallel.

    python3 tools/levelcheck/levelcheck.py --binary build/release/pawpop
    python3 tools/levelcheck/levelcheck.py --binary ... --levels 1-40 --seeds 5 --out /tmp/lc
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

def play(binary, level, seed):
    with tempfile.TemporaryDirectory(prefix="levelcheck-") as tmp:
        dump = os.path.join(tmp, "runs.json")
        cmd = [binary, "--headless", "--seed", str(seed), "--data-dir", os.path.join(tmp, "data"),
               "--autoplay", str(level), "--dump", dump, "--clock", str(CLOCK)]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   ASAN_OPTIONS="detect_leaks=0")
        proc = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=900)
        try:
            with open(dump) as f:
                run = json.load(f)["runs"][0]
        except (OSError, ValueError, KeyError, IndexError):
            tail = (proc.stdout + proc.stderr).strip().splitlines()[-3:]
            return {"level": level, "seed": seed, "played": False, "won": False, "stars": 0, "score": 0,
                    "shots": 0, "frames": 0, "seconds": 0, "timeLimit": 0, "levelKind": -1,
                    "shotAllowance": 0, "bubblesLeft": 0, "error": " / ".join(tail) or "exit %d" % proc.returncode}
        run["seed"] = seed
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
        "left": statistics.mean(r.get("bubblesLeft", 0) for r in runs if not r["won"]) if len(won) < len(runs) else 0.0,
        "errors": [r["error"] for r in runs if "error" in r],
    }
    return s


def target_rate(level, count, end):
    """The win rate aimed at: nearly always at the start, `end` on the last level."""
    return 1.0 - (1.0 - end) * (level - 1) / max(1, count - 1)


def calibrate(gen, rows, count, end):
    """Adds shots to shot levels won clearly less often than aimed at: enough for the bubbles the
    lost plays left, at the clear rate the plays showed. Writes the generator's calibration file
    and returns report lines; run the generator and this check again afterwards."""
    try:
        with open(gen.CALIBRATION) as f:
            data = json.load(f)
    except FileNotFoundError:
        data = {}
    extra = {int(k): int(v) for k, v in data.get("extraShots", {}).items()}
    notes = []
    for s in rows:
        if s["kind"] != "shots" or s["winRate"] >= target_rate(s["level"], count, end) - 0.2:
            continue
        if extra.get(s["level"], 0) >= 10 and s["left"] <= 6:
            # Many shots given already and still a handful of bubbles left: what stops the bot is not
            # the count of shots (bubbles it cannot burst or drop), so more would not help.
            notes.append("- level %d: win rate %.0f%%, %.0f bubbles left with %d extra shots: not a matter of shots" % (
                s["level"], 100 * s["winRate"], s["left"], extra[s["level"]]))
            continue
        rate = max(1.0, (s["lines"] * gen.COLS * 0.8) / max(1.0, s["shots"]))
        add = max(2, min(10, int(s["left"] / rate + 0.999)))
        extra[s["level"]] = min(30, extra.get(s["level"], 0) + add)
        notes.append("- level %d: win rate %.0f%% against %.0f%% aimed at: %d more shots (now %d extra)" % (
            s["level"], 100 * s["winRate"], 100 * target_rate(s["level"], count, end), add, extra[s["level"]]))
    data["extraShots"] = {str(k): v for k, v in sorted(extra.items())}
    with open(gen.CALIBRATION, "w") as f:
        json.dump(data, f, indent=1, sort_keys=True)
        f.write("\n")
    return notes or ["- nothing to change"]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", required=True, help="the pawpop binary (a release build is quickest)")
    ap.add_argument("--levels", default="1-210", help="story levels A-B (default 1-210)")
    ap.add_argument("--seeds", type=int, default=3, help="plays per level, seeds 1..N (default 3)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "levelcheck"), help="report folder")
    ap.add_argument("--no-thumbnails", action="store_true")
    ap.add_argument("--calibrate", action="store_true",
                    help="add shots to shot levels the bot wins too rarely (tools/levelgen/calibration.json)")
    ap.add_argument("--target-end", type=float, default=0.55,
                    help="win rate aimed at on the last level (falls evenly from 1.0 on the first)")
    args = ap.parse_args()

    gen = load_levelgen()
    config = gen.read_json_with_comments(os.path.join(ROOT, "res", "config"))
    story = config["levels"] if "levels" in config else config["level"]
    first, last = parse_range(args.levels, len(story))
    os.makedirs(args.out, exist_ok=True)

    cols = int(config.get("col", gen.COLS))
    if not args.no_thumbnails:
        thumbs = os.path.join(args.out, "thumbs")
        os.makedirs(thumbs, exist_ok=True)
        for i in range(first - 1, last):
            lv = story[i]
            grid = [lv["targetGrids"][r * cols:(r + 1) * cols] for r in range(lv["totalLineNum"])]
            thumbnail(os.path.join(thumbs, "level%03d.png" % (i + 1)), grid, cols, gen.shifted)

    jobs = [(lv, s) for lv in range(first, last + 1) for s in range(1, args.seeds + 1)]
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for run in pool.map(lambda j: play(args.binary, *j), jobs):
            runs.setdefault(run["level"], []).append(run)

    rows = []
    for level in range(first, last + 1):
        lv = story[level - 1]
        colours = len({k for k in lv["targetGrids"] if 1 <= k <= 7})
        rows.append(summarise(level, runs[level], lv, colours))

    with open(os.path.join(args.out, "runs.json"), "w") as f:
        json.dump({"runs": [r for level in sorted(runs) for r in runs[level]]}, f, indent=1)
    lines = ["# Level check: %d story levels, %d seeds each" % (last - first + 1, args.seeds), "",
             "| level | kind | lines | colours | win rate | stars (won) | 3 stars | shots used / allowed |"
             " time used / limit | bubbles left when lost |", "|---|---|---|---|---|---|---|---|---|---|"]
    for s in rows:
        shots = "%.1f / %d" % (s["shots"], s["allowance"]) if s["kind"] == "shots" else "%.1f" % s["shots"]
        time = "%.0f s / %.0f s" % (s["seconds"], s["timeLimit"]) if s["kind"] == "timed" else "%.0f s" % s["seconds"]
        left = "%.0f" % s["left"] if s["wins"] < s["runs"] else "-"
        lines.append("| %d | %s | %d | %d | %.0f%% | %.2f | %.0f%% | %s | %s | %s |" % (
            s["level"], s["kind"], s["lines"], s["colours"], 100 * s["winRate"], s["stars"],
            100 * s["threeStars"], shots, time, left))
    lines += ["", "## By ten levels", "", "| levels | win rate | 3 stars | mean stars (won) |", "|---|---|---|---|"]
    for b in range(first, last + 1, 10):
        block = [s for s in rows if b <= s["level"] < b + 10]
        wins = sum(s["wins"] for s in block)
        total = sum(s["runs"] for s in block)
        three = sum(s["threeStars"] * s["runs"] for s in block)
        stars = [s["stars"] for s in block if s["wins"]]
        lines.append("| %d-%d | %.0f%% | %.0f%% | %.2f |" % (b, min(b + 9, last), 100 * wins / total,
                                                           100 * three / total, statistics.mean(stars) if stars else 0))
    never = [s for s in rows if s["wins"] == 0]
    broken = [s for s in rows if s["played"] < s["runs"]]
    lines += ["", "## Problems", ""]
    for s in never:
        lines.append("- level %d (%s): never won in %d plays" % (s["level"], s["kind"], s["runs"]))
    for s in broken:
        lines.append("- level %d: %d of %d plays did not reach the finish panel: %s" % (
            s["level"], s["runs"] - s["played"], s["runs"], "; ".join(s["errors"][:2])))
    if not never and not broken:
        lines.append("- none")
    if args.calibrate:
        lines += ["", "## Calibration", ""] + calibrate(gen, rows, len(story), args.target_end)
    report = "\n".join(lines) + "\n"
    with open(os.path.join(args.out, "report.md"), "w") as f:
        f.write(report)
    total = sum(s["runs"] for s in rows)
    print("levelcheck: %d plays, %d won; report in %s" % (total, sum(s["wins"] for s in rows),
                                                          os.path.join(args.out, "report.md")))
    for s in never:
        print("levelcheck: level %d was never won by the bot" % s["level"])
    for s in broken:
        print("levelcheck: level %d did not always play to its end" % s["level"])
    return 1 if never or broken else 0


if __name__ == "__main__":
    sys.exit(main())
