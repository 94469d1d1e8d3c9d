"""Bubble pictures: the seven colours with their symbols, every special kind and the power icons."""
import math
from artlib import *

SIZE = 48  # design units: twice the board's bubble radius of 24


def colour_bubble(k):
    light, mid, dark = COLOURS[k]
    s = bubble_body(light, mid, dark)
    # the symbol: white with a soft dark edge, sitting a little below the gloss
    s += group(symbol_shape(SYMBOLS[k], "none", INK, 10), opacity=0.4)
    s += symbol_shape(SYMBOLS[k], "#ffffff", dark, 3.5)
    return s


def coin():
    s = bubble_body("#fff6b0", "#f7b900", "#a86400")
    s += circle(50, 52, 31, "none", "#a86400", 3, 'stroke-dasharray="5 4"')
    # embossed cat head
    head = ("M30 62 C30 48 34 40 38 36 L36 22 L47 32 C49 31.5 51 31.5 53 32 L64 22 L62 36 C66 40 70 48 70 62 "
            "C70 72 60 76 50 76 C40 76 30 72 30 62 Z")
    s += path(head, "#ffe066", "#a86400", 3)
    s += ellipse(42, 55, 3, 4, "#a86400") + ellipse(58, 55, 3, 4, "#a86400")
    s += path("M46 64 L50 67 L54 64", "none", "#a86400", 2.5)
    return s


def key():
    s = bubble_body("#f4fbff", "#bfe3ff", "#5b8fc9")
    ring = circle(38, 42, 12, "none", INK, 11) + circle(38, 42, 12, "none", "#ffd21f", 6)
    shaft = path("M47 50 L70 73", "none", INK, 11) + path("M47 50 L70 73", "none", "#ffd21f", 6)
    teeth = path("M62 65 L56 71 M68 71 L63 76", "none", INK, 9) + path("M62 65 L56 71 M68 71 L63 76", "none", "#ffd21f", 4.5)
    s += ring + shaft + teeth
    s += circle(34, 38, 3, "#fff6b8")
    return s


def stone():
    pts = [(50, 5), (78, 14), (95, 42), (90, 74), (64, 95), (30, 93), (8, 70), (6, 36), (24, 12)]
    rid, rdef = radial(40, 34, 70, [(0, "#d9d4cf"), (0.6, "#9b948e"), (1, "#5f5853")])
    s = rdef + path(poly(pts), "url(#%s)" % rid, "#4a423d", 4)
    s += path("M30 30 L44 46 L40 62 M44 46 L62 50 L72 66", "none", "#5f5853", 3.5)
    s += path(poly([(30, 16), (48, 12), (38, 22)]), "#f1eeea", extra='opacity="0.7"')
    return s


def chameleon():
    s = bubble_body("#eaffd9", "#9be28a", "#3b9a5a")
    # curly chameleon tail in four colours
    cols = [COLOURS[2][1], COLOURS[3][1], COLOURS[5][1], COLOURS[4][1]]
    spiral = []
    for i in range(0, 200):
        t = i / 199.0 * 4.2 * math.pi
        r = 4 + 26 * (i / 199.0)
        spiral.append((50 + r * math.cos(t), 52 + r * math.sin(t)))
    d = poly(spiral, close=False)
    s += path(d, "none", INK, 9)
    seg = len(spiral) // 4
    for j, c in enumerate(cols):
        part = spiral[j * seg:(j + 1) * seg + 1]
        s += path(poly(part, close=False), "none", c, 5)
    s += circle(50, 52, 5, "#ffffff", INK, 2.5)
    return s


def piercer():
    s = bubble_body("#ffffff", "#c9d3e0", "#6b7a90")
    arrow = "M50 14 L68 40 L57 40 L57 82 L43 82 L43 40 L32 40 Z"
    s += path(arrow, "#f0f5fb", INK, 4)
    s += path("M50 20 L50 76", "none", "#9fb0c6", 3)
    return s


