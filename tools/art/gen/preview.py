"""Renders SVG frames through svgrender (nanosvg, like the game) and tiles them into one preview PNG."""
import os
import subprocess
import sys
import tempfile

from artlib import ROOT

SVGRENDER = os.path.join(ROOT, "build", "h-art", "tools", "art", "svgrender")


def render(items, out, scale=2.0, bg="#7fa8c8", tile=None):
    """items: [(svg path, (w, h))]; writes a montage to out."""
    tmp = tempfile.mkdtemp()
    lines, pngs = [], []
    for i, (p, (w, h)) in enumerate(items):
        png = os.path.join(tmp, "%03d.png" % i)
        lines.append("%s %s %d %d" % (os.path.join(ROOT, p), png, int(w * scale), int(h * scale)))
        pngs.append(png)
    lst = os.path.join(tmp, "list.txt")
    open(lst, "w").write("\n".join(lines) + "\n")
    subprocess.run([os.environ.get("SVGRENDER", SVGRENDER), "--batch", lst], check=True)
    geo = ["-geometry", "+4+4"] if tile is None else ["-geometry", tile]
    subprocess.run(["montage", *pngs, "-background", bg, *geo, out], check=True)


if __name__ == "__main__":
    sys.exit("import me")
