"""Every text on every screen and dialog in the player's language, checked in the running game.

Walks the game's screens over automation in each of the six languages and collects the text
of every label and button title shown. A text passes when it is made of texts of that
language's file (with numbers, signs and the player's own name around them); it fails when it
is the English text of a key the language file translates, or when it is no text of the
language files at all (a text written into the code).

The same walk measures where each text's glyphs land (the game reports them as drawn by its
own font renderer): a text fails when it spills out of its box (a label's fixed box, a
button), runs into another text on the same panel, or comes closer than TOUCH to the edge of
the picture it is drawn on (less what PANEL_INSETS takes off for a coloured stripe or a
badge). And every number shown is written the language's one way: groups of three digits
split by the language's separator.

    screen_texts.py            check (exit 1 with a list of the texts that fail)
    $SUDOKU_BINARY names the game, $SUDOKU_SOURCE_ROOT the source tree.
"""

import os
import plistlib
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from sudoku_driver import SLIDE, Game, cell_name  # noqa: E402

ROOT = os.environ.get("SUDOKU_SOURCE_ROOT", os.path.join(HERE, "..", ".."))
LANGUAGES = [("btnEnglish", "english"), ("btnFrench", "french"), ("btnGerman", "german"),
             ("btnSpanish", "spanish"), ("btnItalian", "italian"),
             ("btnPortuguese", "portuguese")]
LETTER = re.compile(r"[^\W\d_]", re.UNICODE)
# The language screen names each language in that language, in every language.
ENDONYMS = {"English", "Français", "Deutsch", "Español", "Italiano", "Português"}
# The separator between groups of three digits in each language.
GROUPING = {"english": ",", "french": "\u00a0", "german": ".", "spanish": ".",
            "italian": ".", "portuguese": "."}
NUMBER = re.compile(r"\d+(?:[,.\u00a0\u202f]\d+)*")

# Nodes that draw a picture a text can sit on besides those that name a picture ("frame").
PICTURES = ("LayerColor",)
# Design units a text keeps from the edge of the picture it sits on.
TOUCH = 4.0
# Rounding of the reported rectangles.
SLACK = 0.5
# Parts of a picture no text may come into, in the picture's own units (left, bottom, right,
# top): on the pack cards, the coloured stripe on the left (19) with a gap after it, and the
# badge on the right.
PANEL_INSETS = {"btn%sPack.png" % m: (25, 0, 56, 0)
                for m in ("Flash", "Easy", "Medium", "Hard", "Expert")}


def language_file(name):
    with open(os.path.join(ROOT, "res", name + ".plist"), "rb") as f:
        return {k: v for k, v in plistlib.load(f).items() if isinstance(v, str)}


def pieces(values):
    """The texts of a language file as patterns, longest first (a "%d" stands for a number;
    tutorial pages are cut at "_")."""
    out = set()
    for v in values:
        for part in re.split(r"[_\n]", v):
            part = part.strip()
            if len(LETTER.findall(part)) >= 2:
                out.add(part)
    return sorted(out, key=len, reverse=True)


def leftover(text, patterns):
    """What is left of `text` once every language text in it is taken out."""
    rest = text
    for p in patterns:
        if "%d" in p or "%s" in p:
            rx = re.escape(p).replace("%d", r"\d+").replace("%s", r".*?")
            rest = re.sub(rx, " ", rest)
        else:
            rest = rest.replace(p, " ")
    return rest


def shown_records(tree):
    """(path, text, record) of every label and button title (buttons of the game's own
    classes too) shown in a `tree` answer."""
    found = []

    def walk(node, path, visible):
        visible = visible and node.get("visible", True) and node.get("opacity", 255) > 0
        here = path + "/" + (node.get("name") or node.get("type"))
        if visible and node.get("text"):
            found.append((here, node["text"], node))
        for c in node.get("children", []):
            walk(c, here, visible)

    walk(tree, "", True)
    return found


def shown_texts(tree):
    """(path, text) of every label and button title shown in a `tree` answer."""
    return [(path, text) for path, text, _ in shown_records(tree)]


def drawn(tree):
    """(path, record) of every shown node, in drawing order (children below z 0 first)."""
    out = []

    def walk(node, path):
        if not node.get("visible", True) or node.get("opacity", 255) == 0:
            return
        here = path + "/" + (node.get("name") or node.get("type"))
        kids = sorted(node.get("children", []), key=lambda c: c.get("z", 0))
        for c in kids:
            if c.get("z", 0) < 0:
                walk(c, here)
        out.append((here, node))
        for c in kids:
            if c.get("z", 0) >= 0:
                walk(c, here)

    walk(tree, "")
    return out


