# Frames of the menus, dialogs, level screens and the loose pictures, in one calm style.
import math

from boardart import Frame, cell_centre, theme_frames
from palettes import THEMES, UI
from sample import PUZZLE
from svgkit import darken, f, glyph, icon, lighten, lin_grad, mix, noise_filter, rect, rgb, word  # noqa: F401

SHADOW = (60, 50, 30)


# ---------------------------------------------------------------- style pieces


def panel(p, w, h, rx=18, fill=UI["panel"], edge=UI["panel_edge"], shadow=True):
    out = ""
    if shadow:
        out += rect(2, 4, w - 4, h - 5, rx, rgb(SHADOW), 'fill-opacity="0.10"')
    out += f'<defs>{lin_grad(p + "pg", lighten(fill, 0.4), darken(fill, 0.03))}</defs>'
    out += rect(1, 1, w - 2, h - 4, rx, f"url(#{p}pg)", f'stroke="{rgb(edge)}" stroke-width="1.5"')
    return out


def pill(p, w, h, color, pressed=False, rx=None, edge=None):
    """A large soft button: a gradient body on a darker lip that disappears when pressed."""
    rx = h / 2 if rx is None else rx
    lip = darken(color, 0.25)
    body = darken(color, 0.10) if pressed else color
    dy = 3 if pressed else 0
    out = rect(1, 4, w - 2, h - 5, rx, rgb(lip))
    out += f'<defs>{lin_grad(p + "bg", lighten(body, 0.16), body)}</defs>'
    out += rect(1, 1 + dy, w - 2, h - 5, rx, f"url(#{p}bg)",
                f'stroke="{rgb(edge or darken(color, 0.2))}" stroke-width="1"')
    out += rect(rx * 0.4 + 2, 3 + dy, w - rx * 0.8 - 4, (h - 5) * 0.38, min(rx, (h - 5) * 0.19), "#ffffff",
                'fill-opacity="0.18"')
    return out, dy


def pill_button(w, h, color, icon_name=None, icon_color=(255, 255, 255), icon_size=None, icon_x=None, rx=None):
    def make(pressed):
        def body(p):
            out, dy = pill(p, w, h, color, pressed, rx)
            if icon_name:
                s = icon_size or h * 0.5
                out += icon(icon_name, icon_x if icon_x is not None else w / 2, (h - 5) / 2 + 1 + dy, s,
                            icon_color, 2.4)
            return out
        return body
    return make(False), make(True)


def card(w, h, accent=None, mark=None, rx=16, disabled=False):
    """A panel-coloured card; an accent badge with a mark on the left when given."""
    def make(pressed):
        def body(p):
            fill = UI["panel"] if not pressed else darken(UI["panel"], 0.06)
            if disabled:
                fill = mix(UI["panel"], (210, 206, 198), 0.6)
            out, dy = pill(p, w, h, fill, pressed, rx, edge=UI["panel_edge"])
            if accent is not None:
                a = accent if not disabled else mix(accent, (200, 196, 190), 0.7)
                cx, cy = h / 2 + 2, (h - 5) / 2 + 1 + dy
                out += f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(h * 0.33)}" fill="{rgb(a)}"/>'
                if mark:
                    out += difficulty_mark(mark, cx, cy, h * 0.36, (255, 255, 255))
            return out
        return body
    return make(False), make(True)


def difficulty_mark(kind, cx, cy, size, color):
    if kind == "bolt":
        return icon("bolt", cx, cy, size * 1.3, color)
    if kind == "grid":
        return icon("grid4", cx, cy, size * 1.2, color)
    if kind == "play":
        return icon("play", cx + size * 0.06, cy, size * 1.2, color)
    n = int(kind)
    r = size * 0.17
    gap = r * 2.8
    x0 = cx - gap * (n - 1) / 2
    return "".join(f'<circle cx="{f(x0 + i * gap)}" cy="{f(cy)}" r="{f(r)}" fill="{rgb(color)}"/>' for i in range(n))


MARKS = {"Flash": "bolt", "Easy": "1", "Medium": "2", "Hard": "3", "Expert": "4", "All": "grid"}