def bomb(body=("#8a8aa0", "#3a3a4a", "#121218"), ears=False):
    light, mid, dark = body
    s = ""
    if ears:
        s += path("M18 38 L20 10 L42 24 Z", mid, INK, 4) + path("M82 38 L80 10 L58 24 Z", mid, INK, 4)
        s += path("M23 30 L24 17 L34 24 Z", "#ffb0c0") + path("M77 30 L76 17 L66 24 Z", "#ffb0c0")
    rid, rdef = radial(38, 42, 60, [(0, light), (0.5, mid), (1, dark)])
    s += rdef + circle(50, 56, 40, "url(#%s)" % rid, "#101014", 4)
    s += ellipse(36, 42, 11, 7, "#ffffff", extra='opacity="0.55" transform="rotate(-30 36 42)"')
    if not ears:
        s += rect(42, 10, 16, 10, 3, "#8a8aa0", "#101014", 3)
        s += path("M50 10 C52 4 60 2 64 6", "none", "#7a5230", 4)
        s += path(poly(star_points(66, 7, 8, 3, 6)), "#ffd21f", "#ff7a00", 1.5)
    return s


def big_bomb():
    s = bomb(("#ff9a8a", "#e03030", "#7a0c14"), ears=True)
    # a fierce little cat face
    s += path("M33 54 L44 58 M67 54 L56 58", "none", "#2a0a0a", 4)
    s += ellipse(40, 62, 4, 5, "#ffffff") + ellipse(60, 62, 4, 5, "#ffffff")
    s += path("M42 76 L46 72 L50 76 L54 72 L58 76", "none", "#ffffff", 3)
    # fuse spark on top
    s += path("M50 16 C52 8 58 6 62 8", "none", "#7a5230", 4)
    s += path(poly(star_points(63, 8, 8, 3, 6)), "#ffd21f", "#ff7a00", 1.5)
    return s


def rainbow():
    s = bubble_body("#ffffff", "#f4f0ff", "#a08ac8")
    cols = [COLOURS[k][1] for k in (2, 7, 3, 6, 1, 5, 4)]
    for i, c in enumerate(cols):
        r = 32 - i * 3.6
        s += path("M%g 66 A%g %g 0 0 1 %g 66" % (50 - r, r, r, 50 + r), "none", c, 3.8, cap="butt")
    s += ellipse(22, 67, 9, 6, "#ffffff", "#c8c0e0", 2) + ellipse(78, 67, 9, 6, "#ffffff", "#c8c0e0", 2)
    return s


def filler():
    s = bubble_body("#fffdf3", "#ffe9b8", "#d19a4a")
    for i in range(6):
        a = math.radians(i * 60 - 90)
        s += circle(50 + 30 * math.cos(a), 52 + 30 * math.sin(a), 5, "#ffffff", "#d19a4a", 2.5)
    s += path("M50 36 L50 68 M34 52 L66 52", "none", INK, 14)
    s += path("M50 36 L50 68 M34 52 L66 52", "none", "#ff9226", 8)
    return s


def brush(tip):
    """A paint brush lying across the bubble with a stroke of paint."""
    s = path("M14 70 C30 62 60 62 86 68", "none", tip, 10)
    s += path("M66 18 L76 28 L50 54 L40 44 Z", "#c98a4a", INK, 3)
    s += path("M40 44 L50 54 L44 62 C38 66 30 66 28 62 C30 56 34 50 40 44 Z", tip, INK, 3)
    s += rect(64, 14, 14, 8, 2, "#d9d9e6", INK, 2.5, 'transform="rotate(45 71 18)"')
    return s


