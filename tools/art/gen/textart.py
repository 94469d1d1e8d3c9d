"""Word art and text pictures, rendered with ImageMagick from DejaVu Sans Bold (SVG <text> is not drawn
by the game's SVG loader, so words are baked into PNG).  Every picture is rendered at twice its design
size; the sheet gives its design size so it stays sharp on larger screens."""
import os
import subprocess
from artlib import ROOT, INK, write
import cats

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SCALE = 2  # pixels per design unit in the baked pictures


def _run(args):
    # no time stamps in the PNGs, so rebuilding gives byte-identical files
    out = args[-1]
    args = args[:-1] + ["-define", "png:exclude-chunks=date,time", "+set", "date:create", "+set", "date:modify", out]
    subprocess.run(["convert", *args], check=True)


def word(out, text, pt, top, bottom, outline=INK, ow=7, inner="#ffffff", iw=4, shadow=True):
    """Big banner word: gradient fill, white inner rim, dark outline and a drop shadow.  pt in design units."""
    p = pt * SCALE
    w, h = int(p * (len(text) * 0.9 + 2)), int(p * 2.2)
    args = ["-size", "%dx%d" % (w, h), "xc:none", "-font", FONT, "-pointsize", str(p), "-gravity", "center"]
    if shadow:
        args += ["-stroke", "#3a2418", "-strokewidth", str((ow + 2) * SCALE), "-fill", "#3a2418", "-annotate", "+0+%d" % (4 * SCALE), text]
    args += ["-stroke", outline, "-strokewidth", str(ow * SCALE), "-fill", outline, "-annotate", "+0+0", text]
    args += ["-stroke", inner, "-strokewidth", str(iw * SCALE), "-fill", inner, "-annotate", "+0+0", text]
    args += ["-size", "1x%d" % h, "-tile", "gradient:%s-%s" % (top, bottom), "-stroke", "none", "-annotate", "+0+0", text]
    args += ["-trim", "+repage", "-bordercolor", "none", "-border", str(2 * SCALE), "-depth", "8", "PNG32:" + out]
    _run(args)


def label(out, text, pt, fill="#5a3a2a", width=None, outline=None, ow=0, align="center"):
    """Plain or outlined text, optionally wrapped to a width in design units (caption)."""
    p = pt * SCALE
    args = ["-background", "none", "-font", FONT, "-pointsize", str(p), "-fill", fill, "-gravity", align]
    if outline:
        args += ["-stroke", outline, "-strokewidth", str(ow * SCALE)]
    if width:
        args += ["-size", "%dx" % (width * SCALE), "caption:" + text]
    else:
        args += ["label:" + text]
    if outline:
        # draw the fill again over the stroke so letters keep their weight
        tmp = out + ".tmp.png"
        _run(args + ["PNG32:" + tmp])
        args2 = ["-background", "none", "-font", FONT, "-pointsize", str(p), "-fill", fill, "-gravity", align, "-stroke", "none"]
        args2 += (["-size", "%dx" % (width * SCALE), "caption:" + text] if width else ["label:" + text])
        _run([tmp, "(", *args2, ")", "-gravity", "center", "-composite", "-bordercolor", "none", "-border", str(2 * SCALE),
              "-depth", "8", "PNG32:" + out])
        os.remove(tmp)
    else:
        _run(args + ["-bordercolor", "none", "-border", str(2 * SCALE), "-depth", "8", "PNG32:" + out])


def card(out, title, body, w=330, h=None):
    """A rules picture: a title and a paragraph on a soft cream card, at most w design units wide (the rules
    boards list it in a list 340 wide)."""
    tmp_t, tmp_b, tmp_a = out + ".t.png", out + ".b.png", out + ".a.png"
    label(tmp_t, title, 22, "#c8502a")
    label(tmp_b, body, 15, "#5a3a2a", width=w - 40, align="west")
    _run([tmp_t, tmp_b, "-background", "none", "-gravity", "center", "-append", "PNG32:" + tmp_a])
    tw, th = (int(v * SCALE) for v in _size(tmp_a))
    pad = 16 * SCALE
    cw, ch = tw + 2 * pad, th + 2 * pad
    _run(["-size", "%dx%d" % (cw, ch), "xc:none", "-fill", "#fff6e4", "-stroke", "#d8a060", "-strokewidth", str(3 * SCALE),
          "-draw", "roundrectangle %d,%d %d,%d %d,%d" % (2 * SCALE, 2 * SCALE, cw - 2 * SCALE, ch - 2 * SCALE, 18 * SCALE, 18 * SCALE),
          tmp_a, "-gravity", "center", "-compose", "over", "-composite", "-depth", "8", "PNG32:" + out])
    for t in (tmp_t, tmp_b, tmp_a):
        os.remove(t)


