#!/usr/bin/env python3
"""Rebuilds all of pawpop's art: writes the SVG frames under res/art/, bakes the word-art PNGs, renders
the plain texture files (res/loading_bg.png, res/ditu_5.png) and writes the six sprite sheets
res/sheets/{bubbles,ui,effects,map,cats,game}.json.

Needs ImageMagick's convert/identify and the svgrender tool (built from tools/art; its path can be
given in the SVGRENDER environment variable, default build/h-art/tools/art/svgrender).
Usage: tools/art/make_art.py
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen"))

import backgrounds  # noqa: E402
import bubbles  # noqa: E402
import cats  # noqa: E402
import effects  # noqa: E402
import textart  # noqa: E402
import ui  # noqa: E402
import ui_kit  # noqa: E402
from artlib import ROOT  # noqa: E402

SVGRENDER = os.environ.get("SVGRENDER", os.path.join(ROOT, "build", "h-art", "tools", "art", "svgrender"))

# which sheet a frame goes to when its generator does not decide it
GAME_FRAMES = {"launcher_gun.png", "launcher_base.png", "launcher_seat.png", "swap_point.png", "maozhang.png",
               "pic_select.png", "good.png", "great.png", "AMAZING!.png", "AWESOME!.png", "COMBO.png", "X.png",
               "ready-go.png", "left10ball.png", "start_bg.png", "changjing_3.png", "choose_bg.png", "chapter_bg.png"}
MAP_FRAMES = {"level_pass.png", "level_click.png", "level_lock.png", "tutorialtext0.png", "tutorialtext1.png",
              "map_marker.png", "map_ring.png", "map_fog.png", "map_fog_fill.png"}


def sheet_of(name, default):
    if name in GAME_FRAMES:
        return "game"
    if name in MAP_FRAMES or name.startswith("ditu_"):
        return "map"
    if name.startswith(("catname_", "catdes_", "catuplevel_", "unlockcattext")):
        return "cats"
    return default


def main():
    sheets = {n: {} for n in ("bubbles", "ui", "effects", "map", "cats", "game")}

    def put(frames, default):
        for name, (img, size) in frames.items():
            sheet = sheet_of(name, default)
            for other, entries in sheets.items():
                if name in entries:
                    sys.exit("frame %s is made twice (%s and %s)" % (name, other, sheet))
            entry = {"image": img}
            if size is not None:
                entry["size"] = [int(size[0]), int(size[1])] if float(size[0]).is_integer() and float(size[1]).is_integer() else list(size)
            sheets[sheet][name] = entry

    put(bubbles.build(), "bubbles")
    put(cats.build(), "cats")
    put(effects.build(), "effects")
    put(ui.build(), "ui")
    put(ui_kit.build(), "ui")
    bg_frames, bg_textures = backgrounds.build()
    put(bg_frames, "game")
    text_frames, _ = textart.build()
    put(text_frames, "ui")

    # plain textures rendered from their SVG sources
    tmp = tempfile.mkdtemp()
    lst = os.path.join(tmp, "textures.txt")
    with open(lst, "w") as f:
        for out, (src, (w, h)) in bg_textures.items():
            f.write("%s %s %d %d\n" % (os.path.join(ROOT, src), os.path.join(ROOT, out), w, h))
    subprocess.run([SVGRENDER, "--batch", lst], check=True)
    # the loading picture (1.5 pixels per design unit) carries the game's title near its top
    title = os.path.join(tmp, "title.png")
    textart.word(title, "PawPop", 64, "#fff6a0", "#ff7a1f", ow=9, iw=5)
    loading = os.path.join(ROOT, "res", "loading_bg.png")
    subprocess.run(["convert", loading, "(", title, "-resize", "75%", ")", "-gravity", "north", "-geometry", "+0+150",
                    "-compose", "over", "-composite", "-define", "png:exclude-chunks=date,time", "+set", "date:create",
                    "+set", "date:modify", loading], check=True)

    for name, frames in sheets.items():
        path = os.path.join(ROOT, "res", "sheets", name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            json.dump({"frames": dict(sorted(frames.items()))}, f, indent=1)
            f.write("\n")
        print("%-8s %3d frames -> %s" % (name, len(frames), os.path.relpath(path, ROOT)))


if __name__ == "__main__":
    main()
