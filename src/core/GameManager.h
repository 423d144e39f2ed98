// The rules engine of one game: board, moves, notes, score, selection and pro-mode history.
// It never draws or saves: it changes its own state and publishes named events (see
// core/Events.h for every payload type) that the board screen answers.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Cell.h"
#include "core/GameMode.h"
#include "engine/base/EventDispatcher.h"

namespace core {

// Pro-mode history step (code, text). Codes, by range:
//   0 ... 80     a digit was written in cell `code`; text = that digit
//   -81 ... -1   a digit was erased in cell `code + 81`; text = the erased digit
//   81 ... 161   notes were toggled in cell `code - 81`; text = the note digits, in order
using HistoryRecord = std::pair<int, std::string>;
using History = std::vector<HistoryRecord>;

inline constexpr int HISTORY_ERASE_MIN = -CELL_COUNT;         // -81
inline constexpr int HISTORY_NOTES_MIN = CELL_COUNT;          // 81
inline constexpr int HISTORY_NOTES_MAX = 2 * CELL_COUNT - 1;  // 161

enum class HistoryKind { Digit, Erase, Notes, Invalid };
HistoryKind historyKind(int code);
// Cell index a code refers to, or -1 for a code outside every range.
int historyCellIndex(int code);
// A record the rules can replay: a known code, and text of one digit 1-9 (digit and erase
// steps) or of one or more digits 1-9 (note steps).
bool isValidHistoryRecord(const HistoryRecord& record);

// State kinds, in the sense "would the player expect it back on undo?":
//  game state  - board, solution, counters, note log, histories, correct-attempt indexes;
//  UI state    - selected cell, pencil mode, flat UI, selected number, highlight flag.
// Every operation takes cells by value and returns copies; nothing handed out aliases the
// board. Listeners may call back into the manager while an event is delivered, so no
// operation keeps a reference into the board across a publish.
class GameManager {
  public:
    explicit GameManager(engine::EventDispatcher& dispatcher);

    // --- board and events ------------------------------------------------------------
    // Both lists must hold 81 cells; otherwise nothing changes and a message goes to
    // stderr. Row and column ids are taken from the position; numbers outside 0-9 and notes
    // outside 1-9 are dropped.
    void initWithPuzzle(std::vector<Cell> board, std::vector<Cell> solution);
    bool isLoaded() const { return loaded_; }
    std::vector<Cell> getGridState() const;
    Cell getCell(int row, int column) const;
    // Empties the board cell's digit first (notes kept), then returns it; used when the
    // pro-mode view is rebuilt. An index outside 0-80 returns a default cell.
    Cell getCell(int index);
    int getSolNumber(int index) const;

    void setTimer(int elapsedSeconds);
    void setScore(int score) { score_ = score; }
    void setIncorrectAttempts(int count) { incorrectAttempts_ = count; }
    void setHintCount(int count) { hintCount_ = count; }
    // The mode is not used: the caller already picked the value for its difficulty.
    void setMultiplier(int multiplier, GAME_MODE mode);
    void setFlatUi(bool flat) { flatUi_ = flat; }
    void setProMode(bool pro) { proMode_ = pro; }
    void setSelectedNumber(int number) { selectedNumber_ = number; }
    int getSelectedNumber() const { return selectedNumber_; }

    int getTimer() const { return elapsedSeconds_; }
    int getScore() const { return score_; }
    int getIncorrectAttempts() const { return incorrectAttempts_; }
    int getHintCount() const { return hintCount_; }
    int getMultiplier() const { return multiplier_; }
    bool isFlatUi() const { return flatUi_; }
    bool isProMode() const { return proMode_; }
    bool getCompletedCellHighlight() const { return completedCellHighlight_; }

    void dispatchEvent(std::string_view name);
    void dispatchEvent(std::string_view name, int value);
    void dispatchEvent(std::string_view name, Cell cell);
    void dispatchEvent(std::string_view name, std::vector<Cell> cells);
    void dispatch(engine::EventCustom* event);

