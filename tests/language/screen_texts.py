"""Every text on every screen and dialog in the player's language, checked in the running game.

Walks the game's screens over automation in each of the six languages and collects the text
of every label and button title shown. A text passes when it is made of texts of that
language's file (with numbers, signs and the player's own name around them); it fails when it
is the English text of a key the language file translates, or when it is no text of the
language files at all (a text written into the code).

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

from sudoku_driver import SLIDE, Game  # noqa: E402

ROOT = os.environ.get("SUDOKU_SOURCE_ROOT", os.path.join(HERE, "..", ".."))
LANGUAGES = [("btnEnglish", "english"), ("btnFrench", "french"), ("btnGerman", "german"),
             ("btnSpanish", "spanish"), ("btnItalian", "italian"),
             ("btnPortuguese", "portuguese")]
LETTER = re.compile(r"[^\W\d_]", re.UNICODE)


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


def shown_labels(tree):
    """(path, text, type) of every label and button title shown in a `tree` answer."""
    found = []

    def walk(node, path, visible):
        visible = visible and node.get("visible", True) and node.get("opacity", 255) > 0
        here = path + "/" + (node.get("name") or node.get("type"))
        text = node.get("text")
        if visible and text and node.get("type") in ("Label", "Button"):
            found.append((here, text, node.get("type")))
        for c in node.get("children", []):
            walk(c, here, visible)

    walk(tree, "", True)
    return found


def shown_texts(tree):
    """(path, text) of every label and button title shown in a `tree` answer."""
    return [(path, text) for path, text, _ in shown_labels(tree)]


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
    for button, name in (("btnOptions", "options"), ("btnStats", "statistics"),
                         ("btnLanguage", "languages")):
        if g.try_tap(button):
            settle()
            yield name, g.tree()
            back()
    g.tap("btnAllPacks")
    settle(1.5)
    yield "level packs", g.tree()
    if g.try_tap("SV_FL_1"):
        settle(1.5)
        yield "level list", g.tree()
        back()
    back()
    g.open_chapter()
    yield "difficulty selection", g.tree()
    g.start(1)
    yield "board", g.tree()
    for button, name in (("btnSettings", "board settings"), ("btnThemes", "theme dialog")):
        if g.try_tap(button):
            settle(1.0)
            yield name, g.tree()
            back()


def screens_in(button):
    """Every screen's tree in the language of the language screen's `button`."""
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
        screens = list(visit_screens(g))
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
                    rest = leftover(text, own + ([player] if player else []))
                    if not LETTER.search(rest):
                        continue
                    why = ("English" if any(u in text for u in untranslated)
                           else "not in the language files")
                    failures.append("%s, %s: %r (%s) at %s" % (lang, screen, text, why, path))
        self.assertEqual(failures, [], "\n" + "\n".join(failures))


if __name__ == "__main__":
    unittest.main()