def row_painter(k=None):
    s = bubble_body("#ffffff", "#efe6da", "#9a8266")
    if k is None:
        tip = "#ffffff"
        s += brush(tip)
        # a tiny rainbow drip shows it takes the shot's colour
        for i, c in enumerate([COLOURS[j][1] for j in (2, 3, 6, 5)]):
            s += circle(26 + i * 8, 80, 3.4, c, INK, 1)
    else:
        light, mid, dark = COLOURS[k]
        s += brush(mid)
        s += group(symbol_shape(SYMBOLS[k], "#ffffff", dark, 5), "translate(17 15) scale(0.42)")
    return s


def row_clearer():
    s = bubble_body("#e6f7ff", "#58b8ff", "#1d5fa8")
    arrow = "M10 52 L28 36 L28 45 L72 45 L72 36 L90 52 L72 68 L72 59 L28 59 L28 68 Z"
    s += path(arrow, "#ffffff", INK, 3.5)
    s += path(poly([(48, 30), (40, 50), (52, 50), (46, 72), (62, 44), (50, 44), (56, 30)]), "#ffe14a", INK, 2.5)
    return s


def rotator():
    s = bubble_body("#fff0d9", "#ffb85a", "#b86a10")
    s += path("M28 46 A24 24 0 0 1 70 36", "none", INK, 10) + path("M28 46 A24 24 0 0 1 70 36", "none", "#ffffff", 5)
    s += path("M72 58 A24 24 0 0 1 30 68", "none", INK, 10) + path("M72 58 A24 24 0 0 1 30 68", "none", "#ffffff", 5)
    s += path(poly([(62, 26), (80, 30), (72, 46)]), "#ffffff", INK, 3)
    s += path(poly([(38, 78), (20, 74), (28, 58)]), "#ffffff", INK, 3)
    s += circle(50, 52, 6, "#ffffff", INK, 3)
    return s


def flicker():
    s = ""
    for i in range(7):
        a0 = math.radians(i * 360 / 7 - 90)
        a1 = math.radians((i + 1) * 360 / 7 - 90)
        s += path("M50 50 L%g %g A46 46 0 0 1 %g %g Z" % (50 + 46 * math.cos(a0), 50 + 46 * math.sin(a0),
                                                           50 + 46 * math.cos(a1), 50 + 46 * math.sin(a1)),
                  COLOURS[i + 1][1])
    s += circle(50, 50, 46, "none", INK, 4)
    gid_, gdef = radial(36, 28, 24, [(0, "#ffffff", 0.9), (1, "#ffffff", 0)])
    s += gdef + ellipse(36, 30, 20, 13, "url(#%s)" % gid_)
    s += path(poly(star_points(50, 50, 16, 7, 4, -90)), "#ffffff", INK, 2.5)
    return s


def absorber():
    s = bubble_body("#d8b8ff", "#6a3aa8", "#2a0f50")
    # sleepy hungry cat face with a wide open mouth
    s += path("M26 24 L32 8 L42 20 Z", "#6a3aa8", INK, 3) + path("M74 24 L68 8 L58 20 Z", "#6a3aa8", INK, 3)
    s += path("M30 42 C34 38 40 38 44 42 M56 42 C60 38 66 38 70 42", "none", "#ffffff", 3.5)
    s += ellipse(50, 64, 18, 15, "#1a0630", "#ffffff", 3)
    s += ellipse(50, 70, 9, 5, "#ff7aa8")
    s += path("M36 56 L40 62 L44 56 M56 56 L60 62 L64 56", "#ffffff")
    return s


def lightning(n):
    s = bubble_body("#dcd6ff", "#5a4ad8", "#22166e")
    bolt = [(56, 12), (30, 52), (48, 52), (38, 82), (72, 40), (54, 40), (64, 12)]
    s += path(poly(bolt), "#ffe14a", INK, 3.5)
    s += path(poly([(57, 17), (40, 46), (47, 46)], close=False), "none", "#fff9cc", 2.5)
    return s + tier_pips(n)


