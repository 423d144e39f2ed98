// The rules engine of one game: moves, notes, score, selection and pro-mode history.
#include "core/GameManager.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <iterator>

#include "core/Config.h"
#include "core/Events.h"

namespace core {

namespace {

// Zero marks an empty cell, so it does not count as a digit here; notes, moves and history text
// are all held to 1-9 by this test or its character twin.
bool isDigit(int d) {
    return d >= 1 && d <= 9;
}
bool isDigitChar(char c) {
    return c >= '1' && c <= '9';
}
char digitChar(int d) {
    return static_cast<char>('0' + d);
}

// The block's top-left cell index for a cell index.
int blockOrigin(int index) {
    // Subtracting the remainder by 3 snaps row and column back to the block's start. Index 50 is
    // row 5, column 5, which becomes row 3, column 3, so the origin is 30.
    const int row = index / GRID_SIZE;
    const int column = index % GRID_SIZE;
    return cellIndex(row - row % 3, column - column % 3);
}

}  // namespace

// One integer carries both the kind of step and the cell, by shifting the cell index up or down by
// 81. For cell 40 a placed digit is recorded as 40, an erase as -41 and a set of notes as 121, so
// the three ranges cannot overlap.
HistoryKind historyKind(int code) {
    if (code >= 0 && code < CELL_COUNT) {
        return HistoryKind::Digit;
    }
    if (code >= HISTORY_ERASE_MIN && code < 0) {
        return HistoryKind::Erase;
    }
    if (code >= HISTORY_NOTES_MIN && code <= HISTORY_NOTES_MAX) {
        return HistoryKind::Notes;
    }
    return HistoryKind::Invalid;
}

// Takes the shift back out: -41 + 81 and 121 - 81 both give cell 40. An invalid code gives -1,
// which is no cell index, so a caller must not use the result as a board slot without knowing the
// record is valid.
int historyCellIndex(int code) {
    switch (historyKind(code)) {
        case HistoryKind::Digit:
            return code;
        case HistoryKind::Erase:
            return code + CELL_COUNT;
        case HistoryKind::Notes:
            return code - CELL_COUNT;
        case HistoryKind::Invalid:
            break;
    }
    return -1;
}

// The replay code reads the first character of the text without looking at its length, so an empty
// text must be refused for each kind. Digit and erase steps hold exactly one digit, while a notes
// step may hold several, such as "247".
bool isValidHistoryRecord(const HistoryRecord& record) {
    const auto& [code, text] = record;
    switch (historyKind(code)) {
        case HistoryKind::Digit:
        case HistoryKind::Erase:
            return text.size() == 1 && isDigitChar(text[0]);
        case HistoryKind::Notes:
            return !text.empty() && std::all_of(text.begin(), text.end(), isDigitChar);
        case HistoryKind::Invalid:
            break;
    }
    return false;
}

GameManager::GameManager(engine::EventDispatcher& dispatcher)
    : dispatcher_(dispatcher), board_(CELL_COUNT), solution_(CELL_COUNT) {
    // Both boards already have 81 default cells here, so slots exist before a puzzle is loaded.
    // The result cell carries -2 to let a caller tell a history step that shows no digit from an
    // emptied cell (0) and from no cell at all (-1).
    historyResultCell_.setNumber(Cell::NO_DIGIT_STEP);
}

// ---------------------------------------------------------------------------------------
// Board and events

void GameManager::initWithPuzzle(std::vector<Cell> board, std::vector<Cell> solution) {
    // The size check comes before any write, so a refused puzzle leaves the current board,
    // solution and loaded state as they were.
    if (board.size() != CELL_COUNT || solution.size() != CELL_COUNT) {
        std::cerr << "GameManager: puzzle refused, board has " << board.size()
                  << " cells and solution " << solution.size() << " (81 each expected)\n";
        return;
    }
    bool repaired = false;
    // The slot decides the position, because later code finds the board cell through the row and
    // column a copy carries. A corrected position is not reported; only a cleared number or
    // dropped note sets the flag for the log line. A number such as -1 or 12 becomes 0, an empty
    // cell.
    auto clean = [&repaired](Cell& cell, int index) {
        if (cell.getRowId() != index / GRID_SIZE || cell.getColumnId() != index % GRID_SIZE) {
            cell.setRowId(index / GRID_SIZE);
            cell.setColumnId(index % GRID_SIZE);
        }
        if (cell.getNumber() < 0 || cell.getNumber() > 9) {
            cell.setNumber(0);
            repaired = true;
        }
        const auto& notes = cell.notes();
        if (!std::all_of(notes.begin(), notes.end(), isDigit)) {
            std::vector<int> kept;
            std::copy_if(notes.begin(), notes.end(), std::back_inserter(kept), isDigit);
            cell.setNotes(std::move(kept));
            repaired = true;
        }
    };
    // Element-wise assignment keeps the board's storage in place even when a listener
    // reloads the puzzle in the middle of an operation.
    for (int i = 0; i < CELL_COUNT; ++i) {
        clean(board[toSlot(i)], i);
        clean(solution[toSlot(i)], i);
        board_[toSlot(i)] = std::move(board[toSlot(i)]);
        solution_[toSlot(i)] = std::move(solution[toSlot(i)]);
    }
    if (repaired) {
        std::cerr << "GameManager: puzzle had numbers or notes out of range; they were cleared\n";
    }
    loaded_ = true;
}

// An empty list means that no puzzle has been loaded. Otherwise the receiver gets copies, so
// changing them does not touch the game.
std::vector<Cell> GameManager::getGridState() const {
    return loaded_ ? board_ : std::vector<Cell>{};
}

// A null result covers both an unloaded game and a position off the board, so callers need one
// test. The pointer leads into the live board: read after a write, it shows the new value, so
// anything needed from before the write has to be copied first.
const Cell* GameManager::findCell(int row, int column) const {
    if (!loaded_ || !isRowOrColumn(row) || !isRowOrColumn(column)) {
        return nullptr;
    }
    return &boardAt(cellIndex(row, column));
}

Cell GameManager::getCell(int row, int column) const {
    const Cell* cell = findCell(row, column);
    return cell ? *cell : Cell();
}

// Unlike the row and column overload, this one writes: it sets the board cell's number to 0 and
// returns a copy of the emptied cell. Notes and flags stay, no event is published and no history
// is recorded, so use the other overload just to look at a cell.
Cell GameManager::getCell(int index) {
    if (!loaded_ || !isCellIndex(index)) {
        return Cell();
    }
    boardAt(index).setNumber(0);
    return boardAt(index);
}

int GameManager::getSolNumber(int index) const {
    if (!loaded_ || !isCellIndex(index)) {
        return Cell::NO_CELL;
    }
    return solution_[toSlot(index)].getNumber();
}

// Decay happens when the second passed in is an exact multiple of 30, so at 30, 60 and 90 one
// point goes. Zero is turned away first because 0 % 30 is also 0 and would cost a point at the
// start. A jump from 29 to 31 skips a step, and passing 30 twice takes two points.
void GameManager::setTimer(int elapsedSeconds) {
    elapsedSeconds_ = elapsedSeconds;
    if (elapsedSeconds <= 0) {
        return;
    }
    if (elapsedSeconds % Config::MULTIPLIER_TIME_TRIGGER == 0) {
        reduceMultiplier(Config::MULTIPLIER_TIME_FACTOR);
    } else {
        // An amount of 0 takes nothing and publishes nothing; it only holds the multiplier to its
        // floor of 1.
        reduceMultiplier(0);
    }
}

void GameManager::setMultiplier(int multiplier, GAME_MODE /*mode*/) {
    // A stored multiplier below 1 (damaged store) would make right digits cost points.
    multiplier_ = std::max(multiplier, 1);
}

void GameManager::dispatchEvent(std::string_view name) {
    dispatcher_.dispatchCustomEvent(name, nullptr);
}

// The payload is the address of this function's own parameter, which ends with the call. A
// listener has to copy the value while it handles the event and must not keep the pointer; the
// cell and list overloads work the same way.
void GameManager::dispatchEvent(std::string_view name, int value) {
    dispatcher_.dispatchCustomEvent(name, &value);
}

void GameManager::dispatchEvent(std::string_view name, Cell cell) {
    dispatcher_.dispatchCustomEvent(name, &cell);
}

void GameManager::dispatchEvent(std::string_view name, std::vector<Cell> cells) {
    dispatcher_.dispatchCustomEvent(name, &cells);
}

void GameManager::dispatch(engine::EventCustom* event) {
    dispatcher_.dispatchEvent(event);
}

// ---------------------------------------------------------------------------------------
// Moves

void GameManager::updateCell(Cell cell, int digit, bool autoRemove) {
    // The board is checked as well as the caller's copy: a stale copy of a filled cell must
    // not score the same cell twice.
    const Cell* target = findCell(cell.getRowId(), cell.getColumnId());
    if (cell.getNumber() != 0 || target == nullptr || target->getNumber() != 0 || !isDigit(digit)) {
        dispatchEvent(Events::EVENT_INVALID_ATTEMPT);
        return;
    }
    if (isCorrectAttempt(cell, digit)) {
        handleCorrectAttempt(std::move(cell), digit, autoRemove);
    } else {
        // The wrong digit is counted and announced but not written to the board, so the cell stays
        // empty for another try. Pro mode differs: there a wrong digit is placed.
        handleIncorrectAttempt(std::move(cell), digit);
    }
}

bool GameManager::isCorrectAttempt(const Cell& cell, int digit) const {
    if (!hasCell(cell) || !isDigit(digit)) {
        return false;
    }
    return solution_[toSlot(cell.getIndex())].getNumber() == digit;
}

void GameManager::handleCorrectAttempt(Cell cell, int digit, bool autoRemove) {
    if (!hasCell(cell) || !isDigit(digit)) {
        dispatchEvent(Events::EVENT_INVALID_ATTEMPT);
        return;
    }
    // Widening before the multiplication keeps the product from overflowing an int. The digit
    // itself weighs in: a 7 at multiplier 56 earns 392 points.
    addScore(static_cast<long long>(digit) * multiplier_);
    dispatchScoreUpdated();

    // Placing must come first. It writes the digit to the board and also into this copy, and the
    // completion tests below read both; before it, the copy still shows 0 and no number could be
    // found complete.
    placeDigit(cell, digit, autoRemove);
    announcePlacement(cell, digit, isNumberCompleted(cell));
}

// The caller works out whether the number is complete because the two modes judge it differently.
// The finished number is told first, then the finished game, then the completed units; that last
// event goes out even when its list is empty.
void GameManager::announcePlacement(const Cell& cell, int digit, bool numberCompleted) {
    if (numberCompleted) {
        dispatchEvent(Events::EVENT_NUMBER_COMPLETED, digit);
    }
    if (isGameCompleted(cell)) {
        dispatchEvent(Events::EVENT_GAME_COMPLETED, getGridState());
    }
    dispatchEvent(Events::EVENT_COMPLETED_SET, getCompletedSet(cell));
}

// Places a right digit without awarding points or touching the multiplier. A wrong digit, a given
// cell or a filled cell is refused with false alone, without the invalid-attempt event that typed
// digits cause.
bool GameManager::placeTaughtDigit(const Cell& at, int digit, bool autoRemove) {
    const Cell* target = findCell(at.getRowId(), at.getColumnId());
    if (target == nullptr || target->getNumber() != 0 || target->getLevelFilledCell() ||
        !isCorrectAttempt(*target, digit)) {
        return false;
    }
    Cell cell = *target;
    const int index = cell.getIndex();
    if (!proMode_) {
        placeDigit(cell, digit, autoRemove);
        announcePlacement(cell, digit, isNumberCompleted(cell));
        return true;
    }
    // Recorded as a typed digit is, so undo takes it back with the notes it replaced.
    recordReplacedNotes(cell);
    undoHistory_.emplace_back(index, std::string(1, digitChar(digit)));
    if (!redoHistory_.empty()) {
        redoHistory_.clear();
        dispatchUnhighlightRedoBtn();
    }
    // Marking the cell as already answered means that typing the right digit here again, after an
    // undo, earns nothing: the scoring in hanldeProModeCorrectAttempt is skipped for a marked
    // cell.
    if (!boardAt(index).getCellCorrectAttempt()) {
        cell.setCellCorrectAttempt(true);
        boardAt(index).setCellCorrectAttempt(true);
        correctAttemptIndexes_.push_back(index);
    }
    placeDigit(cell, digit, autoRemove);
    announcePlacement(cell, digit, isProModeNUmberCompleted(cell, digit));
    return true;
}

// With a limit of 3 and a trigger of 4, mistakes 1 to 3 are published as allowed ones. The 4th is
// the first published as a broken run and also costs 3 points, so a multiplier of 28 drops to 25;
// the 8th costs the next 3. The count stops at INT_MAX instead of overflowing.
void GameManager::handleIncorrectAttempt(Cell cell, int digit) {
    if (incorrectAttempts_ < INT_MAX) {
        ++incorrectAttempts_;
    }
    dispatchIncorrectAttempt(cell, digit);
    if (incorrectAttempts_ > Config::MULTIPLIER_WRONG_MOVE_FACTOR) {
        dispatchBrokenRunUpdated();
    } else {
        dispatchAllowedIncorrectAttempts();
    }
    if (incorrectAttempts_ % Config::MULTIPLIER_WRONG_MOVE_TRIGGER == 0) {
        reduceMultiplier(Config::MULTIPLIER_WRONG_MOVE_FACTOR);
    } else {
        reduceMultiplier(0);
    }
}

// The event gets a new record with the refused digit in it, since the board cell was not changed.
// It has no notes and no flags, only the position and the digit.
void GameManager::dispatchIncorrectAttempt(const Cell& cell, int digit) {
    dispatchEvent(Events::EVENT_WRONG_ATTEMPT, Cell(cell.getRowId(), cell.getColumnId(), digit));
}

// Complete means full, not right: any number above 0 counts. In pro mode a row holding wrong
// digits is therefore complete too, and the same goes for columns and blocks.
bool GameManager::isRowCompleted(const Cell& cell) const {
    if (!hasCell(cell)) {
        return false;
    }
    const int first = cellIndex(cell.getRowId(), 0);
    for (int c = 0; c < GRID_SIZE; ++c) {
        if (boardAt(first + c).getNumber() <= 0) {
            return false;
        }
    }
    return true;
}

bool GameManager::isColumnCompleted(const Cell& cell) const {
    if (!hasCell(cell)) {
        return false;
    }
    for (int r = 0; r < GRID_SIZE; ++r) {
        if (boardAt(cellIndex(r, cell.getColumnId())).getNumber() <= 0) {
            return false;
        }
    }
    return true;
}

bool GameManager::isBlockCompleted(const Cell& cell) const {
    if (!hasCell(cell)) {
        return false;
    }
    // From the origin, 9 steps one row down and 1 steps one column right. For cell 50 this visits
    // 30-32, 39-41 and 48-50.
    const int origin = blockOrigin(cell.getIndex());
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (boardAt(origin + r * GRID_SIZE + c).getNumber() <= 0) {
                return false;
            }
        }
    }
    return true;
}

