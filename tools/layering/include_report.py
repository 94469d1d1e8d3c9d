#!/usr/bin/env python3
"""Which folders of src/ include which, and the includes that run upwards.

The folders stand in this order, lowest first: config, bridge, board, level, menus, meta, app.
An include from a folder to one later in the order runs upwards. Prints the folder pairs that do
so with their include lines, and the folders that include each other round a loop.

usage: tools/layering/include_report.py [SRC_DIR]   (default: src)
"""
import collections
import os
import re
import sys

ORDER = ["config", "bridge", "board", "level", "menus", "meta", "app"]
INCLUDE = re.compile(r'\s*#\s*include\s*"(\w+)/[^"]+"')


def includes(src):
    """(folder, included folder) -> list of 'file: header' for includes across folders."""
    found = collections.defaultdict(list)
    for folder in ORDER:
        for dirpath, _, names in os.walk(os.path.join(src, folder)):
            for name in sorted(names):
                path = os.path.join(dirpath, name)
                with open(path, errors="replace") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if m and m.group(1) in ORDER and m.group(1) != folder:
                            found[(folder, m.group(1))].append(
                                os.path.relpath(path, src) + ": " + line.split('"')[1])
    return found


def loops(pairs):
    """Groups of two or more folders that reach each other (strongly connected)."""
    reach = {f: {f} for f in ORDER}
    for a, b in pairs:
        reach[a].add(b)
    changed = True
    while changed:
        changed = False
        for f in ORDER:
            more = set().union(*(reach[g] for g in reach[f]))
            if more != reach[f]:
                reach[f], changed = more, True
    groups = []
    for f in ORDER:
        group = sorted((g for g in ORDER if f in reach[g] and g in reach[f]), key=ORDER.index)
        if len(group) > 1 and group not in groups:
            groups.append(group)
    return groups


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "src"
    if not os.path.isdir(src):
        sys.exit(f"include_report: no folder {src}")
    found = includes(src)
    rank = {f: i for i, f in enumerate(ORDER)}
    up = sorted((p for p in found if rank[p[0]] < rank[p[1]]), key=lambda p: (rank[p[0]], rank[p[1]]))
    print(f"upward folder pairs: {len(up)}, include lines: {sum(len(found[p]) for p in up)}")
    for p in up:
        print(f"  {p[0]} -> {p[1]}: {len(found[p])}")
        for where in found[p]:
            print(f"      {where}")
    for group in loops(found):
        print("loop: " + ", ".join(group))


if __name__ == "__main__":
    main()
