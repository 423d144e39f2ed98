"""Plays one whole game by itself: in a window at a pace a person can follow, or headless
writing a screenshot of every step into a folder. Run through watch.sh."""

import argparse
import os
import sys

from sudoku_driver import DIFFICULTIES, SLIDE, Game, cell_name


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--binary", required=True)
    ap.add_argument("--shots", metavar="DIR", help="headless: write numbered screenshots here")
    ap.add_argument("--difficulty", choices=DIFFICULTIES, default="easy")
    ap.add_argument("--pro", action="store_true", help="play in pro mode")
    ap.add_argument("--pace", type=float, default=0.25, help="seconds between taps (window)")
    args = ap.parse_args()

    headless = args.shots is not None
    if headless:
        os.makedirs(args.shots, exist_ok=True)
    game = Game(binary=args.binary, headless=headless, stderr=sys.stderr)
    shot = [0]

    def step(seconds):
        game.advance(seconds if not headless else max(seconds, 0.05))
        if headless:
            shot[0] += 1
            game.screenshot(os.path.join(args.shots, "step-%03d.png" % shot[0]))

    try:
        game.wait_for_menu()
        step(1.0)
        game.open_chapter()
        step(0.5)
        game.choose_pro_mode(args.pro)
        step(0.3)
        game.start(DIFFICULTIES.index(args.difficulty))
        step(0.5)
        solution, board = game.solution(), game.board()
        for index in [i for i, c in enumerate(board) if c == "0"]:
            game.enter(index, int(solution[index]))
            step(args.pace)
        game.wait_for_result()
        step(2.0)
        print("solved: score %s in %s s" % (game.key("KEY_BEST_SCORE_%d"
                                                      % DIFFICULTIES.index(args.difficulty)),
                                             game.key("KEY_PLAYTIME")))
        game.tap("btnHome")
        step(SLIDE + 0.5)
        game.quit()
    finally:
        game.cleanup()
    if headless:
        print("%d screenshots in %s" % (shot[0], args.shots))


if __name__ == "__main__":
    main()
