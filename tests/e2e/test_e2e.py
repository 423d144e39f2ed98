"""End to end: the real game from launch to the result and back, driven over automation.

Each test starts `sudoku --headless --automation` on a fresh data folder ($SUDOKU_BINARY names
the binary, $SUDOKU_SOURCE_ROOT the source tree with data/).
"""

import datetime
import os
import unittest

from sudoku_driver import (DIFFICULTIES, SLIDE, START_MULTIPLIER, Game, candidates, cell_name,
                           find_in_tree)

ROOT = os.environ.get("SUDOKU_SOURCE_ROOT",
                      os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DAILY_HINTS = {1: 3, 2: 4, 3: 4, 4: 7, 5: 4, 6: 4, 7: 10}
EASY, MEDIUM = 1, 2


def level_lines(difficulty):
    with open(os.path.join(ROOT, "data", "levels-" + DIFFICULTIES[difficulty])) as f:
        return f.read().split("\n")


def multiplier(start, elapsed, mistakes=0):
    """The rules' multiplier: -1 per 30 s of play, -3 per 4 mistakes, never below 1."""
    return max(1, start - elapsed // 30 - 3 * (mistakes // 4))


def host_day_of_week(today):
    return today.isoweekday() % 7 + 1  # 1 Sunday .. 7 Saturday


def clock_text(seconds):
    return "%02d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


class E2E(unittest.TestCase):
    def launch(self, **options):
        """Starts the game (a fresh data folder unless one is given); it is ended after the test."""
        game = Game(**options)
        self.addCleanup(game.cleanup)
        return game

    def assertEndsCleanly(self, game):
        status = game.quit()
        self.assertEqual(status, 0, "the game ended with %s:\n%s" % (status, game.messages()[-4000:]))

    def play_scored(self, start=None):
        """Solves the board by taps, checking after every move the stored score: in training
        mode it grows by digit x the multiplier the rules give for the time and mistakes so far
        (from `start`); in pro mode (start None) by 5 x the multiplier of the moment. Answers
        the final score."""
        g = self.game
        solution = g.solution()
        board = g.board()
        score = g.number("KEY_SCORE")
        for index in [i for i, c in enumerate(board) if c == "0"]:
            digit = int(solution[index])
            g.enter(index, digit)
            if start is None:
                score += 5 * g.number("KEY_MULTIPLIER")
            else:
                elapsed = g.number("KEY_ELAPSED_TIME")
                score += digit * multiplier(start, elapsed, g.number("KEY_WRONG_ATTEMPTS"))
            self.assertEqual(g.number("KEY_SCORE"), score, "after cell %d" % index)
        return score

    def test_training_game_from_launch_to_result_and_home(self):
        self.game = g = self.launch(env={"SUDOKU_ANALYTICS_LOG": "1"})
        g.wait_for_menu()
        g.advance(1.1)  # the daily reward waits for the host's date
        today = datetime.date.today()
        # First visit: version stored, first-run defaults, the hint pool and today's reward.
        self.assertEqual(g.key("KEY_PREVIOUS_VERSION"), "v4.7.81")
        for flag in ("FIRST_SESSION", "KEY_MELODY_VOLUME", "KEY_EFFECTS_VOLUME",
                     "KEY_AUTO_REMOVE_NOTES", "KEY_USE_AUTO_SELECT", "KEY_SET_POOL_HINTS"):
            self.assertEqual(g.key(flag), 1, flag)
        self.assertEqual(g.key("KEY_TODAY_DATE"), int(today.strftime("%Y%m%d")))
        hints = 5 + DAILY_HINTS[host_day_of_week(today)]
        self.assertEqual(g.key("KEY_HINTS"), hints)

        g.open_chapter()
        self.assertFalse(g.find("btnResume")["enabled"], "no saved game on a fresh install")
        self.assertFalse(g.visible("txtGameStatus"))
        g.start(EASY)
        self.assertEqual(g.key("KEY_GAME_MODE"), EASY)
        self.assertEqual(g.board(), level_lines(EASY)[0], "the first easy puzzle of the file")

        score = self.play_scored(START_MULTIPLIER[EASY])
        elapsed = g.number("KEY_ELAPSED_TIME")
        g.wait_for_result()
        self.assertEqual(g.result_text("lblScoreCount"), f"{score:,}", "the header's format")
        # Statistics of the finished game.
        self.assertEqual(g.key("KEY_GAMES_PLAYED"), 1)
        self.assertEqual(g.key("KEY_BEST_SCORE_1"), score)
        self.assertEqual(g.key("KEY_TOTAL_SCORE_1"), score)
        self.assertEqual(g.key("KEY_LEVEL_INDEX_EASY"), 1)
        # The clock runs on through the last completion effect, not longer.
        playtime = g.key("KEY_PLAYTIME")
        self.assertTrue(elapsed <= playtime <= elapsed + 2, (elapsed, playtime))
        self.assertEqual(g.key("KEY_BEST_TIME_1"), playtime)
        self.assertEqual(g.result_text("txtTimer"), clock_text(playtime))
        self.assertIn(g.key("KEY_RESUME_GAME"), (0, -1, None),
                      "a finished game is not resumable")

        g.tap("btnHome")
        g.advance(SLIDE)
        self.assertTrue(g.visible("MainMenuScene"))
        g.advance(1.1)
        self.assertEqual(g.key("KEY_HINTS"), hints, "the daily reward is given once a day")
        g.open_chapter()
        self.assertFalse(g.find("btnResume")["enabled"])
        self.assertEndsCleanly(g)
        # The usage reports of the way through, in order.
        reports = [line.split("analytics: ", 1)[1] for line in g.messages().splitlines()
                   if line.startswith("analytics: ")]
        wanted = ["SCENE_ENETRED::MAIN_MENU_SCENE", "SCENE_ENETRED::CHAPTER_SCENE",
                  "BTN_CLICK::btnEasy", "SCENE_ENETRED::GAMEPLAY_SCENE",
                  "SCENE_ENETRED::MAIN_MENU_SCENE", "SCENE_ENETRED::CHAPTER_SCENE"]
        position = 0
        for line in reports:
            if position < len(wanted) and line == wanted[position]:
                position += 1
        self.assertEqual(position, len(wanted), "reports: %s" % reports)

    def test_pro_game_with_wrong_digits_undo_redo_and_mistake_check(self):
        self.game = g = self.launch()
        g.wait_for_menu()
        g.open_chapter()
        g.choose_pro_mode(True)
        self.assertEqual(g.key("KEY_PRO_MODE"), 1)
        self.assertEqual(g.key("KEY_TRAINING_MODE"), 0)
        g.start(EASY)
        solution, board = g.solution(), g.board()

        # A wrong digit that clashes with a given digit of its row.
        empty = [i for i, c in enumerate(board) if c == "0"]
        index = next(i for i in empty
                     if any(board[i // 9 * 9 + c] not in ("0", solution[i]) for c in range(9)))
        wrong = int(next(board[index // 9 * 9 + c] for c in range(9)
                         if board[index // 9 * 9 + c] not in ("0", solution[index])))
        g.tap(cell_name(index))
        g.tap("footerBlock%d" % wrong)
        self.assertEqual(g.board()[index], str(wrong), "pro mode writes digits unchecked")
        self.assertTrue(g.visible(cell_name(index, filled=True)))
        self.assertEqual(g.number("KEY_SCORE"), 0, "a wrong digit scores nothing")

        g.tap("btnUndo")
        g.advance(0.05)
        self.assertFalse(g.visible(cell_name(index, filled=True)), "undo takes the digit away")
        g.tap("btnRedo")
        g.advance(0.05)
        self.assertTrue(g.visible(cell_name(index, filled=True)), "redo puts it back")
        self.assertEqual(g.board()[index], str(wrong))

        # The check marks the clash, and the next check hides the marks again.
        self.assertEqual(g.key("KEY_WRONG_ATTEMPT_HIGHLIGHT_BTN"), None)
        g.tap("btnCheck")
        g.advance(0.05)
        self.assertEqual(g.key("KEY_WRONG_ATTEMPT_HIGHLIGHT_BTN"), 0, "mistakes on show")
        g.tap("btnCheck")
        g.advance(0.05)
        self.assertEqual(g.key("KEY_WRONG_ATTEMPT_HIGHLIGHT_BTN"), 1, "mistakes hidden")

        # Entering the same digit again erases it; then the right digit scores 5 x multiplier.
        g.tap(cell_name(index, filled=True))
        g.tap("footerBlock%d" % wrong)
        g.advance(0.05)
        self.assertTrue(g.visible(cell_name(index)), "the digit entered again is erased")
        # Each wrong digit written cost one multiplier point at once.
        dropped = START_MULTIPLIER[EASY] - g.number("KEY_MULTIPLIER")
        self.assertTrue(1 <= dropped <= 3, dropped)
        score = self.play_scored()

        g.wait_for_result()
        self.assertEqual(g.result_text("lblScoreCount"), f"{score:,}", "the header's format")
        self.assertEqual(g.key("KEY_GAMES_PLAYED"), 1)
        self.assertEqual(g.key("KEY_BEST_SCORE_1"), score)
        for key in ("KEY_WRONG_ATTEMPT_CELLS_DATA", "KEY_REDO_CELLS_DATA"):
            self.assertIn(g.key(key), ("", None), key + " is emptied at the end of the game")
        g.tap("btnHome")
        g.advance(SLIDE)
        self.assertTrue(g.visible("MainMenuScene"))
        # Quitting the way a player does: the back key, then yes.
        g.back()
        g.advance(0.3)
        g.tap("btnYes")
        self.assertEqual(g.wait_exit(), 0, g.messages()[-4000:])

    def test_killed_medium_game_resumes_exactly(self):
        self.game = g = self.launch()
        g.wait_for_menu()
        g.open_chapter()
        g.start(MEDIUM)
        solution, board = g.solution(), g.board()
        empty = [i for i, c in enumerate(board) if c == "0"]
        for index in empty[:10]:
            g.enter(index, int(solution[index]))
        # Two refused digits, neither already in the cell's row, column or block (such a
        # digit is turned away without counting as a mistake).
        g.advance(1.0)  # a set the last digit completed spins, and taps wait for it
        board = g.board()
        target = next(i for i in empty[10:] if len(candidates(board, i)) >= 3)
        g.tap(cell_name(target))
        for wrong in [d for d in candidates(board, target) if str(d) != solution[target]][:2]:
            g.tap("footerBlock%d" % wrong)
            g.advance(0.6)
        self.assertEqual(g.key("KEY_WRONG_ATTEMPTS"), 2)
        # Notes in two cells.
        g.tap("btnPencil")
        board = g.board()
        first, second = [i for i in empty[10:] if i != target and len(candidates(board, i)) >= 2][:2]
        notes = {first: "".join(map(str, candidates(board, first)[:2])),
                 second: str(candidates(board, second)[-1])}
        self.assertEqual(len(notes[first]), 2)
        for index, digits in notes.items():
            g.tap(cell_name(index))
            for d in digits:
                g.tap("btnNoteOn" + d)
                g.advance(0.1)
        for index, digits in notes.items():
            self.assertEqual(g.key("KEY_NOTES_%d" % index), digits)
        g.advance(40.2)  # the clock runs, and the multiplier drops once

        keys = ["KEY_GAME_LEVEL", "KEY_GAME_SOLUTION", "KEY_SCORE", "KEY_MULTIPLIER",
                "KEY_WRONG_ATTEMPTS", "KEY_ELAPSED_TIME", "KEY_GAME_MODE"]
        keys += ["KEY_NOTES_%d" % i for i in range(81)]
        before = {k: g.key(k) for k in keys}
        self.assertGreaterEqual(before["KEY_ELAPSED_TIME"], 40)
        self.assertEqual(before["KEY_MULTIPLIER"], START_MULTIPLIER[MEDIUM] - 1)
        g.kill()

        g2 = self.launch(data_dir=g.data_dir)
        g2.wait_for_menu()
        g2.open_chapter()
        self.assertTrue(g2.find("btnResume")["enabled"], "the killed game is offered")
        self.assertEqual(g2.label_text("txtGameStatus"), "~Medium~\nGame in progress")
        self.assertTrue(g2.visible("txtBtnResume"))
        g2.tap("btnResume")
        g2.advance(SLIDE)
        self.assertTrue(g2.visible("GameplayScene"))
        after = {k: g2.key(k) for k in keys}
        for k in keys:
            self.assertEqual(after[k], before[k], k)
        # What the board shows agrees with the store.
        level = before["KEY_GAME_LEVEL"]
        for i, c in enumerate(level):
            self.assertEqual(g2.visible(cell_name(i, filled=True)), c != "0", "cell %d" % i)
        for index, digits in notes.items():
            shown = "".join(str(d) for d in range(1, 10)
                            if g2.visible("GameplayScene/cellParentNode/cellNode_%d_%d/noteNode/note%d"
                                          % (index // 9 + 1, index % 9 + 1, d)))
            self.assertEqual(shown, "".join(sorted(digits)), "notes of cell %d" % index)
        self.assertEqual(g2.label_text("lblScoreNo").replace(",", ""), str(before["KEY_SCORE"]))
        self.assertEqual(g2.label_text("txtTimer"), clock_text(before["KEY_ELAPSED_TIME"]))
        marks = sum(g2.visible("sprMistake%d" % n) for n in (1, 2, 3))
        self.assertEqual(marks, 2, "the two mistakes are shown")
        # The restored multiplier is the one that scores the next digit.
        nxt = next(i for i in empty[10:] if i != target and i not in notes)
        if g2.visible("btnPen"):
            g2.tap("btnPen")
        g2.enter(nxt, int(solution[nxt]))
        self.assertEqual(g2.number("KEY_SCORE"),
                         before["KEY_SCORE"] + int(solution[nxt]) * before["KEY_MULTIPLIER"])
        self.assertEndsCleanly(g2)

    def test_ten_games_per_difficulty_take_the_file_in_order(self):
        self.game = g = self.launch()
        g.wait_for_menu()
        for difficulty in range(len(DIFFICULTIES)):
            lines = level_lines(difficulty)
            g.open_chapter()
            g.start(difficulty)
            seen = []
            for k in range(10):
                seen.append(g.board())
                self.assertEqual(seen[-1], lines[k],
                                 "%s game %d is line %d" % (DIFFICULTIES[difficulty], k + 1, k + 1))
                g.solve(checked=False)
                g.wait_for_result(seconds=8)
                g.tap("btnPlayMore" if k < 9 else "btnHome")
                g.advance(SLIDE)
            self.assertEqual(len(set(seen)), 10)
            self.assertEqual(g.key("KEY_LEVEL_INDEX_" + DIFFICULTIES[difficulty].upper()), 10)
            self.assertTrue(g.visible("MainMenuScene"))
        self.assertEqual(g.key("KEY_GAMES_PLAYED"), 50)
        self.assertEndsCleanly(g)


    def test_double_set_completion_leaves_every_cell_level(self):
        """One digit that completes its row and its block: after the spin every cell of the
        board is level, at scale 1 and on its own depth."""
        self.game = g = self.launch()
        g.wait_for_menu()
        g.open_chapter()
        g.start(EASY)
        solution = g.solution()
        board = list(g.board())
        target = board.index("0")
        row, col = divmod(target, 9)
        in_sets = [i for i in range(81)
                   if i // 9 == row or (i // 27 == target // 27 and i % 9 // 3 == col // 3)]
        for i in in_sets:
            if i != target and board[i] == "0":
                board = list(g.enter(i, int(solution[i])))
                g.advance(1.0)
        g.tap(cell_name(target))
        g.tap("footerBlock%s" % solution[target])
        g.advance(0.4)
        spinning = [n for n in find_in_tree(g.tree(), lambda n: n["name"].startswith("cellFilled_"))
                    if n.get("rotation")]
        self.assertTrue(spinning, "the completed sets spin")
        g.advance(1.0)
        cells = find_in_tree(g.tree(), lambda n: n["name"].startswith("cellFilled_"))
        self.assertEqual(len(cells), 81)
        for n in cells:
            self.assertEqual(n.get("rotation", 0), 0, n["name"])
            self.assertEqual(n.get("scale", [1, 1]), [1, 1], n["name"])
            self.assertEqual(n.get("z", 0), 0, n["name"])
        self.assertEqual(g.board()[target], solution[target])
        self.assertEndsCleanly(g)

    def test_floating_keys_place_a_digit(self):
        """With floating keys on (from the board's settings), selecting a cell opens the panel
        beside it and its key writes the digit."""
        self.game = g = self.launch()
        g.wait_for_menu()
        g.open_chapter()
        g.start(EASY)
        g.tap("btnSettings")
        g.advance(0.6)
        g.tap("btnFloatingKeyOff")
        self.assertEqual(g.key("KEY_BTN_FLOATING_KEYS"), 1)
        g.tap("btnClose")
        g.advance(0.6)
        solution = g.solution()
        index = g.board().index("0")
        g.tap(cell_name(index))
        self.assertTrue(g.visible("footerParentNode_0"), "the floating panel opens")
        self.assertFalse(g.visible("GameplayScene/footerParentNode/footerNode1"), "the footer pad gives way")
        panel = g.find("GameplayScene/footerParentNode_0/Sprite_41")
        key = g.find("GameplayScene/footerParentNode_0/Sprite_41/footerNode%s/footerBlock%s"
                     % (solution[index], solution[index]))
        self.assertIsNotNone(key)
        half_w, half_h = panel["size"][0] / 2, panel["size"][1] / 2
        self.assertLessEqual(abs(key["world"][0] - panel["world"][0]), half_w)
        self.assertLessEqual(abs(key["world"][1] - panel["world"][1]), half_h)
        g.tap("GameplayScene/footerParentNode_0/Sprite_41/footerNode%s/footerBlock%s"
              % (solution[index], solution[index]))
        self.assertEqual(g.board()[index], solution[index])
        self.assertEndsCleanly(g)

    def test_rank_is_asked_again_after_next_puzzle_and_after_quitting_on_the_result(self):
        """A finished game forgets the rank it knew: the next board, reached through Next
        puzzle or after the game was quit on the result layer, asks the host again."""
        self.game = g = self.launch()
        g.wait_for_menu()
        g.sign_in()
        g.open_chapter()
        g.start(EASY)
        # A new player's first board learns there is no rank yet, and says so in a toast.
        self.assertTrue(g.wait_until(lambda: g.visible("TostMessageDialog"), 15),
                        "the first board asks for the rank")
        g.tap("TostMessageDialog/toastNode/btnClose")
        g.advance(0.3)
        self.assertEqual(g.key("KEY_UPDATED_LEADERBOARD_RANK"), 1)
        g.solve(checked=False)
        g.wait_for_result()
        self.assertIn(g.key("KEY_UPDATED_LEADERBOARD_RANK"), (0, None), "the win forgets it")

        g.tap("btnPlayMore")
        g.advance(SLIDE)
        self.assertTrue(g.visible("GameplayScene"))
        # The finished game put a score on the board: the rank is now 1.
        self.assertTrue(g.wait_until(lambda: g.rank_label() == "1", 20),
                        "the board after Next puzzle asks again: %r" % g.rank_label())
        self.assertEqual(g.key("KEY_UPDATED_LEADERBOARD_RANK"), 1)
        self.assertEqual(g.key("KEY_LEADERBOARD_RANK"), "1")
        g.solve(checked=False)
        g.wait_for_result()
        self.assertEndsCleanly(g)  # quit on the result layer

        g2 = self.launch(data_dir=g.data_dir)
        g2.wait_for_menu()
        g2.open_chapter()
        g2.start(EASY)
        self.assertEqual(g2.rank_label(), "", "nothing known yet")
        self.assertTrue(g2.wait_until(lambda: g2.rank_label() == "1", 20),
                        "the next board asks again after a restart: %r" % g2.rank_label())
        self.assertEqual(g2.key("KEY_UPDATED_LEADERBOARD_RANK"), 1)
        self.assertEndsCleanly(g2)

    def test_hint_countdown_never_rises_across_a_restart(self):
        """The host keeps the countdown handed over when the board was left; a game killed or
        quit later on the board, with less time left, must not get the older, longer one back."""
        for ending in ("kill", "quit"):
            with self.subTest(ending=ending):
                g = self.launch()
                g.wait_for_menu()
                g.advance(1.1)  # the daily reward waits for the host's date
                g.open_chapter()
                g.start(EASY)
                while g.key("KEY_HINTS") > 0:
                    g.use_hint()
                self.assertTrue(g.wait_until(lambda: g.hint_countdown() is not None, 3),
                                "the button shows the countdown")
                self.assertGreaterEqual(g.hint_countdown(), 295)
                g.advance(60)
                # Leaving the board hands the countdown over to the host.
                g.back()
                g.advance(0.3)
                g.tap("GameExitDialog/dlgNode/btnOkay")
                g.advance(SLIDE)
                self.assertTrue(g.visible("ChapterSelectScene"))
                g.tap("btnResume")
                g.advance(SLIDE)
                self.assertTrue(g.wait_until(lambda: g.hint_countdown() is not None, 3))
                g.advance(190)
                shown = g.hint_countdown()
                self.assertIsNotNone(shown)
                self.assertLess(shown, 60)
                if ending == "kill":
                    g.kill()
                else:
                    self.assertEndsCleanly(g)

                g2 = self.launch(data_dir=g.data_dir)
                g2.wait_for_menu()
                g2.resume()
                readings = []
                for _ in range(4):
                    g2.advance(1.0)
                    readings.append(g2.hint_countdown())
                self.assertTrue(all(r is not None and r <= shown for r in readings),
                                "shown %d before the %s, %s after" % (shown, ending, readings))
                self.assertLessEqual(g2.number("KEY_HINT_ELAPSED_TIME"), shown)
                self.assertEndsCleanly(g2)

    def test_the_broken_run_is_explained_once_across_a_restart(self):
        """The first broken run says what it means; after a restart neither the resumed game
        nor a new one explains it again."""
        self.game = g = self.launch()
        g.wait_for_menu()
        g.open_chapter()
        g.start(EASY)
        g.make_mistakes(3)
        self.assertFalse(g.visible("brokenRunInfo"), "three mistakes break no run")
        g.make_mistakes(1)
        self.assertTrue(g.visible("txtBrokenRun"))
        self.assertTrue(g.visible("brokenRunInfo"), "the first broken run is explained")
        self.assertEqual(g.key("KEY_BROKEN_RUN_EXPLAINED"), 1)
        self.assertEndsCleanly(g)

        g2 = self.launch(data_dir=g.data_dir)
        g2.wait_for_menu()
        g2.resume()
        self.assertTrue(g2.visible("txtBrokenRun"), "the resumed game shows its broken run")
        self.assertFalse(g2.visible("brokenRunInfo"))
        # A new game's first broken run is not explained again.
        g2.back()
        g2.advance(0.3)
        g2.tap("GameExitDialog/dlgNode/btnOkay")
        g2.advance(SLIDE)
        g2.tap("btnEasy")
        g2.advance(0.3)
        g2.tap("GameDialog/dlgNode/btnOkay")
        g2.advance(SLIDE)
        self.assertTrue(g2.visible("GameplayScene"))
        self.assertEqual(g2.number("KEY_WRONG_ATTEMPTS"), 0, "a new game")
        g2.make_mistakes(4)
        self.assertTrue(g2.visible("txtBrokenRun"))
        self.assertFalse(g2.visible("brokenRunInfo"))
        self.assertEndsCleanly(g2)

    def test_reset_asks_before_a_game_with_moves_is_thrown_away(self):
        """Pro mode: Reset on a fresh board starts over at once; with a digit written it asks,
        Escape and Enter keep every cell and stored value, the confirm button starts over."""
        self.game = g = self.launch()
        g.wait_for_menu()
        g.open_chapter()
        g.choose_pro_mode(True)
        g.start(EASY)
        start = g.board()
        g.tap("btnReset")
        g.advance(SLIDE)
        self.assertFalse(g.visible("DiscardGameDialog"), "nothing to lose, nothing asked")
        self.assertEqual(g.board(), start)

        solution = g.solution()
        index = start.index("0")
        g.tap(cell_name(index))
        g.tap("footerBlock%s" % solution[index])
        played = g.board()
        self.assertEqual(played[index], solution[index])
        keys = ["KEY_GAME_LEVEL", "KEY_SCORE", "KEY_MULTIPLIER", "KEY_WRONG_ATTEMPT_CELLS_DATA",
                "KEY_REDO_CELLS_DATA", "KEY_RESUME_GAME"]
        before = {k: g.key(k) for k in keys}
        for answer in ("escape", "enter"):
            g.tap("btnReset")
            g.advance(0.3)
            self.assertTrue(g.visible("DiscardGameDialog"), answer)
            g.ok("press " + answer)
            g.advance(0.1)
            self.assertFalse(g.visible("DiscardGameDialog"), answer)
            self.assertTrue(g.visible("GameplayScene"), "%s keeps the board" % answer)
            self.assertTrue(g.visible(cell_name(index, filled=True)), answer)
            self.assertEqual({k: g.key(k) for k in keys}, before, answer)
        g.tap("btnReset")
        g.advance(0.3)
        g.tap("DiscardGameDialog/dlgNode/btnOkay")
        g.advance(SLIDE)
        self.assertEqual(g.board(), start, "the puzzle from its start")
        self.assertFalse(g.visible(cell_name(index, filled=True)))
        self.assertIn(g.key("KEY_WRONG_ATTEMPT_CELLS_DATA"), ("", None))
        self.assertEndsCleanly(g)


if __name__ == "__main__":
    unittest.main()