// The tests run from the largest combination to the single units, and the first that fits wins. If
// the single row came first, a digit that fills a row and a block at once would report only the
// row. A finished game returns the whole board.
std::vector<Cell> GameManager::getCompletedSet(const Cell& cell) const {
    if (!hasCell(cell)) {
        return {};
    }
    if (isGameCompleted(cell)) {
        return getGridState();
    }
    const bool row = isRowCompleted(cell);
    const bool column = isColumnCompleted(cell);
    const bool block = isBlockCompleted(cell);
    if (row && column && block) {
        return getRowColBlock(cell);
    }
    if (row && block) {
        return getRowBlock(cell);
    }
    if (row && column) {
        return getRowCol(cell);
    }
    if (column && block) {
        return getColBlock(cell);
    }
    if (row) {
        return getRow(cell);
    }
    if (column) {
        return getColumn(cell);
    }
    if (block) {
        return getBlock(cell);
    }
    return {};
}

// Counts the digit wherever it stands and does not look at the solution. That suffices where wrong
// digits are not placed; pro mode uses isProModeNUmberCompleted, which checks each position as
// well.
bool GameManager::isNumberCompleted(const Cell& cell) const {
    const int digit = cell.getNumber();
    if (!loaded_ || !isDigit(digit)) {
        return false;
    }
    return std::count_if(board_.begin(), board_.end(),
                         [digit](const Cell& c) { return c.getNumber() == digit; }) == 9;
}

