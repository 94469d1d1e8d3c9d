"""Interface art: launcher, buttons, panels, bars, icons, stars, level buttons, props, lottery prizes,
gold packs, flowers and the garden."""
import math
from artlib import *
import bubbles
import cats

WOOD = ("#e8b27a", "#b8763e", "#7a4a22")
CREAM = ("#fffaf0", "#fff0d6", "#e8c896")


# ---------------------------------------------------------------- launcher

def launcher_gun():
    """The launcher (paotai): a striped barrel on a round hub, pointing up.  The loaded bubble sits on
    the hub, so the turning pivot is the hub centre, at (0.5, 0.25) of the picture.  56x84 (70x105 box)."""
    rid, rdef = radial(28, 70, 40, [(0, "#ffd0a0"), (0.6, "#f08a40"), (1, "#a04a1a")])
    s = rdef + circle(35, 78, 27, "url(#%s)" % rid, INK, 4)
    lid, ldef = linear(12, 0, 58, 0, [(0, "#c05a24"), (0.3, "#ffb070"), (0.55, "#ff9a4a"), (1, "#a84a1a")])
    s += ldef + path("M13 74 L19 16 L51 16 L57 74 Z", "url(#%s)" % lid, INK, 4)
    for y in (36, 54):
        s += path("M25 %g L35 %g L45 %g" % (y + 6, y - 4, y + 6), "none", "#ffffff", 5, 'stroke-opacity="0.8"')
    s += rect(11, 4, 48, 16, 7, "#ffd21f", INK, 4) + rect(16, 7, 24, 4, 2, "#ffffff", extra='opacity="0.6"')
    s += circle(35, 78, 15, "#fff0d6", INK, 3)
    s += group(symbol_shape("paw", "#f08a40", "none", 0), "translate(24 66) scale(0.22)")
    return s


def launcher_base():
    """The stand (taizi1) the launcher cat sits by: a cushioned wooden drum.  160x70."""
    lid, ldef = linear(0, 0, 0, 70, [(0, WOOD[0]), (1, WOOD[2])])
    s = ldef + path("M10 30 L150 30 L140 66 L20 66 Z", "url(#%s)" % lid, INK, 4)
    for x in (40, 80, 120):
        s += path("M%g 32 L%g 64" % (x, x - (x - 80) * 0.08), "none", WOOD[2], 3)
    rid, rdef = radial(70, 14, 90, [(0, "#ff9ab0"), (1, "#d0405a")])
    s += rdef + ellipse(80, 28, 74, 16, "url(#%s)" % rid, INK, 4)
    s += ellipse(60, 22, 22, 5, "#ffffff", extra='opacity="0.4"')
    return s


def launcher_seat():
    """Seat of the next bubble (seat1): a little woven basket.  70x36."""
    lid, ldef = linear(0, 0, 0, 36, [(0, "#f0c070"), (1, "#b07a30")])
    s = ldef + path("M4 10 L66 10 L58 34 L12 34 Z", "url(#%s)" % lid, INK, 3.5)
    s += path("M10 18 L60 18 M13 26 L57 26", "none", "#8a5a20", 2.5)
    for x in range(14, 60, 8):
        s += path("M%g 11 L%g 33" % (x, x + 1), "none", "#8a5a20", 1.5)
    s += rect(2, 5, 66, 8, 4, "#e8a850", INK, 3)
    return s


# ---------------------------------------------------------------- buttons, panels, bars

BUTTONS = {"green": ("#b8f58a", "#5cc83a", "#2f7f1e"), "orange": ("#ffe0a0", "#ffa02a", "#b85a00"),
           "blue": ("#b8e4ff", "#3fa0f0", "#1f5aa8"), "red": ("#ffc0b8", "#f0504a", "#9a1f1f"),
           "purple": ("#e8c8ff", "#a060e0", "#5a2a9a"), "grey": ("#f0f0f0", "#b8b8c0", "#70707a")}


def pill(w, h, col, pressed=False):
    light, mid, dark = col
    r = h / 2 - 2
    lid, ldef = linear(0, 2, 0, h - 2, [(0, light), (0.5, mid), (1, dark)])
    off = 3 if pressed else 0
    s = rect(2, 6, w - 4, h - 8, r, dark, INK, 3)
    s += ldef + rect(2, 2 + off, w - 4, h - 10, r, "url(#%s)" % lid, INK, 3)
    s += rect(r * 0.7, 6 + off, w - r * 1.4, (h - 10) * 0.3, (h - 10) * 0.15, "#ffffff", extra='opacity="0.45"')
    return s


