#!/usr/bin/env python3
"""Builds every sprite sheet, loose picture and preview of the game from generated vector art.

Usage: artgen.py [--only SHEET ...] [--no-previews] [--out DIR]
Writes art/svg/<sheet>/<frame>.svg, res/<sheet>.plist + .png, the loose files in res/ and
art/previews/. Same inputs give the same bytes: frames are packed in a fixed order and the
PNGs come straight from rsvg-convert, which writes no time stamp.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))

from boardart import theme_frames  # noqa: E402
import screenart  # noqa: E402

SCALE = 2  # pixels per design unit
PAD = 2  # pixels around every frame
MAX_SIDE = 2048

BOARD_SHEETS = ["Tiles", "Metal", "Wood", "Chalkboard", "Fabric", "NightMode", "Coffee"]


def sheets():
    """(sheet file name, frame list) for every atlas, in build order."""
    out = [(f"Sudoku_{n}.plist", lambda n=n: theme_frames(n)) for n in BOARD_SHEETS]
    out += [
        ("Sudoku_mainMenu.plist", screenart.main_menu_frames),
        ("Sudoku_SignInDialog.plist", screenart.sign_in_frames),
        ("Sudoku_ChapterSelection.plist", screenart.chapter_frames),
        ("PuzzlePackScene.plist", screenart.puzzle_pack_frames),
        ("LevelPackScene.plist", screenart.level_pack_frames),
    ]
    return out


def svg_doc(w_px, h_px, vb_w, vb_h, body):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w_px}" height="{h_px}" '
        f'viewBox="0 0 {vb_w} {vb_h}">\n{body}\n</svg>\n'
    )


def pack(frames):
    """Shelf packing, tallest first; returns (width, height, {name: (x, y, w, h)}) in pixels."""
    items = sorted(frames, key=lambda fr: (-fr.h, -fr.w, fr.name))
    widest = max(fr.w * SCALE for fr in frames) + 2 * PAD
    best = None
    for width in (256, 512, 768, 1024, 1280, 1536, 1792, 2048):
        if width < widest:
            continue
        x = y = PAD
        shelf = 0
        place = {}
        for fr in items:
            w, h = fr.w * SCALE, fr.h * SCALE
            if x + w + PAD > width:
                x, y = PAD, y + shelf + PAD
                shelf = 0
            place[fr.name] = (x, y, w, h)
            x += w + PAD
            shelf = max(shelf, h)
        height = y + shelf + PAD
        if height > MAX_SIDE:
            continue
        if best is None or width * height < best[0] * best[1]:
            best = (width, height, place)
    if best is None:
        raise SystemExit("frames do not fit in one 2048 x 2048 sheet")
    return best


def plist_text(texture, place, frames):
    by_name = {fr.name: fr for fr in frames}
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<plist version="1.0"><dict>',
        "  <key>frames</key><dict>",
    ]
    for name in sorted(place):
        x, y, w, h = place[name]
        lines.append(f"    <key>{name}</key><dict>")
        lines.append(
            f"      <key>x</key><integer>{x}</integer><key>y</key><integer>{y}</integer>"
            f"<key>w</key><integer>{w}</integer><key>h</key><integer>{h}</integer>"
        )
        ins = by_name[name].insets
        if ins:
            lines.append("      <key>insets</key><string>{%s}</string>" % ",".join(str(v * SCALE) for v in ins))
        lines.append("    </dict>")
    lines += [
        "  </dict>",
        "  <key>metadata</key><dict>",
        f"    <key>texture</key><string>{texture}</string>",
        f"    <key>scale</key><real>{SCALE}</real>",
        "  </dict>",
        "</dict></plist>",
        "",
    ]
    return "\n".join(lines)


def rasterise(svg_text, out_png, tmp):
    path = os.path.join(tmp, "in.svg")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(svg_text)
    subprocess.run(["rsvg-convert", path, "-o", out_png], check=True)


OUT = ROOT  # where res/ and art/ are written; --out points it elsewhere (the reproducibility test)


def write_frame_svgs(folder, frames):
    """The committed vector sources, one file per frame, for review and editing tools."""
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    for fr in frames:
        path = os.path.join(folder, fr.name[:-4] + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(svg_doc(fr.w * SCALE, fr.h * SCALE, fr.w, fr.h, fr.body("f")))


def atlas_svg(width, height, place, frames):
    parts = []
    for i, fr in enumerate(sorted(frames, key=lambda fr: fr.name)):
        x, y, w, h = place[fr.name]
        parts.append(
            f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="0 0 {fr.w} {fr.h}">'
            f"{fr.body(f'f{i}_')}</svg>"
        )
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">\n'
        + "\n".join(parts)
        + "\n</svg>\n"
    )


def build_sheet(plist_name, frames, tmp):
    stem = plist_name[:-6]
    names = [fr.name for fr in frames]
    if len(set(names)) != len(names):
        raise SystemExit(f"{plist_name}: duplicate frame names")
    width, height, place = pack(frames)
    write_frame_svgs(os.path.join(OUT, "art", "svg", stem), frames)
    rasterise(atlas_svg(width, height, place, frames), os.path.join(OUT, "res", stem + ".png"), tmp)
    with open(os.path.join(OUT, "res", plist_name), "w", encoding="utf-8") as fh:
        fh.write(plist_text(stem + ".png", place, frames))
    print(f"{plist_name}: {len(frames)} frames, {width} x {height}")


def build_loose(tmp):
    frames = screenart.loose_frames()
    write_frame_svgs(os.path.join(OUT, "art", "svg", "loose"), frames)
    for fr in frames:
        doc = svg_doc(fr.w * SCALE, fr.h * SCALE, fr.w, fr.h, fr.body("f"))
        out = os.path.join(OUT, "res", fr.name)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        if fr.name.endswith(".jpg"):
            png = os.path.join(tmp, "jpg.png")
            rasterise(doc, png, tmp)
            subprocess.run(["convert", png, "-strip", "-quality", "90", out], check=True)
        else:
            rasterise(doc, out, tmp)
    print(f"loose files: {len(frames)}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", nargs="*", help="sheet names to build (e.g. Sudoku_Tiles.plist, loose)")
    ap.add_argument("--no-previews", action="store_true")
    ap.add_argument("--out", help="write res/ and art/ under this folder instead of the source tree")
    args = ap.parse_args()
    global OUT
    if args.out:
        OUT = os.path.abspath(args.out)
    os.makedirs(os.path.join(OUT, "res"), exist_ok=True)
    want = set(args.only or [])
    with tempfile.TemporaryDirectory() as tmp:
        for plist_name, make in sheets():
            if not want or plist_name in want:
                build_sheet(plist_name, make(), tmp)
        if not want or "loose" in want:
            build_loose(tmp)
        if not args.no_previews and (not want or "previews" in want):
            import previews

            previews.build(tmp, OUT)


if __name__ == "__main__":
    main()
