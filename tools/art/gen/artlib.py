"""Shared drawing helpers for the pawpop art generators.

Everything is written as plain SVG that SDL2_image's nanosvg renders faithfully: hex colours only,
gradients in userSpaceOnUse coordinates, no text, filters, clipPath or <use>.
"""
import math
import os

# Repository root (tools/art/gen -> ../../..).
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

# Outline colour used across the whole game: a warm dark brown instead of black.
INK = "#5a3a2a"

# The seven bubble colours. Their order follows the tint table the board uses for colour effects
# (1 cyan, 2 red, 3 yellow, 4 magenta, 5 blue, 6 green, 7 orange): (light, mid, dark).
COLOURS = {
    1: ("#b8fbff", "#2fd3e0", "#0f8a99"),
    2: ("#ffc4c4", "#f0474f", "#a81e2a"),
    3: ("#fff6b8", "#ffd21f", "#c88a00"),
    4: ("#ffc9f5", "#e25ad0", "#92237f"),
    5: ("#c6d8ff", "#3f7df0", "#1f3f9e"),
    6: ("#d3ffc2", "#4fcf48", "#1f7f27"),
    7: ("#ffe0b8", "#ff9226", "#b85600"),
}
# Symbol drawn on each colour so the colours can be told apart without seeing colour.
SYMBOLS = {1: "fish", 2: "heart", 3: "star", 4: "paw", 5: "drop", 6: "leaf", 7: "moon"}

_gid = [0]


def gid(prefix="g"):
    """A document-unique id for a gradient."""
    _gid[0] += 1
    return "%s%d" % (prefix, _gid[0])


def svg(w, h, body, vw=None, vh=None):
    """A complete SVG document drawn in a vw x vh box and displayed at w x h."""
    vw = vw or w
    vh = vh or h
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n%s\n</svg>\n'
            % (w, h, vw, vh, body))


def radial(cx, cy, r, stops, id_=None):
    """A radial gradient in user space; stops is [(offset 0..1, colour[, opacity])]."""
    id_ = id_ or gid("r")
    s = "".join('<stop offset="%g%%" stop-color="%s" stop-opacity="%g"/>' %
                (o * 100, c, (op[0] if op else 1)) for o, c, *op in stops)
    return id_, '<defs><radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%g" cy="%g" r="%g">%s</radialGradient></defs>' % (id_, cx, cy, r, s)


def linear(x1, y1, x2, y2, stops, id_=None):
    """A linear gradient in user space."""
    id_ = id_ or gid("l")
    s = "".join('<stop offset="%g%%" stop-color="%s" stop-opacity="%g"/>' %
                (o * 100, c, (op[0] if op else 1)) for o, c, *op in stops)
    return id_, '<defs><linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient></defs>' % (id_, x1, y1, x2, y2, s)


def circle(cx, cy, r, fill="none", stroke=None, sw=0, extra=""):
    st = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if stroke else ""
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s %s/>' % (cx, cy, r, fill, st, extra)


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=0, extra=""):
    st = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if stroke else ""
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"%s %s/>' % (cx, cy, rx, ry, fill, st, extra)


def rect(x, y, w, h, rx=0, fill="none", stroke=None, sw=0, extra=""):
    st = ' stroke="%s" stroke-width="%g"' % (stroke, sw) if stroke else ""
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s %s/>' % (x, y, w, h, rx, fill, st, extra)


def path(d, fill="none", stroke=None, sw=0, extra="", cap="round", join="round"):
    st = (' stroke="%s" stroke-width="%g" stroke-linecap="%s" stroke-linejoin="%s"' % (stroke, sw, cap, join)
          if stroke else "")
    return '<path d="%s" fill="%s"%s %s/>' % (d, fill, st, extra)


def poly(points, close=True):
    """Path data through the given points."""
    d = "M" + " L".join("%.2f %.2f" % p for p in points)
    return d + (" Z" if close else "")


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def group(body, transform="", opacity=None):
    op = ' opacity="%g"' % opacity if opacity is not None else ""
    tr = ' transform="%s"' % transform if transform else ""
    return "<g%s%s>%s</g>" % (tr, op, body)


def write(relpath, text):
    """Writes a file under the repository root, creating folders."""
    full = os.path.join(ROOT, relpath)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)
    return relpath


# ---------------------------------------------------------------- symbols (drawn in a 100x100 box)

