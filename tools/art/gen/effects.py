"""Effect frames: bomb burst, row-clearer flash, lightning, burst star and ring, circle flash, rays,
the colour cloud, the row-paint sweep and the warning strips.  Tinted pictures are drawn white so the
game's colour tint shows through unchanged."""
import math
import random
from artlib import *


def bz(i):
    """Bomb burst frame i of 6 (96x96): a flash that swells, breaks into flame puffs and smoke."""
    t = i / 5.0
    s = ""
    r_core = 18 + 26 * t
    fade = 1.0 - max(0.0, t - 0.4) / 0.8  # the last frame keeps a faint puff of smoke
    rnd = random.Random(7)
    # smoke puffs (grow late)
    if i >= 2:
        for k in range(8):
            a = k * math.pi / 4 + 0.3
            d = 20 + 24 * t
            s += circle(50 + d * math.cos(a), 50 + d * math.sin(a), 9 + 8 * t, "#9a8a80",
                        extra='opacity="%.2f"' % (0.55 * fade))
    # fire ring of puffs
    for k in range(10):
        a = k * math.pi / 5 + rnd.uniform(-0.2, 0.2)
        d = r_core * 0.8
        rr = 10 + 10 * (1 - t)
        s += circle(50 + d * math.cos(a), 50 + d * math.sin(a), rr, "#ff8a1f",
                    extra='opacity="%.2f"' % max(0.0, 1.0 - t * 1.1))
    rid, rdef = radial(50, 50, r_core, [(0, "#ffffff", fade), (0.35, "#fff27a", fade), (0.75, "#ff9a1f", 0.8 * fade),
                                         (1, "#ff4a1f", 0)])
    s += rdef + circle(50, 50, r_core, "url(#%s)" % rid)
    # sparks
    if i <= 3:
        for k in range(8):
            a = k * math.pi / 4
            d0, d1 = r_core * 0.9, r_core * 0.9 + 10 + 8 * t
            s += path("M%g %g L%g %g" % (50 + d0 * math.cos(a), 50 + d0 * math.sin(a),
                                          50 + d1 * math.cos(a), 50 + d1 * math.sin(a)), "none", "#fff3a0", 3)
    return s


def sandian(i):
    """Row-clearer flash frame i of 3 (480x64): a crackling white-blue band across the row."""
    rnd = random.Random(11 + i)
    lid, ldef = linear(0, 0, 0, 64, [(0, "#7fd8ff", 0), (0.5, "#e8f8ff", 0.85), (1, "#7fd8ff", 0)])
    s = ldef + rect(0, 12 + i * 2, 480, 40 - i * 4, 0, "url(#%s)" % lid)
    pts = [(0, 32)]
    x = 0
    while x < 480:
        x += rnd.uniform(14, 30)
        pts.append((min(x, 480), 32 + rnd.uniform(-14, 14)))
    d = poly(pts, close=False)
    s += path(d, "none", "#5ab8ff", 7, 'stroke-opacity="0.6"') + path(d, "none", "#ffffff", 3)
    for k in range(12):
        cx = rnd.uniform(10, 470)
        s += path(poly(star_points(cx, 32 + rnd.uniform(-16, 16), 7, 2, 4)), "#ffffff")
    return s


def lightning(i):
    """Lightning frame i of 3: 200 units long, anchored on its left middle; the game stretches it."""
    rnd = random.Random(3 + i * 5)
    pts = [(0, 20)]
    x = 0
    while x < 200:
        x += rnd.uniform(12, 24)
        pts.append((min(x, 200), 20 + rnd.uniform(-11, 11)))
    pts[-1] = (200, 20)
    d = poly(pts, close=False)
    s = path(d, "none", "#8a7aff", 11, 'stroke-opacity="0.35"')
    s += path(d, "none", "#b8d8ff", 6) + path(d, "none", "#ffffff", 2.5)
    # a side branch
    k = 2 + i
    bx, by = pts[k]
    s += path("M%g %g L%g %g L%g %g" % (bx, by, bx + 12, by + (10 if i % 2 else -10), bx + 22, by + (14 if i % 2 else -14)),
              "none", "#d8e8ff", 2)
    return s


def erase_star():
    s = path(poly(star_points(50, 50, 48, 18, 4)), "#ffffff")
    s += path(poly(star_points(50, 50, 34, 14, 4, -45)), "#fff3a0", extra='opacity="0.8"')
    rid, rdef = radial(50, 50, 20, [(0, "#ffffff"), (1, "#ffffff", 0)])
    return s + rdef + circle(50, 50, 20, "url(#%s)" % rid)