def round_button(col, icon):
    light, mid, dark = col
    rid, rdef = radial(38, 32, 60, [(0, light), (0.55, mid), (1, dark)])
    s = circle(50, 54, 44, dark, INK, 4)
    s += rdef + circle(50, 48, 44, "url(#%s)" % rid, INK, 4)
    s += ellipse(40, 26, 22, 10, "#ffffff", extra='opacity="0.45"')
    return s + icon


def icon_path(name):
    """White pictograms for round buttons (100x100 box)."""
    W = "#ffffff"
    def both(d, sw=9):
        return path(d, "none", INK, sw + 5) + path(d, "none", W, sw)
    if name == "close":
        return both("M34 32 L66 64 M66 32 L34 64")
    if name == "back":
        return both("M58 28 L38 48 L58 68")
    if name == "left":
        return both("M58 28 L38 48 L58 68")
    if name == "right":
        return both("M42 28 L62 48 L42 68")
    if name == "pause":
        return both("M40 32 L40 64 M60 32 L60 64", 11)
    if name == "play":
        return path("M40 28 L70 48 L40 68 Z", W, INK, 4)
    if name == "plus":
        return both("M50 30 L50 66 M32 48 L68 48", 10)
    if name == "music_on" or name == "music_off":
        s = path("M40 64 L40 30 L66 24 L66 58", "none", INK, 11) + path("M40 64 L40 30 L66 24 L66 58", "none", W, 6)
        s += ellipse(34, 64, 9, 7, W, INK, 3) + ellipse(60, 58, 9, 7, W, INK, 3)
        if name.endswith("off"):
            s += path("M24 24 L76 72", "none", INK, 12) + path("M24 24 L76 72", "none", "#ff5a5a", 7)
        return s
    if name == "sound_on" or name == "sound_off":
        s = path("M28 40 L40 40 L54 28 L54 68 L40 56 L28 56 Z", W, INK, 4)
        if name.endswith("on"):
            s += both("M62 38 C68 44 68 52 62 58", 5) + both("M70 30 C80 40 80 56 70 66", 5)
        else:
            s += path("M24 24 L76 72", "none", INK, 12) + path("M24 24 L76 72", "none", "#ff5a5a", 7)
        return s
    if name == "settings":
        s = ""
        for k in range(8):
            a = math.radians(k * 45)
            s += path("M%g %g L%g %g" % (50 + 16 * math.cos(a), 48 + 16 * math.sin(a), 50 + 27 * math.cos(a), 48 + 27 * math.sin(a)),
                      "none", INK, 13) + path("M%g %g L%g %g" % (50 + 16 * math.cos(a), 48 + 16 * math.sin(a), 50 + 26 * math.cos(a), 48 + 26 * math.sin(a)),
                                              "none", W, 8, cap="butt")
        return s + circle(50, 48, 19, W, INK, 4) + circle(50, 48, 7, "#8a8a9a", INK, 3)
    if name == "shop":
        s = path("M28 40 L72 40 L68 70 L32 70 Z", W, INK, 4)
        return s + path("M38 40 C38 24 62 24 62 40", "none", INK, 9) + path("M38 40 C38 24 62 24 62 40", "none", W, 4)
    if name == "help":
        return both("M38 36 C38 22 62 22 62 36 C62 46 50 46 50 56", 8) + circle(50, 68, 6, W, INK, 3)
    if name == "restart":
        return both("M66 36 A20 20 0 1 0 70 52", 8) + path("M60 24 L74 34 L62 44 Z", W, INK, 3)
    if name == "menu":
        return both("M32 34 L68 34 M32 48 L68 48 M32 62 L68 62", 7)
    if name == "share":
        s = both("M36 48 L64 32 M36 48 L64 64", 5)
        return s + circle(36, 48, 9, W, INK, 3) + circle(64, 32, 9, W, INK, 3) + circle(64, 64, 9, W, INK, 3)
    if name == "trophy":
        s = path("M34 26 L66 26 L64 46 C62 56 38 56 36 46 Z", "#ffe14a", INK, 4)
        s += path("M34 30 C22 30 24 46 38 46 M66 30 C78 30 76 46 62 46", "none", INK, 4)
        return s + rect(44, 54, 12, 10, 0, "#ffe14a", INK, 3) + rect(36, 62, 28, 8, 3, "#ffe14a", INK, 3)
    if name == "heart":
        return group(symbol_shape("heart", W, INK, 4), "translate(-7.5 -10) scale(1.15)")
    if name == "swap":
        return both("M30 40 L66 40 M58 32 L66 40 L58 48", 6) + both("M70 60 L34 60 M42 52 L34 60 L42 68", 6)
    if name == "power":
        return path(poly([(56, 22), (34, 52), (48, 52), (42, 76), (66, 44), (52, 44), (60, 22)]), "#ffe14a", INK, 4)
    raise ValueError(name)


