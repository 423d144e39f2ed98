# Composes a board per look (as the board screen stacks its sprites) and its colour-blind views.
import os
import subprocess

from boardart import cell_centre, theme_frames
from palettes import THEMES

from sample import ENTRIES, NOTES, PUZZLE, SELECTED

MATCH_DIGIT = 4  # the digit shown as matching

# Colour-blind simulation (Machado et al. 2009, full severity), in linear RGB.
MATRICES = {
    "deuteranopia": "0.367322 0.860646 -0.227968 0.280085 0.672501 0.047413 -0.011820 0.042940 0.968881",
    "protanopia": "0.152286 1.052583 -0.204868 0.114503 0.786281 0.099216 -0.003882 -0.048116 1.051998",
}


def unit_of(r, c):
    sr, sc = SELECTED
    return r == sr or c == sc or (r // 3 == sr // 3 and c // 3 == sc // 3)


def compose(name):
    t = THEMES[name]
    idx = t["index"]
    frames = {fr.name: fr for fr in theme_frames(name)}
    parts = []
    n = [0]

    def put(frame, x, y, w=None, h=None, opacity=None):
        fr = frames[frame]
        n[0] += 1
        w = fr.w if w is None else w
        h = fr.h if h is None else h
        op = f' opacity="{opacity}"' if opacity is not None else ""
        parts.append(f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="0 0 {fr.w} {fr.h}" '
                     f'preserveAspectRatio="none"{op}>{fr.body(f"p{n[0]}_")}</svg>')

    def put_tinted(frame, x, y, tint):
        fr = frames[frame]
        n[0] += 1
        parts.append(f'<svg x="{x}" y="{y}" width="{fr.w}" height="{fr.h}" viewBox="0 0 {fr.w} {fr.h}">'
                     f'<defs><filter id="t{n[0]}" color-interpolation-filters="sRGB"><feColorMatrix values="'
                     f'{tint[0] / 255} 0 0 0 0 0 {tint[1] / 255} 0 0 0 0 0 {tint[2] / 255} 0 0 0 0 0 1 0"/>'
                     f'</filter></defs><g filter="url(#t{n[0]})">{fr.body(f"q{n[0]}_")}</g></svg>')


    put("bkg.png", 0, 0, 480, 800)
    if name == "Coffee":  # the board tints its stretched background
        parts.append('<rect width="480" height="800" fill="#f7e7b2" style="mix-blend-mode:multiply"/>')
    put("headerBar.png", 10, 20, 460, 64)
    put("btnBack.png", 22, 30)
    put("sprTimerIcon.png", 80, 40)
    put("btnHintBox.png", 300, 28)
    put("btnThemes.png", 360, 30)
    put("btnSettings.png", 414, 30)
    for k in range(3):
        put("sprMistake.png", 150 + k * 24, 42)
    gx, gy = 20, 120
    put("boardGrid.png", gx, gy)
    dark = t["dark"]
    for r in range(9):
        for c in range(9):
            x, y = gx + cell_centre(c) - 23, gy + cell_centre(r) - 23
            d = int(PUZZLE[r * 9 + c]) or ENTRIES.get((r, c), 0)
            given = PUZZLE[r * 9 + c] != "0"
            unit = unit_of(r, c) and (r, c) != SELECTED
            if idx == 0 and not d:
                unit = False
            match = d == MATCH_DIGIT
            if not d:
                put("spr-block.png", x, y)
                if dark:
                    if unit:
                        put("spr-red-blur.png", x, y)
                    if (r, c) == SELECTED:
                        put("spr-red.png", x, y)
                else:
                    if unit:
                        put("spr-red-blur.png", x, y)
                    if (r, c) == SELECTED:
                        put("spr-red.png", x, y)
                if (r, c) in NOTES and idx not in (1, 3):
                    for nd in NOTES[(r, c)]:
                        k = (nd - 1) % 3
                        row = (nd - 1) // 3
                        X = {2: 12.4, 4: 12.0, 6: 16.0, 7: 16.0}.get(idx, 15.0)
                        nx = x + 23 - X + X * k - 7
                        ny = y + 23 - X + X * row - 7
                        if dark:
                            put_tinted(f"notes-count{nd}.png", nx, ny, t["tint_unit"] if unit else t["tint_default"])
                        else:
                            put(f"notes-count{nd}.png", nx, ny)
                continue
            pic = f"filled-block{d}.png" if given else f"filled-block{d}-entry.png"
            if dark:
                if unit:
                    put("spr-red-blur.png", x, y)
                if match:
                    put("spr-green.png", x, y)
                put_tinted(pic, x, y, t["tint_match"] if match else (t["tint_unit"] if unit else t["tint_default"]))
                continue
            put(pic, x, y)
            if unit:
                if idx in (3, 4):
                    put(f"filled-rowcol-block{d}.png", x, y) if idx == 3 else None
                if idx == 4:
                    put("spr-red-blur.png", x, y)
                    put(f"filled-rowcol-block{d}.png", x, y)
                elif idx == 2:
                    put("spr-red-blur.png", x, y)
                    put(f"filled-num-block{d}.png", x, y)
                elif idx != 3:
                    put("spr-red-blur.png", x, y)
            if match:
                if idx in (0, 3):
                    put("spr-green.png", x, y)
                else:
                    put(f"filled-num-block{d}.png", x, y)
    # the number pad and the pen switch
    for d in range(1, 10):
        kx, ky = 6 + (d - 1) * 52, 600
        put(f"footerblock{d}.png" if d != 5 else "footerblock5-disable.png", kx, ky)
        if d != 5:
            put(f"digits-count{(d * 7) % 9 + 1}.png", kx + 30, ky - 6, 16, 16)
    for d in range(1, 10):
        kx, ky = 6 + (d - 1) * 52, 670
        put(f"footerblock-note{d}.png", kx, ky)
        if d in (3, 4, 7):
            put("footerblock-note.png", kx, ky)
    put("btn-pencil-nib.png", 410, 736)
    for i, b in enumerate(("btnUndo", "btnRedo", "btnReset", "btnCheck")):
        put(f"{b}.png" if i != 1 else f"{b}-disable.png", 20 + i * 70, 740, 56, 42)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="480" height="800" viewBox="0 0 480 800">'
            + "".join(parts) + "</svg>")