// In pro mode a full board may still hold wrong digits, so every cell is compared with the
// solution. Otherwise a full board is enough.
bool GameManager::isGameCompleted(const Cell& /*cell*/) const {
    if (!loaded_) {
        return false;
    }
    if (proMode_) {
        for (int i = 0; i < CELL_COUNT; ++i) {
            if (boardAt(i).getNumber() != solution_[toSlot(i)].getNumber()) {
                return false;
            }
        }
        return true;
    }
    return std::all_of(board_.begin(), board_.end(),
                       [](const Cell& c) { return c.getNumber() > 0; });
}

// Every copy on the board counts, right or wrong, so in pro mode the result can go below zero: ten
// cells showing 4 give -1. Before a puzzle is loaded it is 9.
int GameManager::getRemainingNumberCount(int digit) const {
    if (!loaded_) {
        return 9;
    }
    const auto placed = std::count_if(board_.begin(), board_.end(),
                                      [digit](const Cell& c) { return c.getNumber() == digit; });
    return 9 - static_cast<int>(placed);
}

// In pro mode only digits in their right place count, so a digit stays on offer until all nine are
// correctly placed, even if nine copies are on the board. Before loading, all nine digits are
// offered.
std::vector<int> GameManager::getAvailableNumbers() const {
    int placed[10] = {};
    if (loaded_) {
        for (int i = 0; i < CELL_COUNT; ++i) {
            const int n = boardAt(i).getNumber();
            if (isDigit(n) && (!proMode_ || n == solution_[toSlot(i)].getNumber())) {
                ++placed[n];
            }
        }
    }
    std::vector<int> available;
    for (int d = 1; d <= 9; ++d) {
        if (placed[d] < 9) {
            available.push_back(d);
        }
    }
    return available;
}

// ---------------------------------------------------------------------------------------
// Notes

void GameManager::updateNote(Cell cell, int note) {
    // Toggles the note according to the caller's copy, not the board, and the new board list is
    // built from that copy too. Someone toggling several notes in a row must pass the refreshed
    // selection each time, as fillNotes does; reusing one old copy would undo the earlier changes.
    // The selection is updated before the event, so listeners see the new notes there.
    if (!hasCell(cell) || !isDigit(note)) {
        return;
    }
    if (cell.hasNote(note)) {
        removeNote(cell, note);
        updateSelectedCellNotes(cell);
        dispatchEvent(Events::EVENT_NOTE_REMOVED, note);
    } else {
        addNote(cell, note);
        updateSelectedCellNotes(cell);
        dispatchEvent(Events::EVENT_NOTE_ADDED, note);
    }
}

void GameManager::addNote(const Cell& cell, int note) {
    if (!hasCell(cell) || !isDigit(note)) {
        return;
    }
    // Zero is never a valid note, so excluding it removes no real one; the call just copies the
    // list and drops anything that is not a digit. The new note goes at the end, which keeps notes
    // in the order they were added.
    std::vector<int> notes = getExludedNums(0, cell.notes());
    notes.push_back(note);
    boardAt(cell.getIndex()).setNotes(std::move(notes));
}

void GameManager::removeNote(const Cell& cell, int note) {
    if (!hasCell(cell)) {
        return;
    }
    boardAt(cell.getIndex()).setNotes(getExludedNums(note, cell.notes()));
}

