#!/usr/bin/env python3
"""Writes the seven board layouts (res/layouts/GameplayScene.json, GameplayTheme*.json).

The 81 cells and the three pads are repetitive, so the layouts are generated here from one
geometry; only the header colours differ by look. Run from anywhere:

    tools/layouts/make-board-layouts.py [--out DIR] [--check]

--check compares the generated text with the files on disk and fails when they differ.
"""

import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
FONT = "Noteworthy-Bold.ttf"

# (layout stem, colours) per look. Colours from the art table: notes in text form, header
# text and icons, digits on keys and the hint count. The dark looks draw their digits on a
# transparent ground, so they put the cell grounds (boardGrid) under the cells; the light
# looks' cells are opaque and need none.
LOOKS = [
    ("GameplayScene", dict(notes=(60, 74, 94), header=(44, 70, 110), key=(26, 56, 110))),
    ("GameplayThemeMetal", dict(notes=(40, 50, 62), header=(226, 232, 238), key=(22, 28, 36))),
    ("GameplayThemeDarkWood", dict(notes=(64, 36, 18), header=(238, 214, 172), key=(44, 22, 8))),
    ("GameplayThemeChalkboard",
     dict(notes=(214, 224, 218), header=(236, 238, 230), key=(240, 240, 232))),
    ("GameplayThemeCloth", dict(notes=(58, 56, 72), header=(240, 232, 216), key=(24, 34, 62))),
    ("GameplayThemeNightMode",
     dict(notes=(255, 255, 255), header=(200, 210, 228), key=(226, 232, 244), dark=True)),
    ("GameplayThemeCoffee",
     dict(notes=(59, 59, 59), header=(84, 56, 36), key=(59, 59, 59), dark=True)),
]

# Geometry on the 480 x 800 design surface (origin bottom-left).
BOARD_CENTRE = (240, 468)
CELL_PITCH = 48
BLOCK_GAP = 4
HEADER_Y = 764
STATUS_Y = 716
PAD_Y = 200
TOOLS_Y = 124
KEY_PITCH = 50
EXPLAIN_X = 410
EXPLAIN_Y = 50
# Header: the score sits left of the middle so that a six-digit rank fits between a five-digit
# score and the rank (trophy) button, whose 44-wide picture starts at RANK_BUTTON_X - 22.
SCORE_X = 208
RANK_BUTTON_X = 328
RANK_RIGHT = RANK_BUTTON_X - 26
RANK_WIDTH = 56