def panel(w, h, col=CREAM, border=WOOD):
    light, mid, dark = col
    lid, ldef = linear(0, 0, 0, h, [(0, light), (1, mid)])
    s = rect(4, 10, w - 8, h - 14, 28, border[2], INK, 4)
    s += rect(4, 4, w - 8, h - 14, 28, border[1], INK, 4)
    s += ldef + rect(16, 16, w - 32, h - 38, 20, "url(#%s)" % lid, dark, 3)
    # little paw prints in the corners
    for x, y in ((34, h - 44), (w - 34, h - 44)):
        s += group(symbol_shape("paw", dark, "none", 0), "translate(%g %g) scale(0.3)" % (x - 15, y - 16), 0.5)
    return s


def ribbon(w, h):
    s = path("M0 %g L30 %g L30 %g L0 %g L14 %g Z" % (h * 0.3, h * 0.3, h * 0.95, h * 0.95, h * 0.62), "#c8303a", INK, 3)
    s += path("M%g %g L%g %g L%g %g L%g %g L%g %g Z" % (w, h * 0.3, w - 30, h * 0.3, w - 30, h * 0.95, w, h * 0.95, w - 14, h * 0.62),
              "#c8303a", INK, 3)
    lid, ldef = linear(0, 0, 0, h, [(0, "#ff7a7a"), (1, "#d8383f")])
    s += ldef + path("M20 %g Q%g %g %g %g L%g %g Q%g %g 20 %g Z" % (h * 0.12, w / 2, -h * 0.02, w - 20, h * 0.12, w - 20, h * 0.8,
                                                               w / 2, h * 0.66, h * 0.8), "url(#%s)" % lid, INK, 4)
    return s


def bar_bg(w, h):
    return rect(2, 2, w - 4, h - 4, (h - 4) / 2, "#5a3a2a", INK, 3) + rect(6, 6, w - 12, h - 12, (h - 12) / 2, "#3a2418")


def bar_fill(w, h, col):
    light, mid, dark = col
    lid, ldef = linear(0, 0, 0, h, [(0, light), (0.5, mid), (1, dark)])
    return ldef + rect(0, 0, w, h, h / 2, "url(#%s)" % lid) + rect(h / 2, h * 0.18, w - h, h * 0.22, h * 0.11, "#ffffff",
                                                                  extra='opacity="0.5"')


# ---------------------------------------------------------------- small icons

def coin_icon():
    rid, rdef = radial(40, 36, 56, [(0, "#fff6b0"), (0.5, "#ffc81f"), (1, "#b87400")])
    s = rdef + circle(50, 50, 44, "url(#%s)" % rid, "#8a5200", 5)
    s += circle(50, 50, 32, "none", "#b87400", 4)
    s += group(symbol_shape("paw", "#ffe680", "#b87400", 3), "translate(14 12) scale(0.72)")
    return s + ellipse(36, 30, 12, 7, "#ffffff", extra='opacity="0.6"')


def stamina_icon():
    """nengliang1.png / stamina: a fish cookie on a blue round badge."""
    rid, rdef = radial(40, 34, 60, [(0, "#c8ecff"), (0.6, "#4aa8f0"), (1, "#1f5aa8")])
    s = rdef + circle(50, 50, 44, "url(#%s)" % rid, INK, 4)
    s += symbol_shape("fish", "#ffb050", INK, 4)
    s += path(poly([(62, 18), (52, 34), (60, 34), (54, 48), (70, 28), (62, 28), (68, 18)]), "#ffe14a", INK, 2.5)
    return s