std::vector<int> GameManager::getExludedNums(int note, const std::vector<int>& notes) {
    std::vector<int> kept;
    kept.reserve(notes.size());
    // Anything but a digit is dropped too, so a damaged caller's list never reaches the board.
    std::copy_if(notes.begin(), notes.end(), std::back_inserter(kept),
                 [note](int n) { return n != note && isDigit(n); });
    return kept;
}

// Only the notes of the selection change; its position and number stay. Positions are not
// compared, so the selection takes over the notes of whatever cell is passed.
void GameManager::updateSelectedCellNotes(const Cell& cell) {
    if (const Cell* board = findCell(cell.getRowId(), cell.getColumnId())) {
        selectedCell_.setNotes(board->getNotes());
    }
}

// The event carries the caller's record, so a copy taken before the call still lists the notes
// that were just removed, while the board and the selection are already empty of them.
void GameManager::clearAllNotes(const Cell& cell) {
    if (!hasCell(cell)) {
        return;
    }
    boardAt(cell.getIndex()).setNotes({});
    updateSelectedCellNotes(cell);
    dispatchEvent(Events::EVENT_ALL_NOTES_CLEARED, cell);
}

void GameManager::autoRemoveNotes(bool autoRemove, const Cell& cell) {
    if (!autoRemove) {
        return;
    }
    dispatchEvent(Events::EVENT_NOTES_AUTO_REMOVED, getAutoRemovedCells(cell));
}

// Walks a snapshot of the row, column and block, so removing notes does not disturb the loop. Each
// changed cell is read again from the board, which gives listeners the notes that remain. A square
// that the snapshot lists twice can also be reported twice.
std::vector<Cell> GameManager::getAutoRemovedCells(const Cell& cell) {
    std::vector<Cell> removed;
    const int digit = cell.getNumber();
    if (!hasCell(cell) || !isDigit(digit)) {
        return removed;
    }
    for (const Cell& entry : getRowColBlock(cell)) {
        if (entry.hasNote(digit)) {
            removeNote(entry, digit);
            removed.push_back(boardAt(entry.getIndex()));
        }
    }
    return removed;
}

// Finds the cell that rules the note out, searching the row, then the column, then the block. The
// default cell with number -1 means that nothing conflicts.
Cell GameManager::notAllowingNotes(const Cell& cell, int note) const {
    for (const Cell& entry : getRowColBlock(cell)) {
        if (entry.getNumber() == note) {
            return entry;
        }
    }
    return Cell();
}

void GameManager::togglePencilMode(bool on) {
    pencilMode_ = on;
    if (on) {
        dispatchPencilModeState();
    } else {
        initPenModeState();
    }
}

// With nothing selected the number is -1, so notes are reported as unselectable, just as for a
// filled cell.
void GameManager::dispatchPencilModeState() {
    dispatchEvent(selectedCell_.getNumber() == 0 ? Events::EVENT_SELECTABLE_NOTES
                                                 : Events::EVENT_UNSELECTABLE_NOTES);
}

void GameManager::initPenModeState() {
    dispatchEvent(Events::EVENT_AVAILABLE_NUMBERS);
}

void GameManager::autoFillNotes(bool wasOn) {
    // The argument tells whether filling was on before this call. Switching on saves the player's
    // notes to the log, empties each open cell and gives it its candidates; switching off empties
    // the cells and replays the log. All of it goes through the selection, so the player's
    // selection is let go first, with its events, and none remains at the end.
    unselectPreviousCell();
    if (pencilMode_) {
        dispatchPencilModeState();
    }
    if (!loaded_) {
        return;
    }
    // The player's notes are logged before any cell receives its candidates, so the log
    // holds only what the player wrote.
    if (!wasOn && noteLog_.empty()) {
        for (int i = 0; i < CELL_COUNT; ++i) {
            for (int note : boardAt(i).getNotes()) {
                convertToString(boardAt(i), note);
            }
        }
    }
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (boardAt(i).getNumber() > 0) {
            continue;
        }
        setSelectedCell(i / GRID_SIZE, i % GRID_SIZE);
        const bool hasNotes = !boardAt(i).notes().empty();
        if (!wasOn) {
            // The player's notes are toggled off before the candidates are toggled on. If a 4 were
            // still there and 4 were a candidate, toggling would remove it instead of keeping it.
            if (hasNotes) {
                makestirng(i);
            }
            fillNotes(Cell(boardAt(i)));
        } else if (hasNotes) {
            // Every note goes, not only today's candidates: replaying the log then starts
            // from empty notes and gives back exactly the player's own notes.
            for (int note : boardAt(i).getNotes()) {
                updateNote(getSelectedCell(), note);
            }
        }
    }
    // Replay waits until every open cell is empty, because each log record toggles its note: one
    // that was still present would be taken away.
    if (wasOn) {
        replacenotes();
    }
    setSelectedCell(-1, -1);
}

// Candidates come from the cell passed in, but the notes are toggled on the selected cell, so the
// two must be the same square and its notes must be empty. If the row, column and block show 1, 2,
// 3, 5, 6 and 8, the cell receives 4, 7 and 9.
void GameManager::fillNotes(const Cell& cell) {
    if (!hasCell(cell)) {
        return;
    }
    bool used[10] = {};
    for (const Cell& entry : getRowColBlock(cell)) {
        if (isDigit(entry.getNumber())) {
            used[entry.getNumber()] = true;
        }
    }
    for (int candidate = 1; candidate <= 9; ++candidate) {
        if (!used[candidate]) {
            updateNote(getSelectedCell(), candidate);
        }
    }
}

void GameManager::makestirng(int index) {
    if (!loaded_ || !isCellIndex(index)) {
        return;
    }
    // The log has to be written while the notes still exist, since the loop below strips this
    // cell. A log that already has text is kept as it is.
    if (noteLog_.empty()) {
        for (int i = 0; i < CELL_COUNT; ++i) {
            for (int note : boardAt(i).getNotes()) {
                convertToString(boardAt(i), note);
            }
        }
    }
    setSelectedCell(index / GRID_SIZE, index % GRID_SIZE);
    // getNotes returns a copy, so the loop keeps its list while updateNote replaces the one on the
    // board. Each note is present and is therefore toggled off, leaving the cell empty.
    for (int note : boardAt(index).getNotes()) {
        updateNote(getSelectedCell(), note);
    }
}

// One record is written per note: cell index, "#", digit, "_". Note 7 in cell 40 becomes "40#7_",
// and note 3 in cell 0 becomes "0#3_". replaceCellNote reads the same form.
void GameManager::convertToString(const Cell& cell, int note) {
    if (!cell.isValidPosition() || !isDigit(note)) {
        return;
    }
    noteLog_ += std::to_string(cell.getIndex());
    noteLog_ += '#';
    noteLog_ += digitChar(note);
    noteLog_ += '_';
}

