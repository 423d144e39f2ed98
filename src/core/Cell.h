// One board square as a value record; copied everywhere, never aliased to the board.
#pragma once

#include <algorithm>
#include <vector>

namespace core {

inline constexpr int GRID_SIZE = 9;
inline constexpr int CELL_COUNT = 81;

// Cell index: row * 9 + column, 0-80, row-major (the order of boards and stored strings).
constexpr int cellIndex(int row, int column) {
    return row * GRID_SIZE + column;
}
constexpr bool isCellIndex(int index) {
    return index >= 0 && index < CELL_COUNT;
}
constexpr bool isRowOrColumn(int v) {
    return v >= 0 && v < GRID_SIZE;
}

class Cell {
  public:
    // number: 0 empty, 1-9 the digit shown, -1 no cell, -2 a history step with no digit.
    static constexpr int NO_CELL = -1;
    static constexpr int NO_DIGIT_STEP = -2;

    Cell() = default;
    Cell(int row, int column, int number) : rowId_(row), columnId_(column), number_(number) {}
    // The cell at a cell index, with no digit yet.
    static Cell fromIndex(int index, int number = 0) {
        return Cell(index / GRID_SIZE, index % GRID_SIZE, number);
    }

    int getRowId() const { return rowId_; }
    void setRowId(int row) { rowId_ = row; }
    int getColumnId() const { return columnId_; }
    void setColumnId(int column) { columnId_ = column; }
    int getNumber() const { return number_; }
    void setNumber(int number) { number_ = number; }
    std::vector<int> getNotes() const { return notes_; }
    void setNotes(std::vector<int> notes) { notes_ = std::move(notes); }
    bool getLevelFilledCell() const { return levelFilled_; }
    void setLevelFilledCell(bool filled) { levelFilled_ = filled; }
    bool getCellCorrectAttempt() const { return correctAttempt_; }
    void setCellCorrectAttempt(bool correct) { correctAttempt_ = correct; }

    // Read-only view of the notes for hot paths that need no copy.
    const std::vector<int>& notes() const { return notes_; }
    bool hasNote(int digit) const {
        return std::find(notes_.begin(), notes_.end(), digit) != notes_.end();
    }
    bool isValidPosition() const { return isRowOrColumn(rowId_) && isRowOrColumn(columnId_); }
    int getIndex() const { return cellIndex(rowId_, columnId_); }

    bool operator==(const Cell&) const = default;

  private:
    int rowId_ = -1;
    int columnId_ = -1;
    int number_ = -1;
    bool levelFilled_ = false;
    bool correctAttempt_ = false;
    std::vector<int> notes_;
};

}  // namespace core
