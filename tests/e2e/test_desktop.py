"""End to end on the desktop: stop signals, the keyboard and the mouse wheel.

$SUDOKU_BINARY names the binary; each test has a fresh data folder.
"""

import os
import signal
import subprocess
import tempfile
import time
import unittest

from sudoku_driver import Game, VirtualDisplay, default_binary

EASY = 1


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

if __name__ == "__main__":
    unittest.main()