void GameManager::replacenotes() {
    if (noteLog_.empty() || noteLog_.find('_') == std::string::npos) {
        return;
    }
    // A copy: replaying publishes events, and a listener may replace the log meanwhile.
    const std::string log = noteLog_;
    // Each pass cuts out the text up to the next "_": "40#7_41#2_" yields "40#7" and then "41#2".
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find('_', start);
        if (end == std::string::npos) {
            break;  // text after the last "_" is an unfinished record
        }
        replaceCellNote(std::string_view(log).substr(start, end - start));
        start = end + 1;
    }
}

// The place of "#" tells how long the index is, so only one or two digits are accepted. "40#79"
// toggles 7 and 9 in cell 40, while "100#1" and "99#1" are logged and skipped without stopping the
// rest of the replay.
void GameManager::replaceCellNote(std::string_view record) {
    const std::size_t hash = record.find('#');
    int index = -1;
    auto digitAt = [&record](std::size_t i) {
        return i < record.size() && record[i] >= '0' && record[i] <= '9' ? record[i] - '0' : -1;
    };
    if (hash == 2 && digitAt(0) >= 0 && digitAt(1) >= 0) {
        index = digitAt(0) * 10 + digitAt(1);
    } else if (hash == 1 && digitAt(0) >= 0) {
        index = digitAt(0);
    }
    if (hash == std::string_view::npos || !isCellIndex(index) || !loaded_) {
        std::cerr << "GameManager: note log record \"" << record << "\" skipped\n";
        return;
    }
    // The cell may have been filled after its notes were logged; a cell showing a number gets none
    // back.
    if (boardAt(index).getNumber() >= 1) {
        return;
    }
    setSelectedCell(index / GRID_SIZE, index % GRID_SIZE);
    for (char c : record.substr(hash + 1)) {
        if (isDigitChar(c)) {
            updateNote(getSelectedCell(), c - '0');
        }
    }
}

// ---------------------------------------------------------------------------------------
// Score, multiplier, hints

void GameManager::addScore(long long points) {
    // The sum is formed in 64 bits and then held to the range of an int, so a huge score sticks at
    // the limit instead of wrapping around.
    const long long total = static_cast<long long>(score_) + points;
    score_ = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

// The multiplier never falls below 1 and a negative amount counts as 0, so this cannot raise a
// normal value: 3 less 3 gives 1, not 0. The event goes out only if the value really dropped,
// which needs an amount of at least 1 and a start of at least 2.
void GameManager::reduceMultiplier(int amount) {
    const int before = multiplier_;
    const long long after = static_cast<long long>(before) - std::max(amount, 0);
    multiplier_ = after < 2 ? 1 : static_cast<int>(after);
    if (amount >= 1 && before >= 2) {
        dispatchMultiplierUpdated();
    }
}

void GameManager::dispatchScoreUpdated() {
    dispatchEvent(Events::EVENT_SCORE_UPDATED, score_);
}

void GameManager::dispatchMultiplierUpdated() {
    dispatchEvent(Events::EVENT_MULTIPLIER_UPDATED, multiplier_);
}

void GameManager::dispatchHintUpdated() {
    dispatchEvent(Events::EVENT_HINTS_UPDATED, hintCount_);
}

void GameManager::dispatchBrokenRunUpdated() {
    dispatchEvent(Events::EVENT_BROKEN_RUN_UPDATED, incorrectAttempts_);
}

void GameManager::dispatchAllowedIncorrectAttempts() {
    dispatchEvent(Events::EVENT_ALLOWED_MISTAKES, incorrectAttempts_);
}

int GameManager::getHint(const Cell& cell) {
    // No cell, no hint: a hint is only spent when there is a digit to give.
    if (hintCount_ <= 0 || !hasCell(cell)) {
        return 0;
    }
    // The digit is only handed back; the board is not changed here, and placing it is left to the
    // caller. Listeners hear the new hint count before the caller has the digit.
    --hintCount_;
    dispatchHintUpdated();
    return solution_[toSlot(cell.getIndex())].getNumber();
}

// ---------------------------------------------------------------------------------------
// Selection and unit lists

void GameManager::selectCell(int row, int column) {
    // The old selection is let go first, so its highlights are withdrawn before those of the new
    // cell are published; cells shared by both would otherwise end up unlit.
    unselectPreviousCell();
    selectCurrentCell(row, column);
}

void GameManager::unSelectCell(int /*row*/, int /*column*/) {
    unselectPreviousCell();
    if (pencilMode_) {
        dispatchPencilModeState();
    }
}

void GameManager::setSelectedCell(int row, int column) {
    const Cell* board = findCell(row, column);
    if (board == nullptr) {
        unsetPreviousCell();
        return;
    }
    // The selection is a fresh copy and does not follow the board, so whoever changes the cell has
    // to select it again or refresh its notes. The given-cell flag is carried over only in pro
    // mode, and the correct-attempt flag is left unset. No events are published here.
    Cell selected(board->getRowId(), board->getColumnId(), board->getNumber());
    selected.setNotes(board->getNotes());
    if (proMode_) {
        selected.setLevelFilledCell(board->getLevelFilledCell());
    }
    selectedCell_ = std::move(selected);
}

void GameManager::unsetPreviousCell() {
    selectedCell_ = Cell();
}

void GameManager::publishFilledUnselect(const Cell& cell) {
    dispatchEvent(Events::EVENT_FILLED_CELL_UNSELECTED, cell);
    dispatchEvent(Events::EVENT_FILLED_CELL_UNSELECT_MATCHING, getMatchingCells(cell));
    dispatchEvent(Events::EVENT_FILLED_CELL_UNSELECT_NOTES, getMatchingNotes(cell));
}

// Works on a copy because the events go out while the selection still stands, and a listener may
// change it. An empty cell withdraws its row and column, plus its block unless the flat look is
// on. With nothing selected the number is -1 and nothing is published, so a second call is
// harmless.
void GameManager::unselectPreviousCell() {
    const Cell previous = selectedCell_;
    if (previous.getNumber() == 0) {
        dispatchEvent(Events::EVENT_EMPTY_CELL_UNSELECTED, previous);
        dispatchEvent(Events::EVENT_EMPTY_CELL_UNSELECT_ROW_COL,
                      flatUi_ ? getRowCol(previous) : getRowColBlock(previous));
    } else if (previous.getNumber() > 0) {
        publishFilledUnselect(previous);
    }
    unsetPreviousCell();
}

void GameManager::selectCurrentCell(int row, int column) {
    setSelectedCell(row, column);
    // The copy keeps the events about one cell even if a listener changes the selection in
    // between. A position off the board leaves -1 here, and the function then ends without any
    // event, including the pencil one.
    const Cell selected = selectedCell_;
    if (selected.getNumber() == 0) {
        dispatchEvent(Events::EVENT_EMPTY_CELL_SELECTED, selected);
        dispatchEvent(Events::EVENT_EMPTY_CELL_SELECT_ROW_COL,
                      flatUi_ ? getRowCol(selected) : getRowColBlock(selected));
    } else if (selected.getNumber() > 0) {
        dispatchEvent(Events::EVENT_FILLED_CELL_SELECTED, selected);
        dispatchEvent(Events::EVENT_FILLED_CELL_SELECT_MATCHING, getMatchingCells(selected));
        dispatchEvent(Events::EVENT_FILLED_CELL_SELECT_NOTES, getMatchingNotes(selected));
    } else {
        return;
    }
    if (pencilMode_) {
        dispatchPencilModeState();
    }
}

void GameManager::deselectHighlightedcells() {
    if (selectedCell_.getNumber() <= 0 || !completedCellHighlight_) {
        return;
    }
    // placeDigit raises this flag, so each placement is followed by at most one such unselect. It
    // is lowered before publishing, so a listener that calls back in finds nothing left to do.
    completedCellHighlight_ = false;
    const Cell previous = selectedCell_;
    publishFilledUnselect(previous);
    unsetPreviousCell();
}

void GameManager::highlightedNoteCells() {
    dispatchEvent(Events::EVENT_HIGHLIGHT_NOTES, getMatchingNotes(selectedCell_));
}

void GameManager::deselectHighlightedNoteCells() {
    dispatchEvent(Events::EVENT_UN_HIGHLIGHT_NOTES, getMatchingNotes(selectedCell_));
}

// The indexes are used without a check; the unit functions build them from a cell they have
// already tested.
std::vector<Cell> GameManager::collect(const std::vector<int>& indexes) const {
    std::vector<Cell> cells;
    cells.reserve(indexes.size());
    for (int i : indexes) {
        cells.push_back(boardAt(i));
    }
    return cells;
}

// Only the position of the argument matters. The contents come from the board, so a number or note
// that exists just in the caller's copy does not show up in the list.
std::vector<Cell> GameManager::getRow(const Cell& cell) const {
    if (!hasCell(cell)) {
        return {};
    }
    std::vector<int> indexes;
    for (int c = 0; c < GRID_SIZE; ++c) {
        indexes.push_back(cellIndex(cell.getRowId(), c));
    }
    return collect(indexes);
}

std::vector<Cell> GameManager::getColumn(const Cell& cell) const {
    if (!hasCell(cell)) {
        return {};
    }
    std::vector<int> indexes;
    for (int r = 0; r < GRID_SIZE; ++r) {
        indexes.push_back(cellIndex(r, cell.getColumnId()));
    }
    return collect(indexes);
}

std::vector<Cell> GameManager::getBlock(const Cell& cell) const {
    if (!hasCell(cell)) {
        return {};
    }
    const int origin = blockOrigin(cell.getIndex());
    std::vector<int> indexes;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            indexes.push_back(origin + r * GRID_SIZE + c);
        }
    }
    return collect(indexes);
}

