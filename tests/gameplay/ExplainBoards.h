// Boards for the Explain tests: a game moved on to a step that removes candidates, and the
// player's notes filled in by hand (as the player's own, so they are stored).
#pragma once

#include <vector>

#include "gui/gameplay/GameplayScene.h"

namespace boardtest {

// Places the explained singles until the next step is an elimination; false if the puzzle
// ends first (singles are all it needs).
inline bool playSinglesUntilElimination(gui::GameplayScene& board) {
    for (int i = 0; i < 81; ++i) {
        puzzles::Explanation e = board.session().explain();
        if (e.kind != puzzles::ExplainKind::Step) {
            return false;
        }
        if (e.cell < 0) {
            return true;
        }
        if (!board.session().placeExplainedDigit(e.cell, e.digit)) {
            return false;
        }
    }
    return false;
}

// Every empty cell noted with the candidates its row, column and block leave, except the
// candidates in `skip` (cell, digit).
inline void noteCandidates(gui::GameplayScene& board,
                           const std::vector<std::pair<int, int>>& skip = {}) {
    core::BoardSession& s = board.session();
    for (int i = 0; i < 81; ++i) {
        const int r = i / 9;
        const int c = i % 9;
        if (s.game().getCell(r, c).getNumber() != 0) {
            continue;
        }
        s.selectCell(r, c);
        for (int d = 1; d <= 9; ++d) {
            bool skipped = false;
            for (auto [cell, digit] : skip) {
                skipped = skipped || (cell == i && digit == d);
            }
            const core::Cell cell = s.game().getCell(r, c);
            if (!skipped && s.game().notAllowingNotes(cell, d).getNumber() == -1) {
                s.toggleNote(cell, d, false, false);
            }
        }
    }
    s.unselectPrevious();
    s.clearSelection();
}

}  // namespace boardtest
