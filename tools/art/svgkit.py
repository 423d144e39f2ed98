# Drawing kit for the frame generator: stroked digits and letters, icons and material grounds.
#
# Everything is vector markup in design units; no system font is involved, so the output only
# depends on the renderer, not on the fonts installed on the machine.
import math


def rgb(c, a=None):
    s = "#%02x%02x%02x" % tuple(int(v) for v in c[:3])
    return s


def mix(a, b, t):
    return tuple(round(a[i] * (1 - t) + b[i] * t) for i in range(3))


def lighten(c, t):
    return mix(c, (255, 255, 255), t)


def darken(c, t):
    return mix(c, (0, 0, 0), t)


def f(v):
    """Short, stable number formatting."""
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# Glyphs in a 60 × 100 box (y down), drawn as strokes with round ends.
GLYPHS = {
    "0": "M30,4 C14,4 6,24 6,50 C6,76 14,96 30,96 C46,96 54,76 54,50 C54,24 46,4 30,4 Z",
    "1": "M15,22 L34,6 L34,96",
    "2": "M8,27 C8,12 19,4 31,4 C44,4 54,13 54,27 C54,45 36,60 8,96 L56,96",
    "3": "M9,15 C15,7 23,4 31,4 C44,4 52,13 52,25 C52,38 42,47 27,47 C44,47 55,57 55,71 "
    "C55,86 44,96 30,96 C20,96 12,92 6,84",
    "4": "M42,96 L42,6 L4,68 L58,68",
    "5": "M52,6 L15,6 L11,47 C17,41 24,39 31,39 C46,39 56,51 56,66 C56,83 45,96 29,96 "
    "C19,96 11,92 5,85",
    "6": "M49,11 C44,6 38,4 32,4 C15,4 6,25 6,55 C6,80 16,96 31,96 C46,96 55,84 55,69 "
    "C55,54 46,43 32,43 C19,43 8,51 6,62",
    "7": "M5,6 L56,6 C40,30 29,60 25,96",
    "8": "M30,47 C17,47 10,39 10,26 C10,13 19,4 30,4 C41,4 50,13 50,26 C50,39 43,47 30,47 "
    "C15,47 6,58 6,71 C6,86 17,96 30,96 C43,96 54,86 54,71 C54,58 45,47 30,47 Z",
    "9": "M54,38 C52,49 43,57 29,57 C15,57 6,46 6,31 C6,15 16,4 30,4 C46,4 55,18 55,44 "
    "C55,75 44,96 27,96 C20,96 14,93 9,88",
    "S": "M52,15 C46,8 39,4 30,4 C17,4 8,12 8,25 C8,52 54,44 54,73 C54,87 43,96 30,96 "
    "C20,96 11,91 6,83",
    "U": "M8,4 L8,64 C8,84 18,96 31,96 C44,96 54,84 54,64 L54,4",
    "D": "M9,4 L9,96 L25,96 C46,96 56,78 56,50 C56,22 46,4 25,4 Z",
    "O": "M31,4 C15,4 6,24 6,50 C6,76 15,96 31,96 C47,96 56,76 56,50 C56,24 47,4 31,4 Z",
    "K": "M9,4 L9,96 M53,4 L11,60 M27,40 L55,96",
    "?": "M10,27 C10,12 20,4 31,4 C43,4 52,12 52,25 C52,41 31,44 31,63 L31,70 M31,91 L31,92",
    "i": "M30,42 L30,94 M30,17 L30,18",
}


def glyph(ch, cx, cy, height, color, weight, opacity=1.0, extra=""):
    """A glyph whose visible ink is `height` tall, centred on (cx, cy); weight in glyph units."""
    s = height / (92.0 + weight)
    tx, ty = cx - 30 * s, cy - 50 * s
    op = "" if opacity >= 1 else f' stroke-opacity="{f(opacity)}"'
    return (
        f'<path d="{GLYPHS[ch]}" transform="translate({f(tx)},{f(ty)}) scale({f(s)})" '
        f'fill="none" stroke="{rgb(color)}" stroke-width="{f(weight)}" stroke-linecap="round" '
        f'stroke-linejoin="round"{op}{extra}/>'
    )