std::vector<Cell> GameManager::getRowCol(const Cell& cell) const {
    return getUniqueCells(getRow(cell), getColumn(cell), cell);
}

std::vector<Cell> GameManager::getRowBlock(const Cell& cell) const {
    return getUniqueCells(getRow(cell), getBlock(cell), cell);
}

std::vector<Cell> GameManager::getColBlock(const Cell& cell) const {
    return getUniqueCells(getColumn(cell), getBlock(cell), cell);
}

// For a normal cell this gives 25 entries: 9 from the row, 8 more from the column and 8 from the
// block. They cover 21 squares, as the block's other cells in the same row and column come up a
// second time. Code that counts entries must allow for that.
std::vector<Cell> GameManager::getRowColBlock(const Cell& cell) const {
    return getUniqueCells(getRowCol(cell), getBlock(cell), cell);
}

// Only the given cell is left out of the second list; other shared squares stay in both. A row and
// a block share three squares, so joining them gives 17 entries for 15 squares.
std::vector<Cell> GameManager::getUniqueCells(std::vector<Cell> first,
                                              const std::vector<Cell>& second, const Cell& cell) {
    first.reserve(first.size() + second.size());
    for (const Cell& entry : second) {
        if (!isSameCell(entry, cell)) {
            first.push_back(entry);
        }
    }
    return first;
}

bool GameManager::isSameCell(const Cell& a, const Cell& b) {
    return a.getRowId() == b.getRowId() && a.getColumnId() == b.getColumnId();
}

std::vector<Cell> GameManager::getMatchingCells(const Cell& cell) const {
    std::vector<Cell> matching;
    if (!loaded_) {
        return matching;
    }
    for (const Cell& entry : board_) {
        if (entry.getNumber() == cell.getNumber()) {
            matching.push_back(entry);
        }
    }
    return matching;
}

// An empty cell passes the first test, but 0 is never stored as a note, so its result is empty as
// well.
std::vector<Cell> GameManager::getMatchingNotes(const Cell& cell) const {
    std::vector<Cell> matching;
    if (!loaded_ || cell.getNumber() < 0) {
        return matching;
    }
    for (const Cell& entry : board_) {
        if (entry.hasNote(cell.getNumber())) {
            matching.push_back(entry);
        }
    }
    return matching;
}

// ---------------------------------------------------------------------------------------
// Pro mode

void GameManager::updateProModeCell(Cell cell, int digit, bool autoRemove) {
    const Cell* target = findCell(cell.getRowId(), cell.getColumnId());
    if (target == nullptr || !isDigit(digit) || target->getLevelFilledCell()) {
        dispatchEvent(Events::EVENT_INVALID_ATTEMPT);
        return;
    }
    const int index = cell.getIndex();
    // The board, not the caller's copy, says what the cell shows: a selection taken before
    // an undo may still carry the old digit.
    const int shown = target->getNumber();
    recordReplacedNotes(cell);
    // Pro mode accepts a wrong digit and charges one multiplier point for it. The test stands
    // before the erase branch, so typing a wrong digit again to erase it costs a point too.
    if (digit != solution_[toSlot(index)].getNumber()) {
        reduceMultiplier(1);
    }
    // Typing the digit already shown means erase. Only the record is written here, for example -41
    // with "5" for a 5 in cell 40; the cell is emptied by demo3, which looks for exactly this
    // record at the end of the history.
    if (digit == shown) {
        undoHistory_.emplace_back(index - CELL_COUNT, std::string(1, digitChar(digit)));
        return;
    }
    undoHistory_.emplace_back(index, std::string(1, digitChar(digit)));
    hanldeProModeCorrectAttempt(std::move(cell), digit, autoRemove);
}

