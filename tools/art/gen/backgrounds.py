"""Full-screen backgrounds (480x800 design units): start, game, choice, chapter, loading, and the five
stacked level-map pieces, which join seamlessly because every piece meets its neighbours with the
same grass and the same path position at its top and bottom edges."""
import math
import random
from artlib import *
import cats

W, H = 480, 800


def sky(top, bottom, mid=None):
    stops = [(0, top), (1, bottom)] if mid is None else [(0, top), (0.55, mid), (1, bottom)]
    lid, ldef = linear(0, 0, 0, H, stops)
    return ldef + rect(0, 0, W, H, 0, "url(#%s)" % lid)


def cloud(x, y, s=1.0, op=0.9):
    d = "M20 50 C4 50 2 34 16 30 C16 14 40 10 48 24 C58 14 80 20 78 36 C92 38 92 50 78 50 Z"
    return group(path(d, "#ffffff"), "translate(%g %g) scale(%g)" % (x, y, s), op)


def float_bubbles(seed, n, area=(0, 0, W, H), op=0.35):
    rnd = random.Random(seed)
    s = ""
    for _ in range(n):
        x = rnd.uniform(area[0], area[0] + area[2])
        y = rnd.uniform(area[1], area[1] + area[3])
        r = rnd.uniform(6, 22)
        s += circle(x, y, r, "#ffffff", "#ffffff", 2, 'fill-opacity="0.12" stroke-opacity="%g"' % op)
        s += ellipse(x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.18, "#ffffff", extra='opacity="%g"' % (op + 0.2))
    return s


def hills(y, colours, seed):
    rnd = random.Random(seed)
    s = ""
    for i, c in enumerate(colours):
        base = y + i * 50
        pts = "M0 %g" % base
        x = 0
        while x < W:
            nx = x + rnd.uniform(120, 200)
            pts += " Q%g %g %g %g" % ((x + nx) / 2, base - rnd.uniform(40, 90), nx, base)
            x = nx
        pts += " L%g %g L0 %g Z" % (W, H, H)
        s += path(pts, c)
    return s


