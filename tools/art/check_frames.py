#!/usr/bin/env python3
"""Checks that every sprite frame the game names resolves to a picture.

Reads the resource list (default tools/rescheck/resources.tsv, or the path given as the first argument),
loads every res/sheets/*.json, and reports:
  - a literal sprite_frame name (no braces, no %d) that no sheet lists;
  - a frame listed in more than one sheet;
  - a sheet entry whose image file does not exist, has no size for an SVG, or has a malformed size or rect;
  - a plain texture of the list whose file does not exist.
When res/gameconfig exists, the content-defined names it gives are checked too: the frame lists
(prop, start-prop, cat, gold, lottery and task pictures) must be in a sheet, the tutorial pictures
and the background music must be files, and every sheet of "plists" must exist.
With --render, every SVG frame is also rasterised through svgrender (the game's own SVG loader,
path in $SVGRENDER or build/h-art/tools/art/svgrender) and must give a picture with visible pixels:
the loader shows a broken SVG as a blank image without an error.
Exit code 1 when anything is wrong.
"""
import glob
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def load_sheets():
    frames, problems = {}, []
    for path in sorted(glob.glob(os.path.join(ROOT, "res", "sheets", "*.json"))):
        rel = os.path.relpath(path, ROOT)
        try:
            with open(path) as f:
                doc = json.load(f)
        except (OSError, ValueError) as e:
            problems.append("%s: cannot read: %s" % (rel, e))
            continue
        entries = doc.get("frames") if isinstance(doc, dict) else None
        if not isinstance(entries, dict):
            problems.append("%s: no \"frames\" object" % rel)
            continue
        for name, e in entries.items():
            if name in frames:
                problems.append("%s: frame %s is also in %s" % (rel, name, frames[name][0]))
                continue
            frames[name] = (rel, e)
            img = e.get("image") if isinstance(e, dict) else None
            if not isinstance(img, str):
                problems.append("%s: %s has no image" % (rel, name))
                continue
            if not os.path.isfile(os.path.join(ROOT, img)):
                problems.append("%s: %s -> missing file %s" % (rel, name, img))
            size = e.get("size")
            if size is None and img.endswith(".svg"):
                problems.append("%s: %s is an SVG without a size" % (rel, name))
            if size is not None and not (isinstance(size, list) and len(size) == 2 and
                                         all(isinstance(v, (int, float)) and v > 0 for v in size)):
                problems.append("%s: %s has a malformed size %r" % (rel, name, size))
            r = e.get("rect")
            if r is not None and not (isinstance(r, list) and len(r) == 4 and all(isinstance(v, int) and v >= 0 for v in r)):
                problems.append("%s: %s has a malformed rect %r" % (rel, name, r))
    return frames, problems


# keys of res/gameconfig whose strings are sprite-frame names
CONFIG_FRAME_KEYS = ["propIcon", "propDes", "startPropIcon", "startPropName", "catDiscript", "catUpLevelDes",
                     "goldProductsIcon", "choujiangItemsIcon", "renWuText", "renwuIcon"]
# keys whose strings are file paths
CONFIG_FILE_KEYS = ["tutorialText", "bgSoundPath0", "bgSoundPath1", "plists"]


def strip_comments(text):
    """Removes // and /* */ comments outside strings (the game's config files allow them)."""
    out, i, n, in_str = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def config_names(problems):
    """(frame names, file paths) named by res/gameconfig; empty when the file is absent."""
    path = os.path.join(ROOT, "res", "gameconfig")
    if not os.path.isfile(path):
        return [], []
    try:
        with open(path) as f:
            doc = json.loads(strip_comments(f.read()))
    except ValueError as e:
        problems.append("res/gameconfig: cannot parse: %s" % e)
        return [], []

    def strings(key):
        v = doc.get(key)
        if isinstance(v, str):
            return [v]
        return [x for x in v if isinstance(x, str) and x] if isinstance(v, list) else []

    frames = [(k, n) for k in CONFIG_FRAME_KEYS for n in strings(k)]
    files = [(k, n) for k in CONFIG_FILE_KEYS for n in strings(k)]
    return frames, files


def render_check(frames, problems):
    """Rasterises every SVG frame at its size and reports the ones that come out blank or fail."""
    tool = os.environ.get("SVGRENDER", os.path.join(ROOT, "build", "h-art", "tools", "art", "svgrender"))
    if not os.access(tool, os.X_OK):
        problems.append("--render: svgrender not found at %s" % tool)
        return
    tmp = tempfile.mkdtemp()
    jobs = []
    for name, (sheet, e) in sorted(frames.items()):
        img, size = e.get("image", ""), e.get("size")
        if img.endswith(".svg") and size and os.path.isfile(os.path.join(ROOT, img)):
            out = os.path.join(tmp, "%04d.png" % len(jobs))
            jobs.append((name, out, "%s %s %d %d" % (os.path.join(ROOT, img), out, max(1, int(size[0])), max(1, int(size[1])))))
    lst = os.path.join(tmp, "list.txt")
    with open(lst, "w") as f:
        f.write("\n".join(j[2] for j in jobs) + "\n")
    subprocess.run([tool, "--batch", lst], capture_output=True)
    for name, out, _ in jobs:
        if not os.path.isfile(out):
            problems.append("frame %s: the SVG did not render" % name)
            continue
        peak = subprocess.run(["convert", out, "-alpha", "extract", "-format", "%[fx:maxima]", "info:"],
                              capture_output=True, text=True).stdout.strip()
        if not peak or float(peak) == 0.0:
            problems.append("frame %s: the SVG renders blank" % name)
    print("%d SVG frames rendered" % len(jobs))


def main():
    args = [a for a in sys.argv[1:] if a != "--render"]
    tsv = args[0] if args else os.path.join(ROOT, "tools", "rescheck", "resources.tsv")
    frames, problems = load_sheets()
    wanted, textures = [], []
    with open(tsv) as f:
        next(f)
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) < 2:
                continue
            kind, name = cols[0], cols[1]
            if "{" in name or "%" in name:
                continue
            if kind == "sprite_frame":
                wanted.append(name)
            elif kind == "texture":
                textures.append(name)
    for name in wanted:
        if name not in frames:
            problems.append("frame %s is in no sheet" % name)
    for t in textures:
        if not os.path.isfile(os.path.join(ROOT, t)):
            problems.append("texture %s is missing" % t)
    cfg_frames, cfg_files = config_names(problems)
    for key, name in cfg_frames:
        if name not in frames:
            problems.append("res/gameconfig %s: frame %s is in no sheet" % (key, name))
    for key, name in cfg_files:
        if not os.path.isfile(os.path.join(ROOT, name)):
            problems.append("res/gameconfig %s: file %s is missing" % (key, name))
    if cfg_frames or cfg_files:
        print("res/gameconfig: %d frame names and %d file paths checked" % (len(cfg_frames), len(cfg_files)))
    extra = sorted(n for n in frames if n not in set(wanted))
    print("%d named frames checked, %d textures checked, %d sheet frames in all (%d beyond the named list)"
          % (len(wanted), len(textures), len(frames), len(extra)))
    if "--render" in sys.argv[1:]:
        render_check(frames, problems)
    for p in problems:
        print("PROBLEM: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
