// The Explain hint's side of the board session: what the step is read from, and Apply.
#include <algorithm>
#include <iostream>

#include "core/session/BoardSession.h"

namespace core {

puzzles::Explanation BoardSession::explain() const {
    puzzles::Digits board{};
    puzzles::Digits solution{};
    puzzles::Notes notes{};
    const std::vector<Cell> cells = m_game.getGridState();
    if (cells.size() != static_cast<std::size_t>(puzzles::CELLS)) {
        return {};  // nothing loaded: Invalid
    }
    for (const Cell& cell : cells) {
        const int i = cell.getIndex();
        if (i < 0 || i >= puzzles::CELLS) {
            continue;
        }
        const auto at = static_cast<std::size_t>(i);
        board[at] = static_cast<std::uint8_t>(cell.getNumber() > 0 ? cell.getNumber() : 0);
        const int sol = m_game.getSolNumber(i);
        solution[at] = static_cast<std::uint8_t>(sol > 0 && sol <= 9 ? sol : 0);
        if (cell.getNumber() == 0) {
            for (int d : cell.notes()) {
                if (d >= 1 && d <= 9) {
                    notes[at] = static_cast<puzzles::Mask>(notes[at] | puzzles::bitOf(d));
                }
            }
        }
    }
    puzzles::Explanation e = puzzles::explainNextStep(board, solution, &notes);
    if (e.kind == puzzles::ExplainKind::Invalid) {
        std::cerr << "BoardSession: no step to explain (the board does not fit its solution)\n";
    }
    return e;
}

bool BoardSession::placeExplainedDigit(int cell, int digit) {
    if (cell < 0 || cell >= CELL_COUNT || m_won) {
        return false;
    }
    engine::StoreTransaction tx(m_store);
    countTime();
    const int row = cell / GRID_SIZE;
    const int column = cell % GRID_SIZE;
    const Cell target = m_game.getCell(row, column);
    if (target.getNumber() != 0 || target.getLevelFilledCell()) {
        return false;
    }
    m_game.selectCell(row, column);
    const bool placed = m_game.placeTaughtDigit(target, digit, m_state.getAutoRemoveNotes());
    if (placed) {
        saveProHistory();
    }
    return placed;
}

int BoardSession::removeExplainedNotes(
    const std::vector<std::pair<std::uint8_t, puzzles::Mask>>& marks) {
    if (m_won) {
        return 0;
    }
    engine::StoreTransaction tx(m_store);
    int changed = 0;
    for (auto [index, mask] : marks) {
        if (index >= CELL_COUNT) {
            continue;
        }
        const int row = index / GRID_SIZE;
        const int column = index % GRID_SIZE;
        const Cell before = m_game.getCell(row, column);
        if (before.getNumber() != 0) {
            continue;
        }
        // A cell the player has not noted gets the candidates its row, column and block leave,
        // less the removed ones: notes are the only place the step can show, and without them
        // the next Explain would show the same step again.
        const bool noted = !before.notes().empty();
        for (int d = 1; d <= 9; ++d) {
            const Cell cell = m_game.getCell(row, column);
            const bool has = cell.hasNote(d);
            const bool out = (mask & puzzles::bitOf(d)) != 0;
            const bool change =
                noted ? out && has : !out && m_game.notAllowingNotes(cell, d).getNumber() == -1;
            if (!change) {
                continue;
            }
            // The note events name the selected cell: the store writer stores that one.
            m_game.selectCell(row, column);
            toggleNote(m_game.getCell(row, column), d, has, true);
            ++changed;
        }
    }
    return changed;
}

}  // namespace core