def magic(n):
    s = bubble_body("#ffd6fb", "#b04ad8", "#52136e")
    s += path("M26 78 L62 42", "none", INK, 10) + path("M26 78 L62 42", "none", "#ffffff", 5)
    s += path("M26 78 L38 66", "none", "#3a2a5a", 5)
    s += path(poly(star_points(66, 36, 20, 8)), "#ffe14a", INK, 3)
    for x, y, r in ((30, 36, 6), (80, 62, 5), (44, 26, 4)):
        s += path(poly(star_points(x, y, r, r * 0.35, 4)), "#ffffff")
    return s + tier_pips(n)


def rainbow_tier(n):
    return rainbow() + tier_pips(n)


def big_bomb_tier(n):
    return big_bomb() + tier_pips(n)


def extra_shots(n):
    s = bubble_body("#e9ffd9", "#7fd35a", "#2f7f22")
    txt, w = stroke_text("+%d" % n, 0, 0, 34, "#ffffff", 8, INK, 3)
    s += group(txt, "translate(%g %g)" % (50 - w / 2, 34))
    # little bubble pile beneath: "more shots"
    s += circle(36, 80, 5, "#ffffff", INK, 2) + circle(50, 82, 5, "#ffffff", INK, 2) + circle(64, 80, 5, "#ffffff", INK, 2)
    return s


# drawings of the special kinds by code, for icons that show a bubble
SPECIAL = {8: coin, 9: key, 10: stone, 11: chameleon, 12: piercer, 13: bomb, 14: rainbow, 15: filler,
           16: row_painter, 24: row_clearer, 27: big_bomb, 28: rotator, 29: flicker, 30: absorber,
           401: lambda: lightning(1), 501: lambda: magic(1)}


def build_body(k):
    """The drawing of bubble kind k (100x100 box)."""
    return colour_bubble(k) if 1 <= k <= 7 else SPECIAL[k]()


def build():
    """Writes every bubble SVG; returns {frame name: (svg path, (w, h))}."""
    frames = {}
    makers = {k: (lambda k=k: colour_bubble(k)) for k in range(1, 8)}
    makers.update({8: coin, 9: key, 10: stone, 11: chameleon, 12: piercer, 13: bomb, 14: rainbow, 15: filler,
                   16: row_painter, 24: row_clearer, 27: big_bomb, 28: rotator, 29: flicker, 30: absorber})
    for k in range(17, 24):
        makers[k] = lambda k=k: row_painter(k - 16)
    for n in (1, 2, 3):
        makers[200 + n] = lambda n=n: rainbow_tier(n)
        makers[300 + n] = lambda n=n: big_bomb_tier(n)
        makers[400 + n] = lambda n=n: lightning(n)
        makers[500 + n] = lambda n=n: magic(n)
        makers[100 + n] = lambda n=n: extra_shots(n + 1)
    for k, fn in sorted(makers.items()):
        p = write("res/art/bubbles/bubble_%d.svg" % k, svg(SIZE, SIZE, fn(), 100, 100))
        frames["bubble_%d.png" % k] = (p, (SIZE, SIZE))
    # small helpers drawn over bubbles
    flick = circle(50, 50, 48, "none", "#ffffff", 5, 'stroke-dasharray="10 8"')
    flick += path(poly(star_points(82, 18, 14, 5, 4)), "#ffe14a", INK, 2.5)
    flick += path(poly(star_points(16, 80, 9, 3.5, 4)), "#ffffff", INK, 2)
    frames["wehao.png"] = (write("res/art/bubbles/wehao.svg", svg(SIZE, SIZE, flick, 100, 100)), (SIZE, SIZE))
    rid, rdef = radial(50, 50, 50, [(0, "#ffffff", 0.9), (0.75, "#ffffff", 0.55), (1, "#ffffff", 0)])
    glow = rdef + circle(50, 50, 50, "url(#%s)" % rid)
    frames["baiguang.png"] = (write("res/art/bubbles/baiguang.svg", svg(56, 56, glow, 100, 100)), (56, 56))
    return frames
