#!/usr/bin/env python3
"""Merges the frame-time reports of several autoplay runs into one, as `--frame-stats` prints it.

Each run is `pawpop --autoplay A-B --frame-stats --dump FILE` (the dump then holds every frame's
logic and drawing times); a long range can be played as several runs side by side and merged here:

    bench/frame_report.py run1.json run2.json ...

Percentiles are by nearest rank over every frame of every run, like the game's own report.
"""
import json
import math
import sys

BUDGET_MS = 1000.0 / 60.0


def spread(values):
    v = sorted(values)
    if not v:
        return 0.0, 0.0, 0.0

    def rank(p):
        r = math.ceil(p * len(v))
        return v[min(len(v) - 1, max(r - 1, 0))]

    return rank(0.50), rank(0.99), v[-1]


def main(paths):
    logic, drawing, where, what = [], [], [], []
    for path in paths:
        stats = json.load(open(path))["frameStats"]
        named = {int(k): v for k, v in stats["named"].items()}
        context = ""
        for i, (l, d) in enumerate(zip(stats["logic"], stats["drawing"])):
            if i in named:
                context = named[i]["context"]
            logic.append(l)
            drawing.append(d)
            where.append(f"{path}: {context}" if context else path)
            what.append(named[i]["notes"] if i in named and named[i]["notes"] else "play")
    total = [l + d for l, d in zip(logic, drawing)]
    print(f"frame times over {len(total)} frames of {len(paths)} runs, ms      p50      p99      max")
    for name, values in (("logic", logic), ("drawing", drawing), ("logic + drawing", total)):
        p50, p99, mx = spread(values)
        print(f"  {name:<30} {p50:8.3f} {p99:8.3f} {mx:8.3f}")
    print(f"frames over {BUDGET_MS:.1f} ms: {sum(1 for t in total if t > BUDGET_MS)}")
    order = sorted(range(len(total)), key=lambda i: -total[i])
    print("worst frames:")
    for i in order[:5]:
        print(f"  {where[i]}: {total[i]:.3f} ms (logic {logic[i]:.3f}, drawing {drawing[i]:.3f}): {what[i]}")
    # Each run starts with its own loading screen; the frames after it are the game a player meets
    # once it is up (with a single run, the loading screen is a handful of its frames).
    played = [i for i in order if not where[i].endswith(": loading screen")]
    print(f"after the loading screens: {sum(1 for i in played if total[i] > BUDGET_MS)} frames over "
          f"{BUDGET_MS:.1f} ms; worst:")
    for i in played[:5]:
        print(f"  {where[i]}: {total[i]:.3f} ms (logic {logic[i]:.3f}, drawing {drawing[i]:.3f}): {what[i]}")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