def inside(inner, outer, margins=(0, 0, 0, 0)):
    x, y, w, h = inner
    X, Y, W, H = outer
    left, bottom, right, top = margins
    return (x >= X + left - SLACK and y >= Y + bottom - SLACK
            and x + w <= X + W - right + SLACK and y + h <= Y + H - top + SLACK)


def overlap(a, b):
    return (min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0]) > SLACK
            and min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1]) > SLACK)


def contains(r, x, y):
    return r[0] <= x <= r[0] + r[2] and r[1] <= y <= r[1] + r[3]


def panel_margins(record):
    """How far a text must stay inside the picture of `record`, in scene units."""
    x_scale = record["bounds"][2] / record["size"][0] if record["size"][0] else 1
    y_scale = record["bounds"][3] / record["size"][1] if record["size"][1] else 1
    left, bottom, right, top = PANEL_INSETS.get(record.get("frame"), (0, 0, 0, 0))
    return (TOUCH + left * x_scale, TOUCH + bottom * y_scale,
            TOUCH + right * x_scale, TOUCH + top * y_scale)


def misfits(tree):
    """Every text of a `tree` answer that does not fit, as a message."""
    nodes = drawn(tree)
    texts = []  # (path, record, index of the picture it sits on)
    out = []
    for i, (path, n) in enumerate(nodes):
        ink = n.get("ink")
        if not (n.get("text") and ink):
            continue
        box = n.get("bounds")
        if box and not inside(ink, box):
            out.append("%r spills out of its box %s (text at %s) at %s" % (n["text"], box, ink, path))
        # The picture drawn last under the middle of the text is the one it sits on (a
        # button's own picture is its box, checked above).
        cx, cy = ink[0] + ink[2] / 2, ink[1] + ink[3] / 2
        under = None
        if "frame" not in n:
            for j in range(i - 1, -1, -1):
                m = nodes[j][1]
                if ((m.get("frame") or m.get("type") in PICTURES) and m.get("bounds")
                        and contains(m["bounds"], cx, cy)):
                    under = j
                    break
        if under is not None:
            q, m = nodes[under]
            if not inside(ink, m["bounds"], panel_margins(m)):
                out.append("%r touches the edge of %s %s (text at %s) at %s"
                           % (n["text"], m.get("frame"), m["bounds"], ink, path))
        texts.append((path, n, under))
    for a in range(len(texts)):
        for b in range(a + 1, len(texts)):
            (pa, na, ua), (pb, nb, ub) = texts[a], texts[b]
            if ua == ub and overlap(na["ink"], nb["ink"]):
                out.append("%r runs into %r at %s and %s" % (na["text"], nb["text"], pa, pb))
    return out


def misformatted_numbers(text, language):
    """The numbers of `text` not written the language's way, and the largest number in it."""
    sep = GROUPING[language]
    wrong, largest = [], 0
    for token in NUMBER.findall(text):
        groups = re.split(r"[,.\u00a0\u202f]", token)
        seps = set(re.findall(r"[,.\u00a0\u202f]", token))
        value = int("".join(groups))
        largest = max(largest, value)
        grouped = len(groups) > 1
        if (grouped and (seps != {sep} or len(groups[0]) > 3
                         or any(len(g) != 3 for g in groups[1:]))) or (
                not grouped and len(token) >= 4):
            wrong.append(token)
    return wrong, largest


