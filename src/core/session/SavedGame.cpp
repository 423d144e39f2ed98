/*
 * Loads the stored game into one plain value and judges that value without touching the store
 * again. readSavedGame gathers the fields as they are, validateSavedGame returns the first reason
 * they do not fit together, and holdsPlayerMoves looks for traces of play. The last can run on a
 * save that has not been validated, so it guards its own indexing. In validation the order
 * matters: lengths are checked before cells are indexed, and the givens are collected before the
 * histories are compared with them.
 */
#include "core/session/SavedGame.h"

#include <algorithm>
#include <charconv>

#include "core/GameStateManager.h"
#include "core/Keys.h"

namespace core {

namespace {

// Empty text passes, so callers that need a fixed length check the size themselves.
bool isDigits(const std::string& text, char low) {
    return std::all_of(text.begin(), text.end(), [low](char c) { return c >= low && c <= '9'; });
}

// Each row, column and block holds every digit once.
bool isSolvedGrid(const std::string& s) {
    if (s.size() != 81 || !isDigits(s, '1')) {
        return false;
    }
    for (int unit = 0; unit < 9; ++unit) {
        unsigned rows = 0;
        unsigned columns = 0;
        unsigned blocks = 0;
        for (int k = 0; k < 9; ++k) {
            // Index of the k-th cell of block `unit`: for unit 4 and k 5 it is 27 + 3 + 9 + 2 =
            // 41, which is row 4, column 5 counted from 0.
            const int block = (unit / 3) * 27 + (unit % 3) * 3 + (k / 3) * 9 + k % 3;
            rows |= 1u << (s[static_cast<std::size_t>(unit * 9 + k)] - '0');
            columns |= 1u << (s[static_cast<std::size_t>(k * 9 + unit)] - '0');
            blocks |= 1u << (s[static_cast<std::size_t>(block)] - '0');
        }
        constexpr unsigned all = 0x3FEu;  // bits 1..9
        // Nine cells can set all nine bits only if no digit repeats, so one comparison finds both
        // duplicates and gaps.
        if (rows != all || columns != all || blocks != all) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> checkHistory(const History& history, const std::vector<bool>& given,
                                        const char* side) {
    for (const HistoryRecord& record : history) {
        const int cell = historyCellIndex(record.first);
        // This must come before the lookup below, which uses the cell as an index into `given`.
        if (!isValidHistoryRecord(record) || !isCellIndex(cell)) {
            return std::string("the ") + side + " history names no cell of the board (code " +
                   std::to_string(record.first) + ")";
        }
        if (given[static_cast<std::size_t>(cell)]) {
            return std::string("the ") + side + " history changes the given cell " +
                   std::to_string(cell);
        }
    }
    return std::nullopt;
}

}  // namespace

SavedGame readSavedGame(const GameStateManager& state, GAME_MODE mode) {
    SavedGame game;
    game.mode = mode;
    game.hasBoard = state.getSavedLevel(&game.board);
    game.canResume = state.getCanResumeGame();
    if (!state.getValidValue(Keys::KEY_GAME_SOLUTION, &game.solution)) {
        // A failed read leaves an empty solution, which validateSavedGame rejects when a board is
        // stored.
        game.solution.clear();
    }
    for (int i = 0; i < 81; ++i) {
        std::string notes;
        if (state.getSavedNotes(i, &notes)) {
            game.notes[static_cast<std::size_t>(i)] = std::move(notes);
        }
    }
    game.score = state.getScore();
    game.multiplier = state.getMultiplier(mode);
    game.wrongAttempts = state.getWrongAttempts();
    game.elapsedSeconds = state.getElapsedTime();
    game.noteLog = state.getAutoFillNotes();
    game.undo = state.getWrongAttemptCellData();
    game.redo = state.getRedoCellsData();
    game.givens = state.getNumberofLevelFilledCells();
    game.correctAttempts = state.getcorrectAttemptIndexs();
    game.pro = state.IsProModeOpened();
    return game;
}

bool holdsPlayerMoves(const SavedGame& game) {
    if (!game.hasBoard) {
        return false;
    }
    if (game.score > 0 || game.wrongAttempts > 0 || !game.noteLog.empty() || !game.undo.empty() ||
        !game.redo.empty() || !game.correctAttempts.empty()) {
        return true;
    }
    if (std::any_of(game.notes.begin(), game.notes.end(),
                    [](const std::string& n) { return !n.empty(); })) {
        return true;
    }
    if (game.givens.empty()) {
        return false;
    }
    // Givens off the board are skipped here rather than reported, because this function only looks
    // for moves.
    std::vector<bool> given(81, false);
    for (const Cell& cell : game.givens) {
        if (cell.isValidPosition()) {
            given[static_cast<std::size_t>(cell.getIndex())] = true;
        }
    }
    // The board may have any length at this point, so the loop is bounded both by its size and by
    // the 81 entries of `given`.
    for (std::size_t i = 0; i < game.board.size() && i < 81; ++i) {
        if (game.board[i] >= '1' && game.board[i] <= '9' && !given[i]) {
            return true;
        }
    }
    return false;
}

bool resumableGameHoldsMoves(const GameStateManager& state) {
    if (!state.getCanResumeGame()) {
        return false;
    }
    // The save is not validated first, so a damaged one can still count as holding moves.
    return holdsPlayerMoves(readSavedGame(state, state.getGameMode()));
}

// An empty log gives an empty list, not nullopt. One bad record rejects the whole log, including
// the records already read.
std::optional<std::vector<std::pair<int, int>>> parseNoteLog(const std::string& log) {
    std::vector<std::pair<int, int>> records;
    std::size_t at = 0;
    while (at < log.size()) {
        const std::size_t hash = log.find('#', at);
        // For "12#5_" the hash is at 2 and the end at 4, giving cell 12 and digit 5, and the next
        // record starts at 5. The digit must be a single character and the index one or two, so
        // "012#5_" is refused.
        const std::size_t end = log.find('_', at);
        if (hash == std::string::npos || end == std::string::npos || hash > end ||
            end != hash + 2 || hash == at || hash - at > 2) {
            return std::nullopt;
        }
        int index = -1;
        const char* first = log.data() + at;
        auto [ptr, ec] = std::from_chars(first, log.data() + hash, index);
        const int digit = log[hash + 1] - '0';
        // from_chars stops at the first character it cannot use, so the pointer must have reached
        // the hash; "1x#5_" fails here.
        if (ec != std::errc() || ptr != log.data() + hash || !isCellIndex(index) || digit < 1 ||
            digit > 9) {
            return std::nullopt;
        }
        records.emplace_back(index, digit);
        at = end + 1;
    }
    return records;
}

std::optional<std::string> validateSavedGame(const SavedGame& game) {
    if (!game.hasBoard) {
        return std::nullopt;
    }
    if (game.board.size() != 81 || !isDigits(game.board, '0')) {
        return "the saved board is not 81 digits";
    }
    // Later checks compare against the solution digit by digit, so it has to be a full grid before
    // they run.
    if (!isSolvedGrid(game.solution)) {
        return "the saved solution is missing or not a solved grid";
    }
    if (!game.pro) {
        // Normal mode never writes a wrong digit to the board.
        for (std::size_t i = 0; i < 81; ++i) {
            if (game.board[i] != '0' && game.board[i] != game.solution[i]) {
                return "the saved board holds a digit the solution does not at cell " +
                       std::to_string(i);
            }
        }
    }
    std::vector<bool> given(81, false);
    for (const Cell& cell : game.givens) {
        if (!cell.isValidPosition()) {
            return std::string("a given cell lies off the board");
        }
        const auto i = static_cast<std::size_t>(cell.getIndex());
        const char digit = static_cast<char>('0' + cell.getNumber());
        // A given with number 0 fails too, since the solution holds only digits 1 to 9.
        if (game.solution[i] != digit || game.board[i] != digit) {
            return "the given cell " + std::to_string(i) + " disagrees with the solution";
        }
        given[i] = true;
    }
    if (auto bad = checkHistory(game.undo, given, "undo")) {
        return bad;
    }
    if (auto bad = checkHistory(game.redo, given, "redo")) {
        return bad;
    }
    if (!parseNoteLog(game.noteLog)) {
        return std::string("the note log names a cell off the board or is not readable");
    }
    for (std::size_t i = 0; i < 81; ++i) {
        // A cell without notes passes, because its string is empty.
        if (!isDigits(game.notes[i], '1')) {
            return "the notes of cell " + std::to_string(i) + " are not digits 1-9";
        }
    }
    for (int index : game.correctAttempts) {
        if (!isCellIndex(index)) {
            return std::string("a confirmed cell lies off the board");
        }
    }
    // The mode is checked before the multiplier, whose upper limit is looked up by mode.
    if (!isGameMode(toIndex(game.mode))) {
        return std::string("the difficulty is unknown");
    }
    if (game.score < 0 || game.wrongAttempts < 0 || game.elapsedSeconds < 0) {
        return std::string("a counter of the saved game is negative");
    }
    if (game.multiplier < 1 ||
        game.multiplier > GameStateManager::getDefaultMultiplier(game.mode)) {
        return "the multiplier " + std::to_string(game.multiplier) + " is out of range";
    }
    return std::nullopt;
}

}  // namespace core