def round_icon_button(size, icon_name, color=UI["primary"], fill=UI["panel"]):
    def make(pressed):
        def body(p):
            r = size / 2
            base = darken(fill, 0.08) if pressed else fill
            dy = 2 if pressed else 0
            return (f'<circle cx="{f(r)}" cy="{f(r + 2)}" r="{f(r - 2)}" fill="{rgb(darken(UI["panel_edge"], 0.1))}"/>'
                    f'<defs>{lin_grad(p + "g", lighten(base, 0.5), base)}</defs>'
                    f'<circle cx="{f(r)}" cy="{f(r - 1 + dy)}" r="{f(r - 2)}" fill="url(#{p}g)" '
                    f'stroke="{rgb(UI["panel_edge"])}" stroke-width="1.2"/>'
                    + (icon(icon_name, r, r - 1 + dy, size * 0.5, color, 2.4) if icon_name != "?" else
                       glyph("?", r, r - 1 + dy, size * 0.45, color, 12)))
        return body
    return make(False), make(True)


def square_icon_button(size, icon_name, color=UI["primary"]):
    def make(pressed):
        def body(p):
            out, dy = pill(p, size, size, UI["panel"], pressed, rx=size * 0.26, edge=UI["panel_edge"])
            return out + icon(icon_name, size / 2, (size - 5) / 2 + 1 + dy, size * 0.5, color, 2.2)
        return body
    return make(False), make(True)


def pair(frames, name, w, h, bodies, insets=None):
    frames.append(Frame(f"{name}.png", w, h, bodies[0], insets))
    frames.append(Frame(f"{name}-down.png", w, h, bodies[1], insets))


def grid_emblem(cx, cy, size, accent=UI["primary"]):
    s = size / 3
    out = []
    for r in range(3):
        for c in range(3):
            fill = accent if (r, c) in ((0, 0), (1, 1), (2, 2)) else lighten(accent, 0.75)
            out.append(rect(cx - size / 2 + c * s + 1, cy - size / 2 + r * s + 1, s - 2, s - 2, s * 0.2, rgb(fill)))
    return "".join(out)


# ---------------------------------------------------------------- flags (simple drawings)


def flag(kind):
    w, h = 48, 32

    def body(p):
        clip = f'<defs><clipPath id="{p}c"><rect x="1" y="1" width="{w - 2}" height="{h - 2}" rx="4"/></clipPath></defs>'
        g = []
        if kind == "English":
            blue, red = (1, 33, 105), (200, 16, 46)
            g.append(rect(0, 0, w, h, 0, rgb(blue)))
            g.append(f'<path d="M0,0 L{w},{h} M{w},0 L0,{h}" stroke="#ffffff" stroke-width="6"/>')
            g.append(f'<path d="M0,0 L{w},{h} M{w},0 L0,{h}" stroke="{rgb(red)}" stroke-width="2"/>')
            g.append(f'<path d="M{w / 2},0 L{w / 2},{h} M0,{h / 2} L{w},{h / 2}" stroke="#ffffff" stroke-width="9"/>')
            g.append(f'<path d="M{w / 2},0 L{w / 2},{h} M0,{h / 2} L{w},{h / 2}" stroke="{rgb(red)}" stroke-width="5"/>')
        elif kind == "French":
            for i, c in enumerate(((0, 85, 164), (255, 255, 255), (239, 65, 53))):
                g.append(rect(i * w / 3, 0, w / 3 + 0.5, h, 0, rgb(c)))
        elif kind == "German":
            for i, c in enumerate(((20, 20, 20), (221, 0, 0), (255, 206, 0))):
                g.append(rect(0, i * h / 3, w, h / 3 + 0.5, 0, rgb(c)))
        elif kind == "Spanish":
            g.append(rect(0, 0, w, h, 0, rgb((198, 11, 30))))
            g.append(rect(0, h / 4, w, h / 2, 0, rgb((255, 196, 0))))
            g.append(rect(12, 12, 7, 8, 1.5, rgb((198, 11, 30)), 'fill-opacity="0.7"'))
        elif kind == "Italian":
            for i, c in enumerate(((0, 146, 70), (255, 255, 255), (206, 43, 55))):
                g.append(rect(i * w / 3, 0, w / 3 + 0.5, h, 0, rgb(c)))
        elif kind == "Portuguese":
            g.append(rect(0, 0, w, h, 0, rgb((255, 0, 0))))
            g.append(rect(0, 0, w * 0.4, h, 0, rgb((0, 102, 0))))
            g.append(f'<circle cx="{f(w * 0.4)}" cy="{h / 2}" r="7" fill="none" stroke="#ffe000" stroke-width="2.2"/>')
            g.append(rect(w * 0.4 - 3, h / 2 - 3.5, 6, 7, 1.5, "#ffffff", 'stroke="#d00000" stroke-width="1"'))
        # a soft sheen and a fine edge keep the flags in the calm style
        return (clip + f'<g clip-path="url(#{p}c)">' + "".join(g) +
                rect(0, 0, w, h / 2, 0, "#ffffff", 'fill-opacity="0.12"') + "</g>" +
                rect(1, 1, w - 2, h - 2, 4, "none", 'stroke="#000000" stroke-opacity="0.25" stroke-width="1"'))

    return Frame(f"sprLang{kind}.png", w, h, body)


