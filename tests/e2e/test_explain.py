"""End to end: the Explain hint on the board of the real game, over automation.

$SUDOKU_BINARY names the binary; each test has a fresh data folder.
"""

import unittest

from sudoku_driver import Game

EASY = 1


class Explain(unittest.TestCase):
    def launch(self):
        game = Game()
        self.addCleanup(game.cleanup)
        return game

    def changed_cells(self, before, after):
        return [i for i, (a, b) in enumerate(zip(before, after)) if a != b]

    def test_explain_applies_a_step_and_its_digit_is_stored(self):
        g = self.launch()
        g.wait_for_menu()
        g.open_chapter()
        g.start(EASY)
        board, solution = g.board(), g.solution()
        score, hints = g.number("KEY_SCORE"), g.number("KEY_HINTS")

        # E opens the panel; Escape closes it and changes nothing (and opens no exit dialog).
        g.ok("press e")
        g.advance(0.1)
        self.assertTrue(g.visible("explainPanel"))
        self.assertTrue(g.label_text("explainPanel/lblExplainTitle"))
        g.ok("press escape")
        g.advance(0.1)
        self.assertFalse(g.visible("explainPanel"))
        self.assertFalse(g.visible("GameExitDialog"))
        self.assertEqual(g.board(), board)

        # The button by a tap, Enter applies: one cell gets the explained digit, stored.
        g.tap("btnExplain")
        g.advance(0.1)
        placed = g.label_text("explainPlaced")
        self.assertTrue(placed, "an easy board opens with a single to place")
        g.ok("press enter")
        g.advance(1.0)
        self.assertFalse(g.visible("explainPanel"))
        after = g.board()
        changed = self.changed_cells(board, after)
        self.assertEqual(len(changed), 1, after)
        self.assertEqual(after[changed[0]], placed)
        self.assertEqual(after[changed[0]], solution[changed[0]])
        self.assertEqual(g.number("KEY_SCORE"), score, "an explained digit earns no points")
        self.assertEqual(g.number("KEY_HINTS"), hints, "Explain spends no hint")

        # A tap on Apply carries out the next step too.
        g.ok("press e")
        g.advance(0.1)
        g.tap("btnExplainApply")
        g.advance(1.0)
        self.assertEqual(len(self.changed_cells(after, g.board())), 1)
        self.assertEqual(g.quit(), 0)


if __name__ == "__main__":
    unittest.main()