def star_shape(fill_light, fill_dark, outline=INK, sw=5):
    rid, rdef = radial(40, 38, 60, [(0, fill_light), (1, fill_dark)])
    s = rdef + path(poly(star_points(50, 54, 46, 21)), "url(#%s)" % rid, outline, sw)
    return s


def star_on():
    s = star_shape("#fff8b0", "#ffb000")
    return s + path(poly(star_points(42, 42, 12, 5)), "#ffffff", extra='opacity="0.7"')


def star_off():
    return star_shape("#b8a898", "#7a6a5a", "#4a3a30")


def lock():
    s = path("M32 46 L32 32 C32 14 68 14 68 32 L68 46", "none", INK, 14) + path("M32 46 L32 32 C32 14 68 14 68 32 L68 46", "none", "#c8ccd8", 8)
    lid, ldef = linear(0, 44, 0, 92, [(0, "#ffe070"), (1, "#d89a10")])
    s += ldef + rect(20, 44, 60, 48, 10, "url(#%s)" % lid, INK, 4)
    s += circle(50, 62, 7, INK) + path("M50 64 L50 78", "none", INK, 6)
    return s


def select_mark():
    s = circle(50, 50, 44, "none", "#ffffff", 10) + circle(50, 50, 44, "none", "#5cc83a", 6)
    s += circle(78, 22, 16, "#5cc83a", INK, 3.5)
    return s + path("M70 22 L76 28 L86 16", "none", "#ffffff", 5)


def paw_pointer():
    """maozhang.png: the tutorial cat paw pointing down-left at what to touch (80x90)."""
    arm = "M80 0 C84 22 74 46 60 62 L36 50 C50 36 58 18 56 0 Z"
    s = path(arm, "#ffa64d", INK, 4) + path("M66 14 L76 22 M62 30 L72 38", "none", "#e07a22", 3.5)
    s += group(symbol_shape("paw", "#fff1dc", INK, 4) + ellipse(50, 60, 8, 6, "#ffb3c6")
               + "".join(ellipse(x, y, 3, 3.5, "#ffb3c6") for x, y in ((33, 45), (43, 36), (57, 36), (67, 45))),
               "translate(-2 26) scale(0.9)")
    return s


def swap_hint():
    s = path("M20 60 C20 30 50 18 74 34", "none", INK, 12) + path("M20 60 C20 30 50 18 74 34", "none", "#ffe14a", 7)
    s += path(poly([(64, 18), (88, 38), (62, 48)]), "#ffe14a", INK, 3.5)
    return s


def level_button(kind):
    if kind == "lock":
        col = ("#e8e4e0", "#a8a098", "#6a625a")
    elif kind == "click":
        col = ("#ffe080", "#f0a020", "#9a5a00")
    else:
        col = ("#fff6a0", "#ffc82a", "#c87a00")
    light, mid, dark = col
    rid, rdef = radial(40, 34, 60, [(0, light), (0.6, mid), (1, dark)])
    off = 4 if kind == "click" else 0
    s = circle(50, 54, 44, dark, INK, 4)
    s += rdef + circle(50, 48 + off, 44, "url(#%s)" % rid, INK, 4)
    if kind == "lock":
        s += group(lock(), "translate(25 20) scale(0.5)")
    else:
        s += ellipse(38, 26 + off, 18, 9, "#ffffff", extra='opacity="0.5"')
    return s


# ---------------------------------------------------------------- props

def prop_badge(inner, col=("#fff8e8", "#ffe2a8", "#c8904a")):
    light, mid, dark = col
    rid, rdef = radial(40, 36, 64, [(0, light), (0.6, mid), (1, dark)])
    s = rdef + rect(6, 6, 88, 88, 24, "url(#%s)" % rid, INK, 4)
    s += rect(14, 12, 72, 20, 10, "#ffffff", extra='opacity="0.35"')
    return s + inner


