"""More interface pieces for the screen layouts: head-up display bars and counters, icons, tabs,
check boxes, input field, rank rows and medals, daily-reward cards, speech bubble, lottery machine,
map marker and fog, and the win/lose pictures of the finish dialog."""
import math
from artlib import *
import cats
import ui

WOOD = ui.WOOD


def hud_top():
    """Top bar of the level screen (480x96): a wooden shelf with a rounded lower edge."""
    lid, ldef = linear(0, 0, 0, 96, [(0, "#d89a5a"), (1, "#9a5a2a")])
    s = ldef + path("M0 0 L480 0 L480 70 C480 84 470 90 456 90 L24 90 C10 90 0 84 0 70 Z", "url(#%s)" % lid, INK, 4)
    s += path("M8 30 L472 30 M8 58 L472 58", "none", "#8a4a20", 2.5, 'stroke-opacity="0.6"')
    for x in (20, 460):
        s += circle(x, 16, 4, "#ffe0b0", INK, 1.5) + circle(x, 74, 4, "#ffe0b0", INK, 1.5)
    return s


def counter_bg():
    """Rounded dark pill behind a number (gold, stamina, shots): 130x44."""
    s = rect(2, 4, 126, 38, 19, "#3a2418", extra='opacity="0.35"')
    s += rect(2, 2, 126, 36, 18, "#6b3a1e", INK, 3) + rect(8, 6, 114, 10, 5, "#ffffff", extra='opacity="0.2"')
    return s


def socket():
    """Round socket behind the cat power button (88x88)."""
    rid, rdef = radial(50, 50, 48, [(0, "#3a2418"), (0.8, "#6b3a1e"), (1, "#9a5a2a")])
    return rdef + circle(50, 50, 46, "url(#%s)" % rid, INK, 4) + circle(50, 50, 38, "none", "#ffd21f", 3, 'stroke-dasharray="6 5"')


def clock():
    s = circle(50, 54, 38, "#ffffff", INK, 6) + circle(50, 54, 30, "none", "#e8e0d8", 3)
    s += path("M50 54 L50 32 M50 54 L66 62", "none", INK, 6)
    s += rect(40, 6, 20, 12, 4, "#f0504a", INK, 4) + circle(50, 54, 5, "#f0504a")
    return s


def target():
    s = circle(50, 50, 42, "#ff5a5a", INK, 5) + circle(50, 50, 29, "#ffffff", INK, 3) + circle(50, 50, 16, "#ff5a5a", INK, 3)
    return s + circle(50, 50, 5, "#ffffff")


def shots():
    import bubbles
    s = ""
    for x, y, k in ((10, 44, 2), (46, 44, 5), (28, 12, 3)):
        s += group(bubbles.colour_bubble(k), "translate(%g %g) scale(0.44)" % (x, y))
    return s


def kitten_icon():
    return group(cats.head(cats.KITTEN), "translate(0 5)")


def cat_icon():
    return group(cats.head(cats.CATS[0]), "translate(0 5)")


def gift():
    return ui.gift_box()


def calendar():
    s = rect(14, 20, 72, 68, 10, "#ffffff", INK, 5) + rect(14, 20, 72, 20, 8, "#f0504a", INK, 5)
    s += rect(28, 10, 8, 18, 3, "#c8ccd8", INK, 3) + rect(64, 10, 8, 18, 3, "#c8ccd8", INK, 3)
    s += path("M34 64 L46 74 L68 50", "none", "#5cc83a", 7)
    return s


def task():
    s = rect(20, 14, 60, 78, 8, "#fff4e0", INK, 5) + rect(36, 8, 28, 14, 5, "#c98a4a", INK, 4)
    for y in (38, 56, 74):
        s += path("M30 %g L36 %g L42 %g" % (y, y + 5, y - 5), "none", "#5cc83a", 4) + path("M50 %g L70 %g" % (y, y), "none", INK, 4)
    return s


def flower_icon():
    return group(ui.flower(1, 2), "translate(2 -8) scale(1.05)")


def wheel():
    s = ""
    cols = [COLOURS[k][1] for k in (2, 3, 6, 5, 4, 7, 1, 3)]
    for i, c in enumerate(cols):
        a0, a1 = math.radians(i * 45 - 90), math.radians((i + 1) * 45 - 90)
        s += path("M50 50 L%g %g A40 40 0 0 1 %g %g Z" % (50 + 40 * math.cos(a0), 50 + 40 * math.sin(a0),
                                                          50 + 40 * math.cos(a1), 50 + 40 * math.sin(a1)), c)
    s += circle(50, 50, 40, "none", INK, 5) + circle(50, 50, 8, "#ffd21f", INK, 3)
    return s + path("M50 2 L42 16 L58 16 Z", "#ffffff", INK, 3)


def phone():
    d = "M30 18 C22 22 18 32 24 46 C32 64 46 78 62 84 C72 88 80 82 84 74 L70 62 L60 68 C50 62 40 52 34 42 L40 32 Z"
    return path(d, "#5cc83a", INK, 5)