    // --- moves (normal mode) -----------------------------------------------------------
    void updateCell(Cell cell, int digit, bool autoRemoveNotes);
    bool isCorrectAttempt(const Cell& cell, int digit) const;
    // A digit the Explain hint places: only the solution's digit, on an empty cell that is not
    // a given. It goes in like a typed right digit (sets, the game, pro-mode undo) but adds no
    // points; in pro mode the cell counts as scored, so typing it again after an undo earns
    // nothing either. False (and nothing published) when refused.
    bool placeTaughtDigit(const Cell& cell, int digit, bool autoRemoveNotes);
    void handleCorrectAttempt(Cell cell, int digit, bool autoRemoveNotes);
    void handleIncorrectAttempt(Cell cell, int digit);
    void dispatchIncorrectAttempt(const Cell& cell, int digit);
    bool isRowCompleted(const Cell& cell) const;
    bool isColumnCompleted(const Cell& cell) const;
    bool isBlockCompleted(const Cell& cell) const;
    std::vector<Cell> getCompletedSet(const Cell& cell) const;
    bool isNumberCompleted(const Cell& cell) const;
    bool isGameCompleted(const Cell& cell = Cell()) const;
    int getRemainingNumberCount(int digit) const;
    std::vector<int> getAvailableNumbers() const;

    // --- notes -------------------------------------------------------------------------
    void updateNote(Cell cell, int note);
    void addNote(const Cell& cell, int note);
    void removeNote(const Cell& cell, int note);
    static std::vector<int> getExludedNums(int note, const std::vector<int>& notes);
    void updateSelectedCellNotes(const Cell& cell);
    void clearAllNotes(const Cell& cell);
    void autoRemoveNotes(bool autoRemove, const Cell& cell);
    std::vector<Cell> getAutoRemovedCells(const Cell& cell);
    Cell notAllowingNotes(const Cell& cell, int note) const;
    void togglePencilMode(bool on);
    void dispatchPencilModeState();
    void initPenModeState();
    bool getPencilModeStatus() const { return pencilMode_; }
    void autoFillNotes(bool wasOn);
    void fillNotes(const Cell& cell);
    void makestirng(int index);
    void convertToString(const Cell& cell, int note);
    void replacenotes();
    void replaceCellNote(std::string_view record);
    const std::string& getnotestr() const { return noteLog_; }
    void setnotestr(std::string log) { noteLog_ = std::move(log); }

    // --- score, multiplier, hints --------------------------------------------------------
    void reduceMultiplier(int amount);
    void dispatchScoreUpdated();
    void dispatchMultiplierUpdated();
    void dispatchHintUpdated();
    void dispatchBrokenRunUpdated();
    void dispatchAllowedIncorrectAttempts();
    int getHint(const Cell& cell);

    // --- selection and unit lists ------------------------------------------------------
    void selectCell(int row, int column);
    void unSelectCell(int row, int column);
    Cell getSelectedCell() const { return selectedCell_; }
    void setSelectedCell(int row, int column);
    void unsetPreviousCell();
    void unselectPreviousCell();
    void selectCurrentCell(int row, int column);
    void deselectHighlightedcells();
    void highlightedNoteCells();
    void deselectHighlightedNoteCells();

    std::vector<Cell> getRow(const Cell& cell) const;
    std::vector<Cell> getColumn(const Cell& cell) const;
    std::vector<Cell> getBlock(const Cell& cell) const;
    std::vector<Cell> getRowCol(const Cell& cell) const;
    std::vector<Cell> getRowBlock(const Cell& cell) const;
    std::vector<Cell> getColBlock(const Cell& cell) const;
    std::vector<Cell> getRowColBlock(const Cell& cell) const;
    static std::vector<Cell> getUniqueCells(std::vector<Cell> first,
                                            const std::vector<Cell>& second, const Cell& cell);
    static bool isSameCell(const Cell& a, const Cell& b);
    std::vector<Cell> getMatchingCells(const Cell& cell) const;
    std::vector<Cell> getMatchingNotes(const Cell& cell) const;