def symbol_shape(name, fill, stroke, sw=4.0):
    """One of the colour symbols, centred at (50, 52), about 40 units across."""
    if name == "fish":
        d = ("M26 52 C34 36 56 34 68 48 L80 38 C78 47 78 57 80 66 L68 56 C56 70 34 68 26 52 Z")
        return path(d, fill, stroke, sw) + circle(38, 49, 3.2, stroke)
    if name == "heart":
        d = "M50 72 C30 58 26 46 30 38 C34 29 46 28 50 38 C54 28 66 29 70 38 C74 46 70 58 50 72 Z"
        return path(d, fill, stroke, sw)
    if name == "star":
        return path(poly(star_points(50, 53, 23, 10)), fill, stroke, sw)
    if name == "paw":
        s = ellipse(50, 60, 13, 11, fill, stroke, sw)
        for x, y, rx in ((33, 45, 6), (43, 36, 6), (57, 36, 6), (67, 45, 6)):
            s += ellipse(x, y, rx, 7.5, fill, stroke, sw)
        return s
    if name == "drop":
        d = "M50 28 C58 42 68 52 68 60 C68 71 60 76 50 76 C40 76 32 71 32 60 C32 52 42 42 50 28 Z"
        return path(d, fill, stroke, sw)
    if name == "leaf":
        d = "M30 72 C28 48 44 30 72 30 C72 56 58 72 30 72 Z"
        return path(d, fill, stroke, sw) + path("M34 68 L60 42", "none", stroke, sw * 0.8)
    if name == "moon":
        d = "M58 28 C42 30 32 42 32 54 C32 68 44 78 58 76 C66 75 71 71 73 68 C60 70 48 62 48 50 C48 40 54 32 58 28 Z"
        return path(d, fill, stroke, sw)
    raise ValueError(name)


# ---------------------------------------------------------------- the bubble body

def bubble_body(light, mid, dark, outline=None):
    """A glossy round bubble filling a 100x100 box (radius 46, outline inside the box)."""
    rid, rdef = radial(38, 34, 62, [(0, light), (0.45, mid), (1, dark)])
    outline = outline or dark
    s = rdef
    s += circle(50, 50, 46, "url(#%s)" % rid, outline, 4)
    # soft lower rim light and the main gloss
    s += path("M20 66 C28 82 52 90 72 80", "none", "#ffffff", 3, 'stroke-opacity="0.35"')
    gid_, gdef = radial(36, 28, 22, [(0, "#ffffff", 0.95), (1, "#ffffff", 0)])
    s += gdef + ellipse(36, 30, 20, 13, "url(#%s)" % gid_)
    s += ellipse(30, 26, 6, 4, "#ffffff", extra='opacity="0.9"')
    return s


def tier_pips(n, colour="#ffe14a"):
    """n little stars along the bottom of a bubble: the power tier of a special bubble."""
    s = ""
    xs = {1: [50], 2: [40, 60], 3: [31, 50, 69]}[n]
    for x in xs:
        s += path(poly(star_points(x, 84, 9, 4)), colour, INK, 2.2)
    return s


# ---------------------------------------------------------------- stroke digits for small labels

_DIGITS = {
    "0": [[(0, 0), (1, 0), (1, 2), (0, 2), (0, 0)]],
    "1": [[(0.3, 0.3), (0.6, 0), (0.6, 2)]],
    "2": [[(0, 0.3), (0.3, 0), (0.8, 0), (1, 0.35), (1, 0.7), (0, 2), (1, 2)]],
    "3": [[(0, 0), (1, 0), (0.45, 0.85), (1, 1.2), (1, 1.75), (0.75, 2), (0, 2)]],
    "4": [[(0.75, 2), (0.75, 0), (0, 1.4), (1.05, 1.4)]],
    "5": [[(1, 0), (0.1, 0), (0, 0.9), (0.7, 0.85), (1, 1.2), (1, 1.7), (0.7, 2), (0, 2)]],
    "+": [[(0.5, 0.5), (0.5, 1.5)], [(0, 1), (1, 1)]],
    "x": [[(0.1, 0.6), (0.9, 1.6)], [(0.9, 0.6), (0.1, 1.6)]],
}


def stroke_text(txt, x, y, h, colour, sw, outline=None, osw=0):
    """Draws digits/plus/x as rounded strokes; (x, y) top-left, h glyph height. Returns (svg, width)."""
    scale = h / 2.0
    adv = scale * 1.45
    out_paths = []
    cx = x
    for ch in txt:
        for stroke in _DIGITS[ch]:
            out_paths.append(poly([(cx + px * scale, y + py * scale) for px, py in stroke], close=False))
        cx += adv
    s = ""
    if outline:
        s += "".join(path(d, "none", outline, sw + osw * 2) for d in out_paths)
    s += "".join(path(d, "none", colour, sw) for d in out_paths)
    return s, cx - x - (adv - scale)