def hammer():
    s = path("M30 82 L62 42", "none", INK, 14) + path("M30 82 L62 42", "none", "#d8a060", 8)
    head = "M44 30 L66 14 L86 40 L64 56 Z"
    s += path(head, "#a8b0c0", INK, 4) + path("M50 30 L68 18", "none", "#ffffff", 4, 'stroke-opacity="0.6"')
    return s


def paint_brush():
    s = path("M14 80 C34 70 62 70 88 78", "none", INK, 14) + path("M14 80 C34 70 62 70 88 78", "none", "#ff5a8a", 9)
    s += bubbles.brush("#5ab8ff")
    return s


def sweep_broom():
    s = path("M70 14 L44 56", "none", INK, 12) + path("M70 14 L44 56", "none", "#c98a4a", 6)
    s += path("M30 50 L58 66 L48 86 C36 88 22 84 14 74 Z", "#ffd21f", INK, 4)
    s += path("M26 62 L20 78 M36 66 L30 84 M46 70 L42 86", "none", "#c88a00", 3)
    for i, c in enumerate([COLOURS[k][1] for k in (2, 5, 6)]):
        s += circle(64 + i * 10, 58 + i * 10, 6, c, INK, 2)
    return s


def aim_line():
    s = ""
    for i in range(6):
        s += circle(22 + i * 9, 84 - i * 11, 4.5 - i * 0.3, "#ffffff", INK, 2)
    s += circle(74, 26, 16, "none", INK, 9) + circle(74, 26, 16, "none", "#ff5a5a", 5)
    s += path("M74 4 L74 14 M74 38 L74 48 M52 26 L62 26 M86 26 L96 26", "none", "#ff5a5a", 4)
    return s


def mini_bubble(k, scale=0.62):
    return group(bubbles.build_body(k), "translate(%g %g) scale(%g)" % (50 - 50 * scale, 50 - 50 * scale, scale))


def extra_shots_icon(n):
    s = ""
    for i, k in enumerate((2, 3, 5)):
        s += group(bubbles.colour_bubble(k), "translate(%g %g) scale(0.34)" % (12 + i * 22, 44 - (i % 2) * 10))
    txt, w = stroke_text("+%d" % n, 0, 0, 26, "#ffffff", 7, INK, 3)
    return s + group(txt, "translate(%g 14)" % (50 - w / 2))


# Prop icons by frame name (the configuration's "propIcon" names; prop_shandian.png is a spare
# lightning prop).  The same pictures serve the New Year gift slots (cuizi, zhadan, zheshe).
PROP_FRAMES = {"cuizi.png": "hammer", "prop_shuazi.png": "brush", "prop_saoba.png": "broom", "zheshe.png": "aim",
               "zhadan.png": "bomb", "prop_dazhadan.png": "bigbomb", "prop_caihong.png": "rainbow",
               "prop_shandian.png": "lightning"}


def prop_inner(name):
    if name == "hammer":
        return hammer()
    if name == "brush":
        return paint_brush()
    if name == "broom":
        return sweep_broom()
    if name == "aim":
        return aim_line()
    k = {"bomb": 13, "rainbow": 14, "lightning": 401, "bigbomb": 27}[name]
    return group(bubbles.SPECIAL[k](), "translate(16 16) scale(0.68)")


# ---------------------------------------------------------------- gold packs and lottery

def gold_pile(n):
    """n = 0 small stack, 1 bag, 2 chest."""
    s = ""
    if n == 0:
        for i in range(4):
            s += ellipse(50, 76 - i * 12, 26, 9, "#ffc81f", "#8a5200", 3.5)
        s += group(coin_icon(), "translate(52 18) scale(0.4)")
    elif n == 1:
        s += path("M26 88 C12 80 16 50 38 40 L62 40 C84 50 88 80 74 88 Z", "#c98a4a", INK, 4)
        s += path("M38 40 C34 30 40 22 50 22 C60 22 66 30 62 40", "#c98a4a", INK, 4)
        s += path("M36 40 L64 40", "none", "#e8404a", 6)
        s += group(coin_icon(), "translate(32 50) scale(0.36)")
        for x in (14, 70):
            s += group(coin_icon(), "translate(%g 66) scale(0.26)" % x)
    else:
        s += path("M12 50 L88 50 L84 88 L16 88 Z", "#b8763e", INK, 4)
        s += path("M12 50 C12 26 88 26 88 50 Z", "#d89a5a", INK, 4)
        for i in range(5):
            s += circle(24 + i * 13, 44 - (i % 2) * 6, 9, "#ffd21f", "#8a5200", 2.5)
        s += rect(44, 54, 12, 14, 3, "#ffd21f", INK, 3)
        s += path(poly(star_points(80, 22, 10, 4, 4)), "#ffffff")
    return s


