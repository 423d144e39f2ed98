"""End to end on the desktop: stop signals, the keyboard and the mouse wheel.

$SUDOKU_BINARY names the binary; each test has a fresh data folder.
"""

import os
import signal
import subprocess
import tempfile
import time
import unittest

from sudoku_driver import (SIZE, SLIDE, Game, VirtualDisplay, cell_name, completes_a_set,
                           default_binary, find_in_tree)

EASY = 1


class Keyboard:
    """Moves the board's selection with the arrow keys, remembering where it is (nothing is
    selected on a new board: the first arrow selects the top-left cell)."""

    def __init__(self, game):
        self.game = game
        self.at = None

    def go(self, index):
        g = self.game
        if self.at is None:
            g.ok("press right")
            self.at = 0
        row, col = divmod(self.at, SIZE)
        trow, tcol = divmod(index, SIZE)
        for delta, forward, backward in ((tcol - col, "right", "left"),
                                         (trow - row, "down", "up")):
            steps = delta % SIZE  # the shorter way round, wrapping at the edges
            keys = [forward] * steps if steps <= SIZE // 2 else [backward] * (SIZE - steps)
            for key in keys:
                g.ok("press " + key)
        self.at = index

    def enter(self, index, digit):
        self.go(index)
        self.game.ok("press %d" % digit)


def choose(game, name, limit=40):
    """Moves the keyboard focus with Tab to the button `name` and presses Enter."""
    for _ in range(limit):
        if game.ok("focus")["node"] == name:
            game.ok("press enter")
            return
        game.ok("press tab")
    raise AssertionError("Tab never reached %s" % name)