void GameManager::hanldeProModeCorrectAttempt(Cell cell, int digit, bool autoRemove) {
    if (!hasCell(cell) || !isDigit(digit)) {
        dispatchEvent(Events::EVENT_INVALID_ATTEMPT);
        return;
    }
    const int index = cell.getIndex();
    // A new digit starts a new line of play. The undone steps were recorded against a board that
    // no longer exists, so they are dropped and the redo button is told.
    if (!redoHistory_.empty()) {
        redoHistory_.clear();
        dispatchUnhighlightRedoBtn();
    }
    // Each cell pays once. The mark outlives undo and erase, so retyping the right digit brings no
    // more points. The award is 5 times the multiplier whatever the digit, 280 points at 56, and
    // the index list keeps the same marks as the board.
    if (digit == solution_[toSlot(index)].getNumber() && !boardAt(index).getCellCorrectAttempt()) {
        cell.setCellCorrectAttempt(true);
        boardAt(index).setCellCorrectAttempt(true);
        correctAttemptIndexes_.push_back(index);
        addScore(static_cast<long long>(Config::PRO_MODE_SCORE_FACTOR) * multiplier_);
        dispatchScoreUpdated();
    }
    placeDigit(cell, digit, autoRemove);
    announcePlacement(cell, digit, isProModeNUmberCompleted(cell, digit));
}

// Must run before the digit's own record is added and before the notes are cleared. Notes 2, 4 and
// 7 in cell 40 are stored as 121 with "247"; undo then meets the digit first and the notes after
// it. Without notes nothing is stored, because an empty text is not a valid record.
void GameManager::recordReplacedNotes(const Cell& cell) {
    std::string notes;
    for (int note : cell.notes()) {
        if (isDigit(note)) {
            notes += digitChar(note);
        }
    }
    if (!notes.empty()) {
        undoHistory_.emplace_back(cell.getIndex() + CELL_COUNT, std::move(notes));
    }
}

// The digit goes onto the board and into the caller's cell before anything else, because removing
// notes from the neighbours reads it from that cell, and so do the caller's completion tests. The
// completion event comes last, when the notes are already up to date.
void GameManager::placeDigit(Cell& cell, int digit, bool autoRemove) {
    boardAt(cell.getIndex()).setNumber(digit);
    cell.setNumber(digit);
    clearAllNotes(cell);
    autoRemoveNotes(autoRemove, cell);
    dispatchEvent(Events::EVENT_CELL_COMPLETED, cell);
    completedCellHighlight_ = true;
}

// The number is set again on each use, so the answer is -2 whatever the stored cell held before.
Cell GameManager::historyResult() {
    historyResultCell_.setNumber(Cell::NO_DIGIT_STEP);
    return historyResultCell_;
}

Cell GameManager::setAndSelect(int index, int number) {
    // The board first, then the selection, so the selected copy shows what the cell shows.
    boardAt(index).setNumber(number);
    setSelectedCell(index / GRID_SIZE, index % GRID_SIZE);
    return boardAt(index);
}

Cell GameManager::demo3() {
    // Only an erase step just recorded may empty a cell.
    if (!loaded_ || undoHistory_.empty() ||
        historyKind(undoHistory_.back().first) != HistoryKind::Erase) {
        return historyResult();
    }
    // The record stays in the history, which is what lets a later undo bring the erased digit
    // back.
    return setAndSelect(historyCellIndex(undoHistory_.back().first), 0);
}

void GameManager::updateProModeNote(Cell cell, int note, bool record) {
    if (!hasCell(cell) || !isDigit(note)) {
        return;
    }
    // Replaying history passes false; otherwise every undo or redo would add new steps to the list
    // it is walking through. One record serves for adding and removing alike, as both are undone
    // by the same toggle.
    if (record) {
        undoHistory_.emplace_back(cell.getIndex() + CELL_COUNT, std::string(1, digitChar(note)));
    }
    // Taken before the cell is moved away, since a moved-from cell can no longer be relied on for
    // its notes.
    const std::vector<int> notes = cell.getNotes();
    updateCellNote(std::move(cell), note, notes);
}

void GameManager::updateCellNote(Cell cell, int note, const std::vector<int>& notes) {
    if (!hasCell(cell) || !isDigit(note)) {
        return;
    }
    // The list passed in, not the one in the cell, decides whether the note is added or removed.
    // Apart from that and its own pair of events, this works as updateNote does.
    cell.setNotes(notes);
    if (cell.hasNote(note)) {
        removeNote(cell, note);
        updateSelectedCellNotes(cell);
        dispatchEvent(Events::EVENT_WRONG_NOTE_REMOVED, note);
    } else {
        addNote(cell, note);
        updateSelectedCellNotes(cell);
        dispatchEvent(Events::EVENT_WRONG_NOTE_ADDED, note);
    }
}

// Toggling is its own inverse, so undo and redo share this function: "247" on an empty cell adds
// three notes, and the same text again removes them. The board cell is read anew for each digit so
// that every toggle builds on the one before. Selecting first makes the refreshed notes land in
// the right selection.
void GameManager::toggleHistoryNotes(int index, std::string_view digits) {
    setSelectedCell(index / GRID_SIZE, index % GRID_SIZE);
    for (char c : digits) {
        if (isDigitChar(c)) {
            updateProModeNote(boardAt(index), c - '0', false);
        }
    }
}

// The history comes in by reference so that the second test sees its present state. The old
// selection is withdrawn before the step changes the board, while its matching cells can still be
// found.
bool GameManager::readyForHistoryStep(const History& history) {
    if (!loaded_ || history.empty()) {
        return false;
    }
    unselectPreviousCell();
    return !history.empty();  // a listener may have replaced the history
}

// The first half of an undo: the newest step moves to the redo list and is reversed. Say cell 40
// got a 5 and then a 7. This call takes the 7 back and empties the cell; getUndohighlightCell then
// finds the 5 as the newest record and shows it again, leaving it in the history.
Cell GameManager::getUndoUnhighlightCell() {
    if (!readyForHistoryStep(undoHistory_)) {
        return historyResult();
    }
    HistoryRecord record = std::move(undoHistory_.back());
    undoHistory_.pop_back();
    redoHistory_.push_back(record);
    return applyHistoryRecord(record, HistoryStep::Undo);
}

