#!/usr/bin/env python3
"""Makes resources.tsv, the list of resource names the game code uses, from the project's asset list.

Usage: import_list.py <asset-list.tsv> > tools/rescheck/resources.tsv

Kept per line: kind, name and the detail the check needs. For widgets that is "layout; path; kind" (the first
three fields of the note); for armatures the owner of a movement ("movement of littlecat"), "armature" for an
armature name, "file" for an armature file. Other notes are dropped: the check needs only the name.
"""
import sys

KEEP = {"sprite_frame", "texture", "ui_layout", "widget", "sound", "particle", "armature", "font", "config"}


def detail(kind, name, note):
    if kind == "widget":
        return "; ".join(p.strip() for p in note.split(";")[:3])
    if kind == "armature":
        if name.endswith(".ExportJson"):
            return "file"
        if note.startswith("movement of "):
            owner = note[len("movement of "):].split(":")[0].split(",")[0].strip()
            return "movement of " + ("cats" if owner in ("every cat armature", "launcher cat") else owner)
        if name.startswith("{catAnimData[2i]}"):
            return "file"
        return "armature"
    return ""


def main(path):
    print("# kind\tname\tdetail  (made by tools/rescheck/import_list.py; read by rescheck)")
    with open(path) as f:
        next(f)
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) < 4 or cols[0] not in KEEP:
                continue
            kind, name, _, note = cols[:4]
            print("\t".join((kind, name, detail(kind, name, note))))


if __name__ == "__main__":
    main(sys.argv[1])