def visit_screens(g):
    """Every screen and dialog, each answered by its tree. The game starts on the main menu."""
    def settle(seconds=SLIDE + 0.4):
        g.advance(seconds)

    def back():
        g.back()
        settle()

    yield "main menu", g.tree()
    g.back()
    settle(1.0)
    yield "quit dialog", g.tree()
    g.tap("btnNo")
    settle()
    if g.try_tap("btnLeaderboard"):
        settle(1.0)
        yield "sign-in dialog", g.tree()
        g.tap("btnSkip")
        settle(1.0)
    for button, name in (("btnOptions", "options"), ("btnStats", "statistics"),
                         ("btnLanguage", "languages")):
        if g.try_tap(button):
            settle()
            yield name, g.tree()
            # The options' Keys button: how to play and the key list, closed by the back key.
            if name == "options" and g.try_tap("btnKeys"):
                settle(0.5)
                yield "key list", g.tree()
                back()
            back()
    g.tap("btnAllPacks")
    settle(1.5)
    yield "level packs", g.tree()
    if g.try_tap("SV_FL_1"):
        settle(1.5)
        yield "level list", g.tree()
        back()
    # Expert levels count their empty cells from a data file of their own.
    if g.try_tap("btnExpert"):
        settle()
        if g.try_tap("SV_EP_1"):
            settle(1.5)
            yield "expert level list", g.tree()
            back()
    back()
    g.open_chapter()
    yield "difficulty selection", g.tree()
    # The tutorial: a tap anywhere turns its page; its last page closes it.
    if g.try_tap("btnTutorial"):
        settle(1.0)
        page = 1
        while g.visible("NewUserExperience") and page <= 10:
            yield "tutorial %d" % page, g.tree()
            g.ok("touch 240 300")
            settle(1.0)
            page += 1
        settle(1.0)
        if not g.visible("ChapterSelectScene"):
            g.open_chapter()
    g.start(1)
    yield "board", g.tree()
    # F1: the pause-info layer with the key list, and F1 again to close it.
    g.ok("press f1")
    settle(0.5)
    yield "pause info", g.tree()
    g.ok("press f1")
    settle(0.5)
    for button, name in (("btnSettings", "board settings"), ("btnThemes", "theme dialog")):
        if g.try_tap(button):
            settle(1.0)
            yield name, g.tree()
            back()
    g.back()
    settle(1.0)
    yield "leave dialog", g.tree()
    back()
    board, solution = g.board(), g.solution()
    empty = board.index("0")
    g.tap(cell_name(empty))
    g.tap("footerBlock%d" % (1 if solution[empty] != "1" else 2))
    settle(1.0)
    yield "board with a mistake", g.tree()
    # A won game brings the result, and numbers large enough to be grouped to the screens
    # that count.
    g.solve(checked=False)
    g.wait_for_result()
    yield "result", g.tree()
    g.tap("gameOverNode/btnHome")
    settle(1.5)
    if g.try_tap("btnStats"):
        settle()
        yield "statistics after a game", g.tree()
        back()
    g.tap("btnAllPacks")
    settle(1.5)
    yield "level packs after a game", g.tree()
    back()
    # Pro mode: the board's own keys, and the question before Reset throws moves away.
    g.open_chapter()
    g.choose_pro_mode(True)
    g.start(1)
    yield "pro mode board", g.tree()
    board, solution = g.board(), g.solution()
    empty = board.index("0")
    g.tap(cell_name(empty))
    g.tap("footerBlock%s" % solution[empty])
    settle(1.0)
    if g.try_tap("btnReset"):
        settle(0.5)
        yield "reset question", g.tree()
        g.ok("press escape")
        settle(0.5)


def screens_in(button, shown=None):
    """Every screen's tree in the language of the language screen's `button`; `shown(game,
    screen name)` is called while each screen is up (the screenshot sheets use it)."""
    g = Game()
    try:
        g.wait_for_menu()
        g.tap("btnLanguage")
        g.advance(1.0)
        g.tap(button)
        g.advance(1.5)
        if not g.visible("MainMenuScene"):
            g.back()
            g.advance(1.0)
        player = g.label_text("lblPlayer") or ""
        screens = []
        for screen, tree in visit_screens(g):
            if shown:
                shown(g, screen)
            screens.append((screen, tree))
        g.quit()
        return player, screens
    finally:
        g.cleanup()


