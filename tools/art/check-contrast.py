#!/usr/bin/env python3
"""Checks that digits and notes stay readable in every board look and marker state.

The board stacks its sprites in a fixed order per theme (markers over the digit in the light
looks, under the tinted digit in the dark ones); this script composes the palette colours in
that same order and prints the WCAG contrast of each state. Digits need 7:1, notes 4.5:1.
The three markers must also differ by lightness, not only by hue, so that they read for
colour-blind players. Exit status 1 when any check fails.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palettes import THEMES  # noqa: E402

DIGIT_MIN = 7.0
NOTE_MIN = 4.5


def lin(c):
    c = c / 255.0
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (lin(v) for v in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    hi, lo = max(la, lb), min(la, lb)
    return (hi + 0.05) / (lo + 0.05)


def lightness(rgb):
    """CIE L* (0-100) of an sRGB colour."""
    y = luminance(rgb)
    return 116 * (y ** (1 / 3)) - 16 if y > 216 / 24389 else y * 24389 / 27


def over(base, wash):
    """Alpha-composes a (r, g, b, a) wash over an opaque colour, in sRGB as the renderer does."""
    a = wash[3]
    return tuple(round(wash[i] * a + base[i] * (1 - a)) for i in range(3))


def mix(a, b, s):
    return tuple(round(a[i] * (1 - s) + b[i] * s) for i in range(3))


def tint(glyph, t):
    return tuple(round(glyph[i] * t[i] / 255) for i in range(3))


def light_states(t):
    """(label, foreground, ground, minimum) for one light theme, following its sprite order."""
    i, c = t["index"], t["cell"]
    unit, match, sel = t["unit"], t["match"], t["select"]
    num, rowcol = t["num_ground"], t["rowcol_ground"]
    s = []
    for ink in ("given", "entry"):
        d = t[ink]
        s.append((f"{ink} digit", d, c, DIGIT_MIN))
        # Row/column/block highlight of a filled cell.
        if i in (0, 1):
            s.append((f"{ink} digit, unit", over(d, unit), over(c, unit), DIGIT_MIN))
        # Matching digit.
        if i in (0, 3):
            s.append((f"{ink} digit, matching", over(d, match), over(c, match), DIGIT_MIN))
            if i == 0:
                s.append(
                    (
                        f"{ink} digit, matching in unit",
                        over(over(d, unit), match),
                        over(over(c, unit), match),
                        DIGIT_MIN,
                    )
                )
    if i == 2:
        s.append(("digit, unit (num-block)", t["num_ink"], over(over(c, unit), num), DIGIT_MIN))
    if i == 3:
        s.append(("digit, unit (rowcol-block)", t["rowcol_ink"], over(c, rowcol), DIGIT_MIN))
    if i == 4:
        s.append(("digit, unit (rowcol-block)", t["rowcol_ink"], over(over(c, unit), rowcol), DIGIT_MIN))
    if i in (1, 2, 4):
        s.append(("digit, matching (num-block)", t["num_ink"], over(c, num), DIGIT_MIN))
    if i == 2:
        s.append(("digit, matching in unit", t["num_ink"], over(over(c, unit), num), DIGIT_MIN))
    if i == 4:
        s.append(
            ("digit, matching in unit", t["rowcol_ink"], over(over(over(c, unit), num), rowcol), DIGIT_MIN)
        )
    n = t["note"]
    s.append(("note", n, c, NOTE_MIN))
    if i != 0:
        s.append(("note, unit", n, over(c, unit), NOTE_MIN))
        s.append(("note, selected cell", n, over(over(c, unit), sel), NOTE_MIN))
    s.append(("note, selected / matching notes", n, over(c, sel), NOTE_MIN))
    return s


def dark_states(t):
    c = t["cell"]
    td, tu, tm = t["tint_default"], t["tint_unit"], t["tint_match"]
    s = []
    for ink in ("given", "entry"):
        g = t[ink]
        s.append((f"{ink} digit", tint(g, td), c, DIGIT_MIN))
        s.append((f"{ink} digit, unit", tint(g, tu), t["unit"][:3], DIGIT_MIN))
        s.append((f"{ink} digit, matching", tint(g, tm), t["match"][:3], DIGIT_MIN))
    n = t["note"]
    s.append(("note", tint(n, td), c, NOTE_MIN))
    s.append(("note, unit", tint(n, tu), t["unit"][:3], NOTE_MIN))
    s.append(("note, selected cell", tint(n, td), t["select"][:3], NOTE_MIN))
    return s


RING_SHARE = 0.24  # share of a 46-unit cell covered by a marker's 3-unit ring


def pad_and_header_states(name, t):
    """Number keys, digits-left badges, and the header text and icons on the background."""
    s = [
        ("key digit", t["key_ink"], t["key"], DIGIT_MIN),
        ("digits-left badge", t["key"], t["key_ink"], NOTE_MIN),
        ("painting key digit", t["key_ink"], mix(t["key"], t["accent"], t.get("paint", 0.3)), DIGIT_MIN),
    ]
    for end, bg in zip(("top", "bottom"), t["bkg"]):
        if name == "Coffee":  # the board tints this background
            bg = tint(bg, (247, 231, 178))
        s.append((f"header text and icons, background {end}", t["icon"], bg, NOTE_MIN))
    return s


def marker_lightness(t):
    """How far each marker moves the cell's lightness, its ring counted by the area it covers."""
    c = t["cell"]
    out = []
    for k in ("unit", "match", "select"):
        fill = abs(lightness(over(c, t[k])) - lightness(c))
        ring = t.get(k + "_ring")
        if ring is not None:
            fill = (1 - RING_SHARE) * fill + RING_SHARE * abs(lightness(ring) - lightness(c))
        out.append(fill)
    return out


def main():
    failures = 0
    for name, t in THEMES.items():
        print(f"{name} (theme {t['index']})")
        states = dark_states(t) if t["dark"] else light_states(t)
        for label, fg, bg, need in states:
            r = contrast(fg, bg)
            ok = r >= need
            failures += not ok
            print(f"  {'ok  ' if ok else 'FAIL'} {r:5.2f}:1 (needs {need}) {label}")
        for label, fg, bg, need in pad_and_header_states(name, t):
            r = contrast(fg, bg)
            ok = r >= need
            failures += not ok
            print(f"  {'ok  ' if ok else 'FAIL'} {r:5.2f}:1 (needs {need}) {label}")
        du, dm, ds = marker_lightness(t)
        print(f"  lightness change of unit / matching / selection: {du:.1f} / {dm:.1f} / {ds:.1f}")
        if t["dark"]:
            # The board flips the digit colour for highlighted units in the dark looks, so the
            # unit wash must sit far from the cell; the three only have to stay apart.
            ok = min(abs(du - dm), abs(dm - ds), abs(du - ds)) >= 8
        else:
            ok = du + 2 <= dm and dm + 2 <= ds
        failures += not ok
        print(f"  {'ok  ' if ok else 'FAIL'} markers differ by lightness")
    print("all checks passed" if not failures else f"{failures} check(s) failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
