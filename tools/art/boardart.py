# The frames of one board look: cells, digits, notes, markers, pads, header buttons, background.
from palettes import THEMES
from svgkit import (
    glyph, icon, lighten, darken, mix, material, noise_filter, rect, rgb, rough_filter, stitches, f, lin_grad,
)

CELL = 46
KEY_W, KEY_H = 48, 58
GIVEN_W, ENTRY_W, NOTE_W = 12.5, 7.5, 13
DIGIT_H = 32
NOTE_H = 12


class Frame:
    """One picture: a name, a size in design units, markup drawn from an id prefix, insets."""

    def __init__(self, name, w, h, body, insets=None):
        self.name, self.w, self.h, self.body, self.insets = name, w, h, body, insets


def painting_key(t):
    """Ground of the number key whose digit is being painted."""
    return mix(t["key"], t["accent"], t.get("paint", 0.3))


def cell_centre(i):
    """Centre of 0-based cell column/row i inside the 440-unit grid."""
    return 220 + 48 * (i - 4) + 4 * (i // 3 - 1)


def digit(p, t, ch, cx, cy, h, color, weight):
    kind = t["material"]
    if kind == "brushed":  # engraved: a light lip under the cut
        return glyph(ch, cx + 0.5, cy + 0.6, h, (255, 255, 255), weight, opacity=0.55) + glyph(
            ch, cx, cy, h, color, weight)
    if kind == "woodgrain":  # burnt in: a soft scorch around the line
        return glyph(ch, cx, cy, h, color, weight + 6, opacity=0.16) + glyph(ch, cx, cy, h, color, weight)
    if kind == "chalk":
        return f'<defs>{rough_filter(p + "r", 1.1)}</defs>' + glyph(
            ch, cx, cy, h, color, weight, extra=f' filter="url(#{p}r)"')
    if kind == "weave":  # embroidery thread: a sheen of stitches along the line
        s = glyph(ch, cx, cy, h, color, weight)
        sheen = glyph(ch, cx, cy, h, lighten(color, 0.45), weight * 0.28, opacity=0.45,
                      extra=' stroke-dasharray="5 4"')
        return s + sheen
    return glyph(ch, cx, cy, h, color, weight)


def cell_ground(p, t, seed=1):
    return material(p, t["material"], 0, 0, CELL, CELL, 5, t["cell"], t["cell_edge"], seed=seed)


def wash(color, rx=5):
    r, g, b, a = color
    return rect(0, 0, CELL, CELL, rx, rgb((r, g, b)), f'fill-opacity="{f(a)}"')


def ring(color, width=3.0, rx=5, opacity=1.0):
    i = width / 2
    return rect(i, i, CELL - width, CELL - width, max(rx - i, 0), "none",
                f'stroke="{rgb(color)}" stroke-width="{f(width)}" stroke-opacity="{f(opacity)}"')


def key_ground(p, t, w, h, rx, disabled=False, pressed=False, seed=3):
    base = t["key"]
    if disabled:
        base = mix(base, t["plate"], 0.45)
    if pressed:
        base = darken(base, 0.12)
    out = material(p, t["material"], 0, 0, w, h, rx, base, t["key_edge"], seed=seed, strength=0.8)
    if t["material"] == "weave":
        out += stitches(0, 0, w, h, rx, t["key_edge"], inset=2.6)
    return out


def round_button(p, t, size, icon_name, pressed=False, seed=5):
    """A round theme button holding an icon; pressed is darker and the icon sits lower."""
    r = size / 2
    base = darken(t["key"], 0.12) if pressed else t["key"]
    dy = 0.8 if pressed else 0
    gid = p + "b"
    out = (f'<defs>{lin_grad(gid, lighten(base, 0.08), darken(base, 0.06))}</defs>'
           f'<circle cx="{f(r)}" cy="{f(r)}" r="{f(r - 1)}" fill="url(#{gid})" stroke="{rgb(t["key_edge"])}" stroke-width="1.2"/>')
    if t["material"] == "weave":
        out += (f'<circle cx="{f(r)}" cy="{f(r)}" r="{f(r - 3.5)}" fill="none" stroke="{rgb(t["key_edge"])}" '
                'stroke-width="0.7" stroke-dasharray="2 1.4"/>')
    out += icon(icon_name, r, r + dy, size * 0.55, t["key_ink"], 2.0)
    return out


def rect_button(p, t, w, h, icon_name, state="normal", icon_size=26, icon_x=None):
    out = key_ground(p, t, w, h, 10, disabled=(state == "disable"), pressed=(state == "down"))
    ink = t["key_ink"] if state != "disable" else mix(t["key_ink"], t["key"], 0.55)
    dy = 0.8 if state == "down" else 0
    out += icon(icon_name, icon_x if icon_x is not None else w / 2, h / 2 + dy, icon_size, ink, 2.2)
    return out


def background(p, t, name):
    kind = t["material"]
    top, bottom = t["bkg"]
    if name == "Coffee":
        # a light, slightly textured plate the board tints and stretches
        w = h = 64
        return Frame("bkg.png", w, h, lambda p: (
            f'<defs>{lin_grad(p + "g", top, bottom)}{noise_filter(p + "n", "0.6", (200, 180, 150), 0.05, 4)}</defs>'
            + rect(0, 0, w, h, 0, f"url(#{p}g)") + rect(0, 0, w, h, 0, "#000", f'filter="url(#{p}n)"')),
            insets=(24, 24, 24, 24))
    w, h = (120, 200) if name == "NightMode" else (240, 400)

    def body(p):
        out = [f'<defs>{lin_grad(p + "g", top, bottom)}']
        if kind == "brushed":
            out.append(noise_filter(p + "n", "0.003 0.5", (0, 0, 0), 0.22, 11, bias=-0.3))
            out.append(noise_filter(p + "l", "0.004 0.8", (255, 255, 255), 0.08, 12, bias=-0.35))
        elif kind == "woodgrain":
            out.append(noise_filter(p + "n", "0.006 0.07", (20, 10, 4), 0.45, 13, octaves=4, kind="turbulence",
                                    bias=-0.1))
            out.append(noise_filter(p + "l", "0.9", (255, 220, 180), 0.04, 14))
        elif kind == "chalk":
            out.append(noise_filter(p + "n", "0.02", (200, 220, 210), 0.12, 15, octaves=3, bias=-0.4))
            out.append(noise_filter(p + "l", "1.1", (230, 240, 235), 0.07, 16, bias=-0.4))
        elif kind == "weave":
            out.append(
                f'<pattern id="{p}w" width="2.4" height="2.4" patternUnits="userSpaceOnUse">'
                f'<path d="M0,0.6 L2.4,0.6" stroke="{rgb(lighten(top, 0.35))}" stroke-width="0.5" stroke-opacity="0.35"/>'
                f'<path d="M1.8,0 L1.8,2.4" stroke="{rgb(darken(bottom, 0.35))}" stroke-width="0.6" stroke-opacity="0.45"/>'
                "</pattern>")
            out.append(noise_filter(p + "n", "0.01 0.2", (10, 20, 40), 0.25, 17, bias=-0.2))
        elif kind == "night":
            out.append(noise_filter(p + "n", "0.5", (120, 140, 200), 0.04, 18))
        else:  # glaze: soft gradient and large faint tiles
            out.append(noise_filter(p + "n", "0.7", (120, 140, 170), 0.035, 19))
        out.append("</defs>")
        out.append(rect(0, 0, w, h, 0, f"url(#{p}g)"))
        if kind == "weave":
            out.append(rect(0, 0, w, h, 0, f"url(#{p}w)"))
        out.append(rect(0, 0, w, h, 0, "#000", f'filter="url(#{p}n)"'))
        if kind in ("brushed", "woodgrain", "chalk"):
            out.append(rect(0, 0, w, h, 0, "#000", f'filter="url(#{p}l)"'))
        if kind == "glaze":
            for i in range(1, 6):
                out.append(f'<path d="M{i * 40},0 L{i * 40},{h}" stroke="#ffffff" stroke-opacity="0.55" stroke-width="0.8"/>')
            for j in range(1, 10):
                out.append(f'<path d="M0,{j * 40} L{w},{j * 40}" stroke="#ffffff" stroke-opacity="0.55" stroke-width="0.8"/>')
        return "".join(out)

    return Frame("bkg.png", w, h, body)


def board_plate(p, t, w, h, rx):
    out = material(p, t["material"], 0, 0, w, h, rx, t["plate"], darken(t["plate"], 0.3), seed=21, strength=0.7)
    if t["material"] == "weave":
        out += stitches(0, 0, w, h, rx, (236, 228, 212), inset=3.2, width=0.9, opacity=0.9)
    return out


def board_grid(p, t):
    """The 81 cell grounds on the plate; under the transparent digits of the dark looks."""
    out = [board_plate(p, t, 440, 440, 6)]
    gid = p + "c"
    out.append(f'<defs>{lin_grad(gid, lighten(t["cell"], 0.03), darken(t["cell"], 0.03))}'
               f'{noise_filter(p + "n", "0.7", (128, 128, 128), 0.04, 22)}</defs>')
    for r in range(9):
        for c in range(9):
            x, y = cell_centre(c) - 23, cell_centre(r) - 23
            out.append(rect(x, y, CELL, CELL, 5, f"url(#{gid})"))
    out.append(rect(0, 0, 440, 440, 6, "#000", f'filter="url(#{p}n)"'))
    return "".join(out)


def theme_frames(name):
    t = THEMES[name]
    dark = t["dark"]
    frames = []
    add = frames.append

    # cells and digits
    if dark:
        add(Frame("spr-block.png", CELL, CELL, lambda p: cell_ground(p, t)))
        add(Frame("filled-block.png", CELL, CELL, lambda p: ""))
    else:
        add(Frame("spr-block.png", CELL, CELL, lambda p: cell_ground(p, t)))
        add(Frame("filled-block.png", CELL, CELL, lambda p: cell_ground(p, t)))
    for d in range(1, 10):
        ch = str(d)

        def given(p, ch=ch):
            g = "" if dark else cell_ground(p, t)
            return g + digit(p, t, ch, 23, 23, DIGIT_H, t["given"], GIVEN_W)

        def entry(p, ch=ch):
            g = "" if dark else cell_ground(p, t)
            return g + digit(p, t, ch, 23, 23, DIGIT_H, t["entry"], ENTRY_W)

        def num(p, ch=ch):
            r, g_, b, a = t["num_ground"]
            if a >= 1:
                g = material(p, t["material"], 0, 0, CELL, CELL, 5, (r, g_, b), darken((r, g_, b), 0.15), seed=2)
            else:
                g = wash(t["num_ground"])
            return g + ring(t["match_ring"], 2.0, opacity=0.8) + digit(p, t, ch, 23, 23, DIGIT_H, t["num_ink"], GIVEN_W)

        def rowcol(p, ch=ch):
            r, g_, b, a = t["rowcol_ground"]
            if a >= 1:
                g = material(p, t["material"], 0, 0, CELL, CELL, 5, (r, g_, b), darken((r, g_, b), 0.15), seed=3)
            else:
                g = wash(t["rowcol_ground"])
            return g + digit(p, t, ch, 23, 23, DIGIT_H, t["rowcol_ink"], GIVEN_W)

        def note(p, ch=ch):
            return digit(p, t, ch, 7, 7, NOTE_H, t["note"], NOTE_W)

        add(Frame(f"filled-block{d}.png", CELL, CELL, given))
        add(Frame(f"filled-block{d}-entry.png", CELL, CELL, entry))
        add(Frame(f"filled-num-block{d}.png", CELL, CELL, num))
        add(Frame(f"filled-rowcol-block{d}.png", CELL, CELL, rowcol))
        add(Frame(f"notes-count{d}.png", 14, 14, note))

    # markers
    def marker(key, ring_key=None, ring_w=3.0):
        def body(p):
            out = wash(t[key])
            if ring_key:
                out += ring(t[ring_key], ring_w)
            return out
        return body

    add(Frame("spr-red-blur.png", CELL, CELL, marker("unit")))
    add(Frame("spr-green.png", CELL, CELL, marker("match", "match_ring")))
    add(Frame("spr-red.png", CELL, CELL, marker("select", "select_ring")))

    # pads
    for d in range(1, 10):
        ch = str(d)
        k = (d - 1) % 3
        row = (d - 1) // 3

        def key(p, ch=ch, painting=False):
            # The disabled picture marks the digit being painted, so it reads as chosen, not greyed.
            if not painting:
                return key_ground(p, t, KEY_W, KEY_H, 9) + digit(p, t, ch, KEY_W / 2, KEY_H / 2 + 1, 30, t["key_ink"], 11)
            return (material(p, t["material"], 0, 0, KEY_W, KEY_H, 9, painting_key(t), t["key_edge"], seed=3,
                             strength=0.8)
                    + rect(1.5, 1.5, KEY_W - 3, KEY_H - 3, 8, "none", f'stroke="{rgb(t["accent"])}" stroke-width="3"')
                    + digit(p, t, ch, KEY_W / 2, KEY_H / 2 + 1, 30, t["key_ink"], 13))

        def note_key(p, ch=ch, k=k, row=row, disabled=False):
            ink = t["key_ink"] if not disabled else mix(t["key_ink"], mix(t["key"], t["plate"], 0.45), 0.6)
            out = key_ground(p, t, KEY_W, KEY_H, 9, disabled=disabled)
            for kk in range(3):
                for rr in range(3):
                    out += (f'<circle cx="{f(12 + kk * 12)}" cy="{f(15 + rr * 14)}" r="1.1" fill="{rgb(ink)}" '
                            'fill-opacity="0.25"/>')
            return out + digit(p, t, ch, 12 + k * 12, 15 + row * 14, 13, ink, 10)

        add(Frame(f"footerblock{d}.png", KEY_W, KEY_H, key))
        add(Frame(f"footerblock{d}-disable.png", KEY_W, KEY_H, lambda p, key=key: key(p, painting=True)))
        add(Frame(f"footerblock-note{d}.png", KEY_W, KEY_H, note_key))
        add(Frame(f"footerblock-note{d}-disable.png", KEY_W, KEY_H,
                  lambda p, note_key=note_key: note_key(p, disabled=True)))

        def badge(p, ch=ch):
            return (f'<circle cx="16" cy="16" r="15" fill="{rgb(t["key_ink"])}"/>'
                    f'<circle cx="16" cy="16" r="13.6" fill="none" stroke="{rgb(t["key"])}" stroke-width="1.2" stroke-opacity="0.6"/>'
                    + glyph(ch, 16, 16, 18, t["key"], 13))

        add(Frame(f"digits-count{d}.png", 32, 32, badge))

    add(Frame("footerblock-note.png", KEY_W, KEY_H, lambda p: rect(
        1.5, 1.5, KEY_W - 3, KEY_H - 3, 8, rgb(t["accent"]),
        f'fill-opacity="0.22" stroke="{rgb(t["accent"])}" stroke-width="3"')))
    add(Frame("btn-pen-nib.png", 56, 56, lambda p: round_button(p, t, 56, "pen")))
    add(Frame("btn-pencil-nib.png", 56, 56, lambda p: round_button(p, t, 56, "pencil")))
    add(Frame("floatingPanel.png", 64, 64, lambda p: rect(
        1, 1, 62, 62, 14, rgb(t["plate"]), f'fill-opacity="0.94" stroke="{rgb(t["key_edge"])}" stroke-width="1.5"'),
        insets=(16, 16, 16, 16)))

    # header, buttons, background
    frames.append(background(None, t, name))
    add(Frame("boardFrame.png", 64, 64, lambda p: board_plate(p, t, 64, 64, 10), insets=(20, 20, 20, 20)))
    add(Frame("boardGrid.png", 440, 440, lambda p: board_grid(p, t)))
    add(Frame("headerBar.png", 64, 64, lambda p: rect(
        1, 1, 62, 62, 14, rgb(t["plate"]), f'fill-opacity="0.45" stroke="{rgb(t["key_edge"])}" stroke-opacity="0.5"'),
        insets=(20, 20, 20, 20)))
    add(Frame("headerHighlighter.png", 64, 40, lambda p: rect(
        1, 1, 62, 38, 16, rgb(t["accent"]), f'fill-opacity="0.32" stroke="{rgb(t["accent"])}" stroke-width="1.5"'),
        insets=(18, 18, 18, 18)))
    for btn, ic in (("btnThemes", "palette"), ("btnSettings", "gear"), ("btnBack", "back"), ("btnInfo", "info"),
                    ("btnRank", "trophy"), ("btnUpdateRank", "refresh")):
        add(Frame(f"{btn}.png", 44, 44, lambda p, ic=ic: round_button(p, t, 44, ic)))
        add(Frame(f"{btn}-down.png", 44, 44, lambda p, ic=ic: round_button(p, t, 44, ic, pressed=True)))

    def spinner(p):
        out = []
        for k in range(8):
            import math
            a = math.radians(k * 45 - 90)
            out.append(f'<circle cx="{f(12 + 8 * math.cos(a))}" cy="{f(12 + 8 * math.sin(a))}" r="2" '
                       f'fill="{rgb(t["icon"])}" fill-opacity="{f(0.2 + 0.1 * k)}"/>')
        return "".join(out)

    add(Frame("sprRankUpdating.png", 24, 24, spinner))

    def hint(p, state="normal", off=False):
        st = "disable" if off else state
        out = key_ground(p, t, 96, 48, 24, disabled=off, pressed=(state == "down"))
        glow = t["accent"] if not off else mix(t["key"], t["plate"], 0.3)
        dy = 0.8 if state == "down" else 0
        out += f'<circle cx="25" cy="{f(24 + dy)}" r="16" fill="{rgb(glow)}" fill-opacity="{0.35 if not off else 0.25}"/>'
        ink = t["key_ink"] if st != "disable" else mix(t["key_ink"], t["key"], 0.55)
        return out + icon("bulb", 25, 24 + dy, 24, ink, 2.2)

    add(Frame("btnHintBox.png", 96, 48, hint))
    add(Frame("btnHintBox-down.png", 96, 48, lambda p: hint(p, "down")))
    add(Frame("btnHintBoxOff.png", 96, 48, lambda p: hint(p, off=True)))
    add(Frame("btnHintBoxOff-down.png", 96, 48, lambda p: hint(p, "down", off=True)))
    for btn, ic in (("btnUndo", "undo"), ("btnRedo", "redo"), ("btnReset", "reset"), ("btnCheck", "checkglass")):
        for suffix, st in (("", "normal"), ("-down", "down"), ("-disable", "disable")):
            add(Frame(f"{btn}{suffix}.png", 64, 48, lambda p, ic=ic, st=st: rect_button(p, t, 64, 48, ic, st)))
    add(Frame("sprTimerIcon.png", 24, 24, lambda p: icon("clock", 12, 12, 22, t["icon"], 2.2)))
    mistake = (214, 70, 70) if not dark or name == "Coffee" else (236, 110, 120)
    add(Frame("sprMistake.png", 20, 20, lambda p: icon("cross", 10, 10, 19, mistake, 2.6)))

    def bubble(p):
        fill, edge = lighten(t["key"], 0.2), t["key_edge"]
        return (f'<path d="M14,2 L82,2 C88,2 94,8 94,14 L94,38 C94,44 88,50 82,50 L56,50 L48,61 L40,50 '
                f'L14,50 C8,50 2,44 2,38 L2,14 C2,8 8,2 14,2 Z" fill="{rgb(fill)}" stroke="{rgb(edge)}" stroke-width="1.5"/>')

    add(Frame("sprSpeechBubble.png", 96, 64, bubble, insets=(24, 20, 24, 28)))
    return frames
