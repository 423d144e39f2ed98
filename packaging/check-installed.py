#!/usr/bin/env python3
"""Plays the INSTALLED game headless over its automation protocol, as a player would keep it:

1. started as an earlier version kept its store (in "<data home>/sudoku"): the menu, an easy
   game, one right digit, quit;
2. started again with no options: the store moves to "<data home>/<game id>" and the game
   resumes with that digit.

    packaging/check-installed.py --binary /usr/games/sudoku --id org.example.sudoku --home DIR

DIR is used as $XDG_DATA_HOME (so a real player's saves are never touched) and keeps the
store afterwards. Needs tests/e2e/sudoku_driver.py beside this file or in --driver.
"""
import argparse
import os
import sys


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", required=True)
    ap.add_argument("--id", required=True, help="the game id: its data folder's name")
    ap.add_argument("--home", required=True, help="used as XDG_DATA_HOME")
    ap.add_argument("--driver", default=os.path.dirname(os.path.abspath(__file__)),
                    help="folder holding sudoku_driver.py")
    args = ap.parse_args()
    sys.path.insert(0, args.driver)
    from sudoku_driver import Game, GameError, cell_name

    legacy = os.path.join(args.home, "sudoku")
    current = os.path.join(args.home, args.id)
    env = {"XDG_DATA_HOME": args.home}
    easy = 1

    def check(ok, what, game=None):
        if not ok:
            raise GameError(what + ("\n--- the game said:\n" + game.messages() if game else ""))

    g = Game(binary=args.binary, data_dir=legacy, env=env)
    try:
        g.wait_for_menu()
        g.open_chapter()
        g.start(easy)
        solution, board = g.solution(), g.board()
        index = board.index("0")
        digit = int(solution[index])
        g.enter(index, digit)
        check(g.quit() == 0, "the first run did not end cleanly", g)
    finally:
        g.cleanup()
    check(os.path.isfile(os.path.join(legacy, "settings.db")), "no store in " + legacy)
    print("check-installed: first run wrote digit %d into cell %d, store in %s"
          % (digit, index, legacy))

    g = Game(binary=args.binary, data_dir="", env=env)
    try:
        g.wait_for_menu()
        check("moved the game's data" in g.messages(), "the store was not moved", g)
        g.open_chapter()
        resume = g.find("btnResume")
        check(resume is not None and resume["enabled"], "no game to resume", g)
        g.tap("btnResume")
        g.advance(0.6)
        check(g.visible("GameplayScene"), "the board is not shown", g)
        check(g.board()[index] == str(digit), "the digit is not in the resumed game", g)
        check(g.visible(cell_name(index, filled=True)), "the board does not show the digit", g)
        check(g.quit() == 0, "the second run did not end cleanly", g)
        said = g.messages()
    finally:
        g.cleanup()
    check(os.path.isfile(os.path.join(current, "settings.db")), "no store in " + current)
    check(not os.path.exists(legacy), "the old folder is still there")
    print("check-installed: the game resumed with the digit; store now in " + current)
    for line in said.splitlines():
        print("check-installed: the game said: " + line)


if __name__ == "__main__":
    main()