LANGS = ["English", "French", "German", "Spanish", "Italian", "Portuguese"]


# ---------------------------------------------------------------- sheets


def main_menu_frames():
    fr = []

    def title(p):
        return (grid_emblem(58, 60, 84) +
                word("SUDOKU", 250, 60, 58, UI["ink"], 13, gap=0.14) +
                f'<path d="M120,104 L380,104" stroke="{rgb(UI["gold"])}" stroke-width="3" stroke-linecap="round"/>')

    fr.append(Frame("sprMainMenuTitle.png", 400, 120, title))
    pair(fr, "btnPlay", 280, 88, pill_button(280, 88, UI["primary"], "play", icon_size=46))
    pair(fr, "btnAllPacks", 280, 88, pill_button(280, 88, UI["gold"], "packs", icon_color=(90, 62, 20), icon_size=40))
    for name, ic in (("btnStats", "bars"), ("btnLeaderboard", "trophy"), ("btnOptions", "gear")):
        pair(fr, name, 88, 88, square_icon_button(88, ic))

    def lang_button(pressed):
        def body(p):
            out, dy = pill(p, 72, 56, UI["panel"], pressed, rx=16, edge=UI["panel_edge"])
            return out + rect(10, 9 + dy, 52, 36, 5, "none", f'stroke="{rgb(UI["panel_edge"])}" stroke-width="1.2"')
        return body

    fr.append(Frame("btnLanguage.png", 72, 56, lang_button(False)))
    fr.append(Frame("btnLanguage-down.png", 72, 56, lang_button(True)))
    fr += [flag(k) for k in LANGS]
    return fr


def sign_in_frames():
    fr = [Frame("sprBkg.png", 400, 300, lambda p: panel(p, 400, 300, 24) + rect(
        1, 1, 398, 64, 24, rgb(UI["header"]), 'fill-opacity="0.8"'))]
    pair(fr, "btnSignIn", 200, 60, pill_button(200, 60, UI["primary"]))
    pair(fr, "btnSkip", 200, 60, pill_button(200, 60, UI["secondary"]))
    return fr


def header_band(w=480, h=84):
    def body(p):
        return (f'<defs>{lin_grad(p + "h", lighten(UI["header"], 0.3), UI["header"])}</defs>'
                + rect(0, 0, w, h - 4, 0, f"url(#{p}h)")
                + rect(0, h - 4, w, 4, 0, rgb(SHADOW), 'fill-opacity="0.08"')
                + f'<path d="M0,{h - 4.5} L{w},{h - 4.5}" stroke="{rgb(UI["panel_edge"])}" stroke-width="1"/>')
    return body


