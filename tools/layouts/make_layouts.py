#!/usr/bin/env python3
"""Writes the UI layouts of every screen and dialog (res/ui/*.ExportJson).

The layouts are generated so that the big ones (the level map's 210 level buttons along a winding path)
and the repeated ones (day slots, flower pots, sub-boards with the same confirm button) stay consistent.
Coordinates are design units of the 480 x 800 portrait screen, y up; a child's position is in its
parent's space, measured from the parent's lower-left corner.

Run from anywhere: python3 tools/layouts/make_layouts.py  (writes into res/ui/ of this repository).
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "res", "ui")

NUMBER_FONT = "res/number.fnt"          # outlined digits and letters, line height 41
SMALL_NUMBER_FONT = "res/ui/uiRes/common/no1_0.fnt"  # digits, '+' and 'x' only
TEXT_FONT = "res/fonts/ui_text.fnt"     # the interface text, line height 30

CREAM = [255, 248, 225]
BROWN = [110, 62, 30]
WHITE = [255, 255, 255]


# ---------------------------------------------------------------- widget helpers

def w(type_, name, pos=None, children=None, **keys):
    """One widget; keys are the layout file's own keys (see res/ui/README.md)."""
    d = {"name": name, "type": type_}
    if pos is not None:
        d["position"] = [round(pos[0], 1), round(pos[1], 1)]
    for k, v in keys.items():
        d[k] = v
    if children:
        d["children"] = children
    return d


def group(name, pos, children=None, **keys):
    return w("Widget", name, pos, children, **keys)


def panel(name, pos, size, children=None, **keys):
    return w("Layout", name, pos, children, size=list(size), **keys)


def image(name, pos, frame, children=None, **keys):
    return w("ImageView", name, pos, children, image=frame, **keys)


def button(name, pos, frame, title=None, pressed=True, children=None, size=None, font_size=24,
           title_color=None, **keys):
    d = {"image": frame}
    if pressed is True and frame.startswith("btn_") and not frame.startswith("btn_small") and \
            any(frame.startswith("btn_" + c) for c in ("green", "orange", "blue", "red", "purple", "grey")):
        d["pressed"] = frame.replace(".png", "_pressed.png")
    elif isinstance(pressed, str):
        d["pressed"] = pressed
    if title is not None:
        d["title"] = title
        d["titleFontSize"] = font_size
        if title_color:
            d["titleColor"] = title_color
    if size:
        d["size"] = list(size)
    d.update(keys)
    return w("Button", name, pos, children, **d)


def text(name, pos, s, size=24, color=None, align=None, box=None, children=None, **keys):
    d = {"text": s, "fontSize": size}
    if color:
        d["color"] = color
    if align:
        d["align"] = align
    if box:
        d["size"] = list(box)
    d.update(keys)
    return w("Text", name, pos, children, **d)


def number(name, pos, s="0", font=NUMBER_FONT, **keys):
    return w("TextBMFont", name, pos, None, text=s, font=font, **keys)


def bar(name, pos, frame, percent, **keys):
    return w("LoadingBar", name, pos, None, image=frame, percent=percent, **keys)


def ribbon(title, pos, name="ribbon", scale=1.0):
    """The title ribbon that sits on the top edge of a board."""
    return image(name, pos, "ribbon_title.png", [
        text(name + "Text", (160, 44), title, 28, WHITE)], scale=scale)


def root(children, color=None, modal=False):
    """The layout's root panel; a dialog's root is touchable so that taps outside its buttons stop there."""
    keys = {"touchable": True} if modal else {}
    if color:
        keys["backgroundColor"] = color
    return panel("root", (0, 0), (480, 800), children, **keys)


def dialog_root(children):
    return root(children, modal=True)


def write(name, root_widget, comment):
    doc = {"version": 1, "designSize": [480, 800], "comment": comment, "root": root_widget}
    path = os.path.join(OUT, name)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    return path


# ---------------------------------------------------------------- start scene

def start_layer():
    # The top row holds the switches and the host's buttons; the bottom corners belong to the cats of
    # the background picture.
    top_row = [
        button("bgSoundBtn", (40, 760), "btn_music_on.png", disabled="btn_music_off.png"),
        button("effectSoundBtn", (104, 760), "btn_sound_on.png", disabled="btn_sound_off.png"),
        button("likeBtn", (312, 760), "btn_heart.png"),
        button("shareBtn", (376, 760), "btn_share.png"),
        button("gengduo", (440, 760), "btn_plus.png"),
    ]
    days = [image("day%d" % d, (40 + 66 * (d - 1), 0), "day_card.png", scale=0.5) for d in range(1, 8)]
    modes = [
        text("quickPlayText", (240, 296), "Quick play", 22, CREAM),
        button("easyBtn", (90, 252), "btn_small_green.png", "Easy", size=(96, 44), font_size=20),
        button("normalBtn", (190, 252), "btn_small_blue.png", "Normal", size=(96, 44), font_size=20),
        button("accradeBtn", (290, 252), "btn_small_purple.png", "Arcade", size=(96, 44), font_size=20),
        button("hardBtn", (390, 252), "btn_small_red.png", "Hard", size=(96, 44), font_size=20),
    ]
    return root([
        image("titlePic", (240, 640), {"file": "res/yinxiaoui-7.png"}, scale=1.4),
        text("subtitleText", (240, 560), "Pop the bubbles, free the kittens!", 22, CREAM),
        button("puzzleBtn", (240, 462), "btn_green.png", "Play", size=(230, 80), font_size=36),
        button("chapterBtn", (240, 366), "btn_orange.png", "Chapters", size=(200, 64), font_size=28),
        *modes,
        button("clearBtn", (240, 190), "btn_small_grey.png", "Clear", visible=False,
               comment="kept for the scene, which wires it to nothing; not shown"),
        *top_row,
        group("rewardlist", (0, 520), days, visible=False),
        # Buttons of the community service; the scene removes them when it is built.
        button("googlePlusBtn", (150, 60), "btn_settings.png"),
        button("leaderboardBtn", (210, 60), "btn_trophy.png"),
        button("bangzhu", (270, 60), "btn_help.png"),
        button("guanyu", (330, 60), "btn_menu.png"),
    ])


# ---------------------------------------------------------------- level map

MAP_HEIGHT = 800 * 13
LEVELS = 210