    // --- pro mode ------------------------------------------------------------------------
    void updateProModeCell(Cell cell, int digit, bool autoRemoveNotes);
    void hanldeProModeCorrectAttempt(Cell cell, int digit, bool autoRemoveNotes);
    Cell demo3();
    void updateProModeNote(Cell cell, int note, bool record);
    void updateCellNote(Cell cell, int note, const std::vector<int>& notes);
    Cell getUndoUnhighlightCell();
    Cell getUndohighlightCell();
    Cell getRedohighlightCell();
    int getSizeofUndoVector() const { return static_cast<int>(undoHistory_.size()); }
    int getSizeOfRedoVector() const { return static_cast<int>(redoHistory_.size()); }
    void resetRedoGridIndexNums() { redoHistory_.clear(); }
    void dispatchUnhighlightRedoBtn();
    const History& getWrongAttemptsCells() const { return undoHistory_; }
    // Records that cannot be replayed (damaged store) are dropped with a message.
    void setWrongAttemptCells(History records);
    const History& getRedoAttemptsCells() const { return redoHistory_; }
    void setRedoAttemptCells(History records);
    std::vector<Cell> getWrongCells() const;
    bool isWrongAttempt(const Cell& cell) const;
    bool isProModeNUmberCompleted(const Cell& cell, int digit) const;
    void setPuzzleLevelFilledCells(const std::vector<int>& indexes);
    void setCorrectAttemptIndexs(std::vector<int> indexes);
    const std::vector<int>& getcorrectAttemptIndexs() const { return correctAttemptIndexes_; }

  private:
    static constexpr std::size_t toSlot(int index) { return static_cast<std::size_t>(index); }
    Cell& boardAt(int index) { return board_[toSlot(index)]; }
    const Cell& boardAt(int index) const { return board_[toSlot(index)]; }
    // The board cell at a position, if the board is loaded and the position is on it.
    const Cell* findCell(int row, int column) const;
    bool hasCell(const Cell& cell) const {
        return findCell(cell.getRowId(), cell.getColumnId()) != nullptr;
    }
    std::vector<Cell> collect(const std::vector<int>& indexes) const;
    void addScore(long long points);
    void publishFilledUnselect(const Cell& cell);
    // A right digit goes in: board and `cell` take it, the cell's notes are cleared,
    // autoRemoveNotes runs, and the cell is published as completed.
    void placeDigit(Cell& cell, int digit, bool autoRemove);
    // A pro-mode undo record of the notes a digit replaces in `cell` (none without notes).
    void recordReplacedNotes(const Cell& cell);
    // What follows a placed digit: the used-up digit, the won game, the completed sets.
    void announcePlacement(const Cell& cell, int digit, bool numberCompleted);
    void toggleHistoryNotes(int index, std::string_view digits);
    Cell historyResult();
    Cell setAndSelect(int index, int number);
    enum class HistoryStep { Undo, Redo };
    // Unselects the previous cell before a step through `history`; false when there is no
    // step to take (nothing loaded, an empty history, or a listener emptied it meanwhile).
    bool readyForHistoryStep(const History& history);
    // One step through a record: an undo gives the cell what it showed before the record,
    // a redo what it showed after; notes are toggles, the same either way.
    Cell applyHistoryRecord(const HistoryRecord& record, HistoryStep step);
    History validHistory(History records, const char* what) const;

    engine::EventDispatcher& dispatcher_;

    // game state
    std::vector<Cell> board_;     // 81 cells once loaded; default cells before
    std::vector<Cell> solution_;  // only the numbers are used
    bool loaded_ = false;
    int incorrectAttempts_ = 0;
    int elapsedSeconds_ = 0;
    int multiplier_ = 0;
    int score_ = 0;
    int hintCount_ = 0;
    std::string noteLog_;
    History undoHistory_;
    History redoHistory_;
    std::vector<int> correctAttemptIndexes_;

    // UI state
    Cell selectedCell_;
    bool pencilMode_ = false;
    bool flatUi_ = false;
    bool proMode_ = false;
    bool completedCellHighlight_ = false;
    int selectedNumber_ = 0;
    Cell historyResultCell_;
};

}  // namespace core
