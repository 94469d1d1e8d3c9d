#!/usr/bin/env python3
"""Renders every screen and dialog of the game headless and lays them out in one contact sheet per size.

Each route below is one run of the real game (`pawpop --headless` with a script): it reaches its screens
the way a player does (presses on named widgets, the back key, a level lost or won) and takes a named
picture of each. A public board that no screen of the game opens is opened over the map with the
script's "board" step. The pictures of one screen size go into <out>/sheet-<W>x<H>.png, each under its
name; the single pictures stay in <out>/<W>x<H>/.

A route fails when the game exits with an error (a widget it presses is not on the screen, a step it
cannot play) or when its log names a picture, frame, layout or sheet that cannot be found; the tool then
prints why and exits 1.

Usage: tools/screens/screens.py [--pawpop BINARY] [--out DIR] [--sizes 480x800,...] [--no-sheet] [--jobs N]
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SIZES = ["480x800", "720x1280", "1080x2400", "1200x1600"]
CLOCK = 1798000000   # a fixed device clock (late December 2026), so timers and days repeat
MISSING = ("not found", "malformed", "has no image", "cannot be found")

# Presets of a player in the middle of the story, past the tutorials of the map and the first levels.
PLAYER = {"mapTutorialIndex": 2, "hasxinshoulibao": True, "_maxLevel": 12, "tutorialType": 99,
          "LastRenwuTime": CLOCK}


def shot(name):
    return {"shot": name}


def back(frames=40):
    return [{"key": "back"}, {"wait": frames}]


def press(name, frames=40):
    return [{"press": name}, {"wait": frames}]


def lost_and_finished(prefix, leaderboard=False):
    """A level lost: the continue offer, then the finish once it is declined (in the contest and endless
    modes a few shots score first, and the leaderboard opens over the finish; the back key closes it).
    The loss waits for the level's opening ("Ready Go!") to end, as a player's loss would."""
    steps = [{"wait": 420}, shot(prefix)]
    if leaderboard:
        for x in (150, 330, 240, 100, 380, 200, 60, 420, 300, 180):
            steps += [{"tap": [x, 560]}, {"wait": 70}]
        steps.append({"wait": 150})
    steps += [{"end": "lose"}, {"wait": 60}, shot(prefix + "-continue"), *press("closebtn", 200)]
    if leaderboard:
        steps += [shot(prefix + "-leaderboard"), *back(60)]
    return steps + [shot(prefix + "-finish")]


# Each route: (name, presets, gold, extra command-line options, steps). A {"shot": NAME} step takes the
# picture NAME; the others are script steps of the game's --script option.
ROUTES = [
    ("start", PLAYER, 300, [], [
        {"wait": 200}, shot("start"),
        *press("chapterBtn", 60), shot("chapters"),
        {"drag": [[400, 400], [80, 400]], "frames": 12}, {"wait": 60}, shot("chapters-2"),
        *back(60), shot("start-again"),
    ]),
    ("welcome", {"mapTutorialIndex": 2, "hasxinshoulibao": False, "_maxLevel": 0}, 0, [], [
        {"wait": 200}, *press("puzzleBtn", 90), shot("welcome-gift"),
        *press("buybtn", 120), shot("map-first-visit"),
    ]),
    ("map", dict(PLAYER, cat1State=0), 300, [], [
        {"wait": 200}, *press("puzzleBtn", 60), shot("map"),
        {"drag": [[240, 700], [240, 300]], "frames": 20}, {"wait": 90}, shot("map-fog"),
        {"drag": [[240, 300], [240, 700]], "frames": 20}, {"wait": 90},
        *press("renwu"), shot("daily-tasks"), *back(),
        *press("xingxingjiangli"), shot("star-reward"), *back(),
        *press("qiandao"), shot("daily-reward"), *press("lingqubtn", 20), shot("daily-reward-claim"),
        {"wait": 40}, shot("daily-reward-claim-flying"), {"wait": 200}, shot("daily-reward-claimed"),
        *press("xinyunbtn"), shot("lucky-spin"), *press("spinBtn", 30), shot("lucky-spin-turning"),
        {"wait": 300}, shot("lucky-spin-result"),
        *press("choujiang/shuoming"), shot("lottery-rules"), *back(), *back(),
        *press("huayuan"), shot("garden"), *press("shuoming"), shot("garden-rules"), *back(), *back(),
        *press("Button_shop"), shot("shop-cats"), {"drag": [[330, 500], [150, 500]], "frames": 12}, {"wait": 60},
        shot("shop-cats-next"),
        *press("shopBtn1"), shot("shop-boosters"), *press("shopBtn2"), shot("shop-gold"), *back(),
        *press("levelBtn11"), shot("pre-level"), *press("rightBtn"), *press("startBtn"), shot("unlock-cat"),
        *back(), *press("rightBtn"), shot("pre-level-locked-cat"), *back(),
        *press("jiangliguan"), shot("pre-level-reward"), *back(),
        *press("wujin"), shot("pre-level-endless"), *back(),
    ]),
    ("endless-wait", dict(PLAYER, wujincishu=1, lastWujinRewardTime=CLOCK - 60), 300, [], [
        {"wait": 200}, *press("puzzleBtn", 60), *press("wujin"), shot("endless-cooldown"), *back(),
    ]),
    ("endless-used", dict(PLAYER, wujincishu=3, lastWujinRewardTime=CLOCK - 7200), 300, [], [
        {"wait": 200}, *press("puzzleBtn", 60), *press("wujin"), shot("endless-runs-used"), *back(),
    ]),
    ("endless-paid", dict(PLAYER, wujincishu=3, lastWujinRewardTime=CLOCK - 7200, paidEndlessRun=True), 300, [], [
        {"wait": 200}, *press("puzzleBtn", 60), *press("wujin"), shot("endless-run-paid"), *back(),
    ]),
    ("stamina", dict(PLAYER, currectTiliNum=100, lastTiliRewardTime=CLOCK), 300, [], [
        {"wait": 200}, *press("puzzleBtn", 60), shot("map-stamina-1"),
        *press("levelBtn11"), *press("startBtn", 60), shot("play-with-100-stamina"),
    ]),
    ("boards", PLAYER, 300, [], [
        {"wait": 200}, *press("puzzleBtn", 60),
        *[s for n, board in [("about", 5), ("help", 6), ("service", 7), ("leaderboard", 9),
                             ("no-more-today", 11), ("log-in", 12), ("contest-rules", 13),
                             ("contest-start", 14), ("no-more-today-ok", 15), ("ladder-rules", 16),
                             ("new-year-gift", 20), ("contest-again", 21)]
          for s in ({"board": board}, {"wait": 40}, shot("board-" + n), *back())],
        {"board": 16}, {"wait": 40}, *press("paihang"), shot("board-ladder-rankings"), *back(), *back(),
    ]),
    ("tutorial", {"mapTutorialIndex": 2, "hasxinshoulibao": True, "_maxLevel": 0}, 0, ["--level", "1"], [
        {"wait": 150}, shot("level-1-tutorial"), {"press": "maozhang"}, {"wait": 20}, shot("level-1-tutorial-shot"),
        {"wait": 40}, shot("level-1-tutorial-burst"), {"wait": 130}, shot("level-1-ready-go"),
    ]),
    ("story", PLAYER, 300, ["--level", "9"], [
        {"wait": 150}, shot("level"), {"wait": 270}, *press("pauseBtn"), shot("pause"), *press("resumeBtn"),
        {"end": "lose"}, {"wait": 60}, shot("level-continue"), *press("closebtn", 200), shot("level-lost"),
    ]),
    ("story-win", PLAYER, 300, ["--level", "8"], [
        {"wait": 420}, {"end": "win"}, {"wait": 600}, shot("level-won"),
    ]),
    ("last-level", dict(PLAYER, _maxLevel=209), 300, ["--level", "210"], lost_and_finished("level-210")),
    ("contest", PLAYER, 300, ["--level", "1", "--mode", "contest"], lost_and_finished("contest", True)),
    ("endless", PLAYER, 300, ["--level", "1", "--mode", "endless"], lost_and_finished("endless", True)),
    ("reward", PLAYER, 300, ["--level", "1", "--mode", "reward"], lost_and_finished("reward")),
    ("reward-win", PLAYER, 300, ["--level", "1", "--mode", "reward"], [
        {"wait": 420}, {"end": "win"}, {"wait": 600}, shot("reward-won"),
    ]),
]


def run_route(binary, size, route, outdir, work):
    """Plays one route at one size; returns (list of (name, picture), error or None)."""
    name, store, gold, options, steps = route
    pictures, script_steps = [], []
    for s in steps:
        if "shot" in s:
            path = os.path.join(outdir, s["shot"] + ".png")
            pictures.append((s["shot"], path))
            script_steps.append({"screenshot": path})
        else:
            script_steps.append(s)
    script = os.path.join(work, "%s-%s.json" % (name, size))
    dump = os.path.join(work, "%s-%s-dump.json" % (name, size))
    with open(script, "w") as f:
        json.dump({"store": store, "gold": gold, "steps": script_steps}, f)
    data = os.path.join(work, "data-%s-%s" % (name, size))
    cmd = [binary, "--headless", "--screen", size, "--seed", "7", "--clock", str(CLOCK), "--data-dir", data,
           "--script", script, "--dump", dump, *options]
    proc = subprocess.run(cmd, capture_output=True, text=True)
    log = []
    if os.path.exists(dump):
        with open(dump) as f:
            log = json.load(f).get("log", [])
    if proc.returncode != 0:
        why = [l for l in log if l.startswith("script") or "cannot" in l][-3:]
        return pictures, "route %s at %s: the game exited %d (%s)" % (
            name, size, proc.returncode, "; ".join(why) or proc.stderr.strip()[-300:])
    missing = sorted({l for l in log if any(m in l for m in MISSING)})
    if missing:
        return pictures, "route %s at %s draws what cannot be found: %s" % (name, size, "; ".join(missing))
    absent = [n for n, p in pictures if not os.path.exists(p)]
    if absent:
        return pictures, "route %s at %s took no picture of %s" % (name, size, ", ".join(absent))
    return pictures, None


def contact_sheet(pictures, path, size, work):
    """One sheet of named thumbnails (ImageMagick), six to a row. Each picture is brought down to its
    thumbnail on its own first, so that big screens do not exceed ImageMagick's memory limits."""
    w, h = (int(v) for v in size.split("x"))
    tw = 240
    th = round(tw * h / w)
    thumbs = []
    for i, (name, pic) in enumerate(pictures):
        thumb = os.path.join(work, "thumb-%s-%03d.png" % (size, i))
        subprocess.run(["convert", pic, "-thumbnail", "%dx%d" % (tw, th), thumb], check=True, capture_output=True)
        thumbs.append((name, thumb))
    cmd = ["montage", "-font", "DejaVu-Sans", "-pointsize", "14", "-background", "#303030", "-fill", "white"]
    for name, thumb in thumbs:
        cmd += ["-label", name, thumb]
    cmd += ["-tile", "6x", "-geometry", "%dx%d+6+6" % (tw, th), path]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        return "the contact sheet %s could not be drawn: %s" % (path, done.stderr.strip()[-300:])
    return None


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--pawpop", default=os.path.join(ROOT, "build", "release", "pawpop"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "screens"))
    ap.add_argument("--sizes", default=",".join(SIZES))
    ap.add_argument("--no-sheet", action="store_true", help="check the routes, draw no contact sheet")
    ap.add_argument("--jobs", type=int, default=1, help="routes played at once (each is one game process)")
    args = ap.parse_args(argv)
    if not os.access(args.pawpop, os.X_OK):
        print("screens: no game binary at %s (build it, or name it with --pawpop)" % args.pawpop, file=sys.stderr)
        return 1
    errors = []
    work = tempfile.mkdtemp(prefix="pawpop-screens-")
    try:
        for size in args.sizes.split(","):
            outdir = os.path.join(args.out, size)
            os.makedirs(outdir, exist_ok=True)
            sheet = []
            with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
                played = list(pool.map(lambda r: run_route(args.pawpop, size, r, outdir, work), ROUTES))
            for pictures, error in played:
                if error:
                    errors.append(error)
                sheet += [(n, p) for n, p in pictures if os.path.exists(p)]
            if not args.no_sheet and sheet:
                path = os.path.join(args.out, "sheet-%s.png" % size)
                error = contact_sheet(sheet, path, size, work)
                if error:
                    errors.append(error)
                else:
                    print(path)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for e in errors:
        print("screens: " + e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