class Desktop(unittest.TestCase):
    def launch(self, **options):
        game = Game(**options)
        self.addCleanup(game.cleanup)
        return game

    def window_env(self):
        """A display of its own for a windowed run; the test is skipped without Xvfb."""
        if not VirtualDisplay.available():
            self.skipTest("Xvfb is not installed")
        display = VirtualDisplay()
        self.addCleanup(display.close)
        supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan-window.supp")
        return {"DISPLAY": display.display, "SDL_VIDEODRIVER": "x11",
                "LSAN_OPTIONS": "suppressions=" + supp}

    def play_moves_then_stop(self, sig, headless, env=None):
        """Enters five right digits (each answered and read back), then stops the game with
        `sig`: it ends with 0, and a new start finds every move in the store."""
        g = self.launch(headless=headless, env=env)
        g.wait_for_menu()
        g.open_chapter()
        g.start(EASY)
        solution, board = g.solution(), g.board()
        moves = [i for i, c in enumerate(board) if c == "0"][:5]
        for index in moves:
            board = g.enter(index, int(solution[index]))
        status = g.stop(sig)
        self.assertEqual(status, 0, "ended with %s:\n%s" % (status, g.messages()[-3000:]))
        self.assertIn("stopped by signal" if headless else "", g.messages())

        again = self.launch(data_dir=g.data_dir)
        again.wait_for_menu()
        self.assertEqual(again.board(), board)
        for index in moves:
            self.assertEqual(again.board()[index], solution[index], "cell %d" % index)
        self.assertEqual(again.quit(), 0)

    def test_sigterm_ends_a_headless_game_keeping_every_move(self):
        self.play_moves_then_stop(signal.SIGTERM, headless=True)

    def test_sigint_ends_a_windowed_game_keeping_every_move(self):
        self.play_moves_then_stop(signal.SIGINT, headless=False, env=self.window_env())

    def test_sigint_ends_a_headless_game_without_automation(self):
        # The plain headless loop reads no commands: only the signal can end it.
        with tempfile.TemporaryDirectory(prefix="sudoku-e2e-") as data:
            env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
            proc = subprocess.Popen([default_binary(), "--headless", "--data-dir", data],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, text=True, env=env)
            time.sleep(1.0)
            proc.send_signal(signal.SIGINT)
            try:
                _, err = proc.communicate(timeout=30)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.communicate()
                self.fail("SIGINT did not end the headless game")
            self.assertEqual(proc.returncode, 0, err[-3000:])
            self.assertTrue(os.path.exists(os.path.join(data, "settings.db")), os.listdir(data))

    def test_a_whole_game_with_the_keyboard_alone(self):
        g = self.launch()
        g.wait_for_menu()
        choose(g, "btnPlay")
        g.advance(SLIDE)
        self.assertTrue(g.visible("ChapterSelectScene"), g.screen_name())
        choose(g, "btnEasy")
        g.advance(SLIDE)
        self.assertTrue(g.visible("GameplayScene"), g.screen_name())
        solution, board = g.solution(), list(g.board())
        keys = Keyboard(g)
        for index in [i for i, c in enumerate(board) if c == "0"]:
            keys.enter(index, int(solution[index]))
            board[index] = solution[index]
            # The board takes no input while a completed row, column or block celebrates.
            g.advance(1.0 if completes_a_set(board, index) else 0.05)
            if index % 7 == 0:
                self.assertEqual(g.board(), "".join(board), "after cell %d" % index)
        g.wait_for_result()
        choose(g, "btnHome")
        g.advance(SLIDE)
        self.assertTrue(g.visible("MainMenuScene"), "Enter on Home: " + g.screen_name())
        self.assertEqual(g.quit(), 0)

    def test_note_mode_erase_and_hint_keys(self):
        g = self.launch()
        g.wait_for_menu()
        g.open_chapter()
        g.start(EASY)
        board, solution = g.board(), g.solution()
        empty = [i for i, c in enumerate(board) if c == "0"]
        keys = Keyboard(g)
        target = empty[0]
        keys.go(target)
        g.ok("press n")
        self.assertTrue(g.visible("btnPen"), "N switches to notes")
        note = solution[target]
        g.ok("press " + note)
        g.advance(0.1)
        self.assertEqual(g.key("KEY_NOTES_%d" % target), note)
        g.ok("press delete")
        g.advance(0.1)
        self.assertIn(g.key("KEY_NOTES_%d" % target), ("", None, "$$$"))
        g.ok("press space")
        self.assertTrue(g.visible("btnPencil"), "Space switches back to digits")
        g.ok("press h")
        g.advance(1.0)
        self.assertEqual(g.board()[target], solution[target], "H gives the selected cell's digit")
        self.assertEqual(g.quit(), 0)

    def test_right_click_puts_the_next_digit_in_as_a_note(self):
        g = self.launch()
        g.wait_for_menu()
        g.open_chapter()
        g.start(EASY)
        board = g.board()
        target = [i for i, c in enumerate(board) if c == "0"][3]
        x, y = g.find(cell_name(target))["world"]
        g.ok("rightclick %g %g" % (x, y))
        g.ok("press 7")
        g.advance(0.1)
        self.assertEqual(g.board()[target], "0", "no digit went in")
        notes = g.key("KEY_NOTES_%d" % target)
        # 7 may be ruled out by the cell's row, column or block; then nothing is noted.
        self.assertIn(notes, ("7", "", None, "$$$"))
        self.assertTrue(g.visible("btnPencil"), "back to digits after the one note")
        self.assertEqual(g.quit(), 0)

    def test_pro_mode_undo_and_redo_keys(self):
        g = self.launch()
        g.wait_for_menu()
        g.open_chapter()
        g.choose_pro_mode(True)
        g.start(EASY)
        board, solution = g.board(), g.solution()
        target = [i for i, c in enumerate(board) if c == "0"][0]
        wrong = next(d for d in "123456789" if d != solution[target])
        keys = Keyboard(g)
        keys.enter(target, int(wrong))
        g.advance(0.1)
        self.assertEqual(g.board()[target], wrong, "pro mode writes unchecked")
        for stroke, expect in (("ctrl+z", "0"), ("ctrl+y", wrong), ("ctrl+z", "0"),
                               ("ctrl+shift+z", wrong)):
            g.ok("press " + stroke)
            g.advance(0.1)
            self.assertEqual(g.board()[target], expect, stroke)
        g.ok("press backspace")
        g.advance(0.1)
        self.assertEqual(g.board()[target], "0", "Backspace takes the player's digit back")
        self.assertEqual(g.quit(), 0)

    def test_the_wheel_scrolls_the_level_list(self):
        g = self.launch()
        g.wait_for_menu()
        g.tap("btnAllPacks")
        g.advance(1.0)
        g.tap("SV_FL_1")
        g.advance(2.0)

        def first_card_y():
            lists = find_in_tree(g.tree(), lambda n: n["type"] == "ListView")
            self.assertTrue(lists, "no level list: " + g.screen_name())
            cards = [c for c in lists[0]["children"] if c["type"] == "Button"]
            return lists[0]["world"], cards[0]["world"][1]

        (x, y), top = first_card_y()
        self.assertTrue(g.ok("wheel -3 %g %g" % (x, y))["heard"])
        _, down = first_card_y()
        self.assertGreater(down, top, "turning the wheel towards the player moves the list up")
        g.ok("wheel 10 %g %g" % (x, y))
        _, back = first_card_y()
        self.assertEqual(back, top, "and back to the top, no further")
        self.assertEqual(g.quit(), 0)


if __name__ == "__main__":
    unittest.main()