def chapter_frames():
    fr = [Frame("bkgHeaderMask.png", 480, 84, header_band())]
    for name in ("Flash", "Easy", "Medium", "Hard", "Expert"):
        pair(fr, f"btn{name}", 360, 76, card(360, 76, UI["difficulty"][name], MARKS[name]))
    pair(fr, "btnResume", 360, 76, card(360, 76, UI["green"], "play"))
    fr.append(Frame("btnResumeDisable.png", 360, 76, card(360, 76, UI["green"], "play", disabled=True)[0]))
    pair(fr, "btnBack", 56, 56, round_icon_button(56, "back"))
    pair(fr, "btnTutorial", 56, 56, round_icon_button(56, "?"))

    def mode_button(pressed):
        def body(p):
            out, dy = pill(p, 170, 52, UI["panel"], pressed, edge=UI["panel_edge"])
            return out + rect(14, 10 + dy, 28, 28, 7, "#ffffff", f'stroke="{rgb(UI["primary"])}" stroke-width="2"')
        return body

    for name in ("btnPromode", "btnTrainingmode"):
        fr.append(Frame(f"{name}.png", 170, 52, mode_button(False)))
        fr.append(Frame(f"{name}-down.png", 170, 52, mode_button(True)))
    fr.append(Frame("sprTickMark.png", 28, 28, lambda p: icon("tick", 14, 14, 26, UI["primary"], 3.2)))
    return fr


def puzzle_pack_frames():
    fr = []
    for name in ("Flash", "Easy", "Medium", "Hard", "Expert", "All"):
        col = UI["difficulty"][name]

        def tab(selected, col=col, name=name):
            def body(p):
                if selected:
                    out, dy = pill(p, 76, 56, col, False, rx=14)
                    return out + difficulty_mark(MARKS[name], 38, 26, 20, (255, 255, 255))
                out, dy = pill(p, 76, 56, UI["panel"], False, rx=14, edge=UI["panel_edge"])
                return out + difficulty_mark(MARKS[name], 38, 26, 20, darken(col, 0.15))
            return body

        fr.append(Frame(f"btn{name}.png", 76, 56, tab(True)))
        fr.append(Frame(f"btn{name}-down.png", 76, 56, tab(False)))
    for name in ("Flash", "Easy", "Medium", "Hard", "Expert"):
        col = UI["difficulty"][name]

        def pack(p, col=col, name=name):
            out, dy = pill(p, 400, 100, UI["panel"], False, rx=18, edge=UI["panel_edge"])
            out += rect(1, 1, 16, 95, 8, rgb(col))
            out += rect(9, 1, 10, 95, 0, rgb(col))
            out += f'<circle cx="366" cy="48" r="22" fill="{rgb(lighten(col, 0.55))}"/>'
            out += difficulty_mark(MARKS[name], 366, 48, 24, darken(col, 0.25))
            return out

        fr.append(Frame(f"btn{name}Pack.png", 400, 100, pack))
    pair(fr, "btnback", 56, 56, round_icon_button(56, "back"))
    return fr


def level_pack_frames():
    fr = []

    def level(pressed):
        def body(p):
            out, dy = pill(p, 370, 90, UI["panel"], pressed, rx=16, edge=UI["panel_edge"])
            out += f'<circle cx="25" cy="{f(43 + dy)}" r="19" fill="{rgb(UI["header"])}"/>'
            return out
        return body

    fr.append(Frame("LevelPackBtn.png", 370, 90, level(False)))
    fr.append(Frame("LevelPackBtn-down.png", 370, 90, level(True)))

    def solved(p):
        pts = []
        for k in range(24):
            a = math.radians(k * 15)
            r = 17 if k % 2 == 0 else 15
            pts.append(f"{f(18 + r * math.cos(a))},{f(18 + r * math.sin(a))}")
        return (f'<path d="M{" L".join(pts)} Z" fill="{rgb(UI["green"])}"/>'
                f'<circle cx="18" cy="18" r="12" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1"/>'
                + icon("tick", 18, 18.5, 20, (255, 255, 255), 3.4))

    fr.append(Frame("sprSolved.png", 36, 36, solved))

    def ornament(p):
        c = UI["ink"]
        return (f'<path d="M20,32 L112,32 M188,32 L280,32" stroke="{rgb(lighten(c, 0.45))}" stroke-width="2" '
                'stroke-linecap="round"/>' + grid_emblem(150, 32, 48)
                + f'<circle cx="20" cy="32" r="3" fill="{rgb(UI["gold"])}"/><circle cx="280" cy="32" r="3" fill="{rgb(UI["gold"])}"/>')

    fr.append(Frame("sprPuzzleP.png", 300, 64, ornament))
    pair(fr, "btnback", 56, 56, round_icon_button(56, "back"))
    return fr