def paw_pattern(colour, op, step=80, seed=1):
    s = ""
    rnd = random.Random(seed)
    for row, y in enumerate(range(20, H + 40, step)):
        for x in range(20 + (row % 2) * step // 2, W + 40, step):
            s += group(symbol_shape("paw", colour, "none", 0), "translate(%g %g) scale(0.32) rotate(%g 50 50)" % (x - 16, y - 16, rnd.uniform(-25, 25)), op)
    return s


def start_bg():
    s = sky("#ffb8a0", "#fff0c8", "#ffd8b0")
    s += circle(360, 200, 70, "#fff6d0", extra='opacity="0.8"')
    s += cloud(20, 120, 1.4) + cloud(280, 60, 1.0) + cloud(330, 300, 1.2, 0.7)
    s += float_bubbles(4, 24, (0, 30, W, 530), 0.6)
    s += hills(540, ["#a8e08a", "#7cc860", "#5aad48"], 2)
    # cats sitting on the hill
    # cats sit low on the hill, clear of the middle where the start buttons go
    s += group(cats.full(cats.CATS[0]), "translate(6 610) scale(1.0)")
    s += group(cats.full(cats.CATS[1]), "translate(370 630) scale(0.85)")
    s += group(cats.full(cats.KITTEN), "translate(118 700) scale(0.55)")
    for x, y, k in ((60, 300, 2), (140, 240, 3), (410, 420, 5), (250, 180, 6), (90, 400, 1), (420, 130, 4)):
        s += group(colour_mini(k), "translate(%g %g) scale(0.5)" % (x, y), 0.9)
    return s


def colour_mini(k):
    import bubbles
    return bubbles.colour_bubble(k)


def game_bg():
    s = sky("#9fd8ff", "#e8f6ff", "#cdeeff")
    s += float_bubbles(9, 18, (0, 30, W, 530), 0.35)
    s += cloud(10, 80, 1.2, 0.5) + cloud(300, 220, 1.0, 0.45) + cloud(150, 420, 0.9, 0.35)
    # floor band under the dead line, where the launcher and its cat stand
    lid, ldef = linear(0, 600, 0, 800, [(0, "#b8e890"), (1, "#6ab848")])
    s += ldef + path("M0 610 Q120 580 240 600 Q360 620 480 590 L480 800 L0 800 Z", "url(#%s)" % lid)
    s += path("M0 610 Q120 580 240 600 Q360 620 480 590", "none", "#4f9a38", 4)
    rnd = random.Random(12)
    for _ in range(16):
        x, y = rnd.uniform(10, 470), rnd.uniform(640, 790)
        s += path("M%g %g l-5 -12 M%g %g l0 -14 M%g %g l5 -12" % (x, y, x, y, x, y), "none", "#4f9a38", 2.5)
    for x, y, c in ((40, 700, "#ff7a9a"), (440, 680, "#ffd21f"), (120, 760, "#b07aff"), (380, 770, "#ff7a9a")):
        for k in range(5):
            a = math.radians(k * 72)
            s += circle(x + 6 * math.cos(a), y + 6 * math.sin(a), 4.5, c)
        s += circle(x, y, 3.5, "#fff6a0")
    return s


def pattern_bg(top, bottom, paw):
    s = sky(top, bottom)
    s += paw_pattern(paw, 0.18, 80, 7)
    s += float_bubbles(21, 14, (0, 0, W, H), 0.4)
    return s


def backdrop():
    """What a window shows around the game's screen: sky, bubbles and paw prints, which read the same
    mirrored (the copies around the screen are mirrored so that they meet edge to edge)."""
    s = sky("#bcdcf6", "#dcecfb", "#cfe4f8")
    s += paw_pattern("#6a8cc8", 0.13, 90, 5)
    s += float_bubbles(41, 26, (0, 0, W, H), 0.5)
    return s


def loading_bg():
    s = sky("#ffc8d8", "#fff4d8", "#ffe0d8")
    s += float_bubbles(33, 30, (0, 0, W, H), 0.6)
    s += cloud(20, 90, 1.3) + cloud(300, 160, 1.0)
    s += hills(620, ["#b8e8a0", "#8ad070"], 8)
    # a big cat holding a bubble in the middle
    s += group(cats.full(cats.CATS[2]), "translate(120 330) scale(2.0)")
    import bubbles
    s += group(bubbles.colour_bubble(2), "translate(300 330) scale(0.9)")
    s += group(bubbles.colour_bubble(5), "translate(60 260) scale(0.6)")
    s += group(bubbles.colour_bubble(3), "translate(360 240) scale(0.5)")
    return s


# ---------------------------------------------------------------- map pieces

MAP_EDGE = "#9ee07a"  # grass colour where two map pieces meet
THEMES = {
    1: ("#9ee07a", "#7ccc5c", "meadow"),
    2: ("#8ed47a", "#5fb04a", "forest"),
    3: ("#9ee0a0", "#6cc488", "lake"),
    4: ("#b8e88a", "#8ccc5c", "flowers"),
    5: ("#a6dc8a", "#78bc5c", "village"),
}


def map_path(seed):
    """The winding dirt road; enters at the bottom centre and leaves at the top centre."""
    rnd = random.Random(seed)
    xs = [240, rnd.choice([110, 130, 150]), rnd.choice([330, 350, 370]), rnd.choice([120, 140]), 240]
    ys = [800, 620, 420, 200, 0]
    d = "M%g %g" % (xs[0], ys[0])
    for i in range(1, 5):
        cy = (ys[i - 1] + ys[i]) / 2
        d += " C%g %g %g %g %g %g" % (xs[i - 1], cy, xs[i], cy, xs[i], ys[i])
    return d


def tree(x, y, s=1.0):
    b = rect(-6, 10, 12, 28, 4, "#9a6a3a", INK, 3)
    b += circle(0, -6, 28, "#5cb848", INK, 3.5) + circle(-14, 4, 18, "#6cc858", INK, 3) + circle(14, 2, 18, "#6cc858", INK, 3)
    b += circle(-8, -16, 8, "#8ae070")
    return group(b, "translate(%g %g) scale(%g)" % (x, y, s))


def pond(x, y):
    b = ellipse(0, 0, 70, 36, "#6ac8f0", "#3a8ac0", 4) + ellipse(-20, -8, 24, 8, "#bfeaff")
    b += ellipse(34, 10, 14, 6, "#5cc83a", "#2f7f1e", 2)
    b += group(symbol_shape("fish", "#ffa64d", INK, 3), "translate(-40 -10) scale(0.4)")
    return group(b, "translate(%g %g)" % (x, y))


def flower_patch(x, y, colour, seed):
    rnd = random.Random(seed)
    s = ""
    for _ in range(6):
        fx, fy = x + rnd.uniform(-30, 30), y + rnd.uniform(-20, 20)
        for k in range(5):
            a = math.radians(k * 72)
            s += circle(fx + 5 * math.cos(a), fy + 5 * math.sin(a), 4, colour)
        s += circle(fx, fy, 3, "#fff6a0")
    return s


def house(x, y, roof):
    b = rect(-34, -10, 68, 50, 4, "#fff0d6", INK, 3.5)
    b += path("M-44 -6 L0 -44 L44 -6 Z", roof, INK, 3.5)
    b += path("M-22 -30 L-28 -50 L-12 -38 Z", roof, INK, 3)  # cat ear on the roof
    b += path("M22 -30 L28 -50 L12 -38 Z", roof, INK, 3)
    b += rect(-10, 12, 20, 28, 8, "#c98a4a", INK, 3) + rect(14, 4, 14, 14, 3, "#bfeaff", INK, 2.5)
    return group(b, "translate(%g %g)" % (x, y))


def yarn_ball(x, y, c):
    b = circle(0, 0, 16, c, INK, 3) + path("M-12 -6 C-2 0 6 0 14 -6 M-10 8 C0 14 8 12 14 4", "none", "#ffffff", 2, 'stroke-opacity="0.6"')
    return group(b, "translate(%g %g)" % (x, y))


def map_piece(n):
    light, dark, theme = THEMES[n]
    s = rect(0, 0, W, H, 0, light)
    rnd = random.Random(n * 17)
    # soft grass tufts texture
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        s += ellipse(x, y, rnd.uniform(20, 50), rnd.uniform(8, 18), dark, extra='opacity="0.35"')
    # every piece fades to the same grass at its top and bottom, so neighbours meet without a seam
    lidt, ldeft = linear(0, 0, 0, 160, [(0, MAP_EDGE), (1, MAP_EDGE, 0)])
    lidb, ldefb = linear(0, H - 160, 0, H, [(0, MAP_EDGE, 0), (1, MAP_EDGE)])
    s += ldeft + rect(0, 0, W, 160, 0, "url(#%s)" % lidt) + ldefb + rect(0, H - 160, W, 160, 0, "url(#%s)" % lidb)
    d = map_path(n)
    s += path(d, "none", "#c8945a", 58) + path(d, "none", "#f0d0a0", 46)
    s += path(d, "none", "#ffffff", 4, 'stroke-dasharray="2 22" stroke-opacity="0.7"')
    if theme == "meadow":
        s += tree(60, 120, 1.0) + tree(420, 680, 1.1) + flower_patch(400, 260, "#ff7a9a", 1) + flower_patch(80, 520, "#ffd21f", 2)
        s += yarn_ball(300, 760, "#ff7aa8") + cloud(300, 60, 0.8, 0.5)
    elif theme == "forest":
        for x, y, sc in ((50, 80, 1.1), (430, 160, 1.0), (40, 420, 0.9), (440, 520, 1.2), (60, 720, 1.0), (300, 300, 0.7)):
            s += tree(x, y, sc)
        s += flower_patch(200, 700, "#b07aff", 3)
    elif theme == "lake":
        s += pond(380, 140) + pond(90, 560) + tree(440, 420, 0.9) + flower_patch(300, 720, "#ffffff", 4)
    elif theme == "flowers":
        for i, c in enumerate(("#ff7a9a", "#ffd21f", "#b07aff", "#ff9a4a", "#ffffff", "#ff7a9a")):
            s += flower_patch(60 + (i % 2) * 360, 100 + i * 120, c, 10 + i)
        s += yarn_ball(250, 520, "#7ac8ff") + yarn_ball(390, 40, "#ffd21f")
    else:
        s += house(400, 150, "#e8604a") + house(80, 430, "#5a8ae8") + house(400, 680, "#b07aff")
        s += tree(70, 150, 0.8) + flower_patch(260, 760, "#ff7a9a", 6)
    return s


def build():
    frames, textures = {}, {}

    def add(name, body):
        p = write("res/art/backgrounds/%s.svg" % name[:-4], svg(W, H, body))
        frames[name] = (p, (W, H))

    add("start_bg.png", start_bg())
    add("changjing_3.png", game_bg())
    add("choose_bg.png", pattern_bg("#ffe8b8", "#ffc890", "#c87a3a"))
    add("chapter_bg.png", pattern_bg("#d8ecff", "#a8d0f8", "#3a6ab8"))
    for n in (1, 2, 3, 4):
        p = write("res/art/map/ditu_%d.svg" % n, svg(W, H, map_piece(n)))
        frames["ditu_%d.png" % n] = (p, (W, H))
    textures["res/ditu_5.png"] = (write("res/art/map/ditu_5.svg", svg(W, H, map_piece(5))), (W, H))
    textures["res/loading_bg.png"] = (write("res/art/backgrounds/loading_bg.svg", svg(W, H, loading_bg())), (720, 1200))
    # loaded by path: the loading screen shows it before the sheets are read
    write("res/art/backgrounds/backdrop.svg", svg(W, H, backdrop()))
    return frames, textures