def medal(n):
    col = {1: ("#fff6a0", "#ffc81f", "#b87400"), 2: ("#ffffff", "#c8ccd8", "#70747e"), 3: ("#ffd8b0", "#d88a4a", "#8a4a1a")}[n]
    s = path("M30 4 L44 44 L50 36 L56 44 L70 4 Z", "#3f7df0", INK, 3) + path("M44 4 L50 20 L56 4 Z", "#f0504a")
    rid, rdef = radial(42, 54, 40, [(0, col[0]), (0.6, col[1]), (1, col[2])])
    s += rdef + circle(50, 64, 30, "url(#%s)" % rid, INK, 4) + circle(50, 64, 22, "none", col[2], 3)
    txt, w = stroke_text(str(n), 0, 0, 24, "#ffffff", 7, INK, 2.5)
    return s + group(txt, "translate(%g 52)" % (50 - w / 2))


def rank_row(highlight=False):
    fill = "#fff0b8" if highlight else "#fffaf0"
    s = rect(2, 4, 416, 58, 18, "#d8a060")
    s += rect(2, 2, 416, 54, 18, fill, "#c8904a", 3)
    return s


def tab(on):
    col = ("#fff6d0", "#ffc85a", "#c87a20") if on else ("#e8dccc", "#c8b49a", "#8a7a66")
    light, mid, dark = col
    lid, ldef = linear(0, 0, 0, 52, [(0, light), (1, mid)])
    return ldef + path("M4 52 L4 16 C4 8 10 2 18 2 L112 2 C120 2 126 8 126 16 L126 52 Z", "url(#%s)" % lid, INK, 3.5)


def checkbox(on):
    s = rect(4, 4, 40, 40, 10, "#ffffff", INK, 4)
    if on:
        s += path("M12 24 L22 34 L40 8", "none", INK, 10) + path("M12 24 L22 34 L40 8", "none", "#5cc83a", 6)
    return s


def input_bg():
    return rect(2, 2, 316, 48, 14, "#ffffff", "#c8904a", 3) + rect(8, 8, 304, 6, 3, "#e8dccc", extra='opacity="0.8"')


def day_card(state):
    """Daily reward card: state 0 to come, 1 today, 2 already taken (96x120)."""
    fill = {0: "#fffaf0", 1: "#fff0b8", 2: "#e8e4dc"}[state]
    rim = {0: "#c8904a", 1: "#ff9a1f", 2: "#a8a098"}[state]
    s = rect(4, 6, 88, 110, 16, rim) + rect(4, 4, 88, 106, 16, fill, rim, 4)
    s += rect(12, 12, 72, 22, 10, rim, extra='opacity="0.8"')
    if state == 2:
        s += path("M26 70 L42 86 L72 50", "none", INK, 12) + path("M26 70 L42 86 L72 50", "none", "#5cc83a", 7)
    return s


def speech_bubble():
    s = path("M20 4 L280 4 C292 4 298 10 298 22 L298 82 C298 94 292 100 280 100 L70 100 L40 120 L46 100 L20 100 "
             "C8 100 2 94 2 82 L2 22 C2 10 8 4 20 4 Z", "#ffffff", INK, 4)
    return s


def lottery_machine():
    """The lucky-spin machine: a cabinet with lights around one reel window in its middle (320x260).

    The window (112 x 124, centred at (160, 122)) frames the reel: one prize whole in the middle and a
    glimpse of the prizes above and below it."""
    lid, ldef = linear(0, 0, 0, 260, [(0, "#ff7a9a"), (1, "#c83a5a")])
    s = ldef + rect(10, 30, 300, 220, 30, "url(#%s)" % lid, INK, 5)
    s += path("M40 34 C60 0 260 0 280 34 Z", "#ffd21f", INK, 5)
    for i in range(7):
        s += circle(60 + i * 33, 22, 5, "#ffffff", INK, 2)
    # the reel's frame, and the pointers at the prize line
    s += rect(96, 54, 128, 140, 18, "#ffd21f", INK, 4)
    s += rect(104, 60, 112, 124, 12, "#ffffff", INK, 4)
    s += path("M84 112 L98 122 L84 132 Z", "#ff5a3a", INK, 3) + path("M236 112 L222 122 L236 132 Z", "#ff5a3a", INK, 3)
    # bulbs down both sides of the cabinet
    for k in range(4):
        y = 70 + k * 36
        for x in (42, 278):
            s += circle(x, y, 8, "#fff6a0" if k % 2 == 0 else "#ffb84a", INK, 2.5)
    s += rect(40, 210, 240, 26, 13, "#6b3a1e", INK, 4)
    return s


def lever():
    s = rect(18, 40, 14, 110, 6, "#c8ccd8", INK, 4)
    s += circle(25, 30, 20, "#f0504a", INK, 4) + circle(19, 24, 6, "#ffffff", extra='opacity="0.6"')
    return s + rect(8, 140, 34, 20, 6, "#6b3a1e", INK, 4)


def map_marker():
    """Marker of the reached level: a cat head on a pin, drawn in the top half of a 64x160 frame so that,
    centred on the level's button, it floats just above the button and points down at its number."""
    s = path("M32 52 L22 34 L42 34 Z", "#ff9a1f", INK, 3.5)
    s += group(cats.head(cats.CATS[0]), "translate(8 0) scale(0.5)")
    return s


