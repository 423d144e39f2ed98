// Test helper: a manager on its own dispatcher with an event recorder, loaded with a puzzle.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "EventRecorder.h"
#include "Puzzles.h"
#include "core/GameManager.h"

namespace core::test {

class RulesFixture : public ::testing::Test {
  public:
    void load(std::string_view board = PUZZLE, std::string_view solution = SOLUTION) {
        gm.initWithPuzzle(cellsFrom(board), cellsFrom(solution));
        recorder.clear();
    }
    Cell at(int index) const { return gm.getCell(index / GRID_SIZE, index % GRID_SIZE); }
    // Selects a cell the way a tap does, then forgets the selection events.
    Cell pick(int index) {
        gm.selectCell(index / GRID_SIZE, index % GRID_SIZE);
        recorder.clear();
        return gm.getSelectedCell();
    }
    std::string numbers() const {
        std::string s;
        for (const Cell& c : gm.getGridState()) {
            s += static_cast<char>('0' + c.getNumber());
        }
        return s;
    }

    engine::EventDispatcher dispatcher;
    EventRecorder recorder{dispatcher};
    GameManager gm{dispatcher};
};

}  // namespace core::test