Cell GameManager::getUndohighlightCell() {
    if (!readyForHistoryStep(undoHistory_)) {
        return historyResult();
    }
    // A copy, because the calls below publish events and change the list that the record sits in.
    const HistoryRecord newest = undoHistory_.back();
    const int index = historyCellIndex(newest.first);
    switch (historyKind(newest.first)) {
        case HistoryKind::Digit:
            // The digit the cell showed before the step just undone.
            return setAndSelect(index, newest.second[0] - '0');
        case HistoryKind::Erase:
            // After an erase the cell is empty, and so it already is: undoing a later step
            // must not bring the erased digit back.
            return historyResult();
        case HistoryKind::Notes:
            break;
        case HistoryKind::Invalid:
            return historyResult();
    }
    // Unlike a digit, a notes record is used up here. When a digit had replaced 2, 4 and 7, the
    // first half of the undo emptied the cell and this half puts the three notes back. After a
    // record of several notes, the digit record below it, if there is one, is shown and selected
    // too.
    undoHistory_.pop_back();
    redoHistory_.push_back(newest);
    Cell result = historyResult();
    toggleHistoryNotes(index, newest.second);
    if (newest.second.size() > 1 && !undoHistory_.empty()) {
        unselectPreviousCell();
        if (!undoHistory_.empty() && historyKind(undoHistory_.back().first) == HistoryKind::Digit) {
            const HistoryRecord& next = undoHistory_.back();
            return setAndSelect(historyCellIndex(next.first), next.second[0] - '0');
        }
    }
    return result;
}

// The direction swaps the meaning of digit and erase steps: for -41 with "5", undo shows 5 in cell
// 40 again and redo empties it, and for 40 with "5" it is the other way round. Notes are toggled
// in both directions. The text must not be empty, as its first character is read before the kind
// is known.
Cell GameManager::applyHistoryRecord(const HistoryRecord& record, HistoryStep step) {
    const int index = historyCellIndex(record.first);
    const int digit = record.second[0] - '0';
    const bool undo = step == HistoryStep::Undo;
    switch (historyKind(record.first)) {
        case HistoryKind::Erase:
            return setAndSelect(index, undo ? digit : 0);
        case HistoryKind::Digit:
            return setAndSelect(index, undo ? 0 : digit);
        case HistoryKind::Notes: {
            Cell result = historyResult();
            toggleHistoryNotes(index, record.second);
            return result;
        }
        case HistoryKind::Invalid:
            break;
    }
    return historyResult();
}

Cell GameManager::getRedohighlightCell() {
    if (!readyForHistoryStep(redoHistory_)) {
        return historyResult();
    }
    HistoryRecord record = std::move(redoHistory_.back());
    redoHistory_.pop_back();
    undoHistory_.push_back(record);
    if (historyKind(record.first) != HistoryKind::Notes) {
        return applyHistoryRecord(record, HistoryStep::Redo);
    }
    Cell result = applyHistoryRecord(record, HistoryStep::Redo);
    // Several notes in one record were replaced by a digit, so the digit is redone in the same
    // step. With 121 "247" on top of 40 "5", the notes go, then the 5 appears, and both records
    // return to the undo list in their original order.
    if (record.second.size() > 1 && !redoHistory_.empty()) {
        HistoryRecord next = std::move(redoHistory_.back());
        redoHistory_.pop_back();
        undoHistory_.push_back(next);
        return applyHistoryRecord(next, HistoryStep::Redo);
    }
    return result;
}

void GameManager::dispatchUnhighlightRedoBtn() {
    dispatchEvent(Events::EVENT_UNHIGHLIGHT_REDO_BTN);
}

History GameManager::validHistory(History records, const char* what) const {
    // The records that pass keep their order, which matters because the order is the sequence of
    // moves. Filtering at this point is what lets the replay functions read the text and cell of a
    // record without testing them again.
    const auto bad = std::remove_if(records.begin(), records.end(), [](const HistoryRecord& r) {
        return !isValidHistoryRecord(r);
    });
    if (bad != records.end()) {
        std::cerr << "GameManager: " << (records.end() - bad) << " damaged " << what
                  << " record(s) dropped\n";
        records.erase(bad, records.end());
    }
    return records;
}

void GameManager::setWrongAttemptCells(History records) {
    undoHistory_ = validHistory(std::move(records), "undo history");
}

void GameManager::setRedoAttemptCells(History records) {
    redoHistory_ = validHistory(std::move(records), "redo history");
}

std::vector<Cell> GameManager::getWrongCells() const {
    std::vector<Cell> wrong;
    if (!proMode_ || !loaded_) {
        return wrong;
    }
    int right = 0;
    // A cell is listed only if it differs from the solution and also clashes with an equal digit
    // in its row, column or block. A wrong digit without a visible clash is left out, so an empty
    // list does not mean that the board is right.
    for (int i = 0; i < CELL_COUNT; ++i) {
        const Cell& cell = boardAt(i);
        if (cell.getNumber() == solution_[toSlot(i)].getNumber()) {
            ++right;
        } else if (cell.getNumber() > 0 && isWrongAttempt(cell)) {
            wrong.push_back(cell);
        }
    }
    if (right == CELL_COUNT) {
        wrong.clear();
    }
    return wrong;
}

bool GameManager::isWrongAttempt(const Cell& cell) const {
    if (cell.getNumber() <= 0) {
        return false;
    }
    // Judges by what can be seen on the board and does not consult the solution. The cell itself
    // is part of the list and has to be passed over, or every filled cell would clash with itself.
    for (const Cell& entry : getRowColBlock(cell)) {
        if (!isSameCell(entry, cell) && entry.getNumber() == cell.getNumber()) {
            return true;
        }
    }
    return false;
}

// One misplaced copy is enough to say no, even if nine others are right. Only nine copies, each
// where the solution has that digit, complete the number.
bool GameManager::isProModeNUmberCompleted(const Cell& /*cell*/, int digit) const {
    if (!proMode_ || !loaded_ || !isDigit(digit)) {
        return false;
    }
    int holding = 0;
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (boardAt(i).getNumber() == digit) {
            if (solution_[toSlot(i)].getNumber() != digit) {
                return false;
            }
            ++holding;
        }
    }
    return holding == 9;
}

// The flags live in the board cells, and initWithPuzzle replaces those cells, so this has to be
// called after it. Once flagged in pro mode, a cell refuses typed digits.
void GameManager::setPuzzleLevelFilledCells(const std::vector<int>& indexes) {
    for (int i : indexes) {
        if (isCellIndex(i)) {
            boardAt(i).setLevelFilledCell(true);
        }
    }
}

// Indexes off the board are dropped before they are used as slots. As with the given cells, the
// puzzle must be loaded first or its cells overwrite the marks. The list is replaced as a whole,
// but marks already on the board are not cleared.
void GameManager::setCorrectAttemptIndexs(std::vector<int> indexes) {
    indexes.erase(
        std::remove_if(indexes.begin(), indexes.end(), [](int i) { return !isCellIndex(i); }),
        indexes.end());
    for (int i : indexes) {
        boardAt(i).setCellCorrectAttempt(true);
    }
    correctAttemptIndexes_ = std::move(indexes);
}

}  // namespace core