def yarn():
    s = circle(50, 52, 30, "#ff7aa8", INK, 4)
    s += path("M26 40 C40 50 60 50 76 40 M22 56 C40 66 62 66 80 56 M40 24 C30 40 32 64 44 80 M60 24 C70 40 68 64 56 80",
              "none", "#d8407a", 3)
    return s + path("M76 70 C86 80 90 86 84 92", "none", "#ff7aa8", 4)


def fish_treat():
    return group(symbol_shape("fish", "#7ac8ff", INK, 4), "translate(-20 -24) scale(1.4)")


def gift_box():
    s = rect(18, 42, 64, 46, 6, "#ff5a7a", INK, 4) + rect(12, 30, 76, 16, 5, "#ff7a9a", INK, 4)
    s += rect(44, 30, 12, 58, 0, "#ffd21f", INK, 3)
    return s + path("M50 30 C36 10 22 22 40 30 M50 30 C64 10 78 22 60 30", "#ffd21f", INK, 3)


def task_inner(i):
    """What each daily task asks for, in order: use props, buy props, buy a start prop, buy or upgrade a
    cat, use the cat's power, win levels, open new levels."""
    if i == 0:
        return group(hammer(), "translate(4 6) scale(0.9)")
    if i == 1:
        return group(icon_path("shop"), "translate(-6 -4) scale(1.1)")
    if i == 2:
        return group(gift_box(), "translate(12 10) scale(0.78)")
    if i == 3:
        return group(cats.head(cats.CATS[0]), "translate(12 16) scale(0.76)")
    if i == 4:
        return group(icon_path("power"), "translate(-6 -4) scale(1.1)")
    if i == 5:
        return group(icon_path("trophy"), "translate(-14 -10) scale(1.3)")
    return group(level_button("pass") + icon_path("play"), "translate(14 14) scale(0.72)")


def stroke_number(n, h=22):
    txt, w = stroke_text(str(n), 0, 0, h, "#ffffff", 6, INK, 3)
    return group(txt, "translate(%g 68)" % (50 - w / 2))


# The lottery prizes that are not prop icons, by index of the configuration's "choujiangItemsIcon":
# 0..7 are gold prizes from small to large, 14..16 gold together with a prop.
LOTTERY_GOLD = {i: ("gold", i) for i in range(8)}
LOTTERY_GOLD.update({14: ("combo", "hammer"), 15: ("combo", "bomb"), 16: ("combo", "rainbow")})