def hint_card(out, text, w=280):
    """A tutorial hint: the text on a white speech card with a brown rim."""
    tmp = out + ".b.png"
    label(tmp, text, 17, "#5a3a2a", width=w - 32)
    tw, th = (int(v * SCALE) for v in _size(tmp))
    pad = 14 * SCALE
    cw, ch = tw + 2 * pad, th + 2 * pad
    _run(["-size", "%dx%d" % (cw, ch), "xc:none", "-fill", "#ffffff", "-stroke", "#c8904a", "-strokewidth", str(3 * SCALE),
          "-draw", "roundrectangle %d,%d %d,%d %d,%d" % (2 * SCALE, 2 * SCALE, cw - 2 * SCALE, ch - 2 * SCALE, 16 * SCALE, 16 * SCALE),
          tmp, "-gravity", "center", "-compose", "over", "-composite", "-depth", "8", "PNG32:" + out])
    os.remove(tmp)


def _even(path):
    """Pads a picture by a transparent pixel where needed so both sides are even (whole design units)."""
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout
    w, h = (int(v) for v in out.split())
    if w % SCALE or h % SCALE:
        w2, h2 = w + (-w) % SCALE, h + (-h) % SCALE
        _run([path, "-background", "none", "-gravity", "center", "-extent", "%dx%d" % (w2, h2), "-depth", "8", "PNG32:" + path])


def _size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout
    w, h = (int(v) for v in out.split())
    return w / SCALE, h / SCALE


# Cat powers, in cat order (the power codes they go with: extra shots 101-103, rainbow 201-203,
# big bomb 301-303, lightning 401-403, magic 501-503)
CAT_POWER = ["Extra shots: +2 / +3 / +4 bubbles", "Rainbow bubble that matches any colour",
             "Big bomb that blasts three rings", "Lightning that zaps a chain of bubbles",
             "Magic bubble: lightning, bomb or rainbow"]
CAT_UP = ["Next level: even more extra shots", "Next level: a bigger rainbow", "Next level: a bigger blast",
          "Next level: a longer lightning chain", "Next level: stronger magic"]
# Prop descriptions in the order of the configuration's "propList" (propdes_<i>.png); 7 is the spare
# lightning prop.
PROP_DES = ["Hammer: smash any one bubble", "Paint brush: paint a whole row in one colour",
            "Colour sweep: clear every bubble of one colour", "Aiming line: see the full path of every shot",
            "Bomb: turn your bubble into a bomb", "Big bomb: a bomb with a huge blast",
            "Rainbow: a bubble that matches any colour", "Lightning: zap a chain of bubbles"]
# Start props of the pre-level dialog (startprop_name_<i>.png)
START_PROP = ["Aim line", "+5 bubbles", "Big bomb", "Surprise"]
# Daily tasks (renwu_<i>.png), with the targets of the configuration's "renwuMaxPros"
TASKS = ["Use 3 props", "Buy 2 props", "Buy a start prop", "Buy or upgrade a cat", "Use your cat's power 3 times",
         "Win 5 levels", "Open 2 new levels"]
# Tutorial hints by step type (res/tutorial/hint_<i>.png): 0 shoot, 1 swap, 2 cat power, 3 hammer,
# 4 timed level, 5 advancing board, 6..11 props 1..6
TUTORIALS = ["Tap where you want to shoot. Match 3 or more of a colour to pop them! "
             "Keys: arrows aim, space shoots.",
             "Tap the basket to swap your bubble with the next one (or press Tab).",
             "Popping fills the energy bar. When it is full, tap it for your cat's power!",
             "Tap the hammer, then tap any bubble to smash it.",
             "This level has a clock: clear the board before the time runs out!",
             "Watch out: these bubbles creep down by themselves. Keep them away from the line!",
             "Tap the paint brush, then tap a row to paint it in one colour.",
             "Tap the colour sweep, then tap a bubble: every bubble of its colour pops.",
             "The aiming line shows the whole path of your shot.",
             "The bomb turns your bubble into a bomb that blasts its neighbours.",
             "The big bomb blasts everything three rings around it.",
             "The rainbow bubble matches any colour it touches."]