class ScreenTexts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.screens = {lang: screens_in(button) for button, lang in LANGUAGES}

    def test_every_shown_text_comes_from_the_players_language_file(self):
        english = language_file("english")
        failures = []
        for button, lang in LANGUAGES:
            values = language_file(lang)
            own = pieces(values.values())
            # English texts the language file has its own words for.
            untranslated = {v for k, v in english.items()
                            if k in values and values[k] != v and len(LETTER.findall(v)) >= 2}
            player, screens = self.screens[lang]
            for screen, tree in screens:
                for path, text in shown_texts(tree):
                    # A whole text of the file passes even when too short to be a piece
                    # (a key's name in the key list: "H", "F1").
                    if text in ENDONYMS or text in values.values():
                        continue
                    rest = leftover(text, own + ([player] if player else []))
                    if not LETTER.search(rest):
                        continue
                    why = ("English" if any(u in text for u in untranslated)
                           else "not in the language files")
                    failures.append("%s, %s: %r (%s) at %s" % (lang, screen, text, why, path))
        self.assertEqual(failures, [], "\n" + "\n".join(failures))


    def test_every_text_fits_its_box(self):
        failures = []
        for _, lang in LANGUAGES:
            for screen, tree in self.screens[lang][1]:
                failures += ["%s, %s: %s" % (lang, screen, m) for m in misfits(tree)]
                # A text the game did not measure would pass unseen.
                failures += ["%s, %s: %r at %s was not measured" % (lang, screen, text, path)
                             for path, text, node in shown_records(tree)
                             if text.strip() and not node.get("ink")]
        self.assertEqual(failures, [], "\n" + "\n".join(failures))

    def test_every_number_is_written_the_languages_way(self):
        failures = []
        for _, lang in LANGUAGES:
            largest = 0
            for screen, tree in self.screens[lang][1]:
                for path, text in shown_texts(tree):
                    wrong, big = misformatted_numbers(text, lang)
                    largest = max(largest, big)
                    failures += ["%s, %s: %r in %r at %s" % (lang, screen, w, text, path)
                                 for w in wrong]
            # The won game's score: without a grouped number the check would prove nothing.
            self.assertGreaterEqual(largest, 1000, lang)
        self.assertEqual(failures, [], "\n" + "\n".join(failures))


class FitMeasures(unittest.TestCase):
    """The measures the checks above rely on, on small hand-made trees."""

    @staticmethod
    def label(text, ink, bounds=None, **more):
        record = {"type": "Label", "text": text, "ink": ink}
        if bounds:
            record["bounds"] = bounds
        record.update(more)
        return record

    @staticmethod
    def picture(frame, bounds, children=(), size=None):
        return {"type": "Sprite", "frame": frame, "bounds": bounds,
                "size": size or bounds[2:], "children": list(children)}

    def test_faults_found_and_fits_passed(self):
        card = [0, 0, 400, 100]
        cases = [
            ("fits", [self.picture("card.png", card, [self.label("a", [20, 40, 50, 20])])], 0),
            ("spills out of a fixed box",
             [self.picture("card.png", card, [self.label("a", [20, 30, 50, 40], [20, 35, 50, 30])])],
             1),
            ("touches the edge of its picture",
             [self.picture("card.png", card, [self.label("a", [1, 40, 50, 20])])], 1),
            ("on a pack card's stripe", [self.picture("btnFlashPack.png", card,
                                                      [self.label("a", [12, 40, 50, 20])])], 1),
            ("clear of a stripe twice as wide on a card drawn at twice the size",
             [self.picture("btnFlashPack.png", [0, 0, 800, 200],
                           [self.label("a", [55, 40, 50, 20])], size=[400, 100])], 0),
            ("a gap after the stripe too thin to read as one",
             [self.picture("btnFlashPack.png", card, [self.label("a", [23.6, 40, 50, 20])])], 1),
            ("runs into its neighbour",
             [self.picture("card.png", card, [self.label("a", [20, 40, 50, 20]),
                                              self.label("b", [65, 40, 20, 20])])], 1),
            ("covered by a dialog: texts on different pictures",
             [self.picture("card.png", card, [self.label("a", [20, 40, 50, 20])]),
              self.picture("dialog.png", [10, 10, 300, 80], [self.label("b", [30, 40, 50, 20])])],
             0),
            ("hidden", [self.picture("card.png", card, [self.label("a", [1, 40, 50, 20],
                                                                   visible=False)])], 0),
        ]
        for name, children, count in cases:
            with self.subTest(name):
                tree = {"type": "Scene", "children": children}
                self.assertEqual(len(misfits(tree)), count, misfits(tree))

    def test_numbers_in_the_languages_format(self):
        cases = [
            ("3,200", "english", []), ("3\u00a0200", "french", []), ("3.200", "german", []),
            ("1.234.567", "italian", []), ("Score 3200", "spanish", ["3200"]),
            ("3,200", "french", ["3,200"]), ("3.200", "english", ["3.200"]),
            ("12,34", "english", ["12,34"]), ("00:01:05", "german", []),
            ("Résolues : 1 / 200", "french", []),
        ]
        for text, language, wrong in cases:
            with self.subTest(text=text, language=language):
                self.assertEqual(misformatted_numbers(text, language)[0], wrong)


if __name__ == "__main__":
    unittest.main()
