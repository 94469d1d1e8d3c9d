#!/usr/bin/env python3
"""Checks that every sprite frame the game names resolves to a picture.

Reads the resource list (default /work/shared/assets.tsv, or the path given as the first argument),
loads every res/sheets/*.json, and reports:
  - a literal sprite_frame name (no braces, no %d) that no sheet lists;
  - a frame listed in more than one sheet;
  - a sheet entry whose image file does not exist, has no size for an SVG, or has a malformed size or rect;
  - a plain texture of the list whose file does not exist.
Also lists the content-defined frames the sheets provide (for the configuration's names).
Exit code 1 when anything is wrong.
"""
import glob
import json
import os
import sys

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


def main():
    tsv = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/assets.tsv"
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
    extra = sorted(n for n in frames if n not in set(wanted))
    print("%d named frames checked, %d textures checked, %d sheet frames in all (%d beyond the named list)"
          % (len(wanted), len(textures), len(frames), len(extra)))
    for p in problems:
        print("PROBLEM: " + p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
