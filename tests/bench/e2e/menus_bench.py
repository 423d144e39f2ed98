"""Figures of the way into a game, each the median of N runs with a fresh data folder:
cold start to an interactive main menu, main menu to a playable board (Play, the slide, Easy,
the board), the difficulty tap alone, and the game's resident memory while playing."""

import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from sudoku_driver import Game  # noqa: E402

FRAME = 1 / 60


def wait_until(game, headless, predicate, limit=10.0, slide=0.0):
    """Lets frames run until predicate() holds; in a window the game runs by itself, so this
    only polls. Headless, the frames of a slide known to come run in one step (one drawing)."""
    end = time.monotonic() + limit
    if headless and slide:
        game.advance(slide)
    while time.monotonic() < end:
        if headless:
            game.advance(FRAME)
        if predicate():
            return
        if not headless:
            time.sleep(0.002)
    raise RuntimeError("timed out")


def playable(game):
    node = game.find("cellEmpty_1_1") or game.find("cellFilled_1_1")
    if not node or not node.get("running"):
        return False
    # A tap is refused while a slide runs: ask with a harmless command that answers the same.
    return game.send("touch 1 1").get("ok", False)


def rss_kb(pid, field="VmRSS"):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def one_run(binary, headless):
    t0 = time.monotonic()
    game = Game(binary=binary, headless=headless)
    try:
        wait_until(game, headless, lambda: game.visible("btnPlay") and game.send("touch 1 1")["ok"])
        start_ms = (time.monotonic() - t0) * 1000

        t1 = time.monotonic()
        game.tap("btnPlay")
        wait_until(game, headless,
                   lambda: game.visible("btnEasy") and game.send("touch 1 1")["ok"], slide=0.5)
        t2 = time.monotonic()
        game.tap("btnEasy")
        wait_until(game, headless, lambda: playable(game))
        t3 = time.monotonic()

        # Some play, then the memory of a game in progress.
        solution, board = game.solution(), game.board()
        for index in [i for i, c in enumerate(board) if c == "0"][:12]:
            game.enter(index, int(solution[index]))
        if headless:
            game.advance(5)
        else:
            time.sleep(0.5)
        rss = rss_kb(game.proc.pid)
        peak = rss_kb(game.proc.pid, "VmHWM")
        game.quit()
        return start_ms, (t3 - t1) * 1000, (t3 - t2) * 1000, rss, peak
    finally:
        game.cleanup()


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("binary")
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--window", action="store_true", help="run in a window (needs a display)")
    ap.add_argument("--label", default=None)
    args = ap.parse_args()
    headless = not args.window
    runs = [one_run(args.binary, headless) for _ in range(args.runs)]
    med = [statistics.median(r[i] for r in runs) for i in range(5)]
    label = args.label or ("headless" if headless else "window")
    print("%-8s cold start to interactive menu: median %.1f ms; menu to playable board: %.1f ms "
          "(difficulty tap to board: %.1f ms); resident while playing %.1f MB (peak %.1f MB); "
          "%d runs" % (label, med[0], med[1], med[2], med[3] / 1024, med[4] / 1024, args.runs))


if __name__ == "__main__":
    main()
