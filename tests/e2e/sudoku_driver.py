"""Drives the real game over its automation protocol: one command per line in, one JSON line out.

Used by the end-to-end tests, the watch script and the end-to-end benchmark. Python 3 stdlib only.
"""

import json
import os
import signal
import subprocess
import tempfile
import time

SIZE = 9
DIFFICULTIES = ["flash", "easy", "medium", "hard", "expert"]
DIFFICULTY_BUTTONS = ["btnFlash", "btnEasy", "btnMedium", "btnHard", "btnExpert"]
START_MULTIPLIER = [20, 28, 56, 112, 156]
# Long enough for every slide and the board's own completion effects.
SLIDE = 0.6


class GameError(AssertionError):
    pass


def default_binary():
    return os.environ.get("SUDOKU_BINARY", "sudoku")


def cell_name(index, filled=False):
    row, col = divmod(index, SIZE)
    return "%s_%d_%d" % ("cellFilled" if filled else "cellEmpty", row + 1, col + 1)


def find_in_tree(node, predicate):
    """Every node record of a `tree` answer for which predicate(record) holds, depth first."""
    found = []
    stack = [node]
    while stack:
        n = stack.pop()
        if predicate(n):
            found.append(n)
        stack.extend(reversed(n.get("children", [])))
    return found


def completes_a_set(board, index):
    """Whether the digit just written at `index` filled its row, column or block."""
    row, col = divmod(index, SIZE)
    if all(board[row * SIZE + c] != "0" for c in range(SIZE)):
        return True
    if all(board[r * SIZE + col] != "0" for r in range(SIZE)):
        return True
    br, bc = row // 3 * 3, col // 3 * 3
    return all(board[(br + r) * SIZE + bc + c] != "0" for r in range(3) for c in range(3))


def candidates(board, index):
    """The digits no given or entered digit of the cell's row, column or block rules out."""
    row, col = divmod(index, SIZE)
    br, bc = row // 3 * 3, col // 3 * 3
    seen = {board[row * SIZE + c] for c in range(SIZE)}
    seen |= {board[r * SIZE + col] for r in range(SIZE)}
    seen |= {board[(br + r) * SIZE + bc + c] for r in range(3) for c in range(3)}
    return [d for d in range(1, 10) if str(d) not in seen]