def word(text, cx, cy, height, color, weight, gap=0.16, extra=""):
    """A row of glyphs centred on (cx, cy)."""
    s = height / (92.0 + weight)
    adv = 62 * s + gap * height
    x0 = cx - adv * (len(text) - 1) / 2
    return "".join(glyph(ch, x0 + i * adv, cy, height, color, weight, extra=extra) for i, ch in enumerate(text))


# ---------------------------------------------------------------- icons (24 × 24 boxes)


def _poly(points):
    return "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points) + " Z"


def _star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for k in range(2 * n):
        r = r1 if k % 2 == 0 else r2
        a = math.radians(rot + k * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def _gear_path():
    pts = []
    teeth = 8
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        r = 10.5 if (k % 4) in (1, 2) else 8
        pts.append((12 + r * math.cos(a), 12 + r * math.sin(a)))
    return _poly(pts)


ICONS = {
    # name: (stroked paths, filled paths)
    "back": (["M15,4 L7,12 L15,20"], []),
    "forward": (["M9,4 L17,12 L9,20"], []),
    "gear": ([_gear_path(), "M12,8.5 A3.5,3.5 0 1,0 12.001,8.5"], []),
    "palette": (
        ["M12,3 C6,3 3,7.5 3,12 C3,17 7,21 12,21 C14,21 14.5,19.5 13.5,18 C12.5,16.5 13.5,15 15.5,15 "
         "L17.5,15 C20,15 21,13 21,11 C21,6.5 17,3 12,3 Z"],
        ["M7.5,11 A1.6,1.6 0 1,0 7.501,11", "M10.5,7 A1.6,1.6 0 1,0 10.501,7",
         "M15.5,7.5 A1.6,1.6 0 1,0 15.501,7.5"],
    ),
    "info": (["M12,3 A9,9 0 1,0 12.001,3", "M12,10.5 L12,17"], ["M12,6.2 A1.4,1.4 0 1,0 12.001,6.2"]),
    "trophy": (
        ["M7,4 L17,4 L17,9 C17,13 15,15.5 12,15.5 C9,15.5 7,13 7,9 Z", "M12,15.5 L12,19",
         "M8,20 L16,20", "M7,6 L4,6 C4,10 5.5,11 7.5,11", "M17,6 L20,6 C20,10 18.5,11 16.5,11"],
        [],
    ),
    "refresh": (
        ["M19,9 C17.5,5.5 15,4 12,4 C7.5,4 4,7.5 4,12", "M5,15 C6.5,18.5 9,20 12,20 C16.5,20 20,16.5 20,12",
         "M19.5,4 L19.5,9 L14.5,9", "M4.5,20 L4.5,15 L9.5,15"],
        [],
    ),
    "bulb": (
        ["M12,3 C8,3 5.5,6 5.5,9.5 C5.5,12.5 7.5,14 8.5,15.5 L15.5,15.5 C16.5,14 18.5,12.5 18.5,9.5 "
         "C18.5,6 16,3 12,3 Z", "M9,18.5 L15,18.5", "M10,21 L14,21"],
        [],
    ),
    "undo": (["M9,6 L4,11 L9,16", "M4,11 L14,11 C18,11 20,13.5 20,17 L20,19"], []),
    "redo": (["M15,6 L20,11 L15,16", "M20,11 L10,11 C6,11 4,13.5 4,17 L4,19"], []),
    "reset": (["M5.5,8 C7,5.5 9.5,4 12,4 C16.5,4 20,7.5 20,12 C20,16.5 16.5,20 12,20 C7.5,20 4,16.5 4,12",
               "M5,3.5 L5.5,8.5 L10.5,8"], []),
    "checkglass": (["M10,3.5 A6.5,6.5 0 1,0 10.001,3.5", "M14.8,14.8 L20.5,20.5", "M7,10 L9.2,12.2 L13.2,8"], []),
    "clock": (["M12,3 A9,9 0 1,0 12.001,3", "M12,7 L12,12 L15.5,14"], []),
    "cross": (["M12,3 A9,9 0 1,0 12.001,3", "M8.5,8.5 L15.5,15.5 M15.5,8.5 L8.5,15.5"], []),
    "play": ([], ["M8,4.5 L19.5,12 L8,19.5 Z"]),
    "packs": (["M6,7 L18,7 L18,20 L6,20 Z", "M8,4 L20,4 L20,17", "M9,11 L15,11 M9,14 L15,14 M9,17 L13,17"], []),
    "bars": (["M4,20 L20,20"], ["M5,12 L9,12 L9,19 L5,19 Z", "M10,6 L14,6 L14,19 L10,19 Z",
                                 "M15,9 L19,9 L19,19 L15,19 Z"]),
    "podium": (["M3,20 L21,20"], ["M9,7 L15,7 L15,19 L9,19 Z", "M3.5,11 L8.5,11 L8.5,19 L3.5,19 Z",
                                   "M15.5,13 L20.5,13 L20.5,19 L15.5,19 Z"]),
    "pencil": (["M5,19 L6,14.5 L15.5,5 C16.5,4 18,4 19,5 C20,6 20,7.5 19,8.5 L9.5,18 Z",
                "M14,6.5 L17.5,10", "M6,14.5 L9.5,18"], []),
    "pen": (["M12,3 C15.5,6 18,10 18,13.5 L14.5,20 L9.5,20 L6,13.5 C6,10 8.5,6 12,3 Z",
             "M12,9 L12,14.5", "M9,20 L15,20"], ["M12,15.2 A1.3,1.3 0 1,0 12.001,15.2"]),
    "house": (["M4,11.5 L12,4.5 L20,11.5", "M6.5,10 L6.5,19.5 L17.5,19.5 L17.5,10", "M10.5,19.5 L10.5,14 L13.5,14 L13.5,19.5"], []),
    "star": ([], [_poly(_star_points(12, 12.5, 10, 4.4))]),
    "share": (["M17,5.5 L7,12 L17,18.5"], ["M17,5.5 A2.6,2.6 0 1,0 17.001,5.5", "M7,12 A2.6,2.6 0 1,0 7.001,12",
                                         "M17,18.5 A2.6,2.6 0 1,0 17.001,18.5"]),
    "thumb": (["M8,11 L11.5,4.5 C13,4.5 14,5.5 13.5,7.5 L13,10 L18,10 C19.5,10 20.5,11.5 20,13 L18.5,18.5 "
               "C18,19.5 17,20 16,20 L8,20 Z", "M4,11 L8,11 L8,20 L4,20 Z"], []),
    "mail": (["M3.5,6 L20.5,6 L20.5,18 L3.5,18 Z", "M3.5,6.5 L12,13 L20.5,6.5"], []),
    "speaker": (["M4,9.5 L8,9.5 L13,5 L13,19 L8,14.5 L4,14.5 Z", "M16,9 C17.3,10.5 17.3,13.5 16,15",
                 "M18.5,6.5 C21,9.5 21,14.5 18.5,17.5"], []),
    "speakeroff": (["M4,9.5 L8,9.5 L13,5 L13,19 L8,14.5 L4,14.5 Z", "M16,9.5 L21,14.5 M21,9.5 L16,14.5"], []),
    "hand": (["M9,21 L7,15.5 L5,11.5 C4.5,10.5 5.5,9.5 6.5,10 L9,12.5 L9,4.5 C9,3 11.5,3 11.5,4.5 L11.5,10 "
              "L11.5,8.5 C11.5,7.2 14,7.2 14,8.5 L14,10.5 L14,9.5 C14,8.2 16.5,8.2 16.5,9.5 L16.5,11 "
              "C16.5,10 19,10 19,11.2 L19,16 C19,18.5 17.5,21 15.5,21 Z"], []),
    "bolt": ([], ["M13.5,2.5 L5.5,13.5 L11,13.5 L9.5,21.5 L18.5,9.5 L12.8,9.5 Z"]),
    "grid4": ([], ["M5,5 L11,5 L11,11 L5,11 Z", "M13,5 L19,5 L19,11 L13,11 Z", "M5,13 L11,13 L11,19 L5,19 Z",
                   "M13,13 L19,13 L19,19 L13,19 Z"]),
    "tick": (["M5,12.5 L10,17.5 L19.5,7"], []),
    "laurel": (["M8,19 C4.5,16 3.5,11 5.5,6", "M16,19 C19.5,16 20.5,11 18.5,6", "M12,7 L12,16"],
               [_poly(_star_points(12, 11, 4.5, 2))]),
    "sparkle": ([], [_poly(_star_points(12, 12, 10, 2.2, n=4))]),
}


def icon(name, cx, cy, size, color, width=2.0, fill=None):
    """Draws a 24-unit icon scaled to `size`, centred on (cx, cy)."""
    strokes, fills = ICONS[name]
    s = size / 24.0
    tr = f'transform="translate({f(cx - 12 * s)},{f(cy - 12 * s)}) scale({f(s)})"'
    out = [f"<g {tr}>"]
    for d in strokes:
        out.append(
            f'<path d="{d}" fill="none" stroke="{rgb(color)}" stroke-width="{f(width)}" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
        )
    for d in fills:
        out.append(f'<path d="{d}" fill="{rgb(fill or color)}"/>')
    out.append("</g>")
    return "".join(out)


# ---------------------------------------------------------------- grounds and textures


def noise_filter(fid, freq, color, alpha, seed, octaves=2, kind="fractalNoise", bias=-0.25):
    """A filter that paints a shape with `color`, its alpha following procedural noise."""
    r, g, b = (v / 255.0 for v in color[:3])
    return (
        f'<filter id="{fid}" x="0" y="0" width="1" height="1" color-interpolation-filters="sRGB">'
        f'<feTurbulence type="{kind}" baseFrequency="{freq}" numOctaves="{octaves}" seed="{seed}"/>'
        f'<feColorMatrix values="0 0 0 0 {f(r)} 0 0 0 0 {f(g)} 0 0 0 0 {f(b)} '
        f'{f(alpha * 2.4)} 0 0 0 {f(alpha * bias * 2.4)}"/>'
        '<feComposite in2="SourceGraphic" operator="in"/></filter>'
    )


def rough_filter(fid, scale=1.2, seed=3):
    """Roughens the edge of whatever it is applied to (chalk strokes)."""
    return (
        f'<filter id="{fid}" x="-10%" y="-10%" width="120%" height="120%">'
        f'<feTurbulence type="fractalNoise" baseFrequency="0.9" numOctaves="2" seed="{seed}" result="n"/>'
        f'<feDisplacementMap in="SourceGraphic" in2="n" scale="{f(scale)}" xChannelSelector="R" '
        'yChannelSelector="G"/></filter>'
    )


def lin_grad(gid, top, bottom, horizontal=False):
    x2, y2 = ("1", "0") if horizontal else ("0", "1")
    return (
        f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
        f'<stop offset="0" stop-color="{rgb(top)}"/><stop offset="1" stop-color="{rgb(bottom)}"/>'
        "</linearGradient>"
    )


def rect(x, y, w, h, rx=0, fill="none", extra=""):
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}" fill="{fill}" {extra}/>'