# ---------------------------------------------------------------- loose files


def swatch(name):
    """A 3 × 3 corner of a board in one look, drawn from that look's own frames."""
    t = THEMES[name]
    frames = {fr.name: fr for fr in theme_frames(name)}
    layout = [[5, 0, 3], [0, 7, 0], [1, 0, 9]]

    def body(p):
        out = [f'<defs><clipPath id="{p}k"><rect x="0" y="0" width="96" height="96" rx="14"/></clipPath></defs>',
               f'<g clip-path="url(#{p}k)">', rect(0, 0, 96, 96, 0, rgb(t["plate"]))]
        n = 0
        for r in range(3):
            for c in range(3):
                x, y = 2 + c * 31.3, 2 + r * 31.3
                d = layout[r][c]
                names = ["spr-block.png"] + ([f"filled-block{d}.png"] if d else [])
                for fn in names:
                    n += 1
                    fr = frames[fn]
                    inner = fr.body(f"{p}{n}_")
                    if t["dark"] and fn != "spr-block.png":
                        tc = t["tint_default"]
                        inner = (f'<defs><filter id="{p}t{n}" color-interpolation-filters="sRGB"><feColorMatrix values="'
                                 f'{f(tc[0] / 255)} 0 0 0 0 0 {f(tc[1] / 255)} 0 0 0 0 0 {f(tc[2] / 255)} 0 0 0 0 0 1 0"/>'
                                 f'</filter></defs><g filter="url(#{p}t{n})">{inner}</g>')
                    out.append(f'<svg x="{f(x)}" y="{f(y)}" width="30" height="30" viewBox="0 0 46 46">{inner}</svg>')
        out.append("</g>")
        out.append(rect(1, 1, 94, 94, 13, "none", f'stroke="{rgb(UI["panel_edge"])}" stroke-width="2"'))
        return "".join(out)

    return Frame(f"ui/theme{name}.png", 96, 96, body)


def toggle(on, pressed=False, disabled=False):
    def body(p):
        col = UI["green"] if on else (196, 190, 180)
        if disabled:
            col = mix(col, (235, 232, 226), 0.6)
        track = rect(2, 6, 68, 28, 14, rgb(col), f'stroke="{rgb(darken(col, 0.15))}" stroke-width="1"')
        kx = 52 if on else 20
        knob_fill = (255, 255, 255) if not pressed else (236, 236, 236)
        knob = (f'<circle cx="{kx}" cy="21" r="13" fill="{rgb(SHADOW)}" fill-opacity="0.15"/>'
                f'<circle cx="{kx}" cy="20" r="12" fill="{rgb(knob_fill)}" stroke="{rgb(darken(col, 0.1))}" stroke-width="1"/>')
        return track + knob
    return body


def spinner_ring(size, color):
    def body(p):
        r = size / 2 - 4
        c = size / 2
        return (f'<circle cx="{c}" cy="{c}" r="{f(r)}" fill="none" stroke="{rgb(color)}" stroke-opacity="0.2" stroke-width="5"/>'
                f'<path d="M{c},{f(c - r)} A{f(r)},{f(r)} 0 0,1 {f(c + r)},{c}" fill="none" stroke="{rgb(color)}" '
                'stroke-width="5" stroke-linecap="round"/>')
    return body


def bubble(w, h, fill, edge):
    def body(p):
        b = h - 14
        return (f'<path d="M14,2 L{w - 14},2 C{w - 8},2 {w - 2},8 {w - 2},14 L{w - 2},{b - 12} C{w - 2},{b - 6} {w - 8},{b} '
                f'{w - 14},{b} L{w / 2 + 8},{b} L{w / 2},{h - 3} L{w / 2 - 8},{b} L14,{b} C8,{b} 2,{b - 6} 2,{b - 12} '
                f'L2,14 C2,8 8,2 14,2 Z" fill="{rgb(fill)}" stroke="{rgb(edge)}" stroke-width="1.5"/>')
    return body