def build():
    """Writes every text picture; returns ({frame: (png, size)}, {texture path: png})."""
    frames, textures = {}, {}
    d = os.path.join(ROOT, "res/art/text")
    os.makedirs(d, exist_ok=True)

    def f(name, fn, *args, **kw):
        out = os.path.join(d, name.replace("!", ""))
        fn(out, *args, **kw)
        _even(out)
        rel = os.path.relpath(out, ROOT)
        frames[name] = (rel, _size(out))

    f("good.png", word, "Good!", 40, "#e8ffb0", "#4fb82a")
    f("great.png", word, "Great!", 42, "#d8f4ff", "#2f8af0")
    f("AMAZING!.png", word, "AMAZING!", 40, "#fff6a0", "#ff6a1f")
    f("AWESOME!.png", word, "AWESOME!", 40, "#ffe0f8", "#c03ae0")
    f("COMBO.png", word, "COMBO", 30, "#fff6a0", "#ff9a1f")
    f("X.png", word, "x", 40, "#fff6a0", "#ff9a1f")
    f("ready-go.png", word, "Ready Go!", 44, "#fff6a0", "#ff6a1f")
    f("left10ball.png", word, "10 shots left!", 30, "#ffe0e0", "#f0404a")
    f("unlockcattext.png", word, "New cat!", 30, "#fff6a0", "#ff9a1f")
    for i, c in enumerate(cats.CATS):
        f("unlockcattext%d.png" % i, word, "%s joins you!" % c[0], 26, "#fff6a0", "#ff9a1f")
        f("catname_%d.png" % i, word, c[0], 26, "#ffffff", "#ffd8a0", ow=5, iw=0, shadow=False)
        f("catdes_%d.png" % i, label, CAT_POWER[i], 15, width=220)
        f("catuplevel_%d.png" % i, label, CAT_UP[i], 14, "#2f7f1e", width=220)
    f("tutorialtext0.png", label, "Tap a level to start playing!", 18, width=260)
    f("tutorialtext1.png", label, "Tap Start to begin!", 18, width=260)
    f("cishuyongjin.png", label, "No harvests left today. Come back tomorrow!", 18, "#c8302a", width=300)
    for i, t in enumerate(PROP_DES):
        f("propdes_%d.png" % i, label, t, 15, width=240)
    for i, t in enumerate(START_PROP):
        f("startprop_name_%d.png" % i, label, t, 15)
    for i, t in enumerate(TASKS):
        f("renwu_%d.png" % i, label, t, 15, width=150)
    f("huayuanshuoming.png", card, "Flower garden",
      "Each pot grows a flower over time. When a flower is ripe, tap it to harvest gold or props. "
      "You can harvest a few times every day.")
    f("choujiangshuoming.png", card, "Lucky wheel",
      "Pull the lever down and let go. Every spin wins a prize: gold, a prop, or gold and props together. "
      "The first spin of each day is free; later spins that day cost gold.")
    # plain texture files (loaded by path, not from a sheet): tutorial hints on a card, rules, title
    os.makedirs(os.path.join(ROOT, "res/tutorial"), exist_ok=True)
    hints = []
    for i, t in enumerate(TUTORIALS):
        h = os.path.join(ROOT, "res/tutorial/hint_%d.png" % i)
        hint_card(h, t)
        hints.append(h)
        textures["res/tutorial/hint_%d.png" % i] = "res/tutorial/hint_%d.png" % i
    zb = os.path.join(ROOT, "res/zhengba_shuoming.png")
    card(zb, "Contest", "Pop as many bubbles as you can! New rows keep coming from the top. "
         "Your best score goes on the contest leaderboard. Play again to beat it.")
    textures["res/zhengba_shuoming.png"] = "res/zhengba_shuoming.png"
    title = os.path.join(ROOT, "res/yinxiaoui-7.png")
    word(title, "PawPop", 64, "#fff6a0", "#ff7a1f", ow=9, iw=5)
    textures["res/yinxiaoui-7.png"] = "res/yinxiaoui-7.png"
    # textures are drawn at their pixel size, so they are brought down to one pixel per design unit
    for t in [zb, title] + hints:
        _even(t)
        _run([t, "-resize", "%d%%" % (100 // SCALE), "-depth", "8", "PNG32:" + t])
    return frames, textures