def erase_ring():
    rid, rdef = radial(50, 50, 48, [(0, "#ffffff", 0), (0.7, "#ffffff", 0.1), (0.85, "#ffffff", 0.9), (1, "#ffffff", 0)])
    return rdef + circle(50, 50, 48, "url(#%s)" % rid)


def star_circle():
    rid, rdef = radial(50, 50, 48, [(0, "#fff8d0", 0), (0.6, "#fff8d0", 0.15), (0.88, "#ffe680", 0.95), (1, "#ffe680", 0)])
    return rdef + circle(50, 50, 48, "url(#%s)" % rid)


def rays():
    """Rotating glow rays (unlockguang.png), 300x300."""
    s = ""
    for k in range(12):
        a0 = math.radians(k * 30 - 6)
        a1 = math.radians(k * 30 + 6)
        s += path("M150 150 L%g %g L%g %g Z" % (150 + 150 * math.cos(a0), 150 + 150 * math.sin(a0),
                                                 150 + 150 * math.cos(a1), 150 + 150 * math.sin(a1)),
                  "#fff3b0", extra='opacity="0.55"')
    rid, rdef = radial(150, 150, 150, [(0, "#fffbe0", 0.95), (0.35, "#fff0a0", 0.5), (1, "#fff0a0", 0)])
    return s + rdef + circle(150, 150, 150, "url(#%s)" % rid)


def glow():
    """Soft glow behind the full energy button (energybarguang.png)."""
    rid, rdef = radial(50, 50, 50, [(0, "#fff6a0", 0.95), (0.55, "#ffd24a", 0.6), (1, "#ffb000", 0)])
    return rdef + circle(50, 50, 50, "url(#%s)" % rid)


def cloud_shape(fill, stroke=None, sw=0):
    d = ("M30 78 C12 78 6 62 16 54 C10 40 24 28 38 34 C42 18 66 14 76 30 C90 22 108 32 104 48 "
         "C118 52 118 76 100 78 Z")
    return path(d, fill, stroke, sw)


def cloud():
    """bianseyun.png: the colour cloud's body, a friendly cloud with a face (120x84)."""
    lid, ldef = linear(0, 20, 0, 80, [(0, "#ffffff"), (1, "#dfe8f5")])
    s = ldef + cloud_shape("url(#%s)" % lid, "#8aa0c0", 4)
    s += ellipse(50, 56, 4, 5, INK) + ellipse(72, 56, 4, 5, INK)
    s += path("M56 64 C59 68 63 68 66 64", "none", INK, 3)
    s += ellipse(42, 64, 5, 3, "#ffb3c6") + ellipse(80, 64, 5, 3, "#ffb3c6")
    return s


def cloud_tint():
    """bianseyun1.png: the overlay the game tints with the cloud's colour: white, semi-transparent."""
    s = group(cloud_shape("#ffffff"), "translate(12 8) scale(0.8)", 0.65)
    return s


def sweep():
    """ransetexiao_0.png: the row-paint sweep, a white comet streak (tinted by the game), 160x48."""
    lid, ldef = linear(0, 0, 160, 0, [(0, "#ffffff", 0), (0.75, "#ffffff", 0.7), (1, "#ffffff", 1)])
    s = ldef + path("M0 24 C40 14 110 6 140 8 C156 10 160 18 160 24 C160 30 156 38 140 40 C110 42 40 34 0 24 Z",
                    "url(#%s)" % lid)
    rid, rdef = radial(142, 24, 16, [(0, "#ffffff"), (1, "#ffffff", 0)])
    return s + rdef + circle(142, 24, 16, "url(#%s)" % rid)


def warn(strong):
    """Warning strip just above the dead line (anchor at its bottom left), 480x60."""
    col = "#ff3030" if strong else "#ffb020"
    lid, ldef = linear(0, 60, 0, 0, [(0, col, 0.75), (1, col, 0)])
    s = ldef + rect(0, 0, 480, 60, 0, "url(#%s)" % lid)
    # hazard dashes along the line
    for x in range(0, 480, 40):
        s += path("M%g 60 L%g 50 L%g 50 L%g 60 Z" % (x, x + 10, x + 30, x + 20), "#ffffff", extra='opacity="0.55"')
    return s


def dead_line():
    s = rect(0, 0, 480, 8, 0, "#ff5a5a", extra='opacity="0.5"')
    for x in range(0, 480, 24):
        s += rect(x + 2, 2, 14, 4, 2, "#ffffff", extra='opacity="0.9"')
    return s