def loose_frames():
    fr = []

    def bg(p):
        return (f'<defs>{lin_grad(p + "g", UI["bg_top"], UI["bg_bottom"])}'
                f'{noise_filter(p + "n", "0.6", (150, 140, 120), 0.025, 31)}</defs>'
                + rect(0, 0, 480, 800, 0, f"url(#{p}g)")
                + "".join(rect(40 + 136 * c, 120 + 136 * r, 128, 128, 22, "#ffffff", 'fill-opacity="0.18"')
                          for r in range(5) for c in range(3))
                + rect(0, 0, 480, 800, 0, "#000", f'filter="url(#{p}n)"'))

    fr.append(Frame("BG-gradient.jpg", 480, 800, bg))
    fr.append(Frame("bkgHeaderMask.png", 480, 84, header_band()))

    def profile(p):
        return (f'<circle cx="32" cy="32" r="30" fill="{rgb(UI["header"])}" stroke="{rgb(UI["panel_edge"])}" stroke-width="2"/>'
                f'<circle cx="32" cy="25" r="10" fill="{rgb(UI["soft_ink"])}"/>'
                f'<path d="M14,52 C16,40 24,36 32,36 C40,36 48,40 50,52 Z" fill="{rgb(UI["soft_ink"])}"/>')

    fr.append(Frame("profilePicMainmenu.png", 64, 64, profile))
    fr.append(Frame("btnBack.png", 56, 56, round_icon_button(56, "back")[0]))

    def lang_row(chosen):
        def body(p):
            fill = UI["panel"] if not chosen else lighten(UI["primary"], 0.78)
            out, dy = pill(p, 400, 72, fill, False, rx=20, edge=UI["panel_edge"] if not chosen else UI["primary"])
            if chosen:
                out += icon("tick", 368, 33, 26, UI["primary"], 3)
            return out
        return body

    fr.append(Frame("btnLanguage.png", 400, 72, lang_row(False)))
    fr.append(Frame("btnLanguage-disable.png", 400, 72, lang_row(True)))
    fr.append(Frame("sprDummyLevel.png", 400, 24, lambda p: f'<path d="M120,12 L280,12" stroke="{rgb(UI["panel_edge"])}" '
                    'stroke-width="1" stroke-opacity="0.6"/>'))
    fr.append(Frame("sprLevelLoading.png", 48, 48, spinner_ring(48, UI["primary"])))

    # the quit dialog (built in code from files)
    fr.append(Frame("bkgQuitGame.png", 400, 560, lambda p: panel(p, 400, 560, 28)))
    fr.append(Frame("btnYes.png", 150, 56, pill_button(150, 56, UI["primary"])[0]))
    fr.append(Frame("btnNo.png", 150, 56, pill_button(150, 56, UI["soft_ink"])[0]))

    def rating(p):
        out, dy = pill(p, 320, 80, lighten(UI["gold"], 0.72), False, rx=22, edge=UI["gold"])
        return out

    fr.append(Frame("btnRating.png", 320, 80, rating))
    fr.append(Frame("sprStarQuitGame.png", 44, 44, lambda p: icon("star", 22, 22, 42, UI["gold"], fill=UI["gold"])
                    + icon("star", 22, 22, 42, darken(UI["gold"], 0.2), 0.8)))

    def brindle(p):
        out, dy = pill(p, 320, 100, (250, 246, 236), False, rx=20, edge=UI["panel_edge"])
        cols = [UI["difficulty"][k] for k in ("Flash", "Easy", "Medium", "Hard", "Expert")]
        for i in range(5):
            for j in range(2):
                c = cols[(i + j * 2) % 5]
                out += rect(18 + i * 58, 16 + j * 36, 50, 30, 8, rgb(c), f'fill-opacity="{0.85 - 0.25 * j}"')
        return out

    fr.append(Frame("btnBrindle.png", 320, 100, brindle))
    for name, ic in (("btnShareQuitGame", "share"), ("btnLikeQuitGame", "thumb"), ("btnFeedbackQuitGame", "mail")):
        fr.append(Frame(f"{name}.png", 140, 56, pill_button(140, 56, UI["primary"], ic, icon_size=26, icon_x=30)[0]))

    # shared dialog pieces
    fr.append(Frame("ui/panel.png", 96, 96, lambda p: panel(p, 96, 96, 22), insets=(32, 32, 32, 32)))
    fr.append(Frame("ui/panelHeader.png", 96, 64, lambda p: rect(1, 1, 94, 62, 20, rgb(UI["header"]),
                    f'stroke="{rgb(UI["panel_edge"])}" stroke-width="1.2"'), insets=(32, 24, 32, 24)))
    fr.append(Frame("ui/dimmer.png", 16, 16, lambda p: rect(0, 0, 16, 16, 0, "#1e2430", 'fill-opacity="0.6"')))
    for name, colour in (("ui/btnPrimary", UI["primary"]), ("ui/btnSecondary", UI["secondary"])):
        b = pill_button(200, 60, colour)
        fr.append(Frame(f"{name}.png", 200, 60, b[0]))
        fr.append(Frame(f"{name}-down.png", 200, 60, b[1]))
    for name, ic, size in (("ui/btnClose", "cross", 44), ("ui/btnMenu", "house", 44), ("ui/btnHome", "house", 60)):
        if ic == "cross":
            def close(pressed, size=size):
                def body(p):
                    r = size / 2
                    base = darken(UI["panel"], 0.08) if pressed else UI["panel"]
                    return (f'<circle cx="{r}" cy="{r}" r="{r - 2}" fill="{rgb(base)}" stroke="{rgb(UI["panel_edge"])}" stroke-width="1.5"/>'
                            f'<path d="M{r - 7},{r - 7} L{r + 7},{r + 7} M{r + 7},{r - 7} L{r - 7},{r + 7}" '
                            f'stroke="{rgb(UI["ink"])}" stroke-width="3" stroke-linecap="round"/>')
                return body
            b = (close(False), close(True))
        else:
            b = round_icon_button(size, ic)
        fr.append(Frame(f"{name}.png", size, size, b[0]))
        fr.append(Frame(f"{name}-down.png", size, size, b[1]))
    b = pill_button(200, 60, UI["green"], "forward", icon_size=24, icon_x=176)
    fr.append(Frame("ui/btnPlayMore.png", 200, 60, b[0]))
    fr.append(Frame("ui/btnPlayMore-down.png", 200, 60, b[1]))
    b = pill_button(200, 52, UI["gold"], "trophy", icon_color=(90, 62, 20), icon_size=24, icon_x=26)
    fr.append(Frame("ui/btnActivateScore.png", 200, 52, b[0]))
    fr.append(Frame("ui/btnActivateScore-down.png", 200, 52, b[1]))
    fr.append(Frame("ui/toggleOn.png", 72, 40, toggle(True)))
    fr.append(Frame("ui/toggleOn-down.png", 72, 40, toggle(True, pressed=True)))
    fr.append(Frame("ui/toggleOff.png", 72, 40, toggle(False)))
    fr.append(Frame("ui/toggleOff-down.png", 72, 40, toggle(False, pressed=True)))
    fr.append(Frame("ui/toggleOff-disable.png", 72, 40, toggle(False, disabled=True)))
    fr.append(Frame("ui/tick.png", 28, 28, lambda p: icon("tick", 14, 14, 26, UI["primary"], 3.2)))
    fr.append(Frame("ui/infoBubble.png", 96, 64, bubble(96, 64, (255, 255, 255), UI["panel_edge"]),
                    insets=(24, 20, 24, 28)))
    b = round_icon_button(32, "info")
    fr.append(Frame("ui/btnInfoSmall.png", 32, 32, b[0]))
    fr.append(Frame("ui/btnInfoSmall-down.png", 32, 32, b[1]))
    fr.append(Frame("ui/iconSoundOn.png", 32, 32, lambda p: icon("speaker", 16, 16, 28, UI["primary"], 2.2)))
    fr.append(Frame("ui/iconSoundOff.png", 32, 32, lambda p: icon("speakeroff", 16, 16, 28, UI["soft_ink"], 2.2)))
    fr.append(Frame("ui/rowHighlight.png", 64, 32, lambda p: rect(1, 1, 62, 30, 10, rgb(lighten(UI["gold"], 0.6)),
                    f'stroke="{rgb(UI["gold"])}" stroke-width="1.5"'), insets=(16, 12, 16, 12)))
    fr.append(Frame("ui/sectionRule.png", 400, 4, lambda p: rect(0, 1.5, 400, 1, 0, rgb(UI["panel_edge"]))))
    fr.append(Frame("ui/sparkle.png", 24, 24, lambda p: icon("sparkle", 12, 12, 24, UI["gold"])))
    fr += [swatch(n) for n in THEMES]
    fr.append(Frame("ui/tutorialHand.png", 48, 56, lambda p: (
        f'<g transform="translate(0,4)">' + icon("hand", 24, 26, 46, (255, 255, 255), 5.0) +
        icon("hand", 24, 26, 46, UI["ink"], 2.0) + "</g>")))
    fr.append(Frame("ui/tutorialCaption.png", 96, 64, lambda p: panel(p, 96, 64, 20), insets=(24, 24, 24, 24)))

    def banner(p):
        out = f'<defs>{lin_grad(p + "g", lighten(UI["primary"], 0.15), UI["primary_dark"], horizontal=True)}</defs>'
        out += rect(0, 10, 480, 76, 0, f"url(#{p}g)")
        out += rect(0, 14, 480, 2, 0, "#ffffff", 'fill-opacity="0.35"') + rect(0, 80, 480, 2, 0, "#ffffff", 'fill-opacity="0.35"')
        for k in range(5):
            out += icon("sparkle", 40 + k * 100, 48, 14, UI["gold"])
        return out

    fr.append(Frame("ui/tutorialStart.png", 480, 96, banner))
    fr += tutorial_frames()
    return fr


