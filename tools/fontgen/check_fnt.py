#!/usr/bin/env python3
"""Checks BMFont text files: every line parses, the page file exists and has the declared size, every
char rectangle lies inside the page and holds visible pixels (unless it is empty, like space), and the
expected characters are present.

Usage: check_fnt.py FILE.fnt[:CHARS] ...   (CHARS "ascii" means 32-126).  Exit code 1 on any problem.
Needs ImageMagick (convert) to read the page's alpha channel.
"""
import os
import re
import subprocess
import sys

PAIR = re.compile(r'(\w+)=("[^"]*"|\S+)')


def parse(path):
    lines = {}
    chars = []
    with open(path) as f:
        for raw in f:
            raw = raw.strip()
            if not raw:
                continue
            tag, _, rest = raw.partition(" ")
            fields = {k: v.strip('"') for k, v in PAIR.findall(rest)}
            if tag == "char":
                chars.append({k: int(v) for k, v in fields.items()})
            else:
                lines.setdefault(tag, []).append(fields)
    return lines, chars


def alpha_rows(png):
    """The page's alpha as a list of rows of ints (via ImageMagick's text output of a grey image)."""
    w, h = (int(v) for v in subprocess.run(["identify", "-format", "%w %h", png], check=True, capture_output=True,
                                           text=True).stdout.split())
    raw = subprocess.run(["convert", png, "-alpha", "extract", "-depth", "8", "gray:-"], check=True,
                         capture_output=True).stdout
    return w, h, [raw[y * w:(y + 1) * w] for y in range(h)]


def check(spec):
    path, _, want = spec.partition(":")
    problems = []
    lines, chars = parse(path)
    for tag in ("info", "common", "page", "chars"):
        if tag not in lines:
            problems.append("no %s line" % tag)
    if problems:
        return problems
    common = lines["common"][0]
    page = lines["page"][0]
    png = os.path.join(os.path.dirname(path), page["file"])
    if not os.path.isfile(png):
        return ["page file %s is missing" % png]
    w, h, alpha = alpha_rows(png)
    if (w, h) != (int(common["scaleW"]), int(common["scaleH"])):
        problems.append("page is %dx%d but common says %sx%s" % (w, h, common["scaleW"], common["scaleH"]))
    if int(lines["chars"][0]["count"]) != len(chars):
        problems.append("chars count %s but %d char lines" % (lines["chars"][0]["count"], len(chars)))
    ids = set()
    for c in chars:
        ids.add(c["id"])
        x, y, cw, ch = c["x"], c["y"], c["width"], c["height"]
        if x < 0 or y < 0 or x + cw > w or y + ch > h:
            problems.append("char %d lies outside the page" % c["id"])
            continue
        if c["xadvance"] <= 0:
            problems.append("char %d has no advance" % c["id"])
        if cw and ch and not any(any(row[x:x + cw]) for row in alpha[y:y + ch]):
            problems.append("char %d is blank on the page" % c["id"])
        if chr(c["id"]).strip() and (cw == 0 or ch == 0):
            problems.append("char %d (%s) has no picture" % (c["id"], chr(c["id"])))
    expected = set(range(32, 127)) if want == "ascii" else set(ord(ch) for ch in want)
    missing = sorted(expected - ids)
    if missing:
        problems.append("missing chars: %s" % "".join(chr(m) for m in missing))
    print("%s: %d chars, line height %s, page %dx%d%s" % (path, len(chars), common["lineHeight"], w, h,
                                                         "" if problems else ", ok"))
    return problems


def main():
    bad = 0
    for spec in sys.argv[1:]:
        for p in check(spec):
            print("PROBLEM: %s: %s" % (spec.partition(":")[0], p))
            bad += 1
    return 1 if bad or len(sys.argv) < 2 else 0


if __name__ == "__main__":
    sys.exit(main())