def compose_menu():
    """The main menu and a dialog over the level list, to judge the calm style as a whole."""
    import screenart

    frames = {}
    for fr in (screenart.main_menu_frames() + screenart.loose_frames() + screenart.level_pack_frames()):
        frames.setdefault(fr.name, fr)
    parts = []
    n = [0]

    def put(name, cx, cy, w=None, h=None):
        fr = frames[name]
        w = fr.w if w is None else w
        h = fr.h if h is None else h
        n[0] += 1
        parts.append(f'<svg x="{cx - w / 2}" y="{cy - h / 2}" width="{w}" height="{h}" viewBox="0 0 {fr.w} {fr.h}" '
                     f'preserveAspectRatio="none">{fr.body(f"m{n[0]}_")}</svg>')

    put("BG-gradient.jpg", 240, 400)
    put("profilePicMainmenu.png", 60, 60)
    put("btnLanguage.png", 420, 60)
    put("sprLangFrench.png", 418.5, 58.5)
    put("sprMainMenuTitle.png", 240, 190)
    put("btnPlay.png", 240, 350)
    put("btnAllPacks.png", 240, 450)
    for i, b in enumerate(("btnStats.png", "btnLeaderboard.png", "btnOptions.png")):
        put(b, 120 + i * 120, 580)
    left = "".join(parts)
    parts.clear()
    put("BG-gradient.jpg", 240, 400)
    put("bkgHeaderMask.png", 240, 42)
    for i in range(6):
        put("LevelPackBtn.png", 240, 150 + i * 100)
    put("sprSolved.png", 240 - 185 + 331, 150 + 45)
    put("ui/dimmer.png", 240, 400, 480, 800)
    # nine-slice pictures are drawn at their stretched size directly
    parts.append(f'<g transform="translate(40,190)">{screenart.panel("pn", 400, 420, 22)}</g>')
    parts.append('<g transform="translate(40,190)">' + screenart.rect(1, 1, 398, 68, 20, screenart.rgb(screenart.UI["header"]),
                 f'stroke="{screenart.rgb(screenart.UI["panel_edge"])}" stroke-width="1.2"') + "</g>")
    put("ui/btnPlayMore.png", 240, 520)
    put("ui/btnHome.png", 100, 520)
    put("ui/btnActivateScore.png", 240, 440)
    put("ui/toggleOn.png", 150, 330)
    put("ui/toggleOff.png", 330, 330)
    put("ui/sparkle.png", 380, 200)
    right = "".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="960" height="800" viewBox="0 0 960 800">{left}'
            f'<g transform="translate(480,0)">{right}</g></svg>')


def build(tmp, root):
    out_dir = os.path.join(root, "art", "previews")
    os.makedirs(out_dir, exist_ok=True)
    for name in THEMES:
        svg = os.path.join(tmp, f"{name}.svg")
        with open(svg, "w", encoding="utf-8") as fh:
            fh.write(compose(name))
        full = os.path.join(tmp, f"{name}.png")
        subprocess.run(["rsvg-convert", svg, "-o", full], check=True)
        base = os.path.join(out_dir, f"board-{name}")
        # small previews: a third of a megapixel, 8-bit palette
        subprocess.run(["convert", full, "-resize", "75%", "-strip", "-colors", "255", f"PNG8:{base}.png"], check=True)
        for kind, m in MATRICES.items():
            subprocess.run(["convert", full, "-colorspace", "RGB", "-color-matrix", m, "-colorspace", "sRGB", "-resize", "75%",
                            "-strip", "-colors", "255", f"PNG8:{base}-{kind}.png"], check=True)
    svg = os.path.join(tmp, "menu.svg")
    with open(svg, "w", encoding="utf-8") as fh:
        fh.write(compose_menu())
    full = os.path.join(tmp, "menu.png")
    subprocess.run(["rsvg-convert", svg, "-o", full], check=True)
    subprocess.run(["convert", full, "-resize", "75%", "-strip", "-colors", "255",
                    f"PNG8:{os.path.join(out_dir, 'menus.png')}"], check=True)
    print(f"previews: {len(THEMES)} looks and the menus")