def top_line():
    lid, ldef = linear(0, 0, 0, 12, [(0, "#7a4a28"), (1, "#c98a4a")])
    s = ldef + rect(0, 0, 480, 12, 0, "url(#%s)" % lid)
    for x in range(12, 480, 40):
        s += circle(x, 6, 3, "#ffe0b0")
    return s


def spinner():
    s = ""
    for k in range(12):
        a = math.radians(k * 30)
        s += circle(50 + 36 * math.cos(a), 50 + 36 * math.sin(a), 4 + k * 0.5, "#ffffff",
                    extra='opacity="%.2f"' % (0.2 + 0.8 * k / 11))
    return s


def key_fly():
    """keyfly_key.png: the golden key that flies off when a key bubble is used (for the keyfly armature)."""
    s = circle(38, 42, 14, "none", INK, 12) + circle(38, 42, 14, "none", "#ffd21f", 7)
    s += path("M48 52 L76 80", "none", INK, 12) + path("M48 52 L76 80", "none", "#ffd21f", 7)
    s += path("M66 70 L58 78 M74 78 L68 84", "none", INK, 10) + path("M66 70 L58 78 M74 78 L68 84", "none", "#ffd21f", 5)
    s += path(poly(star_points(78, 20, 12, 4, 4)), "#ffffff") + path(poly(star_points(20, 78, 8, 3, 4)), "#fff6a0")
    return s


def kitten_bubble():
    """littlecat_bubble.png: the clear bubble a trapped kitten sits in (drawn over the kitten)."""
    rid, rdef = radial(50, 50, 48, [(0, "#ffffff", 0.0), (0.75, "#dff4ff", 0.15), (0.95, "#bfe6ff", 0.6), (1, "#ffffff", 0.9)])
    s = rdef + circle(50, 50, 46, "url(#%s)" % rid, "#ffffff", 3, 'stroke-opacity="0.9"')
    s += ellipse(32, 26, 12, 7, "#ffffff", extra='opacity="0.85" transform="rotate(-30 32 26)"')
    return s + circle(70, 76, 4, "#ffffff", extra='opacity="0.7"')


def level_glow():
    """level_glow.png: the pulsing glow around the level the player has reached (NewAnimation)."""
    rid, rdef = radial(50, 50, 50, [(0, "#fff6a0", 0), (0.55, "#fff6a0", 0.1), (0.75, "#ffd24a", 0.85), (1, "#ffb000", 0)])
    s = rdef + circle(50, 50, 50, "url(#%s)" % rid)
    for k in range(8):
        a = math.radians(k * 45)
        s += path(poly(star_points(50 + 42 * math.cos(a), 50 + 42 * math.sin(a), 6, 2, 4)), "#ffffff")
    return s


def build():
    frames = {}

    def add(name, body, w, h, vw=100, vh=100):
        base = name[:-4]
        p = write("res/art/effects/%s.svg" % base, svg(w, h, body, vw, vh))
        frames[name] = (p, (w, h))

    for i in range(6):
        add("bz_%d.png" % i, bz(i), 96, 96)
    for i in range(3):
        add("sandian_%d.png" % i, sandian(i), 480, 64, 480, 64)
        add("lightning_%d.png" % i, lightning(i), 200, 40, 200, 40)
    add("texiaog_erasestar.png", erase_star(), 64, 64)
    add("texiao_erase.png", erase_ring(), 96, 96)
    add("starCircle.png", star_circle(), 64, 64)
    add("unlockguang.png", rays(), 300, 300, 300, 300)
    add("energybarguang.png", glow(), 96, 96)
    add("bianseyun.png", cloud(), 120, 84, 120, 84)
    add("bianseyun1.png", cloud_tint(), 120, 84, 120, 84)
    add("ransetexiao_0.png", sweep(), 160, 48, 160, 48)
    add("warn_1.png", warn(False), 480, 60, 480, 60)
    add("warn.png", warn(True), 480, 60, 480, 60)
    add("deadLine.png", dead_line(), 480, 8, 480, 8)
    add("topLine.png", top_line(), 480, 12, 480, 12)
    add("yuanhuan.png", spinner(), 48, 48)
    add("keyfly_key.png", key_fly(), 48, 48)
    add("littlecat_bubble.png", kitten_bubble(), 48, 48)
    add("level_glow.png", level_glow(), 96, 96)
    return frames