class Game:
    """One running game. `data_dir` None makes a fresh temporary data folder; "" leaves the
    choice to the game (its own folder under $XDG_DATA_HOME or ~/.local/share)."""

    def __init__(self, binary=None, data_dir=None, headless=True, extra_args=(), stderr=None,
                 env=None):
        self.binary = binary or default_binary()
        self._own_dir = None
        if data_dir is None:
            self._own_dir = tempfile.TemporaryDirectory(prefix="sudoku-e2e-")
            data_dir = self._own_dir.name
        self.data_dir = data_dir
        env = dict(os.environ, **(env or {}))
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        if headless:
            env.setdefault("SDL_VIDEODRIVER", "offscreen")
        args = [self.binary, "--automation"] + (["--data-dir", data_dir] if data_dir else [])
        if headless:
            args.insert(1, "--headless")
        args.extend(extra_args)
        self.started = time.monotonic()
        # Messages (and a sanitizer's report) are kept for the failure text.
        self._stderr = stderr if stderr is not None else tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self._stderr, text=True, bufsize=1, env=env)

    # ---- protocol

    def send(self, line):
        if self.proc.poll() is not None:
            raise GameError("the game has ended (status %s) before %r" % (self.proc.returncode, line))
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        reply = self.proc.stdout.readline()
        if not reply:
            raise GameError("no answer to %r (the game ended with %s)"
                            % (line, self.proc.wait(timeout=30)))
        return json.loads(reply)

    def ok(self, line):
        reply = self.send(line)
        if not reply.get("ok"):
            raise GameError("%r failed: %s" % (line, reply.get("error")))
        return reply

    def tap(self, name):
        return self.ok("tap " + name)

    def try_tap(self, name):
        return self.send("tap " + name).get("ok", False)

    def advance(self, seconds):
        return self.ok("advance %g" % seconds)

    def back(self):
        return self.ok("back")

    def key(self, name):
        return self.ok("key " + name)["value"]

    def number(self, name, missing=0):
        """An integer key; a missing one (never written, or removed: stored as -1) reads as
        `missing`."""
        value = self.key(name)
        return missing if value is None or value == -1 else value

    def tree(self, path=None):
        return self.ok("tree" + ("" if path is None else " " + path))["tree"]

    def find(self, name):
        reply = self.send("find " + name)
        return reply["node"] if reply.get("ok") else None

    def visible(self, name):
        node = self.find(name)
        return bool(node and node.get("visibleInTree") and node.get("running"))

    def screenshot(self, path):
        return self.ok("screenshot " + path)

    def screen_name(self):
        """The class name of the screen shown (the root under the running scene)."""
        tree = self.tree()
        kids = tree.get("children", [])
        return kids[0]["name"] if kids else ""

    def quit(self):
        """Asks the game to end; answers its exit status (0 for a clean end)."""
        try:
            self.send("quit")
        except GameError:
            pass
        self._finish()
        return self.proc.returncode

    def wait_exit(self, timeout=10):
        """Waits for the game to end by itself (input stays open, so ending it is the game's
        own doing); answers its exit status, None when it is still running."""
        for attempt in range(2):
            try:
                self.proc.wait(timeout=timeout)
                break
            except subprocess.TimeoutExpired:
                if attempt == 0:
                    try:
                        self.send("advance 0.1")  # in case it waits for a frame
                    except GameError:
                        pass
        if self.proc.poll() is None:
            return None
        self._close_pipes()
        return self.proc.returncode

    def messages(self):
        """What the game wrote on standard error so far."""
        if not hasattr(self._stderr, "seek"):
            return ""
        self._stderr.flush()
        self._stderr.seek(0)
        return self._stderr.read()

    def stop(self, sig=signal.SIGTERM, timeout=30):
        """Sends a stop signal, as a terminal's Ctrl-C or the session's end would; answers the
        exit status (None when the game did not end)."""
        self.proc.send_signal(sig)
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        self._close_pipes()
        return self.proc.returncode

    def kill(self):
        """Ends the game at once, as a crash or power cut would."""
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait(timeout=30)
        self._close_pipes()

    def _close_pipes(self):
        for f in (self.proc.stdin, self.proc.stdout):
            try:
                f.close()
            except OSError:
                pass

    def _finish(self):
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self._close_pipes()

    def cleanup(self):
        if self.proc.poll() is None:
            self.kill()
        else:
            self._close_pipes()
        if self._own_dir is not None:
            self._own_dir.cleanup()

    # ---- navigation

    def wait_for_menu(self):
        self.advance(0.1)
        if not self.visible("MainMenuScene"):
            raise GameError("the main menu is not shown: " + self.screen_name())

    def open_chapter(self):
        self.tap("btnPlay")
        self.advance(SLIDE)
        if not self.visible("ChapterSelectScene"):
            raise GameError("the difficulty screen is not shown: " + self.screen_name())

    def choose_pro_mode(self, on):
        self.tap("btnPromode" if on else "btnTrainingmode")
        self.advance(0.05)

    def start(self, difficulty):
        self.tap(DIFFICULTY_BUTTONS[difficulty])
        self.advance(SLIDE)
        if not self.visible("GameplayScene"):
            raise GameError("the board is not shown: " + self.screen_name())

    def resume(self):
        """From the main menu: Play, then Resume, to the board of the saved game."""
        self.open_chapter()
        self.tap("btnResume")
        self.advance(SLIDE)
        if not self.visible("GameplayScene"):
            raise GameError("the saved game is not shown: " + self.screen_name())

    # ---- the board

    def board(self):
        return self.key("KEY_GAME_LEVEL")

    def solution(self):
        return self.key("KEY_GAME_SOLUTION")

    def enter(self, index, digit, attempts=6):
        """Selects the cell and taps the digit, until the store holds it (a tap during an
        effect or on a cell that was already selected is not taken)."""
        for _ in range(attempts):
            if self.visible(cell_name(index)):
                self.tap(cell_name(index))
            elif not self.visible(cell_name(index, filled=True)):
                self.advance(0.5)
                continue
            if self.try_tap("footerBlock%d" % digit):
                board = self.board()
                if board and len(board) == 81 and board[index] == str(digit):
                    return board
                if board == "$$$" and not self.key("KEY_RESUME_GAME"):
                    return board  # the winning digit ended the saved game with it
            self.advance(0.5)
        raise GameError("could not enter %d in cell %d" % (digit, index))

    def solve(self, checked=True):
        """Fills every empty cell with the solution's digit by taps. Checked: each move is read
        back from the store; else moves are only paced around the completion effects and the
        board is checked once at the end (cells a tap missed are then filled checked)."""
        solution = self.solution()
        board = list(self.board())
        if not solution or len(solution) != SIZE * SIZE:
            raise GameError("no solution in the store: %r" % (solution,))
        last = [i for i, c in enumerate(board) if c == "0"]
        for index in last:
            digit = int(solution[index])
            if checked:
                board = list(self.enter(index, digit))
            else:
                self.tap(cell_name(index))
                self.tap("footerBlock%d" % digit)
                board[index] = str(digit)
                if completes_a_set(board, index):
                    self.advance(1.0)
        if not checked:
            stored = self.board()
            if stored != solution:
                for i, c in enumerate(stored or ""):
                    if c == "0":
                        self.enter(i, int(solution[i]))
        return solution

    def wait_for_result(self, seconds=6.0):
        """Advances until the result layer shows and its score has counted up."""
        waited = 0.0
        while waited < seconds:
            self.advance(0.5)
            waited += 0.5
            if self.visible("btnPlayMore") and self.visible("lblScoreCount"):
                self.advance(1.5)
                return
        raise GameError("no result layer after the last digit: " + self.screen_name())

    def result_text(self, name):
        """The text of a label of the result layer (the board has labels of the same names)."""
        layers = find_in_tree(self.tree(), lambda n: n.get("type") == "GameOverLayer")
        if not layers:
            raise GameError("no result layer")
        labels = find_in_tree(layers[0], lambda n: n["name"] == name)
        return labels[0].get("text") if labels else None

    def label_text(self, name):
        node = self.find(name)
        return node.get("text") if node else None

    def wait_until(self, condition, seconds, step=0.5):
        """Advances in steps until condition() holds; answers whether it did in time."""
        waited = 0.0
        while not condition():
            if waited >= seconds:
                return False
            self.advance(step)
            waited += step
        return True

    def make_mistakes(self, count):
        """Training mode: taps digits the board allows but the solution does not, until the
        store counts `count` more mistakes."""
        wanted = self.number("KEY_WRONG_ATTEMPTS") + count
        solution, board = self.solution(), self.board()
        for index in [i for i, c in enumerate(board) if c == "0"]:
            wrong = [d for d in candidates(board, index) if str(d) != solution[index]]
            if not wrong:
                continue
            self.tap(cell_name(index))
            for digit in wrong:
                self.tap("footerBlock%d" % digit)
                self.advance(0.8)  # the red digit fades
                if self.number("KEY_WRONG_ATTEMPTS") >= wanted:
                    return
        raise GameError("could not make %d mistakes" % count)

    # ---- game services, hints

    def sign_in(self):
        """Signs in from the main menu's leaderboard button, as a player does the first time."""
        self.tap("btnLeaderboard")
        self.advance(0.6)
        self.tap("btnSignIn")
        self.advance(1.0)
        if self.key("KEY_GOOGLE_SIGN_IN") != 1:
            raise GameError("the sign-in was not stored")

    def rank_label(self):
        return self.label_text("GameplayScene/txtNode/lblRankNo")

    def use_hint(self):
        """Spends one hint on the first empty cell; answers the board afterwards."""
        board = self.board()
        index = board.index("0")
        self.tap(cell_name(index))
        self.tap("btnHintBox")
        self.advance(1.0)  # a set the hint completed spins, and taps wait for it
        after = self.board()
        if after[index] == "0":
            raise GameError("the hint filled nothing")
        return after

    def hint_countdown(self):
        """The countdown the hint button shows, in seconds (None when it shows none)."""
        text = self.label_text("btnHintBoxOffParentNode/btnHintBoxOffNode/txtHintCount")
        if not text or ":" not in text:
            return None
        minutes, seconds = text.strip().split(":")
        return int(minutes) * 60 + int(seconds)


class VirtualDisplay:
    """An Xvfb server of its own for a windowed game (None when Xvfb is not installed)."""

    def __init__(self):
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp",
                                      "-screen", "0", "1024x1024x24"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        number = self.proc.stdout.readline().strip()
        if not number:
            self.close()
            raise GameError("Xvfb did not start")
        self.display = ":" + number

    @staticmethod
    def available():
        return any(os.access(os.path.join(p, "Xvfb"), os.X_OK)
                   for p in os.environ.get("PATH", "").split(os.pathsep))

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=30)
        self.proc.stdout.close()