def gold_heap(n):
    """A heap of coins that grows with n (0..7)."""
    s = ""
    count = 2 + n * 2
    rows = []
    left = count
    width = min(5, 2 + n // 2)
    while left > 0:
        k = min(width, left)
        rows.append(k)
        left -= k
        width = max(1, width - 1)
    y = 76
    for k in rows:
        for j in range(k):
            x = 50 + (j - (k - 1) / 2) * 17
            s += group(coin_icon(), "translate(%g %g) scale(0.25)" % (x - 12.5, y - 12.5))
        y -= 14
    return s


def lottery_icon(entry):
    what, a = entry
    if what == "gold":
        inner = group(gold_heap(a), "translate(4 6) scale(0.92)")
    else:
        inner = group(gold_heap(3), "translate(-4 10) scale(0.8)") + group(prop_inner(a), "translate(44 8) scale(0.5)")
    return prop_badge(inner, ("#fffbe8", "#ffe9b0", "#d8a050"))


# ---------------------------------------------------------------- flowers and garden

FLOWERS = {1: ("#ff5a6a", "#c8203a"), 2: ("#ffd21f", "#c88a00"), 3: ("#b07aff", "#6a3ad8")}


def flower(kind, stage):
    """A pot with a plant: stage 0 sprout, 1 bud, 2 in full bloom (90x110 box)."""
    petal, dark = FLOWERS[kind]
    s = ""
    stem_top = {0: 62, 1: 40, 2: 30}[stage]
    s += path("M45 80 C44 70 46 %g 45 %g" % (stem_top + 10, stem_top), "none", "#2f8a2a", 5)
    s += path("M45 70 C34 60 24 64 22 70 C30 74 40 74 45 70 Z", "#5cc83a", "#2f7f1e", 2)
    if stage >= 1:
        s += path("M45 60 C56 50 66 54 68 60 C60 64 50 64 45 60 Z", "#5cc83a", "#2f7f1e", 2)
    if stage == 1:
        s += ellipse(45, stem_top - 4, 7, 11, petal, dark, 2.5) + path("M40 %g L45 %g L50 %g" % (stem_top + 2, stem_top - 4, stem_top + 2), "#5cc83a", "#2f7f1e", 2)
    if stage == 2:
        n = {1: 6, 2: 12, 3: 5}[kind]
        for k in range(n):
            a = math.radians(k * 360 / n)
            cx, cy = 45 + 13 * math.cos(a), stem_top + 13 * math.sin(a)
            s += ellipse(cx, cy, 9, 6, petal, dark, 2, 'transform="rotate(%g %g %g)"' % (k * 360 / n, cx, cy))
        s += circle(45, stem_top, 8, "#8a4a1a" if kind == 2 else "#ffe14a", INK, 2.5)
        s += path(poly(star_points(72, 20, 7, 2.5, 4)), "#ffffff") + path(poly(star_points(18, 34, 5, 2, 4)), "#ffffff")
    # clay pot
    lid, ldef = linear(0, 0, 90, 0, [(0, "#c8602a"), (0.4, "#f09050"), (1, "#a04a20")])
    s += ldef + path("M20 84 L70 84 L64 106 L26 106 Z", "url(#%s)" % lid, INK, 3.5)
    s += rect(16, 78, 58, 10, 4, "#e87a40", INK, 3.5)
    s += group(symbol_shape("paw", "#ffd0b0", "none", 0), "translate(37 84) scale(0.16)", 0.8)
    return s


def garden_bg():
    """huayuanbg.png: the garden behind the nine pots (420x440)."""
    lid, ldef = linear(0, 0, 0, 440, [(0, "#bfe8ff"), (0.55, "#e8f8ff"), (0.56, "#8ad86a"), (1, "#4fa83a")])
    s = ldef + rect(0, 0, 420, 440, 24, "url(#%s)" % lid, INK, 4)
    for x in range(14, 420, 36):
        s += path("M%g 250 L%g 196 L%g 186 L%g 196 L%g 250 Z" % (x, x, x + 12, x + 24, x + 24), "#fff4e0", "#c89a6a", 2.5)
    s += rect(4, 206, 412, 10, 0, "#fff4e0", "#c89a6a", 2.5) + rect(4, 232, 412, 10, 0, "#fff4e0", "#c89a6a", 2.5)
    s += circle(360, 60, 30, "#fff27a", "#ffc81f", 4)
    s += group(cloud_small(), "translate(40 40)") + group(cloud_small(), "translate(200 80) scale(0.7)")
    for x, y in ((40, 300), (120, 360), (300, 320), (380, 400), (200, 410)):
        s += path("M%g %g l-6 -14 M%g %g l0 -16 M%g %g l6 -14" % (x, y, x, y, x, y), "none", "#3a8a2a", 3)
    return s


def cloud_small():
    return path("M20 50 C4 50 2 34 16 30 C16 14 40 10 48 24 C58 14 80 20 78 36 C92 38 92 50 78 50 Z", "#ffffff", "#c8dcef", 3)


# ---------------------------------------------------------------- build

def build():
    frames = {}

    def add(sub, name, body, w, h, vw=100, vh=100):
        p = write("res/art/%s/%s.svg" % (sub, name[:-4]), svg(w, h, body, vw, vh))
        frames[name] = (p, (w, h))

    add("game", "launcher_gun.png", launcher_gun(), 56, 84, 70, 105)
    add("game", "launcher_base.png", launcher_base(), 140, 62, 160, 70)
    add("game", "launcher_seat.png", launcher_seat(), 60, 31, 70, 36)
    add("game", "swap_point.png", swap_hint(), 48, 48)
    add("game", "maozhang.png", paw_pointer(), 72, 80, 80, 90)
    add("game", "pic_select.png", select_mark(), 72, 72)
    add("ui", "pic_lock.png", lock(), 40, 40)
    add("ui", "goldimg.png", coin_icon(), 36, 36)
    add("ui", "nengliang1.png", stamina_icon(), 40, 40)
    add("ui", "tip_star.png", star_on(), 20, 20)
    add("ui", "star_on.png", star_on(), 80, 80)
    add("ui", "star_off.png", star_off(), 80, 80)
    add("ui", "star_small_on.png", star_on(), 32, 32)
    add("ui", "star_small_off.png", star_off(), 32, 32)
    add("ui", "icon_gold.png", coin_icon(), 32, 32)
    add("ui", "icon_stamina.png", stamina_icon(), 32, 32)
    for k in ("pass", "click", "lock"):
        add("map", "level_%s.png" % k, level_button(k), 64, 64)
    for colour, col in BUTTONS.items():
        add("ui", "btn_%s.png" % colour, pill(180, 64, col), 180, 64, 180, 64)
        add("ui", "btn_%s_pressed.png" % colour, pill(180, 64, col, True), 180, 64, 180, 64)
        add("ui", "btn_small_%s.png" % colour, pill(110, 48, col), 110, 48, 110, 48)
    icons = {"close": "red", "back": "orange", "left": "orange", "right": "orange", "pause": "orange", "play": "green",
             "plus": "green", "music_on": "blue", "music_off": "grey", "sound_on": "blue", "sound_off": "grey",
             "settings": "blue", "shop": "purple", "help": "blue", "restart": "green", "menu": "orange", "share": "blue",
             "trophy": "purple", "swap": "orange", "power": "purple", "heart": "red"}
    for name, colour in icons.items():
        add("ui", "btn_%s.png" % name, round_button(BUTTONS[colour], icon_path(name)), 56, 56)
    add("ui", "panel_big.png", panel(440, 560), 440, 560, 440, 560)
    add("ui", "panel_medium.png", panel(400, 360), 400, 360, 400, 360)
    add("ui", "panel_small.png", panel(340, 240), 340, 240, 340, 240)
    add("ui", "panel_item.png", panel(120, 150, ("#ffffff", "#fff4e0", "#e0c090"), ("#f0c890", "#e0a860", "#9a6a3a")), 100, 125, 120, 150)
    add("ui", "ribbon_title.png", ribbon(320, 80), 320, 80, 320, 80)
    add("ui", "bar_bg.png", bar_bg(240, 28), 240, 28, 240, 28)
    add("ui", "bar_fill_green.png", bar_fill(232, 20, BUTTONS["green"]), 232, 20, 232, 20)
    add("ui", "bar_fill_yellow.png", bar_fill(232, 20, ("#fff6a0", "#ffc81f", "#c87a00")), 232, 20, 232, 20)
    add("ui", "bar_fill_blue.png", bar_fill(232, 20, BUTTONS["blue"]), 232, 20, 232, 20)
    add("ui", "bar_fill_pink.png", bar_fill(232, 20, ("#ffd0e8", "#ff7ab0", "#c03a7a")), 232, 20, 232, 20)
    for frame, name in PROP_FRAMES.items():
        add("ui", frame, prop_badge(prop_inner(name)), 64, 64)
    for i in range(7):
        add("ui", "task_%d.png" % i, prop_badge(task_inner(i), ("#eef8ff", "#bfe2ff", "#5a8ac8")), 64, 64)
    add("ui", "startprop_addball.png", prop_badge(extra_shots_icon(5)), 64, 64)
    add("ui", "startprop_gift.png", prop_badge(group(gift_box(), "translate(12 10) scale(0.78)")), 64, 64)
    for i in range(3):
        add("ui", "goldpile_%d.png" % (i + 1), gold_pile(i), 80, 80)
    for i, entry in LOTTERY_GOLD.items():
        add("ui", "choujiang_%d.png" % i, lottery_icon(entry), 72, 72)
    for kind in (1, 2, 3):
        for stage in (0, 1, 2):
            add("garden", "hua_%d_%d.png" % (kind, stage), flower(kind, stage), 72, 88, 90, 110)
    add("garden", "huayuanbg.png", garden_bg(), 420, 440, 420, 440)
    return frames
