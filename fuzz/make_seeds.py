#!/usr/bin/env python3
"""Seeds for the fuzz targets whose files the game writes itself (no shipped copy exists):
a wallet, a settings store, world-time answers and command-line scripts; and small application
configurations cut from the shipped one (its 210 levels make each run too slow to fuzz)."""
import json
import os
import re
import sqlite3
import sys

kind, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)


def record(text):
    # The wallet's record: the decimal text, a zero byte, zero filler; byte i xor (i + 0x5B).
    plain = text.encode().ljust(32, b"\0")[:32]
    return bytes(b ^ ((i + 0x5B) & 0xFF) for i, b in enumerate(plain))


if kind == "wallet":
    for name, gold, gem in (("zero", "0", "0"), ("some", "1250", "7"), ("big", "2147483647", "12")):
        open(os.path.join(out, name), "wb").write(record(gold) + record(gem))
elif kind == "store":
    path = os.path.join(out, "settings.db")
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, is_bool INTEGER NOT NULL, value INTEGER NOT NULL)")
    db.executemany("INSERT INTO settings VALUES(?, ?, ?)",
                   [("_maxLevel", 0, 12), ("star0", 0, 3), ("ecruoseremag", 1, 1), ("lastTiliRewardTime", 0, 2218233600)])
    db.commit()
    db.close()
elif kind == "worldtime":
    # The first byte picks the HTTP status (0: 200).
    for name, body in (("ok", b"\0" + b"2026-12-25 08:30:00"), ("late", b"\0" + b"2040-04-16 12:00:00"),
                       ("error", b"\x0a" + b"<html>Not Found</html>")):
        open(os.path.join(out, name), "wb").write(body)
elif kind == "script":
    open(os.path.join(out, "full.json"), "w").write(
        '{"store": {"_maxLevel": 3, "rateflag": true}, "gold": 500, "steps": ['
        '{"wait": 10}, {"tap": [240, 400]}, {"press": "puzzleBtn"}, {"drag": [[1, 2], [3, 4]], "frames": 5},'
        '{"key": "back"}, {"board": 8}, {"end": "win"}, {"screenshot": "a.png"}, {"dump": "d.json"}]}')
    open(os.path.join(out, "empty.json"), "w").write("{}")
elif kind == "config":
    # Every setting of the shipped file with a few of its levels: the first ones, a late one and
    # each arcade level alone.
    text = re.sub(r"^\s*//.*$", "", open(sys.argv[3]).read(), flags=re.M)
    doc = json.loads(text)
    levels, arcade = doc["level"], doc["arcadelevel"]
    cuts = {"first": (levels[:2], arcade[:1]), "late": (levels[-1:], []), "none": ([], [])}
    for i, entry in enumerate(arcade):
        cuts["arcade%d" % i] = ([], [entry])
    for name, (lv, ar) in cuts.items():
        cut = dict(doc, level=lv, arcadelevel=ar)
        open(os.path.join(out, name + ".json"), "w").write(json.dumps(cut, indent=1))