def tutorial_frames():
    """Pictures for the tutorial scenes: a small board, a cell of notes, the hint bulb."""
    t = THEMES["Tiles"]
    tiles = {fr.name: fr for fr in theme_frames("Tiles")}
    puzzle = PUZZLE

    def board(p):
        out = [f'<svg x="0" y="0" width="300" height="300" viewBox="0 0 440 440">{tiles["boardGrid.png"].body(p + "g")}']
        for i, ch in enumerate(puzzle):
            if ch == "0":
                continue
            r, c = divmod(i, 9)
            x, y = cell_centre(c) - 23, cell_centre(r) - 23
            out.append(f'<svg x="{x}" y="{y}" width="46" height="46" viewBox="0 0 46 46">'
                       f'{tiles[f"filled-block{ch}.png"].body(f"{p}{i}_")}</svg>')
        out.append("</svg>")
        return "".join(out)

    def notes(p):
        out = [f'<svg x="0" y="0" width="96" height="96" viewBox="0 0 46 46">{tiles["spr-block.png"].body(p + "c")}</svg>']
        for k, d in enumerate((1, 4, 5, 9)):
            col, row = (d - 1) % 3, (d - 1) // 3
            x, y = 48 + (col - 1) * 31 - 14, 48 + (row - 1) * 31 - 14
            out.append(f'<svg x="{x}" y="{y}" width="28" height="28" viewBox="0 0 14 14">'
                       f'{tiles[f"notes-count{d}.png"].body(f"{p}n{k}_")}</svg>')
        return "".join(out)

    def hint(p):
        return (f'<circle cx="32" cy="32" r="28" fill="{rgb(t["accent"])}" fill-opacity="0.3"/>'
                + icon("bulb", 32, 32, 40, t["key_ink"], 2.2))

    return [Frame("ui/tutorialBoard.png", 300, 300, board), Frame("ui/tutorialNotes.png", 96, 96, notes),
            Frame("ui/tutorialHint.png", 64, 64, hint)]
