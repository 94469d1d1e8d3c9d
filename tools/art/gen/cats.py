"""Cat body parts for the skeletal cats: five launcher cats in their own colours and the trapped kitten.

Each part is its own frame so the armatures can move them: head, head_blink (eyes shut), body, tail,
paw_l, paw_r; plus a whole-cat picture (catN_full.png) for shop and dialogs.
"""
from artlib import *

# (name, fur, fur dark, belly/muzzle, stripe colour or None, eye colour)
CATS = [
    ("Sunny", "#ffa64d", "#c7661a", "#fff1dc", "#e07a22", "#4fb548"),   # orange tabby
    ("Misty", "#9fb3c8", "#5f7590", "#eef3f8", None, "#f2b630"),        # blue-grey
    ("Mochi", "#fff7ec", "#c9b49a", "#ffffff", "#e8a05a", "#3f8ad8"),   # cream calico
    ("Shadow", "#4a4458", "#241f2e", "#8c8498", None, "#ffd21f"),       # black
    ("Berry", "#f4a8c8", "#b85f8a", "#fff0f6", "#e58ab2", "#7a4ad8"),   # pink
]
KITTEN = ("Kitty", "#ffd9a0", "#c98f4a", "#fffaf0", "#f0b060", "#5aa0e0")


def head(c, blink=False, mood="happy"):
    """A round cat head in a 100x90 box; the neck point is at the bottom centre (50, 88)."""
    name, fur, dark, belly, stripe, eye = c
    line = "#e6def0" if name == "Shadow" else INK  # face lines must show on dark fur
    s = ""
    # ears
    s += path("M14 40 L18 4 L44 22 Z", fur, INK, 4) + path("M86 40 L82 4 L56 22 Z", fur, INK, 4)
    s += path("M21 32 L23 14 L37 24 Z", "#ffb3c6") + path("M79 32 L77 14 L63 24 Z", "#ffb3c6")
    rid, rdef = radial(42, 36, 60, [(0, belly), (0.35, fur), (1, dark)])
    s += rdef + ellipse(50, 52, 42, 36, "url(#%s)" % rid, INK, 4)
    if stripe:
        s += path("M50 17 L50 30 M38 19 L41 30 M62 19 L59 30", "none", stripe, 4.5)
    # muzzle
    s += ellipse(42, 66, 11, 9, belly) + ellipse(58, 66, 11, 9, belly)
    if blink:
        s += path("M26 50 C30 55 38 55 42 50 M58 50 C62 55 70 55 74 50", "none", line, 4)
    elif mood == "cry":
        s += path("M26 48 C31 44 38 44 42 50 M58 50 C62 44 69 44 74 48", "none", INK, 4)
        s += path("M32 56 C30 62 30 66 33 68 C36 66 36 62 32 56 Z", "#7fd0ff", "#3a8ad0", 1.5)
        s += path("M68 56 C66 62 66 66 69 68 C72 66 72 62 68 56 Z", "#7fd0ff", "#3a8ad0", 1.5)
    else:
        s += ellipse(34, 49, 8, 10, "#ffffff", INK, 3) + ellipse(66, 49, 8, 10, "#ffffff", INK, 3)
        s += ellipse(35, 50, 5, 7.5, eye) + ellipse(65, 50, 5, 7.5, eye)
        s += ellipse(35, 51, 2.4, 5, "#1a1420") + ellipse(65, 51, 2.4, 5, "#1a1420")
        s += circle(37, 46, 2, "#ffffff") + circle(67, 46, 2, "#ffffff")
    s += path("M46 60 L54 60 L50 65 Z", "#ff8aa8", INK, 2)
    if mood == "cry":
        s += path("M43 74 C47 70 53 70 57 74", "none", INK, 3)
    else:
        s += path("M50 65 C48 70 44 71 41 68 M50 65 C52 70 56 71 59 68", "none", line, 3)
    s += ellipse(24, 63, 6, 3.5, "#ff9ab8", extra='opacity="0.6"') + ellipse(76, 63, 6, 3.5, "#ff9ab8", extra='opacity="0.6"')
    # whiskers
    s += path("M8 58 L26 62 M8 68 L26 66 M92 58 L74 62 M92 68 L74 66", "none", line, 2)
    return s


