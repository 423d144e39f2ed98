# A sample position for previews and tutorial pictures, made from a shuffled pattern solution.


def _solution():
    base = [[(3 * (r % 3) + r // 3 + c) % 9 + 1 for c in range(9)] for r in range(9)]
    relabel = [0, 7, 3, 9, 1, 5, 8, 2, 6, 4]
    rows = [1, 0, 2, 5, 3, 4, 7, 8, 6]
    cols = [2, 0, 1, 4, 5, 3, 8, 6, 7]
    return "".join(str(relabel[base[rows[r]][cols[c]]]) for r in range(9) for c in range(9))


SOLUTION = _solution()
PUZZLE = "005040073000000026000000005004000050100005000250476009000734090307100602001200347"
# cells the player has filled, cells with notes, all on empty squares of PUZZLE
ENTRIES = {(0, 0): int(SOLUTION[0]), (1, 2): int(SOLUTION[11]), (3, 0): int(SOLUTION[27]),
           (5, 7): int(SOLUTION[52]), (6, 1): int(SOLUTION[55]), (8, 4): int(SOLUTION[76])}
NOTES = {(0, 3): [2, 6], (2, 3): [3, 4, 7], (4, 4): [5], (5, 2): [1, 3, 5, 9], (7, 4): [2, 7, 8]}
SELECTED = (4, 4)
