// Normal-mode moves: refusals, right and wrong digits, completion detection and event order.
#include <algorithm>
#include <numeric>

#include "RulesFixture.h"
#include "core/Events.h"

namespace core::test {
namespace {

using namespace core::Events;
using Names = std::vector<std::string>;

class Moves : public RulesFixture {
  public:
    void SetUp() override {
        load();
        gm.setMultiplier(20, GAME_MODE::FLASH);
    }
    // Looks for a cell that is blank in the puzzle and whose solution is the digit. The caller
    // hands the result straight to pick(), so it must ask for a digit that still has a blank cell,
    // or it would pass on -1.
    int firstEmptyWithSolution(int digit) const {
        for (int i = 0; i < CELL_COUNT; ++i) {
            if (PUZZLE[static_cast<std::size_t>(i)] == '0' && solutionDigit(i) == digit) {
                return i;
            }
        }
        return -1;
    }
};

// The last case is the subtle one: the copy passed in looks empty and 5 is asked for, but the
// board already shows a digit there. The refusal must therefore come from the manager's own board
// and not from the argument.
TEST_F(Moves, RefusedMovesPublishOnlyInvalidAttemptAndChangeNothing) {
    const struct {
        const char* what;
        Cell cell;
        int digit;
    } cases[] = {
        {"cell showing a digit", Cell(0, 0, 5), 5},
        {"nothing selected", Cell(), 4},
        {"digit 0", Cell(0, 2, 0), 0},
        {"digit 10", Cell(0, 2, 0), 10},
        {"negative digit", Cell(0, 2, 0), -3},
        {"row 9", Cell(9, 0, 0), 1},
        {"column -1 with number 0", Cell(0, -1, 0), 4},
        {"row far off the board", Cell(1000000, 3, 0), 4},
        {"stale copy of a given cell", Cell(0, 0, 0), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, as all of them run on the same loaded board. A move that
        // slipped through is then reported under its own case only.
        const std::string before = numbers();
        gm.updateCell(c.cell, c.digit, true);
        EXPECT_EQ(recorder.names(), Names{EVENT_INVALID_ATTEMPT});
        EXPECT_EQ(numbers(), before);
        EXPECT_EQ(gm.getScore(), 0);
        EXPECT_EQ(gm.getMultiplier(), 20);
        EXPECT_EQ(gm.getIncorrectAttempts(), 0);
        // Without this the names of earlier cases would pile up and the exact comparison would
        // fail from the second case on.
        recorder.clear();
    }
}

TEST_F(Moves, RightDigitPublishesInFixedOrderWithAndWithoutAutoRemove) {
    for (bool autoRemove : {false, true}) {
        SCOPED_TRACE(autoRemove ? "auto-remove on" : "auto-remove off");
        // The first pass fills cell 2, so the second needs a fresh board, multiplier and score.
        load();
        gm.setMultiplier(20, GAME_MODE::FLASH);
        gm.setScore(0);
        // Cell 2 (solution 4) holds notes 7 and 4; note 4 also sits in cell 3 (same row)
        // and cell 20 (same column and block, so listed twice by the unit list).
        for (int note : {7, 4}) {
            gm.updateNote(pick(2), note);
        }
        gm.updateNote(pick(3), 4);
        gm.updateNote(pick(20), 4);
        // Picked again after the notes were added, because a copy taken earlier would not carry
        // them.
        const Cell selected = pick(2);

        gm.updateCell(selected, 4, autoRemove);

        // The order is part of the contract: score first, then the cleared notes, then the
        // optional removal from other cells, then the completion events.
        Names expected{EVENT_SCORE_UPDATED, EVENT_ALL_NOTES_CLEARED};
        if (autoRemove) {
            expected.push_back(EVENT_NOTES_AUTO_REMOVED);
        }
        expected.insert(expected.end(), {EVENT_CELL_COMPLETED, EVENT_COMPLETED_SET});
        ASSERT_EQ(recorder.names(), expected);

        const auto& events = recorder.events();
        // Digit 4 times multiplier 20.
        EXPECT_EQ(events[0].number(), 80);
        EXPECT_EQ(events[1].cell().getNumber(), 4);
        EXPECT_EQ(events[1].cell().getNotes(), (std::vector<int>{7, 4}));  // as before clearing
        EXPECT_EQ(recorder.named(EVENT_CELL_COMPLETED)[0].cell().getIndex(), 2);
        // The set is published even when the digit filled no unit; it is just empty then.
        EXPECT_TRUE(recorder.named(EVENT_COMPLETED_SET)[0].cells().empty());
        EXPECT_EQ(at(2).getNumber(), 4);
        EXPECT_TRUE(at(2).getNotes().empty());
        // The manager's selected cell must lose its notes too, not only the board's cell.
        EXPECT_TRUE(gm.getSelectedCell().getNotes().empty());
        EXPECT_TRUE(gm.getCompletedCellHighlight());
        if (autoRemove) {
            // Index 2 holds the auto-remove event only in this branch; without it the completed
            // cell moves up to that place.
            const auto& removed = events[2].cells();
            EXPECT_EQ(indexesOf(removed), (std::vector<int>{3, 20, 20}));
            EXPECT_TRUE(std::all_of(removed.begin(), removed.end(),
                                    [](const Cell& c) { return c.getNotes().empty(); }));
            EXPECT_TRUE(at(3).getNotes().empty());
            EXPECT_TRUE(at(20).getNotes().empty());
        } else {
            EXPECT_EQ(at(3).getNotes(), std::vector<int>{4});
            EXPECT_EQ(at(20).getNotes(), std::vector<int>{4});
        }
    }
}

// The score starts at 1000 to show that points are added to it and that the event carries the new
// total, not the gain: 156 x 9 = 1404 gives 2404.
TEST_F(Moves, PointsAreTheDigitTimesTheMultiplier) {
    const struct {
        int multiplier, digit, points;
    } cases[] = {{20, 7, 140}, {20, 1, 20}, {156, 9, 1404}, {1, 5, 5}};
    for (const auto& c : cases) {
        // Each case fills a cell, so the next one starts from a fresh board.
        load();
        gm.setScore(1000);
        gm.setMultiplier(c.multiplier, GAME_MODE::EXPERT);
        const int index = firstEmptyWithSolution(c.digit);
        gm.updateCell(pick(index), c.digit, false);
        EXPECT_EQ(gm.getScore(), 1000 + c.points) << c.multiplier << " x " << c.digit;
        EXPECT_EQ(recorder.named(EVENT_SCORE_UPDATED)[0].number(), 1000 + c.points);
    }
}

TEST_F(Moves, WrongDigitsCountMistakesThenBreakTheRunAndCostMultiplier) {
    gm.updateNote(pick(2), 1);
    gm.updateNote(pick(2), 2);
    // One copy serves all five steps. That works because a wrong digit leaves the board's cell
    // empty with its notes in place, as checked at the end of each step.
    const Cell selected = pick(2);  // solution 4
    struct Step {
        Names names;
        int count;
        int multiplier;
    };
    // Three mistakes are only counted. The fourth breaks the run and takes 3 off the multiplier,
    // 20 to 17, while the fifth costs nothing more.
    const Step steps[] = {
        {{EVENT_WRONG_ATTEMPT, EVENT_ALLOWED_MISTAKES}, 1, 20},
        {{EVENT_WRONG_ATTEMPT, EVENT_ALLOWED_MISTAKES}, 2, 20},
        {{EVENT_WRONG_ATTEMPT, EVENT_ALLOWED_MISTAKES}, 3, 20},
        {{EVENT_WRONG_ATTEMPT, EVENT_BROKEN_RUN_UPDATED, EVENT_MULTIPLIER_UPDATED}, 4, 17},
        {{EVENT_WRONG_ATTEMPT, EVENT_BROKEN_RUN_UPDATED}, 5, 17},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.count);
        gm.updateCell(selected, 1, true);
        ASSERT_EQ(recorder.names(), step.names);
        const Cell& wrong = recorder.events()[0].cell();
        EXPECT_EQ(wrong, Cell(0, 2, 1));  // fresh cell: no notes, no flags
        // The second event carries the running count of mistakes whether it is the
        // allowed-mistakes or the broken-run event.
        EXPECT_EQ(recorder.events()[1].number(), step.count);
        // Only the fourth step has a third event, the new multiplier.
        if (step.names.size() == 3) {
            EXPECT_EQ(recorder.events()[2].number(), step.multiplier);
        }
        EXPECT_EQ(gm.getMultiplier(), step.multiplier);
        EXPECT_EQ(at(2).getNumber(), 0);
        EXPECT_EQ(at(2).getNotes(), (std::vector<int>{1, 2}));
        recorder.clear();
    }
    EXPECT_EQ(gm.getScore(), 0);
}

TEST_F(Moves, FourthWrongDigitNeverTakesTheMultiplierBelowOne) {
    // The cost of 3 stops at 1: from 3 it would give 0 and from 2 it would give -1, yet both end
    // at 1. Starting at 1 nothing changes, so no update may be published.
    const struct {
        int before, after;
        bool published;
    } cases[] = {{20, 17, true}, {4, 1, true}, {3, 1, true}, {2, 1, true}, {1, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        load();
        gm.setMultiplier(c.before, GAME_MODE::FLASH);
        // Makes the next wrong digit the fourth. The 9 is wrong because the solution of cell 2 is
        // 4.
        gm.setIncorrectAttempts(3);
        gm.updateCell(pick(2), 9, false);
        EXPECT_EQ(gm.getMultiplier(), c.after);
        const auto updates = recorder.named(EVENT_MULTIPLIER_UPDATED);
        ASSERT_EQ(updates.size(), c.published ? 1u : 0u);
        if (c.published) {
            EXPECT_EQ(updates[0].number(), c.after);
        }
    }
}

// Target cell 40 (solution 5); the other empty cells decide which of its units are full.
TEST_F(Moves, CompletedSetCelebratesTheUnitsTheDigitFilled) {
    // Cell 40 is row 4, column 4. The three units are written out by hand so that the expected
    // lists don't depend on the manager's own unit code.
    const std::vector<int> row{36, 37, 38, 39, 40, 41, 42, 43, 44};
    const std::vector<int> column{4, 13, 22, 31, 40, 49, 58, 67, 76};
    const std::vector<int> block{30, 31, 32, 39, 40, 41, 48, 49, 50};
    // The played cell is listed once, with the first full unit, so later units are joined without
    // it. The argument must contain 40, or erase() would get the end iterator.
    auto without40 = [](std::vector<int> v) {
        v.erase(std::find(v.begin(), v.end(), 40));
        return v;
    };
    // Keeps duplicates on purpose: row and block share 39 and 41, so "row and block" expects both
    // twice, 9 + 8 = 17 entries. The order is row, column, block.
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    std::vector<int> all(CELL_COUNT);
    std::iota(all.begin(), all.end(), 0);
    // Each blocker lies in exactly one unit of cell 40 and keeps only that one from being full.
    // Cell 1 lies in none of them; it merely stops the game from being complete.
    const int rowBlocker = 36, columnBlocker = 4, blockBlocker = 30, elsewhere = 1;

    const struct {
        const char* what;
        std::vector<int> alsoEmpty;
        std::vector<int> expected;
    } cases[] = {
        {"whole game", {}, all},
        {"row, column and block",
         {elsewhere},
         join(join(row, without40(column)), without40(block))},
        {"row and block", {columnBlocker}, join(row, without40(block))},
        {"row and column", {blockBlocker}, join(row, without40(column))},
        {"column and block", {rowBlocker}, join(column, without40(block))},
        {"row only", {columnBlocker, blockBlocker}, row},
        {"column only", {rowBlocker, blockBlocker}, column},
        {"block only", {rowBlocker, columnBlocker}, block},
        {"nothing", {rowBlocker, columnBlocker, blockBlocker}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> empty = c.alsoEmpty;
        empty.push_back(40);
        load(solutionWithout(empty));
        gm.updateCell(pick(40), 5, false);

        Names expected{EVENT_SCORE_UPDATED, EVENT_ALL_NOTES_CLEARED, EVENT_CELL_COMPLETED,
                       EVENT_NUMBER_COMPLETED};  // none of the blockers holds a 5
        // Only a full board publishes this, between the completed number and the completed set.
        if (c.alsoEmpty.empty()) {
            expected.push_back(EVENT_GAME_COMPLETED);
        }
        expected.push_back(EVENT_COMPLETED_SET);
        ASSERT_EQ(recorder.names(), expected);
        EXPECT_EQ(recorder.named(EVENT_NUMBER_COMPLETED)[0].number(), 5);
        // Has to be a copy: named() returns a temporary, and a reference into it would dangle
        // after this line.
        const std::vector<Cell> set = recorder.named(EVENT_COMPLETED_SET)[0].cells();
        EXPECT_EQ(indexesOf(set), c.expected);
        EXPECT_EQ(set, gm.getCompletedSet(at(40)));
        EXPECT_TRUE(std::all_of(set.begin(), set.end(),
                                [](const Cell& cell) { return cell.getNumber() > 0; }));
    }
}

TEST_F(Moves, CountsOfPlacedDigitsAndAvailableKeys) {
    EXPECT_EQ(gm.getRemainingNumberCount(6), 4);  // five 6s are given
    EXPECT_EQ(gm.getAvailableNumbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Solved board with the 8 of cell 39 and the 5 of cell 40 swapped: nine of each, but
    // in pro mode only right placements count.
    std::string swapped(SOLUTION);
    std::swap(swapped[39], swapped[40]);
    load(swapped);
    // Outside pro mode only the count matters: with nine of each digit on the board no key is left
    // and the game counts as complete, although two cells are wrong.
    EXPECT_EQ(gm.getAvailableNumbers(), std::vector<int>{});
    EXPECT_TRUE(gm.isGameCompleted());
    gm.setProMode(true);
    // Only eight 5s and eight 8s stand in the right place, so those two keys stay available and
    // the game is open again.
    EXPECT_EQ(gm.getAvailableNumbers(), (std::vector<int>{5, 8}));
    EXPECT_FALSE(gm.isGameCompleted());
    EXPECT_FALSE(gm.isProModeNUmberCompleted(Cell(), 5));
    EXPECT_TRUE(gm.isProModeNUmberCompleted(Cell(), 7));
    EXPECT_TRUE(gm.isNumberCompleted(at(40)));  // nine cells hold an 8, right or not
}

// The screen's share: re-select the completed cell from inside EVENT_CELL_COMPLETED.
TEST_F(Moves, WholeGameScoresEveryMoveAndEndsWithTheWholeBoard) {
    gm.setMultiplier(56, GAME_MODE::MEDIUM);
    gm.setScore(0);
    // Selecting from inside the listener publishes further events while the move is still being
    // handled. That is why selection events appear in the middle of the expected list below.
    dispatcher.addCustomEventListener(EVENT_CELL_COMPLETED, [this](engine::EventCustom* e) {
        const Cell& done = *static_cast<Cell*>(e->getUserData());
        gm.selectCell(done.getRowId(), done.getColumnId());
    });

    // These variables model the rules independently of the manager, and the totals are compared at
    // the end.
    int multiplier = 56, mistakes = 0, expectedScore = 0, move = 0, lastStart = 0;
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (PUZZLE[static_cast<std::size_t>(i)] != '0') {
            continue;
        }
        ++move;
        gm.setTimer(move);
        // The timer is set to the move number, so the model takes 1 off the multiplier at each
        // multiple of 30. With 51 moves that happens once: 56 to 55.
        if (move % 30 == 0) {
            multiplier = std::max(multiplier - 1, 1);
        }
        gm.selectCell(i / GRID_SIZE, i % GRID_SIZE);
        if (move % 10 == 3) {
            // Gives a digit from 1 to 9 that differs from the solution: 4 becomes 5 and 9 becomes
            // 1. It is played at moves 3, 13, 23, 33 and 43, and the fourth mistake, at move 33,
            // takes the multiplier from 55 to 52.
            gm.updateCell(gm.getSelectedCell(), solutionDigit(i) % 9 + 1, true);
            if (++mistakes % 4 == 0) {
                multiplier = std::max(multiplier - 3, 1);
            }
        }
        // Set after any wrong digit and before the right one, so once the loop ends it marks where
        // the last right move's events begin.
        lastStart = static_cast<int>(recorder.events().size());
        gm.updateCell(gm.getSelectedCell(), solutionDigit(i), true);
        expectedScore += solutionDigit(i) * multiplier;
    }

    EXPECT_EQ(numbers(), SOLUTION);
    EXPECT_EQ(gm.getScore(), expectedScore);
    EXPECT_EQ(gm.getMultiplier(), multiplier);
    EXPECT_EQ(gm.getIncorrectAttempts(), mistakes);
    // One per blank cell, since each right digit publishes a set, empty or not.
    EXPECT_EQ(recorder.named(EVENT_COMPLETED_SET).size(), 51u);
    EXPECT_EQ(recorder.named(EVENT_GAME_COMPLETED).size(), 1u);

    Names last;
    for (auto it = recorder.events().begin() + lastStart; it != recorder.events().end(); ++it) {
        last.push_back(it->name);
    }
    const Names expected{
        EVENT_SCORE_UPDATED,
        EVENT_ALL_NOTES_CLEARED,
        EVENT_NOTES_AUTO_REMOVED,
        EVENT_CELL_COMPLETED,
        EVENT_EMPTY_CELL_UNSELECTED,  // the selection still held the empty cell
        EVENT_EMPTY_CELL_UNSELECT_ROW_COL,
        EVENT_FILLED_CELL_SELECTED,
        EVENT_FILLED_CELL_SELECT_MATCHING,
        EVENT_FILLED_CELL_SELECT_NOTES,
        EVENT_NUMBER_COMPLETED,
        EVENT_GAME_COMPLETED,
        EVENT_COMPLETED_SET,
    };
    // Asserted, because the fixed positions below make sense only for exactly this list.
    ASSERT_EQ(last, expected);
    const auto& events = recorder.events();
    EXPECT_EQ(events.back().cells().size(), 81u);
    EXPECT_EQ(events[events.size() - 2].cells(), gm.getGridState());
    // Seven after the start is the select-matching event: all nine cells holding the last digit.
    EXPECT_EQ(events[static_cast<std::size_t>(lastStart) + 7].cells().size(), 9u);
    // Cell 78 is the last blank one, so its digit is the number completed third from the end.
    EXPECT_EQ(events[events.size() - 3].number(), solutionDigit(78));

    // No finished state: further moves are refused like any others.
    recorder.clear();
    gm.updateCell(gm.getSelectedCell(), 1, true);
    EXPECT_EQ(recorder.names(), Names{EVENT_INVALID_ATTEMPT});
}

TEST_F(Moves, MalformedPuzzlesAreRefusedOrRepaired) {
    // Shares the fixture's dispatcher, so the recorder hears this manager as well.
    GameManager fresh(dispatcher);
    const struct {
        const char* what;
        std::size_t boardSize, solutionSize;
    } refused[] = {{"short board", 80, 81}, {"long board", 82, 81}, {"no solution", 81, 0}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        auto board = cellsFrom(PUZZLE);
        auto solution = cellsFrom(SOLUTION);
        // Cuts the board to 80 cells or pads it to 82; the solution is shortened the same way,
        // down to nothing in the last case.
        board.resize(c.boardSize, Cell(0, 0, 1));
        solution.resize(c.solutionSize);
        fresh.initWithPuzzle(board, solution);
        EXPECT_TRUE(fresh.getGridState().empty());
        EXPECT_FALSE(fresh.isLoaded());
    }
    // An unloaded manager refuses moves and publishes no selection.
    recorder.clear();
    fresh.selectCell(0, 2);
    fresh.updateCell(Cell(0, 2, 0), 4, true);
    fresh.updateProModeCell(Cell(0, 2, 0), 4, false);
    // One refusal for each of the two update calls and nothing for selectCell().
    EXPECT_EQ(recorder.names(), (Names{EVENT_INVALID_ATTEMPT, EVENT_INVALID_ATTEMPT}));
    EXPECT_EQ(fresh.getCell(5), Cell());
    EXPECT_EQ(fresh.getSolNumber(5), Cell::NO_CELL);

    // Wrong ids, out-of-range numbers and notes are repaired, not kept.
    auto board = cellsFrom(PUZZLE);
    // Slot 2 means row 0, column 2, so the position is taken from the index and not from the
    // cell's ids. 42 is no digit and becomes 0. The same manager that refused three puzzles must
    // accept this one.
    board[2] = Cell(7, 7, 42);
    board[3].setNotes({3, 0, 12, -1, 5});
    fresh.initWithPuzzle(board, cellsFrom(SOLUTION));
    EXPECT_EQ(fresh.getCell(0, 2), Cell(0, 2, 0));
    // 0, 12 and -1 are dropped and the remaining notes keep their order.
    EXPECT_EQ(fresh.getCell(0, 3).getNotes(), (std::vector<int>{3, 5}));
}

TEST_F(Moves, GetCellByIndexEmptiesTheCellAndIgnoresBadIndexes) {
    gm.updateNote(pick(0), 3);
    // Unlike a plain getter, this overload changes the board: it sets the cell's number to 0 and
    // keeps its notes. Code that only wants to look should use another way in.
    const Cell got = gm.getCell(0);
    EXPECT_EQ(got.getNumber(), 0);
    EXPECT_EQ(got.getNotes(), std::vector<int>{3});
    // Checked on the grid itself, as the returned cell alone would not show that the stored one
    // was emptied.
    EXPECT_EQ(gm.getGridState()[0].getNumber(), 0);
    for (int bad : {-1, 81, 1000}) {
        EXPECT_EQ(gm.getCell(bad), Cell());
        EXPECT_EQ(gm.getSolNumber(bad), Cell::NO_CELL);
    }
    EXPECT_EQ(gm.getSolNumber(2), 4);
}

}  // namespace
}  // namespace core::test