def material(p, kind, x, y, w, h, rx, base, edge=None, seed=1, strength=1.0):
    """A rounded rect in one of the board materials, centred on the colour `base`."""
    out = []
    gid = f"{p}m{seed}"
    top, bottom = lighten(base, 0.05), darken(base, 0.04)
    if kind in ("night", "chalk"):
        top, bottom = lighten(base, 0.03), darken(base, 0.03)
    out.append(f"<defs>{lin_grad(gid + 'g', top, bottom)}")
    if kind == "glaze":
        out.append(noise_filter(gid + "n", "0.8", (120, 140, 170), 0.05 * strength, seed))
    elif kind == "brushed":
        out.append(noise_filter(gid + "n", "0.004 0.7", (40, 46, 54), 0.22 * strength, seed, octaves=2, bias=-0.3))
        out.append(noise_filter(gid + "l", "0.006 0.9", (255, 255, 255), 0.16 * strength, seed + 7, bias=-0.35))
    elif kind == "woodgrain":
        out.append(noise_filter(gid + "n", "0.012 0.22", darken(base, 0.5), 0.32 * strength, seed, octaves=3,
                                kind="turbulence", bias=-0.15))
    elif kind == "chalk":
        out.append(noise_filter(gid + "n", "0.9", (230, 236, 230), 0.09 * strength, seed, octaves=3, bias=-0.35))
        out.append(noise_filter(gid + "l", "0.05", (0, 0, 0), 0.10 * strength, seed + 5, octaves=2, bias=-0.3))
    elif kind == "weave":
        out.append(
            f'<pattern id="{gid}w" width="2" height="2" patternUnits="userSpaceOnUse">'
            f'<path d="M0,0.5 L2,0.5" stroke="{rgb(darken(base, 0.25))}" stroke-width="0.45" stroke-opacity="{f(0.35 * strength)}"/>'
            f'<path d="M1.5,0 L1.5,2" stroke="{rgb(lighten(base, 0.3))}" stroke-width="0.45" stroke-opacity="{f(0.3 * strength)}"/>'
            "</pattern>"
        )
        out.append(noise_filter(gid + "n", "0.3", darken(base, 0.3), 0.06 * strength, seed))
    elif kind in ("night", "latte"):
        out.append(noise_filter(gid + "n", "0.7", (128, 128, 128), 0.05 * strength, seed))
    out.append("</defs>")
    out.append(rect(x, y, w, h, rx, f"url(#{gid}g)"))
    if kind == "weave":
        out.append(rect(x, y, w, h, rx, f"url(#{gid}w)"))
    out.append(rect(x, y, w, h, rx, "#000", f'filter="url(#{gid}n)"'))
    if kind in ("brushed", "chalk"):
        out.append(rect(x, y, w, h, rx, "#000", f'filter="url(#{gid}l)"'))
    if kind == "glaze":
        # the glaze: a soft sheen over the upper half
        out.append(
            f'<ellipse cx="{f(x + w / 2)}" cy="{f(y + h * 0.18)}" rx="{f(w * 0.46)}" ry="{f(h * 0.22)}" '
            f'fill="#ffffff" fill-opacity="{f(0.35 * strength)}"/>'
        )
    if kind == "brushed":
        out.append(f'<path d="M{f(x + rx)},{f(y + 0.5)} L{f(x + w - rx)},{f(y + 0.5)}" stroke="#ffffff" '
                   'stroke-opacity="0.55" stroke-width="0.8"/>')
        out.append(f'<path d="M{f(x + rx)},{f(y + h - 0.5)} L{f(x + w - rx)},{f(y + h - 0.5)}" stroke="#000000" '
                   'stroke-opacity="0.25" stroke-width="0.8"/>')
    if edge is not None:
        out.append(rect(x + 0.4, y + 0.4, w - 0.8, h - 0.8, max(rx - 0.4, 0), "none",
                        f'stroke="{rgb(edge)}" stroke-width="0.8"'))
    return "".join(out)


def stitches(x, y, w, h, rx, color, inset=2.4, width=0.7, opacity=0.8):
    """A running stitch along the inside of a rounded rect."""
    return rect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, max(rx - inset, 0), "none",
                f'stroke="{rgb(color)}" stroke-width="{f(width)}" stroke-dasharray="2 1.4" '
                f'stroke-opacity="{f(opacity)}" stroke-linecap="round"')