def cell_offset(index):
    """Centre of cell 1..9 along one axis, relative to the board centre (left/top negative)."""
    return CELL_PITCH * (index - 5) + BLOCK_GAP * ((index - 1) // 3 - 1)


def node(cls, name, position=None, **fields):
    rec = {"class": cls, "name": name}
    if position is not None:
        rec["position"] = list(position)
    rec.update(fields)
    return rec


def label(name, position, text, font_size, colour, **fields):
    rec = node("Label", name, position, text=text, font=FONT, fontSize=font_size,
               textColor=list(colour))
    rec.update(fields)
    return rec


def button(name, position, frame, pressed=None, disabled=None, **fields):
    rec = node("Button", name, position, picture={"frame": frame},
               pressed={"frame": pressed or frame}, callback={"name": "onClick", "kind": "Click"})
    if disabled:
        rec["disabled"] = {"frame": disabled}
    rec.update(fields)
    return rec


def cells():
    out = []
    for r in range(1, 10):
        for c in range(1, 10):
            out.append(node("Node", f"cellNode_{r}_{c}", (cell_offset(c), -cell_offset(r))))
    return out


def footer_keys():
    keys = [node("Node", f"footerNode{d}", (KEY_PITCH * (d - 5), 0),
                 children=[node("Node", "txtDigitsCountNode", (17, 22))]) for d in range(1, 10)]
    keys.append(node("Node", "btnPencilNode", (40 - 240, TOOLS_Y - PAD_Y)))
    return keys


# Floating keys: a 3 x 3 pad at FLOAT_KEY_SCALE, so each key is at least 44 units (a finger).
# The engine places children from the panel's lower-left corner, so the keys are laid out
# around the panel's middle.
FLOAT_KEY_SCALE = 0.92
FLOAT_PITCH = (47, 56)
FLOAT_PANEL = (156, 180)


def floating_keys():
    # Digit 1 top left, as on a phone's keypad.
    keys = []
    mid_x, mid_y = FLOAT_PANEL[0] // 2, FLOAT_PANEL[1] // 2
    for d in range(1, 10):
        col, row = (d - 1) % 3, (d - 1) // 3
        keys.append(node("Node", f"footerNode{d}",
                         (mid_x + FLOAT_PITCH[0] * (col - 1), mid_y - FLOAT_PITCH[1] * (row - 1)),
                         children=[node("Node", "txtDigitsCountNode", (16, 20))]))
    panel = node("Scale9Sprite", "Sprite_41", (0, 0), size=list(FLOAT_PANEL),
                 picture={"frame": "floatingPanel.png"}, children=keys)
    return node("Node", "footerParentNode_0", (240, 400), visible=False, z=20, children=[panel])


def layout(stem, colours):
    header, key, notes = colours["header"], colours["key"], colours["notes"]
    pro_buttons = []
    pro_captions = []
    for i, (name, caption) in enumerate([("btnUndo", "lblUndo"), ("btnRedo", "lblRedo"),
                                          ("btnReset", "lblReset"), ("btnCheck", "lblCheck")]):
        x = 120 + 68 * i
        pro_buttons.append(button(name, (x, TOOLS_Y), f"{name}.png", f"{name}-down.png",
                                  f"{name}-disable.png"))
        key_name = "lblCheckMistakes" if caption == "lblCheck" else caption
        pro_captions.append(label(key_name, (x, TOOLS_Y - 34), caption[3:], 12, header,
                                  size=[68, 16], hAlign="center", vAlign="center"))

    children = [
        node("Node", "bkgNode", (240, 400)),
        node("Scale9Sprite", "gameplayHeader", (240, 740), size=[472, 110],
             picture={"frame": "headerBar.png"}),
        node("Node", "MultiplayerNode", (240, 400), visible=False),
        button("btnBack", (34, HEADER_Y), "btnBack.png", "btnBack-down.png"),
        node("Node", "btnThemesNode", (394, HEADER_Y)),
        node("Node", "btnSettingsNode", (446, HEADER_Y)),
        node("Node", "txtNode", (SCORE_X, HEADER_Y), children=[
            node("Scale9Sprite", "headerHighlighter", (0, 0), size=[150, 44], visible=False,
                 picture={"frame": "headerHighlighter.png"}),
            label("lblScore", (0, 11), "SCORE", 12, header, size=[150, 16], hAlign="center",
                  vAlign="center"),
            label("lblScoreNo", (0, -8), "0", 22, header, size=[150, 26], hAlign="center",
                  vAlign="center"),
            # Right-aligned so that the number ends just left of the trophy, however long.
            label("lblRankNo", (RANK_RIGHT - RANK_WIDTH // 2 - SCORE_X, -8), "", 16, header,
                  size=[RANK_WIDTH, 22], hAlign="right", vAlign="center"),
        ]),
        button("btnRank", (RANK_BUTTON_X, HEADER_Y), "btnRank.png", "btnRank-down.png",
               visible=False),
        node("Sprite", "sprRankUpdating", (RANK_BUTTON_X, HEADER_Y), visible=False,
             picture={"frame": "sprRankUpdating.png"}),
        button("btnUpdateRank", (RANK_BUTTON_X, HEADER_Y), "btnUpdateRank.png",
               "btnUpdateRank-down.png", visible=False),
        node("Node", "timerNode", (60, STATUS_Y), children=[
            node("Node", "sprTimerIconNode", (-18, 0)),
            label("txtTimer", (42, 0), "00:00:00", 18, header, size=[100, 24], hAlign="center",
                  vAlign="center"),
        ]),
        node("Node", "nodeMistakes", (330, STATUS_Y), children=[
            node("Node", f"sprMistake{i}Node", (26 * (i - 2), 0)) for i in range(1, 4)
        ]),
        label("txtBrokenRun", (330, STATUS_Y), "", 16, header, size=[150, 24], hAlign="center",
              vAlign="center", visible=False),
        label("lblColorNotes", (0, 0), "", 12, notes, visible=False),
        node("Node", "boardNode", BOARD_CENTRE, children=[
            node("Scale9Sprite", "boardFrame", (0, 0), size=[452, 452],
                 picture={"frame": "boardFrame.png"}),
        ] + ([node("Sprite", "boardGrid", (0, 0), picture={"frame": "boardGrid.png"})]
             if colours.get("dark") else [])),
        node("Node", "cellParentNode", BOARD_CENTRE, children=cells()),
        node("Node", "footerParentNode", (240, PAD_Y), children=footer_keys()),
        node("Node", "btnHintBoxParentNode", (418, TOOLS_Y), children=[
            node("Node", "btnHintBoxNode", (0, 0), children=[
                button("btnHintBox", (0, 0), "btnHintBox.png", "btnHintBox-down.png"),
                label("txtHintCount", (18, 0), "0", 24, key, size=[60, 40], hAlign="center",
                      vAlign="center"),
            ]),
        ]),
        node("Node", "btnHintBoxOffParentNode", (418, TOOLS_Y), children=[
            node("Node", "btnHintBoxOffNode", (0, 0), children=[
                button("btnHintBoxOff", (0, 0), "btnHintBoxOff.png", "btnHintBoxOff-down.png"),
                label("txtHintCount", (18, 0), "0", 24, key, size=[60, 40], hAlign="center",
                      vAlign="center", opacity=150),
            ]),
        ]),
        # Explain: under the hint box, in the free band at the bottom; a text button on the
        # cell picture, in the look's key ink (the board sets the translated title).
        button("btnExplain", (EXPLAIN_X, EXPLAIN_Y), "spr-block.png", size=[112, 44],
               insets=[10, 10, 10, 10], text="Explain", font="OpenSans-Bold.ttf", fontSize=17,
               textColor=list(key)),
        node("Node", "proNode", (0, 0), visible=False, children=pro_buttons + pro_captions),
        node("Scale9Sprite", "sprSpeechBubble", (324, TOOLS_Y + 58), size=[150, 52], z=30,
             visible=False, picture={"frame": "sprSpeechBubble.png"}, children=[
                 node("Label", "lblSpeechBubble", (75, 30), text="", font="Montserrat-Bold.ttf",
                      fontSize=12, textColor=[0, 0, 0], size=[140, 30], hAlign="center",
                      vAlign="center"),
             ]),
        floating_keys(),
    ]
    root = node("GameplaySceneReader", "GameplayScene", (0, 0), size=[480, 800],
                anchor=[0, 0], children=children)
    return {"layout": f"{stem}.csb", "designSize": [480, 800], "root": root}


def render(doc):
    return json.dumps(doc, indent=1, separators=(",", ": ")) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", type=pathlib.Path, default=ROOT / "res" / "layouts")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    stale = []
    for stem, colours in LOOKS:
        text = render(layout(stem, colours))
        path = args.out / f"{stem}.json"
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path))
            continue
        args.out.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    if stale:
        print("out of date (run tools/layouts/make-board-layouts.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