def map_ring():
    """A glowing ring around the reached level's button (80x80); its middle stays clear for the number."""
    rid, rdef = radial(40, 40, 40, [(0, "#fff6a0", 0), (0.72, "#fff6a0", 0), (0.82, "#ffe14a", 0.95),
                                    (0.92, "#ffb84a", 0.6), (1, "#ffb84a", 0)], "mapring")
    return rdef + circle(40, 40, 40, "url(#%s)" % rid)


def map_fog():
    """The fog's soft lower edge (480x300): dense at the top, where the fog itself begins, thinning out in
    puffs of cloud down to nothing at the bottom."""
    fid, fdef = linear(0, 0, 0, 300, [(0, "#f4f8ff", 0.92), (0.35, "#f4f8ff", 0.92), (1, "#f4f8ff", 0)], "fogedge")
    s = fdef + rect(0, 0, 480, 300, 0, "url(#%s)" % fid)
    for k, (x, y, r) in enumerate(((30, 120, 60), (130, 150, 70), (250, 130, 75), (370, 155, 70), (470, 125, 55),
                                   (80, 190, 45), (200, 200, 50), (320, 205, 48), (430, 190, 42))):
        cid, cdef = radial(x, y, r, [(0, "#f4f8ff", 0.7), (0.6, "#f4f8ff", 0.45), (1, "#f4f8ff", 0)], "fogpuff%d" % k)
        s += cdef + circle(x, y, r, "url(#%s)" % cid)
    return s


def map_fog_fill():
    """The fog above its edge: an even veil, stretched over the rest of the map (480x32)."""
    return rect(0, 0, 480, 32, 0, "#f4f8ff", extra='opacity="0.92"')


def result_pic(win):
    """Finish dialog picture: the cat cheering with stars (win) or sitting sadly (lose), 220x180."""
    c = cats.CATS[0]
    s = ""
    if win:
        for x, y, r in ((30, 40, 16), (190, 30, 18), (200, 120, 12), (20, 130, 12), (110, 12, 10)):
            s += path(poly(star_points(x, y, r, r * 0.45)), "#ffe14a", INK, 2.5)
        s += group(cats.full(c), "translate(50 20) scale(1.0)")
        s += group(cats.paw(c), "translate(52 90) scale(1.2)") + group(cats.paw(c), "translate(132 90) scale(1.2)")
    else:
        s += group(cats.tail(c), "translate(120 110) scale(0.9)")
        s += group(cats.body(c), "translate(66 78) scale(1.1)")
        s += group(cats.head(c, mood="cry"), "translate(52 10) scale(1.16)")
    return s


def build():
    frames = {}

    def add(name, body, w, h, vw=100, vh=100):
        p = write("res/art/ui/%s.svg" % name[:-4], svg(w, h, body, vw, vh))
        frames[name] = (p, (w, h))

    add("hud_top.png", hud_top(), 480, 96, 480, 96)
    add("counter_bg.png", counter_bg(), 130, 44, 130, 44)
    add("power_socket.png", socket(), 88, 88)
    for name, fn in (("icon_clock.png", clock), ("icon_target.png", target), ("icon_shots.png", shots),
                     ("icon_kitten.png", kitten_icon), ("icon_cat.png", cat_icon), ("icon_gift.png", gift),
                     ("icon_calendar.png", calendar), ("icon_task.png", task), ("icon_flower.png", flower_icon),
                     ("icon_wheel.png", wheel), ("icon_phone.png", phone)):
        add(name, fn(), 40, 40)
    for n in (1, 2, 3):
        add("medal_%d.png" % n, medal(n), 48, 48)
    add("rank_row.png", rank_row(), 420, 64, 420, 64)
    add("rank_row_me.png", rank_row(True), 420, 64, 420, 64)
    add("tab_on.png", tab(True), 130, 52, 130, 52)
    add("tab_off.png", tab(False), 130, 52, 130, 52)
    add("checkbox_on.png", checkbox(True), 40, 40, 48, 48)
    add("checkbox_off.png", checkbox(False), 40, 40, 48, 48)
    add("input_bg.png", input_bg(), 320, 52, 320, 52)
    for state, name in ((0, "day_card.png"), (1, "day_card_today.png"), (2, "day_card_done.png")):
        add(name, day_card(state), 96, 120, 96, 120)
    add("speech_bubble.png", speech_bubble(), 300, 124, 300, 124)
    add("lottery_machine.png", lottery_machine(), 320, 260, 320, 260)
    add("lottery_lever.png", lever(), 50, 160, 50, 160)
    add("map_marker.png", map_marker(), 64, 160, 64, 160)
    add("map_ring.png", map_ring(), 80, 80, 80, 80)
    add("map_fog.png", map_fog(), 480, 300, 480, 300)
    add("map_fog_fill.png", map_fog_fill(), 480, 32, 480, 32)
    add("success_pic.png", result_pic(True), 220, 180, 220, 180)
    add("fail_pic.png", result_pic(False), 220, 180, 220, 180)
    return frames