def body(c):
    """A sitting body in a 80x90 box; the neck joint is at the top centre (40, 6)."""
    name, fur, dark, belly, stripe, eye = c
    rid, rdef = radial(34, 30, 70, [(0, fur), (1, dark)])
    s = rdef + path("M40 4 C62 4 74 40 74 64 C74 82 62 88 40 88 C18 88 6 82 6 64 C6 40 18 4 40 4 Z",
                    "url(#%s)" % rid, INK, 4)
    s += path("M40 22 C54 22 60 46 60 64 C60 78 52 82 40 82 C28 82 20 78 20 64 C20 46 26 22 40 22 Z", belly)
    if stripe:
        s += path("M10 50 L20 52 M8 64 L19 64 M70 50 L60 52 M72 64 L61 64", "none", stripe, 4)
    # collar with a little bell
    s += path("M20 16 C30 24 50 24 60 16", "none", "#e8404a", 7)
    s += circle(40, 24, 6, "#ffd21f", INK, 2.5) + path("M37 26 L43 26", "none", INK, 1.5)
    # feet
    s += ellipse(26, 83, 12, 5.5, belly, INK, 3) + ellipse(54, 83, 12, 5.5, belly, INK, 3)
    return s


def tail(c):
    """A curled tail in a 60x80 box; its root is at the bottom left (8, 74)."""
    name, fur, dark, belly, stripe, eye = c
    d = "M8 74 C30 76 46 60 44 40 C42 24 36 14 46 8"
    s = path(d, "none", INK, 17) + path(d, "none", fur, 11)
    if stripe:
        s += path("M22 70 L26 62 M38 56 L44 50 M40 32 L47 30", "none", stripe, 4)
    s += circle(46, 9, 7, dark, INK, 3)
    return s


def paw(c):
    """A front paw in a 30x30 box, centred."""
    name, fur, dark, belly, stripe, eye = c
    s = ellipse(15, 15, 12, 11, belly, INK, 3)
    s += ellipse(15, 19, 5, 4, "#ffb3c6")
    for x, y in ((8, 10), (15, 7), (22, 10)):
        s += circle(x, y, 2.6, "#ffb3c6")
    return s


def full(c):
    """The whole cat sitting, for the shop and dialogs (120x150 box)."""
    s = group(tail(c), "translate(66 58)")
    s += group(body(c), "translate(20 54)")
    s += group(paw(c), "translate(30 114)") + group(paw(c), "translate(60 114)")
    s += group(head(c), "translate(10 0)")
    return s


# Every part of one cat is drawn at the same scale, so the parts put together at the offsets below
# give exactly the whole-cat picture.  Design units per drawing unit:
CAT_SCALE = 0.8
KITTEN_SCALE = 0.4

# Where each part's centre sits in the whole cat, in drawing units from the cat's bottom centre
# (x to the right, y up).  Multiply by the scale for design units.
PART_CENTRES = {"head": (0, 105), "body": (0, 51), "tail": (36, 52), "paw_l": (-15, 21), "paw_r": (15, 21)}


def build():
    frames = {}

    def add(prefix, part, fn, vw, vh, scale):
        w, h = round(vw * scale), round(vh * scale)
        p = write("res/art/cats/%s_%s.svg" % (prefix, part), svg(w, h, fn, vw, vh))
        frames["%s_%s.png" % (prefix, part)] = (p, (w, h))

    for i, c in enumerate(CATS):
        pre = "cat%d" % i
        add(pre, "head", head(c), 100, 90, CAT_SCALE)
        add(pre, "head_blink", head(c, blink=True), 100, 90, CAT_SCALE)
        add(pre, "body", body(c), 80, 90, CAT_SCALE)
        add(pre, "tail", tail(c), 60, 80, CAT_SCALE)
        add(pre, "paw_l", paw(c), 30, 30, CAT_SCALE)
        add(pre, "paw_r", group(paw(c), "translate(30 0) scale(-1 1)"), 30, 30, CAT_SCALE)
        add(pre, "full", full(c), 120, 150, CAT_SCALE)
    pre = "littlecat"
    add(pre, "head", head(KITTEN), 100, 90, KITTEN_SCALE)
    add(pre, "head_cry", head(KITTEN, mood="cry"), 100, 90, KITTEN_SCALE)
    add(pre, "head_blink", head(KITTEN, blink=True), 100, 90, KITTEN_SCALE)
    add(pre, "body", body(KITTEN), 80, 90, KITTEN_SCALE)
    add(pre, "tail", tail(KITTEN), 60, 80, KITTEN_SCALE)
    add(pre, "paw", paw(KITTEN), 30, 30, KITTEN_SCALE)
    add(pre, "full", full(KITTEN), 120, 150, KITTEN_SCALE)
    return frames