def road_points():
    """The road of the map pictures, bottom up, in map coordinates (y up).

    The map art draws one road per piece (tools/art/gen/backgrounds.py, map_path); piece i of the 13 is
    picture i mod 5 + 1 laid at y = 800 i. The road is read from there so that the buttons sit on it.
    """
    sys.path.insert(0, os.path.join(ROOT, "tools", "art", "gen"))
    import backgrounds  # noqa: E402 (the art generator's own module)
    pts = []
    for piece in range(13):
        nums = [float(t) for t in backgrounds.map_path(piece % 5 + 1).replace("M", " ").replace("C", " ").split()]
        p0 = (nums[0], nums[1])
        for k in range(2, len(nums), 6):
            c1, c2, p1 = (nums[k], nums[k + 1]), (nums[k + 2], nums[k + 3]), (nums[k + 4], nums[k + 5])
            for j in range(200):
                t = j / 200
                x = ((1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * c1[0] + 3 * (1 - t) * t * t * c2[0]
                     + t ** 3 * p1[0])
                y = ((1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * c1[1] + 3 * (1 - t) * t * t * c2[1]
                     + t ** 3 * p1[1])
                pts.append((x, 800 * piece + 800 - y))
            p0 = p1
    return pts


def level_path():
    """210 points spaced evenly along the road, from just above the bottom to below the top of the map."""
    pts = [p for p in road_points() if 110 <= p[1] <= MAP_HEIGHT - 260]
    lengths = [0.0]
    for a, b in zip(pts, pts[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    total = lengths[-1]
    out, j = [], 0
    for n in range(LEVELS):
        target = total * n / (LEVELS - 1)
        while j < len(lengths) - 1 and lengths[j + 1] < target:
            j += 1
        out.append(pts[j])
    return out, total / (LEVELS - 1)


def meta_button(name, pos, frame, caption, icon, badge=True):
    """A square button of the map's side columns: an icon, its caption under it, a badge at the corner."""
    kids = [image("icon", (28, 30), icon, scale=0.7 if icon.startswith("btn_") else 1.0),
            text("caption", (28, -6), caption, 16, WHITE)]
    if badge:
        # Inside the button's top corner: the caption of the button above ends 2 units over this one.
        kids.append(image("numberdi", (47, 45), "btn_small_red.png", [
            number("number", (12, 11), "1", SMALL_NUMBER_FONT, scale=0.5)], size=[24, 22], visible=False))
    return button(name, pos, frame, size=(56, 56), children=kids)


def level_map_layer():
    pts, spacing = level_path()
    template_kids = [
        number("label", (32, 30), "1", scale=0.72),
        image("star0", (12, 60), "star_small_on.png", scale=0.6, rotation=-15),
        image("star1", (32, 66), "star_small_on.png", scale=0.6),
        image("star2", (52, 60), "star_small_on.png", scale=0.6, rotation=15),
    ]
    buttons = []
    for i, (x, y) in enumerate(pts):
        buttons.append(button("levelBtn%d" % i, (x, y), "level_pass.png", pressed="level_click.png",
                              disabled="level_lock.png", children=template_kids if i == 0 else None,
                              scale=0.85, zOrder=3))
    top_kids = [
        # Stamina: five paws, the first one refilling.
        panel("tilitiao", (6, 28), (190, 44), [
            *[image("tili_%d" % i, (20 + 28 * i, 24), "icon_stamina.png", [
                bar("zhuazi", (16, -4), "bar_fill_pink.png", 60 if i == 0 else 100, scale=[0.12, 0.3])],
                scale=0.8) for i in range(5)],
            text("tilinum", (158, 22), "5", 20, WHITE, anchor=[1, 0.5]),
            text("tiliSlash", (164, 22), "/", 20, WHITE),
            text("tilimax", (170, 22), "5", 20, WHITE, anchor=[0, 0.5]),
        ], backgroundImage="counter_bg.png"),
        image("starbox", (270, 50), "counter_bg.png", size=[132, 44]),
        image("staricon", (224, 50), "star_small_on.png"),
        text("have_stars", (282, 50), "0", 20, WHITE, anchor=[1, 0.5]),
        text("starSlash", (288, 50), "/", 20, WHITE),
        text("total_stars", (296, 50), "630", 20, WHITE, anchor=[0, 0.5]),
        panel("jinbitiao", (344, 28), (130, 44), [
            image("goldicon", (20, 22), "icon_gold.png"),
            text("gold_lable", (90, 22), "0", 20, WHITE, anchor=[1, 0.5]),
            button("addBtn", (114, 22), "btn_plus.png", scale=0.62),
        ], backgroundImage="counter_bg.png"),
        # Left column, 72 apart: the map closes the gap of a removed "duihuan" or "xinnianlibao".
        meta_button("duihuan", (34, -44), "btn_small_grey.png", "Codes", "icon_gift.png", badge=False),
        meta_button("renwu", (34, -116), "btn_small_blue.png", "Tasks", "icon_task.png"),
        meta_button("xingxingjiangli", (34, -188), "btn_small_blue.png", "Stars", "star_small_on.png"),
        meta_button("qiandao", (34, -260), "btn_small_blue.png", "Daily", "icon_calendar.png"),
        meta_button("xinnianlibao", (34, -332), "btn_small_grey.png", "Gifts", "icon_gift.png", badge=False),
        # Right column.
        meta_button("Button_shop", (446, -44), "btn_small_orange.png", "Shop", "btn_shop.png", badge=False),
        meta_button("wujin", (446, -116), "btn_small_purple.png", "Endless", "icon_target.png"),
        meta_button("xinyunbtn", (446, -188), "btn_small_purple.png", "Lucky", "icon_wheel.png"),
        meta_button("huayuan", (446, -260), "btn_small_green.png", "Garden", "icon_flower.png"),
        meta_button("jiangliguan", (446, -332), "btn_small_orange.png", "Bonus", "icon_gift.png", badge=False),
        # Buttons of services this game does not offer; the map removes them when it is built.
        meta_button("zhengbasai", (446, -404), "btn_small_grey.png", "Contest", "medal_1.png", badge=False)
        | {"visible": False},
        meta_button("kefu", (446, -476), "btn_small_grey.png", "Help", "icon_phone.png", badge=False)
        | {"visible": False},
        meta_button("leaderboardbtn", (34, -404), "btn_small_grey.png", "Ranks", "medal_1.png", badge=False)
        | {"visible": False},
        meta_button("loginbtn", (34, -476), "btn_small_grey.png", "Log in", "icon_cat.png") | {"visible": False},
        meta_button("shezhi", (34, -548), "btn_small_grey.png", "Setup", "btn_settings.png", badge=False)
        | {"visible": False},
    ]
    page = panel("page0", (0, 0), (480, MAP_HEIGHT), [
        *buttons,
        image("arcView", (pts[0][0], pts[0][1] + 56), "map_marker.png", zOrder=100),
        image("yunwu", (0, MAP_HEIGHT), "map_fog_fill.png", anchor=[0, 1], opacity=128, zOrder=20,
              scale=[1, 28]),
        image("yunwudi", (0, MAP_HEIGHT - 900), "map_fog.png", anchor=[0, 0], opacity=128, zOrder=20,
              comment="the fog's soft lower edge, standing on the fog line"),
        image("tutorial", (250, 330), "speech_bubble.png", [
            image("textpic", (160, 70), "tutorialtext0.png"),
            image("catimg", (-10, -20), "cat0_full.png", scale=0.8),
        ], zOrder=50),
    ], touchable=True, comment="the map; the game lays 13 backgrounds of 800 into it, bottom up; "
                               "level buttons %.0f apart along the path" % spacing)
    return root([
        page,
        image("top", (0, 800), "hud_top.png", top_kids, anchor=[0, 1], zOrder=10),
        button("backBtn", (40, 40), "btn_back.png"),
        panel("moreitem", (300, 200), (160, 200), [
            button("moreShare", (80, 150), "btn_share.png"),
            button("moreHelp", (80, 60), "btn_help.png"),
        ], backgroundImage="panel_small.png", visible=False,
            comment="a menu of extra services; the map removes it when it is built"),
    ])


# ---------------------------------------------------------------- level head-up display

def game_layer():
    # The score bar and its stars leave room on their right for the cat counter; in the endless modes
    # the running score takes the counter's place, right-aligned 100 units to the right of it.
    bar_x, cats_x = 168, 352
    star_x = [bar_x - 116 + 232 * r for r in (0.5, 0.75, 1.0)]
    floor = group("floor", (0, 800), [
        image("hudbg", (240, -48), "hud_top.png"),
        text("levelCaption", (42, -22), "LEVEL", 16, CREAM),
        number("levelLabel", (42, -50), "1", scale=0.72),
        text("scoreCaption", (134, -22), "SCORE", 16, CREAM),
        number("targetLabel", (134, -50), "0", scale=0.72),
        text("bestCaption", (244, -22), "BEST", 16, CREAM),
        number("scoreLabel", (244, -50), "0", scale=0.72),
        image("gold", (334, -34), "icon_gold.png"),
        number("goldtext", (352, -34), "0", anchor=[0, 0.5], scale=0.7),
        button("pauseBtn", (446, -34), "btn_pause.png", scale=0.85),
        image("scorebarbg", (bar_x, -76), "bar_bg.png"),
        bar("scoreloadingbar", (bar_x, -76), "bar_fill_yellow.png", 1),
        *[image("star%d" % i, (x, -76), "star_small_on.png") for i, x in enumerate(star_x)],
        group("cat_numberui", (cats_x, -76), [
            image("catIcon", (-36, 0), "icon_kitten.png", scale=0.8),
            number("save_cat_num", (0, 0), "0", scale=0.6, anchor=[1, 0.5]),
            text("catSlash", (8, 0), "/", 22, WHITE),
            number("need_save_num", (16, 0), "0", scale=0.6, anchor=[0, 0.5]),
        ]),
        image("clock", (70, -116), "icon_clock.png", scale=0.8, zOrder=1),
        group("timebar", (220, -116), [
            image("timebarback", (-24, 0), "counter_bg.png", size=[300, 34], zOrder=-1,
                  comment="a dark plate under the clock and its bar, so they read over the bubbles"),
            image("timebarbg", (0, 0), "bar_bg.png", scale=[1, 0.8]),
            bar("timeloading", (0, 0), "bar_fill_blue.png", 100, scale=[1, 0.8]),
        ]),
    ])
    # Seven props of 68 fill the bar. Sliding it out moves the bar to x = 480 and back in to 480 minus the
    # items' width, so the two slide buttons sit left of the list, where they show whenever it is slid.
    # The bar keeps below the next bubble on the seat (its lowest point is 56 above the bottom).
    prop_bar = panel("propview", (0, 0), (480, 56), [
        w("ListView", "proplist", (2, 1), None, size=[476, 54], direction="horizontal", bounce=False,
          itemMargin=0),
        panel("propmodel", (2, 1), (68, 54), [
            number("propnumber", (58, 11), "0", SMALL_NUMBER_FONT, scale=0.55),
        ], backgroundImage="panel_item.png", comment="the item template; the game moves it into the list"),
        button("hidebtn", (-22, 28), "btn_right.png", scale=0.6, tag=101, enabled=False),
        button("showbtn", (-22, 28), "btn_left.png", scale=0.6, tag=100, enabled=False),
        group("btnview", (240, 28), visible=False),
    ], backgroundColor=[40, 30, 20, 120])
    cont_btn_kids = [
        image("bubble", (30, 32), "icon_shots.png", visible=False),
        image("shijian", (30, 32), "icon_clock.png", visible=False),
        image("chongjibo", (30, 32), "icon_target.png", visible=False),
        image("coin", (74, 32), "icon_gold.png", scale=0.8),
        number("gold", (120, 32), "1000", scale=0.6),
        group("renminbi", (150, 32), visible=False),
    ]
    # The dimming panel reaches above the 800 units, so it covers the tallest phone screen too.
    cont = panel("addskipView", (0, 0), (480, 1200), [
        image("addskipViewbg", (240, 400), "panel_medium.png", [
            ribbon("Keep going?", (200, 352)),
            text("continueText", (200, 230), "Out of luck? Buy more time or shots, or skip this level.",
                 22, BROWN, "center", (320, 90)),
            button("closebtn", (376, 336), "btn_close.png"),
            text("addText", (106, 160), "Keep playing", 20, BROWN),
            text("skipCaption", (294, 160), "Next level", 20, BROWN),
            button("addbtn", (106, 110), "btn_green.png", size=(176, 64), children=cont_btn_kids),
            button("skipbtn", (294, 110), "btn_orange.png", size=(176, 64), children=[
                text("skipText", (46, 32), "Skip", 22, WHITE),
                image("coin", (92, 32), "icon_gold.png", scale=0.8),
                number("gold", (136, 32), "200", scale=0.6),
            ]),
            text("dianjitiaoguo", (200, 46), "Tap Skip to jump to the next level", 18, BROWN, visible=False),
        ]),
    ], backgroundColor=[0, 0, 0, 150], zOrder=40, visible=False, touchable=True,
        comment="touchable: while it shows, taps outside its buttons do not reach the board")
    tutorial = group("tutorialcat", (240, 430), [
        image("textpic", (40, 110), "speech_bubble.png"),
        image("catimg", (-150, 0), "cat0_full.png"),
    ], visible=False, zOrder=30)
    return root([
        floor,
        prop_bar,
        image("taizi1", (240, 95), "launcher_base.png"),
        image("paotai", (240, 112), "launcher_base.png", visible=False,
              comment="a second platform picture; the base shown is taizi1"),
        image("gun", (240, 130), "launcher_gun.png", anchor=[0.5, 0.25], visible=False),
        image("seat1", (150, 75), "launcher_seat.png"),
        button("swapBtn", (140, 150), "btn_swap.png", scale=0.8),
        group("cattable", (324, 160), [
            image("shotsIcon", (-22, 0), "icon_shots.png", scale=0.8),
            number("lastbbtable", (14, 0), "20", scale=0.7, anchor=[0, 0.5]),
        ]),
        image("powersocket", (420, 146), "power_socket.png", scale=0.8),
        button("powerbtn", (420, 146), "btn_power.png", scale=0.9),
        image("energybg", (420, 98), "bar_bg.png", scale=[0.4, 0.6]),
        bar("energyBar", (420, 98), "bar_fill_green.png", 1, scale=[0.4, 0.6]),
        button("menuBtn", (36, 104), "btn_menu.png", scale=0.7),
        button("restartBtn", (36, 152), "btn_restart.png", scale=0.7),
        tutorial,
        cont,
    ])


# ---------------------------------------------------------------- pause and finish dialogs

def pause_layer():
    return dialog_root([
        image("pauseboard", (240, 400), "panel_medium.png", [
            ribbon("Paused", (200, 352)),
            button("resumeBtn", (200, 268), "btn_green.png", "Resume", size=(220, 62), font_size=28),
            button("restartBtn", (200, 198), "btn_orange.png", "Restart", size=(220, 62), font_size=28),
            button("menuBtn", (200, 128), "btn_blue.png", "Menu", size=(220, 62), font_size=28),
            button("bgSoundBtn", (150, 56), "btn_music_on.png", disabled="btn_music_off.png"),
            button("effectSoundBtn", (250, 56), "btn_sound_on.png", disabled="btn_sound_off.png"),
        ]),
    ])


def finish_layer():
    stars = [(120, 376, -18, 0.8), (220, 396, 0, 1.0), (320, 376, 18, 0.8)]
    kids = [
        image("successPic", (220, 570), "success_pic.png", [
            text("successText", (110, -18), "Level complete!", 30, BROWN)]),
        image("failPic", (220, 570), "fail_pic.png", [
            text("failText", (110, -18), "So close! Try again?", 28, BROWN)], visible=False),
        *[image("starBack%d" % i, (x, y), "star_off.png", rotation=r, scale=s) for i, (x, y, r, s) in
          enumerate(stars)],
        *[image("starPic%d" % i, (x, y), "star_on.png", rotation=r, scale=s) for i, (x, y, r, s) in
          enumerate(stars)],
        image("textbg", (220, 274), "input_bg.png", [
            image("scorepic", (50, 84), "star_small_on.png"),
            text("scoreCaption", (74, 84), "Score", 22, BROWN, anchor=[0, 0.5]),
            number("scoreLabel", (310, 84), "0", scale=0.7, anchor=[1, 0.5]),
            image("targetpic", (50, 30), "medal_1.png", scale=0.6),
            text("bestCaption", (74, 30), "Best", 22, BROWN, anchor=[0, 0.5]),
            number("bestScore", (310, 30), "0", scale=0.7, anchor=[1, 0.5]),
        ], size=[340, 116]),
        group("levelprogress", (220, 330), [
            image("kitten", (-80, 0), "icon_kitten.png"),
            text("progressText", (-50, 0), "Kittens freed:", 22, BROWN, anchor=[0, 0.5]),
            number("progress", (110, 0), "0", scale=0.7),
        ], visible=False),
        # The lower row's buttons are spread by the dialog over what is left of the row.
        button("nextBtn", (220, 150), "btn_green.png", "Next", size=(200, 64), font_size=30),
        button("retryBtn", (120, 70), "btn_orange.png", "Retry", size=(150, 56), font_size=24),
        button("menuBtn", (120, 70), "btn_blue.png", "Map", size=(150, 56), font_size=24),
        button("shopbtn", (320, 70), "btn_purple.png", "Shop", size=(150, 56), font_size=24),
        text("tocontinue", (220, 24), "Tap to continue", 18, BROWN),
        number("Label0", (60, 30), "0", visible=False, comment="extra finish values; not shown"),
        number("Label1", (380, 30), "0", visible=False),
        panel("newRecordPanel", (120, 480), (200, 40), [text("newRecordText", (100, 20), "New record!", 22)],
              visible=False),
        panel("signTipPanel", (70, 4), (300, 36), [text("signTipText", (150, 18), "Log in to save", 18)],
              visible=False),
        group("leaderboard", (220, 20), visible=False),
    ]
    return dialog_root([panel("Panel", (20, 90), (440, 560), kids, backgroundImage="panel_big.png")])


# ---------------------------------------------------------------- pre-level dialog

def start_game_ui():
    cat_item = panel("catItem", (20, 10), (300, 200), [
        image("catimg", (150, 70), "cat0_full.png"),
        image("catname", (150, 182), "catname_0.png"),
        image("powername", (150, 150), "catdes_0.png", scale=0.9),
        image("powerimg", (238, 80), "bubble_101.png"),
        image("lockimg", (238, 110), "pic_lock.png", [
            text("lockText", (20, -14), "Level", 16, BROWN),
            text("leveltext", (20, -34), "10", 20, BROWN),
        ], visible=False),
        button("buttonBuy", (238, 28), "btn_small_green.png", size=(110, 44), children=[
            text("goumai", (30, 22), "Buy", 18, WHITE),
            text("shengji", (30, 22), "Up", 18, WHITE, visible=False),
            image("jinbi", (60, 22), "icon_gold.png", scale=0.6),
            group("renminbi", (60, 22), visible=False),
            text("price", (88, 22), "500", 18, WHITE),
        ]),
    ], comment="the page template; the dialog clones it for each cat and removes it")
    # The dialog hangs each booster's name picture (up to 120 wide, 23 high) 10 below its item: the items
    # are as wide as the widest but one and the list leaves room below them and after the last one, so
    # that no name is cut by the list's clipping.
    prop_model = panel("propmodel", (0, 0), (98, 92), [
        image("prop_check", (80, 74), "checkbox_on.png", scale=0.7, visible=False),
        image("addprop", (18, 74), "btn_plus.png", scale=0.5, visible=False),
        image("numberdi", (80, 74), "btn_small_red.png", [
            text("propnumber", (15, 14), "1", 16, WHITE)], size=[30, 28], visible=False),
        group("gold", (49, 10), [
            image("coin", (-18, 0), "icon_gold.png", scale=0.55),
            text("price", (10, 0), "100", 18, BROWN),
        ]),
    ], backgroundImage="panel_item.png")
    board_kids = [
        ribbon("", (220, 540), "level_ribbon"),
        group("level", (220, 544), [
            text("leveltext", (30, 0), "1", 30, WHITE, anchor=[0, 0.5], children=[
                text("levelWord", (-8, 15), "Level", 28, WHITE, anchor=[1, 0.5])]),
            text("zhengbasai", (0, 0), "Contest", 28, WHITE, visible=False),
            text("wujinmoshi", (0, 0), "Endless", 28, WHITE, visible=False),
        ], zOrder=2),
        text("catTitle", (220, 480), "Choose your cat", 22, BROWN),
        image("catboard", (220, 350), "panel_small.png", [
            cat_item,
            button("leftBtn", (-4, 110), "btn_left.png", scale=0.8),
            button("rightBtn", (344, 110), "btn_right.png", scale=0.8),
        ]),
        text("propTitle", (220, 220), "Boosters", 20, BROWN),
        w("ListView", "propList", (9, 74), [prop_model], size=[422, 136], direction="horizontal",
          itemMargin=6, backgroundColor=[255, 240, 200, 90]),
        button("closeBtn", (410, 530), "btn_close.png"),
        button("startBtn", (220, 40), "btn_green.png", "Play", size=(220, 64), font_size=32, children=[
            image("zhuazi", (190, 36), "icon_stamina.png"),
        ]),
    ]
    return dialog_root([image("board", (240, 400), "panel_big.png", board_kids)])


# ---------------------------------------------------------------- shop

def shop_ui():
    cat_page = panel("shop_page0", (20, 70), (400, 400), [
        panel("catlist", (0, 240), (400, 170), [], touchable=True, backgroundColor=[255, 226, 170, 110],
              comment="the cat carousel; the shop lays the five cats into it, tall enough for the enlarged "
                      "middle cat's ears and the mark at its feet"),
        image("catname", (200, 224), "catname_0.png", zOrder=-1,
              comment="under the carousel, so the cats' feet stay in front of the name"),
        panel("showCatly", (0, 0), (400, 220), [
            image("catimg", (70, 110), "cat0_full.png", visible=False),
            image("powerdi", (64, 150), "power_socket.png", [image("powerBubble", (44, 44), "bubble_101.png")]),
            image("loadbardi", (250, 190), "bar_bg.png", scale=[0.7, 1]),
            bar("powerloadbar", (250, 190), "bar_fill_green.png", 34, scale=[0.7, 1]),
            image("lockimg", (64, 64), "pic_lock.png", [
                text("lockText", (20, -16), "Level", 16, BROWN),
                number("leveltext", (20, -40), "10", scale=0.5),
            ], visible=False),
            image("catdes", (250, 150), "catdes_0.png"),
            image("upLeveldec", (250, 110), "catuplevel_0.png"),
            button("selectbtn", (200, 40), "btn_green.png", size=(200, 64), children=[
                group("dazhe", (20, 50), visible=False),
                text("goumai", (56, 32), "Buy", 24, WHITE),
                text("shengji", (56, 32), "Upgrade", 20, WHITE, visible=False),
                image("goldimg", (120, 32), "icon_gold.png", scale=0.75),
                text("price", (162, 32), "500", 22, WHITE),
                group("reminbi", (118, 32), visible=False),
            ]),
            text("maxText", (200, 40), "MAX", 32, BROWN, visible=False,
                 comment="in the button's place once a cat is at its top level"),
        ]),
    ])
    item_panel = panel("itemPanel", (0, 300), (380, 84), [
        image("item", (44, 42), "cuizi.png"),
        image("proptext", (190, 52), "propdes_0.png", scale=0.78),
        text("buynumber", (190, 22), "x3", 20, BROWN),
        button("buyBtn", (326, 42), "btn_small_green.png", size=(96, 46), children=[
            image("coin", (22, 23), "icon_gold.png", scale=0.6),
            text("item_price", (60, 23), "100", 18, WHITE),
        ]),
    ], backgroundImage="rank_row.png")
    prop_page = panel("shop_page1", (20, 70), (400, 400), [
        w("ListView", "item_listv", (10, 0), None, size=[380, 400], itemMargin=6),
        item_panel,
    ], visible=False)
    free = panel("freeGold", (0, 20), (400, 300), [
        text("freeText", (200, 262), "Share the fun and get 300 gold, once each!", 22, BROWN, "center", (340, 60)),
        button("facebookbtn", (200, 180), "btn_blue.png", "Share on Facebook", size=(300, 60), font_size=22),
        button("twitterbtn", (200, 105), "btn_blue.png", "Share on Twitter", size=(300, 60), font_size=22),
        button("googlebtn", (200, 30), "btn_red.png", "Share on Google+", size=(300, 60), font_size=22),
    ])
    gold_page = panel("shop_page2", (20, 70), (400, 400), [
        image("goldpile", (200, 350), "goldpile_3.png"),
        free,
    ], visible=False)
    # The shop marks the open page's tab not bright, so a tab's disabled picture is its selected look.
    tabs = [button("shopBtn%d" % i, (84 + 124 * i, 506), "tab_off.png", t, font_size=22, tag=i,
                   pressed="tab_on.png", disabled="tab_on.png", size=(118, 48), bright=(i != 0))
            for i, t in enumerate(("Cats", "Boosters", "Gold"))]
    return dialog_root([image("shop_board", (240, 400), "panel_big.png", [
        ribbon("Shop", (220, 590)),
        *tabs,
        cat_page, prop_page, gold_page,
        button("closeBtn", (410, 530), "btn_close.png"),
    ])])


# ---------------------------------------------------------------- public dialog

def captions(kind):
    """Captions of a confirm button: one is shown at a time, the dialog picks it."""
    c = [text("queding", (90, 32), "OK", 26, WHITE)]
    if kind == "small":
        c += [text("huifu", (90, 32), "Refill", 24, WHITE, visible=False),
              text("price", (90, 32), "Buy", 24, WHITE, visible=False),
              text("bodadianhua", (90, 32), "Call", 24, WHITE, visible=False)]
    else:
        c += [text("linqu", (90, 32), "Claim", 26, WHITE, visible=False),
              text("price", (90, 32), "Buy", 24, WHITE, visible=False),
              text("denglu", (90, 32), "Log in", 24, WHITE, visible=False)]
    return c


def confirm(kind, x, y):
    return button("buybtn", (x, y), "btn_green.png", children=captions(kind))


def small_board(name, title, body, extra=None, body_y=150):
    """A sub-board of the small frame (340 x 240 inside the frame)."""
    kids = [ribbon(title, (170, 322), "title", scale=0.85)]
    if body:
        kids.append(text("body", (170, body_y), body, 22, BROWN, "center", (300, 110)))
    kids += extra or []
    kids.append(confirm("small", 170, 36))
    return panel(name, (30, 20), (340, 250), kids, visible=False)


def big_board(name, title, extra, confirm_y=56, body=None):
    kids = [ribbon(title, (190, 542), "title")]
    if body:
        kids.append(text("body", (190, 400), body, 22, BROWN, "center", (340, 90)))
    kids += extra
    kids.append(confirm("big", 190, confirm_y))
    return panel(name, (30, 20), (380, 500), kids, visible=False)


def gold_price(name, x, y, value):
    return [image(name + "Coin", (x - 30, y), "icon_gold.png"), text(name, (x + 10, y), value, 26, BROWN)]


def public_ui():
    tili = image("tiliboard", (240, 400), "panel_medium.png", [
        button("closebtn", (376, 336), "btn_close.png", zOrder=5),
        text("kefudianhua_0", (200, 16), "", 16, BROWN,
             comment="the customer-service line; empty, as this game has none"),
        small_board("goumaimao", "Unlock this cat", None, [
            text("yijiesuo", (170, 160), "This cat is ready to join you!", 22, BROWN, "center", (300, 60)),
            text("meijiesuo", (170, 160), "Keep playing to unlock this cat.", 22, BROWN, "center", (300, 60),
                 visible=False),
            image("renminbi", (140, 100), "icon_gold.png"),
            text("price", (190, 100), "500", 26, BROWN),
        ]),
        small_board("shuoming", "About", "Paw Pop: pop bubbles, free the kittens. Made with love for cats."),
        small_board("bangzhu", "How to play", "Aim, shoot and match three bubbles of one colour to pop them."),
        small_board("kefu", "Customer service", "Questions? Call us, we are glad to help.", [
            button("dianhua", (170, 112), "btn_blue.png", size=(200, 52), children=[
                image("phone", (40, 26), "icon_phone.png"), text("callText", (110, 26), "Call", 24, WHITE)]),
        ], body_y=196),
        small_board("cishuyongjin", "No more today", None, [
            image("cishuImg", (170, 140), "cishuyongjin.png")]),
        small_board("gulidenglu", "Log in", "Log in to compare scores with your friends."),
        small_board("mianfeiyongwan", "Free runs used", "Your free endless runs are used up. Play again for:",
                    gold_price("price", 170, 94, "200")),
        small_board("tilibuzu", "Need stamina", "A level needs just over one full paw of stamina.", [
            text("time", (170, 96), "Ready in 0:18", 26, BROWN)]),
        small_board("huanmanhuifu", "Catching breath", "Next free run in:", [
            text("time", (170, 124), "29:59", 30, BROWN),
            text("nowText", (146, 86), "or play now:", 22, BROWN, anchor=[1, 0.5]),
            *gold_price("price", 200, 86, "100"),
        ]),
    ])
    task_row = panel("item_model", (20, 378), (340, 72), [
        image("icon", (36, 36), "icon_task.png"),
        image("des", (152, 50), "renwu_0.png", comment="the task's name, wrapped to fit between icon and button"),
        panel("jianglineirong", (74, 4), (150, 28), [
            group("gold", (20, 14), [image("coin", (0, 0), "icon_gold.png", scale=0.6),
                                     number("text", (34, 0), "50", SMALL_NUMBER_FONT, scale=0.6)]),
            image("prop", (110, 14), "cuizi.png", scale=0.4),
        ]),
        button("qianwang", (288, 36), "btn_small_blue.png", size=(92, 44), children=[
            number("finishnum", (30, 22), "0", SMALL_NUMBER_FONT, scale=0.6),
            text("slash", (46, 22), "/", 18, WHITE),
            number("totalnum", (62, 22), "3", SMALL_NUMBER_FONT, scale=0.6),
        ]),
        button("jiangli", (288, 36), "btn_small_green.png", "Claim", size=(92, 44), font_size=20,
               visible=False),
    ], backgroundImage="rank_row.png")
    rank_row = panel("item_model", (20, 336), (340, 64), [
        image("rankdi1", (34, 32), "medal_1.png", visible=False),
        image("rankdi2", (34, 32), "medal_2.png", visible=False),
        image("rankdi3", (34, 32), "medal_3.png", visible=False),
        image("rankdi4", (34, 32), "counter_bg.png", size=[48, 40]),
        group("rank", (34, 32), [number("ranknum", (0, 0), "4", SMALL_NUMBER_FONT, scale=0.6)]),
        image("icon", (88, 32), "icon_cat.png"),
        text("name", (118, 32), "Player", 20, BROWN, anchor=[0, 0.5]),
        image("star", (250, 32), "star_small_on.png", visible=False),
        number("score", (320, 32), "0", scale=0.55, anchor=[1, 0.5]),
    ], backgroundImage="rank_row.png")
    board = image("board", (240, 400), "panel_big.png", [
        button("closebtn", (410, 530), "btn_close.png", zOrder=5),
        text("kefudianhua", (220, 18), "", 16, BROWN,
             comment="the customer-service line; empty, as this game has none"),
        big_board("meirirenwu", "Daily tasks", [
            w("ListView", "list_view", (20, 80), None, size=[340, 370], itemMargin=6),
            task_row,
        ]),
        # The two tabs stand in the middle on the first page; the strip slides one tab over per page.
        big_board("paihangbang", "Leaderboard", [
            button("ldpagebtn_0", (130, 430), "tab_off.png", "Contest", font_size=18, size=(110, 44),
                   pressed="tab_on.png", disabled="tab_on.png", tag=0, bright=False),
            button("ldpagebtn_1", (250, 430), "tab_off.png", "Stars", font_size=18, size=(110, 44),
                   pressed="tab_on.png", disabled="tab_on.png", tag=1, bright=True),
            button("ldpagebtn_2", (370, 430), "tab_off.png", "Contest", font_size=18, size=(110, 44),
                   pressed="tab_on.png", disabled="tab_on.png", tag=2, bright=True),
            w("PageView", "pageview", (20, 90), None, size=[340, 310],
              comment="the board moves list_view and a clone of it in as the two pages"),
            w("ListView", "list_view", (20, 90), None, size=[340, 310], itemMargin=4),
            rank_row,
            text("emptyText", (190, 250), "No scores yet.", 22, BROWN, "center", (280, 120), visible=False,
                 comment="shown by the board while the page's list is empty"),
            button("leftbtn", (10, 250), "btn_left.png", scale=0.6),
            button("rightbtn", (370, 250), "btn_right.png", scale=0.6),
            button("shuoming", (330, 470), "btn_help.png", scale=0.6),
        ]),
        big_board("huayuanshuoming", "Rules", [
            w("ListView", "listview", (20, 90), None, size=[340, 340]),
        ]),
        big_board("tiantishuoming", "Ladder", [
            button("paihang", (190, 160), "btn_blue.png", "Rankings", size=(200, 56), font_size=22),
        ], body="Every contest run counts: your best runs and your stars are on the leaderboard."),
        big_board("xinnianlibao", "Happy New Year!", [
            image("goldimg", (110, 330), "goldpile_2.png"),
            text("daoju0num_1", (200, 330), "500", 30, BROWN),
            *[image("daoju_%d" % i, (90 + 100 * i, 200), "panel_item.png", scale=0.7) for i in range(3)],
        ]),
        big_board("xingxingjiangli", "Star reward", [
            text("needText", (220, 390), "Stars needed:", 22, BROWN, anchor=[1, 0.5]),
            text("xuyaoxingxing", (230, 390), "60", 24, BROWN, anchor=[0, 0.5]),
            text("haveText", (220, 350), "Your stars:", 22, BROWN, anchor=[1, 0.5]),
            text("cxingxing", (230, 350), "0", 24, BROWN, anchor=[0, 0.5]),
            image("goldimg", (120, 230), "goldpile_1.png"),
            text("goldnum", (120, 170), "99", 26, BROWN),
            image("daoju_0", (260, 230), "panel_item.png", scale=0.7),
        ]),
        big_board("xinshoulibao", "Welcome gift", [
            image("goldimg", (120, 380), "goldpile_1.png"),
            text("daoju0num_1", (200, 380), "100", 30, BROWN, anchor=[0, 0.5]),
            *[image("daoju_%d" % i, (110 + 80 * i, 270), "panel_item.png", scale=0.55) for i in range(3)],
            *[image("daoju_%d" % (i + 3), (70 + 80 * i, 170), "panel_item.png", scale=0.55) for i in range(4)],
        ], body=None),
    ])
    reel = image("choujiang", (240, 400), "panel_big.png", [
        ribbon("Lucky spin", (220, 590)),
        button("closebtn", (410, 530), "btn_close.png", zOrder=5),
        image("machine", (200, 330), "lottery_machine.png"),
        panel("itemlayer", (144, 276), (112, 124), [], clip=True, backgroundColor=[255, 255, 255, 255],
              comment="the reel window, over the machine's window: a prize whole in the middle and a glimpse "
                      "of the ones above and below"),
        image("item", (200, 338), "panel_item.png", size=[84, 88], visible=False,
              comment="one reel cell; the dialog clones it"),
        text("prizeText", (200, 182), "", 24, BROWN, comment="what the last spin won; the dialog fills it"),
        group("board", (0, 0), [
            image("spinBtn", (392, 350), "lottery_lever.png", touchable=True),
            image("gold", (160, 140), "icon_gold.png"),
            number("price", (200, 140), "100", anchor=[0, 0.5], scale=0.7),
            text("free", (200, 140), "Free spin today!", 24, BROWN, visible=False),
        ]),
        text("spinHint", (200, 96), "Pull the lever!", 22, BROWN),
        button("shuoming", (60, 530), "btn_help.png", scale=0.8),
    ], visible=False)
    return dialog_root([board, tili, reel])


# ---------------------------------------------------------------- rate, chapters, level choice

def rate_ui():
    return dialog_root([image("rateBoard", (240, 400), "panel_medium.png", [
        ribbon("Enjoying Paw Pop?", (200, 352)),
        *[image("rateStar%d" % i, (120 + 40 * i, 270), "star_small_on.png") for i in range(5)],
        text("rateText", (200, 220), "A few stars would make our cats purr!", 22, BROWN, "center", (320, 60)),
        button("rateBtn", (200, 150), "btn_green.png", "Rate now", size=(220, 60), font_size=26),
        button("laterBtn", (110, 70), "btn_small_blue.png", "Later", size=(140, 50), font_size=22),
        button("noBtn", (290, 70), "btn_small_grey.png", "No thanks", size=(140, 50), font_size=22),
    ])])


CHAPTERS = ["Sunny Meadow", "Misty Woods", "Candy Hills", "Shadow Caves", "Berry Lake", "Starry Peak"]


def chapter_layer():
    pages = []
    for i, title in enumerate(CHAPTERS):
        pages.append(panel("panel%d" % i, (480 * i, 0), (480, 800), [
            ribbon("Chapter %d" % (i + 1), (240, 690)),
            text("chapterName", (240, 620), title, 30, WHITE),
            button("chapterBtn", (240, 380), "ditu_%d.png" % (i % 4 + 1), scale=0.5, actionTag=i,
                   children=[image("frame", (240, 400), "panel_item.png", size=[520, 840], zOrder=-1)]),
            text("levelsText", (240, 150), "Levels %d-%d" % (35 * i + 1, 35 * i + 35), 24, CREAM),
            text("hintText", (240, 110), "Swipe for more chapters, tap to open the map", 18, CREAM),
        ]))
    return root([*pages, button("backBtn", (40, 40), "btn_back.png", zOrder=10)])


def choose_layer():
    markers = [image("chapter%d" % i, (200 + 40 * i, 20), "star_small_off.png", [
        image("selectedPic", (16, 16), "star_small_on.png", visible=(i == 0))]) for i in range(3)]
    slots = []
    for j in range(12):
        col, row = j % 3, j // 3
        slots.append(image("levelPic%d" % j, (100 + 140 * col, 590 - 140 * row), "panel_item.png", [
            group("label", (50, 66)),
            group("star0", (26, 18)),
            group("star1", (50, 12)),
            group("star2", (74, 18)),
        ]))
    return root([
        ribbon("Choose a level", (240, 740)),
        panel("pagePanel0", (0, 0), (480, 800), slots),
        panel("Panel", (0, 70), (480, 40), markers),
        button("backBtn", (40, 40), "btn_back.png", zOrder=10),
    ])


# ---------------------------------------------------------------- daily reward, garden, account

def dayreward_ui():
    days = []
    for i in range(7):
        x, y = (70 + 100 * (i % 4), 380) if i < 4 else (120 + 100 * (i - 4), 230)
        card = "day_card_today.png" if i == 0 else "day_card.png"
        days.append(panel("day_%d" % i, (x - 48, y - 60), (96, 120), [
            number("daynum", (48, 102), str(i + 1), SMALL_NUMBER_FONT, scale=0.6),
            image("goldimg", (48, 62), "goldpile_1.png", scale=0.6),
            number("goldnum", (48, 20), str(50 * (i + 1)), SMALL_NUMBER_FONT, scale=0.55),
            button("rewardbtn", (48, 60), "day_card_today.png", visible=False, opacity=90),
            image("prop_check", (70, 30), "checkbox_on.png", visible=False),
        ], backgroundImage=card))
    return dialog_root([image("rewardboard", (240, 400), "panel_big.png", [
        ribbon("Daily reward", (220, 590)),
        text("dayText", (220, 496), "Come back every day for a bigger reward!", 22, BROWN, "center", (320, 60)),
        *days,
        button("lingqubtn", (220, 70), "btn_green.png", "Claim", size=(200, 64), font_size=28),
        button("closebtn", (410, 530), "btn_close.png"),
    ])])


def flower_layer():
    pots = []
    for i in range(9):
        col, row = i % 3, i // 3
        # A pot is a place on the garden picture: the garden adds its flower button and shows the bar.
        pots.append(w("ImageView", "huapen_%d" % i, (90 + 120 * col + 20 * (1 - row), 104 + 90 * row), [
            image("barbg", (50, 47), "bar_bg.png", scale=[0.38, 0.6]),
            bar("loadingbar", (50, 47), "bar_fill_green.png", 0, scale=[0.36, 0.5]),
        ], size=[100, 110], zOrder=4 - row))  # front rows over the rows behind them
    return dialog_root([image("board", (240, 400), "panel_big.png", [
        ribbon("Flower garden", (220, 590)),
        image("gardenbg", (220, 280), "huayuanbg.png",
              comment="the garden picture; the garden adds the same picture at the board's centre"),
        *pots,
        image("shengyucishu", (110, 520), "counter_bg.png", [
            text("harvestText", (50, 22), "Picks left", 16, WHITE),
            number("text", (110, 22), "3", SMALL_NUMBER_FONT, scale=0.6)], zOrder=10),
        button("shengjibtn", (300, 40), "btn_orange.png", size=(200, 60), children=[
            text("plotText", (62, 30), "New pot", 22, WHITE),
            group("gold", (140, 30), [image("coin", (-18, 0), "icon_gold.png", scale=0.7),
                                      number("text", (16, 0), "500", SMALL_NUMBER_FONT, scale=0.6)]),
        ], zOrder=10),
        button("shuoming", (60, 40), "btn_help.png", scale=0.8, zOrder=10),
        button("closebtn", (410, 530), "btn_close.png", zOrder=10),
    ])])


def player_help_ui():
    return dialog_root([image("m_board", (240, 400), "panel_medium.png", [
        ribbon("My account", (200, 352)),
        button("closebtn", (376, 336), "btn_close.png", zOrder=5),
        panel("denglu", (20, 100), (360, 200), [
            text("nameText", (20, 160), "Name", 20, BROWN, anchor=[0, 0.5]),
            image("nameBg", (200, 130), "input_bg.png", scale=[1.0, 0.8]),
            group("name", (200, 130)),
            text("phoneText", (20, 80), "Phone", 20, BROWN, anchor=[0, 0.5]),
            image("phoneBg", (200, 50), "input_bg.png", scale=[1.0, 0.8]),
            group("phone", (200, 50)),
        ]),
        panel("changename", (20, 100), (360, 200), [
            text("oldText", (20, 160), "Phone on record", 20, BROWN, anchor=[0, 0.5]),
            number("oldphone", (200, 125), "000", scale=0.6),
            text("newText", (20, 80), "New phone", 20, BROWN, anchor=[0, 0.5]),
            image("newBg", (200, 50), "input_bg.png", scale=[1.0, 0.8]),
            group("newphone", (200, 50)),
        ], visible=False),
        button("queding", (200, 50), "btn_green.png", "Confirm", size=(200, 60), font_size=26),
    ])])


LAYOUTS = {
    "startLayer.ExportJson": (start_layer, "start scene"),
    "levelMapLayer.ExportJson": (level_map_layer, "level map: 210 level buttons on the path"),
    "gameLayer.ExportJson": (game_layer, "level head-up display, launcher, prop bar and continue view"),
    "pauseLayer.ExportJson": (pause_layer, "pause dialog"),
    "finishLayer.ExportJson": (finish_layer, "finish dialog"),
    "startGameUI.ExportJson": (start_game_ui, "pre-level dialog"),
    "shopUI.ExportJson": (shop_ui, "shop"),
    "publicUI.ExportJson": (public_ui, "public dialog: every board"),
    "rateUI.ExportJson": (rate_ui, "rate dialog"),
    "chapterLayer.ExportJson": (chapter_layer, "chapter pages"),
    "chooseLayer.ExportJson": (choose_layer, "level-choice grid"),
    "dayrewardUI.ExportJson": (dayreward_ui, "daily reward"),
    "flowerLayer.ExportJson": (flower_layer, "flower garden"),
    "playerHelpUI.ExportJson": (player_help_ui, "player account dialog"),
}


def main(argv):
    wanted = argv[1:] or list(LAYOUTS)
    for name in wanted:
        make, comment = LAYOUTS[name]
        print(write(name, make(), "Generated by tools/layouts/make_layouts.py: " + comment))


if __name__ == "__main__":
    main(sys.argv)
