// Pro mode: unchecked digits, history records, undo and redo, erase and the mistake check.
#include <algorithm>

#include "RulesFixture.h"
#include "core/Events.h"

namespace core::test {
namespace {

using namespace core::Events;
using Names = std::vector<std::string>;

// History records pack the kind of step into the index: 0 to 80 is a digit written, index + 81 a
// note step and index - 81 an erase. Cell 2 therefore appears as 2, 83 or -79. The text holds the
// digit, or several digits when a note step covers a whole set of notes.
class ProMode : public RulesFixture {
  public:
    void SetUp() override { start(PUZZLE); }

    // Tests call this again to start over within one test. Score and multiplier are set last, so
    // every expected value counts from 0 points and a multiplier of 20.
    void start(std::string_view board, std::string_view solution = SOLUTION) {
        gm.setProMode(true);
        load(board, solution);
        std::vector<int> given;
        for (int i = 0; i < CELL_COUNT; ++i) {
            if (board[static_cast<std::size_t>(i)] != '0') {
                given.push_back(i);
            }
        }
        gm.setPuzzleLevelFilledCells(given);
        gm.setMultiplier(20, GAME_MODE::EXPERT);
        gm.setScore(0);
    }

    // The board screen's side of a digit key: an entry equal to the shown digit erases.
    void enter(int index, int digit) {
        gm.setSelectedCell(index / GRID_SIZE, index % GRID_SIZE);
        // This copy must be taken before the update, because the comparison below needs the digit
        // shown before the key press. Read afterwards, a fresh 4 would equal the entry and be
        // treated as an erase. With enter(2, 4) twice, the copy holds 0 and then 4, so only the
        // second call reaches demo3().
        const Cell selected = gm.getSelectedCell();
        gm.updateProModeCell(selected, digit, false);
        if (digit == selected.getNumber()) {
            gm.demo3();
            gm.setSelectedCell(-1, -1);
        }
    }
    void note(int index, int digit) {
        gm.setSelectedCell(index / GRID_SIZE, index % GRID_SIZE);
        // A redo history of exactly one step is emptied before the toggle. enter() has no such
        // step because writing a digit empties the redo history itself.
        if (gm.getSizeOfRedoVector() == 1) {
            gm.resetRedoGridIndexNums();
        }
        gm.updateProModeNote(gm.getSelectedCell(), digit, true);
    }
    // The undo and redo buttons, follow-up included.
    void undo() {
        const Cell cell = gm.getUndoUnhighlightCell();
        if (cell.getNumber() == Cell::NO_DIGIT_STEP) {
            gm.unselectPreviousCell();
        } else if (gm.getSizeofUndoVector() > 0 &&
                   gm.getUndohighlightCell().getNumber() == Cell::NO_DIGIT_STEP) {
            gm.unselectPreviousCell();
        }
    }
    // One call is enough here, because it puts back a digit together with the notes step recorded
    // before it.
    void redo() {
        if (gm.getRedohighlightCell().getNumber() == Cell::NO_DIGIT_STEP) {
            gm.unselectPreviousCell();
        }
    }
    // Holds one entry per cell, empty ones included, so two snapshots can be compared cell by
    // cell.
    std::vector<std::vector<int>> notes() const {
        std::vector<std::vector<int>> out;
        for (const Cell& c : gm.getGridState()) {
            out.push_back(c.getNotes());
        }
        return out;
    }
};

TEST_F(ProMode, DigitsAreWrittenUncheckedRecordedAndScoredOncePerCell) {
    // Cell 2's solution is 4.
    struct Step {
        int digit;
        HistoryRecord record;
        Names names;
        int multiplier, score, shown;
    };
    // The steps build on one another without a restart. The first right digit earns 5 * 20 = 100.
    // Writing the wrong 7 lowers the multiplier to 19 and erasing it lowers it again to 18. The
    // last 4 changes neither value, since cell 2 has already been rewarded.
    const Step steps[] = {
        {4,
         {2, "4"},
         {EVENT_SCORE_UPDATED, EVENT_ALL_NOTES_CLEARED, EVENT_CELL_COMPLETED, EVENT_COMPLETED_SET},
         20,
         100,
         4},
        {7,
         {2, "7"},
         {EVENT_MULTIPLIER_UPDATED, EVENT_ALL_NOTES_CLEARED, EVENT_CELL_COMPLETED,
          EVENT_COMPLETED_SET},
         19,
         100,
         7},
        {7, {-79, "7"}, {EVENT_MULTIPLIER_UPDATED}, 18, 100, 0},  // erase, then demo3
        {4,
         {2, "4"},
         {EVENT_ALL_NOTES_CLEARED, EVENT_CELL_COMPLETED, EVENT_COMPLETED_SET},
         18,
         100,
         4},  // right again: no second reward
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.digit);
        recorder.clear();
        enter(2, step.digit);
        // getWrongAttemptsCells() is the undo history and holds right digits as well as wrong
        // ones; its back is the newest step.
        EXPECT_EQ(gm.getWrongAttemptsCells().back(), step.record);
        EXPECT_EQ(recorder.names(), step.names);
        EXPECT_EQ(gm.getMultiplier(), step.multiplier);
        EXPECT_EQ(gm.getScore(), step.score);
        EXPECT_EQ(at(2).getNumber(), step.shown);
    }
    EXPECT_EQ(gm.getSizeofUndoVector(), 4);
    EXPECT_EQ(gm.getcorrectAttemptIndexs(), std::vector<int>{2});
    EXPECT_TRUE(at(2).getCellCorrectAttempt());
    // The wrong 7 costs multiplier but is not counted as an incorrect attempt in pro mode.
    EXPECT_EQ(gm.getIncorrectAttempts(), 0);
}

TEST_F(ProMode, RefusedEntriesLeaveNoRecord) {
    const struct {
        const char* what;
        Cell cell;
        int digit;
    } cases[] = {
        {"nothing selected", Cell(), 4}, {"negative row", Cell(-1, 2, 0), 4},
        {"column 9", Cell(0, 9, 0), 4},  {"digit 0", Cell(0, 2, 0), 0},
        {"digit 10", Cell(0, 2, 0), 10}, {"given cell", Cell(0, 0, 5), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.clear();
        // The cell goes straight to the update, since enter() would replace it with whatever gm
        // has selected. A refused entry must cost nothing, so the multiplier is checked along with
        // the history.
        gm.updateProModeCell(c.cell, c.digit, false);
        EXPECT_EQ(recorder.names(), Names{EVENT_INVALID_ATTEMPT});
        EXPECT_EQ(gm.getSizeofUndoVector(), 0);
        EXPECT_EQ(gm.getMultiplier(), 20);
    }
    EXPECT_EQ(at(0).getNumber(), 5);
}

TEST_F(ProMode, NoteTogglesAreRecordedAndUndoneWithTheirOwnEvents) {
    note(2, 3);
    // 83 is 2 + 81, a note step in cell 2.
    EXPECT_EQ(gm.getWrongAttemptsCells().back(), (HistoryRecord{83, "3"}));
    EXPECT_EQ(recorder.names(), Names{EVENT_WRONG_NOTE_ADDED});
    EXPECT_EQ(at(2).getNotes(), std::vector<int>{3});

    recorder.clear();
    const Cell undone = gm.getUndoUnhighlightCell();
    EXPECT_EQ(undone.getNumber(), Cell::NO_DIGIT_STEP);
    // The selection is un-highlighted first, then the note goes back.
    EXPECT_EQ(recorder.names(),
              (Names{EVENT_EMPTY_CELL_UNSELECTED, EVENT_EMPTY_CELL_UNSELECT_ROW_COL,
                     EVENT_WRONG_NOTE_REMOVED}));
    EXPECT_EQ(recorder.events().back().number(), 3);
    EXPECT_TRUE(at(2).getNotes().empty());

    recorder.clear();
    EXPECT_EQ(gm.getRedohighlightCell().getNumber(), Cell::NO_DIGIT_STEP);
    EXPECT_EQ(recorder.names(), (Names{EVENT_EMPTY_CELL_UNSELECTED,
                                       EVENT_EMPTY_CELL_UNSELECT_ROW_COL, EVENT_WRONG_NOTE_ADDED}));
    EXPECT_EQ(at(2).getNotes(), std::vector<int>{3});
}

TEST_F(ProMode, DigitOverNotesRecordsTheNotesAndUndoGivesThemBack) {
    for (int n : {1, 2, 9}) {
        note(3, n);
    }
    enter(3, 6);
    const History& history = gm.getWrongAttemptsCells();
    // Three note toggles, then two records from one digit: the notes it replaced and the digit
    // itself. The notes must come first, so that undo, working backwards, removes the digit before
    // it restores them.
    ASSERT_EQ(history.size(), 5u);
    EXPECT_EQ(history[3], (HistoryRecord{84, "129"}));
    EXPECT_EQ(history[4], (HistoryRecord{3, "6"}));
    EXPECT_TRUE(at(3).getNotes().empty());

    // The two undo calls are made by hand to check the state between them: the first empties the
    // cell, the second brings the notes back. Each moves one record to the redo history, hence the
    // size of 2.
    const Cell undone = gm.getUndoUnhighlightCell();
    EXPECT_EQ(undone.getIndex(), 3);
    EXPECT_EQ(undone.getNumber(), 0);
    gm.getUndohighlightCell();
    EXPECT_EQ(at(3).getNumber(), 0);
    EXPECT_EQ(at(3).getNotes(), (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(gm.getSizeOfRedoVector(), 2);

    // One redo puts both steps back: the notes go, the digit returns.
    const Cell redone = gm.getRedohighlightCell();
    EXPECT_EQ(redone.getIndex(), 3);
    EXPECT_EQ(redone.getNumber(), 6);
    EXPECT_TRUE(at(3).getNotes().empty());
    EXPECT_EQ(gm.getSizeOfRedoVector(), 0);
}

// Notes the history never saw (a resumed game), replaced by a digit after another digit: the
// follow-up restores the notes and hands back the cell of the digit step before them.
TEST_F(ProMode, UndoFollowUpAfterReplacedNotesReturnsTheEarlierDigit) {
    // updateNote() writes no history record, so the {84, "12"} expected below can only come from
    // the digit that replaces these notes.
    gm.updateNote(pick(3), 1);
    gm.updateNote(pick(3), 2);
    enter(2, 4);
    enter(3, 6);
    ASSERT_EQ(gm.getWrongAttemptsCells(), (History{{2, "4"}, {84, "12"}, {3, "6"}}));
    gm.getUndoUnhighlightCell();
    // Two records are gone by now and {2, "4"} is the newest one left. Cell 2 keeps its 4; it is
    // only handed back and selected.
    const Cell followUp = gm.getUndohighlightCell();
    EXPECT_EQ(followUp.getIndex(), 2);
    EXPECT_EQ(followUp.getNumber(), 4);
    EXPECT_EQ(at(3).getNotes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(gm.getSelectedCell().getIndex(), 2);

    redo();
    EXPECT_EQ(at(3).getNumber(), 6);
    EXPECT_TRUE(at(3).getNotes().empty());
    EXPECT_EQ(gm.getSizeOfRedoVector(), 0);
}

TEST_F(ProMode, EmptyHistoriesAnswerNoDigitAndPublishNothing) {
    // A cell is selected on purpose, so that an empty history is what keeps these calls silent,
    // not a missing selection.
    pick(2);
    EXPECT_EQ(gm.getUndoUnhighlightCell().getNumber(), Cell::NO_DIGIT_STEP);
    EXPECT_EQ(gm.getUndohighlightCell().getNumber(), Cell::NO_DIGIT_STEP);
    EXPECT_EQ(gm.getRedohighlightCell().getNumber(), Cell::NO_DIGIT_STEP);
    EXPECT_EQ(gm.demo3().getNumber(), Cell::NO_DIGIT_STEP);
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_EQ(numbers(), PUZZLE);
}

// Undoing a later step must not bring back a digit the player had erased.
TEST_F(ProMode, UndoAfterAnEraseKeepsTheErasedCellEmpty) {
    const struct {
        const char* what;
        int laterCell, laterDigit;
    } cases[] = {{"later step in another cell", 3, 6}, {"later step in the same cell", 2, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(PUZZLE);
        enter(2, 4);
        // The history is now {2, "4"}, {-79, "4"}. Undoing a later step in cell 2 must stop at the
        // erase and show 0, not search further back and find the 4.
        enter(2, 4);  // erase
        ASSERT_EQ(at(2).getNumber(), 0);
        enter(c.laterCell, c.laterDigit);
        undo();
        EXPECT_EQ(at(2).getNumber(), 0);
        EXPECT_EQ(at(3).getNumber(), 0);
        undo();  // the erase itself
        EXPECT_EQ(at(2).getNumber(), 4);
        // The first redo repeats the erase and the second the later digit. If that digit went to
        // another cell, cell 2 ends up empty.
        redo();
        redo();
        EXPECT_EQ(at(c.laterCell).getNumber(), c.laterDigit);
        EXPECT_EQ(at(2).getNumber(), c.laterCell == 2 ? 9 : 0);
    }
}

// After an undo the selection may still carry the digit the cell no longer shows.
TEST_F(ProMode, EntryAfterUndoWritesEvenWithAStaleSelection) {
    enter(2, 4);
    gm.setSelectedCell(0, 2);
    // This copy keeps the 4 while the undo empties the cell. The update has to go by the board:
    // trusting the copy would take the 4 for a repeat and record an erase, {-79, "4"}. enter()
    // cannot test this because it fetches the selection anew.
    const Cell stale = gm.getSelectedCell();
    gm.getUndoUnhighlightCell();
    ASSERT_EQ(at(2).getNumber(), 0);
    EXPECT_EQ(gm.getSelectedCell().getNumber(), 0);

    gm.updateProModeCell(stale, 4, false);
    EXPECT_EQ(gm.getWrongAttemptsCells().back(), (HistoryRecord{2, "4"}));
    EXPECT_EQ(at(2).getNumber(), 4);
    EXPECT_EQ(gm.getSizeOfRedoVector(), 0);
}

TEST_F(ProMode, WritingADigitEmptiesTheRedoHistoryOnce) {
    enter(2, 4);
    enter(3, 6);
    undo();
    ASSERT_EQ(gm.getSizeOfRedoVector(), 1);
    recorder.clear();
    enter(5, 8);
    EXPECT_EQ(gm.getSizeOfRedoVector(), 0);
    // The event marks the change from filled to empty, so the next digit, with nothing left to
    // redo, must not publish it again.
    EXPECT_EQ(recorder.named(EVENT_UNHIGHLIGHT_REDO_BTN).size(), 1u);
    recorder.clear();
    enter(6, 9);
    EXPECT_TRUE(recorder.named(EVENT_UNHIGHLIGHT_REDO_BTN).empty());
}

TEST_F(ProMode, MistakeCheckReportsOnlyClashingWrongDigits) {
    // The board is taken by value, so each case edits its own copy.
    auto with = [](std::string board, std::vector<std::pair<int, char>> digits) {
        for (auto [i, d] : digits) {
            board[static_cast<std::size_t>(i)] = d;
        }
        return board;
    };
    // A cell is reported only if its digit is wrong and also repeated in a related cell. The
    // solution has 5 in cell 40, so an 8 there clashes with the right 8 in cell 39, and only 40 is
    // listed. A 1 in cell 2 is wrong too, but no related cell holds a 1, so it stays unreported.
    const struct {
        const char* what;
        std::string board;
        bool pro;
        std::vector<int> expected;
    } cases[] = {
        {"solved board", std::string(SOLUTION), true, {}},
        {"wrong 8 beside the right 8 of its row",
         with(std::string(SOLUTION), {{40, '8'}}),
         true,
         {40}},
        {"two wrong 1s in one row", with(std::string(PUZZLE), {{2, '1'}, {3, '1'}}), true, {2, 3}},
        {"wrong digit with no clash", with(std::string(PUZZLE), {{2, '1'}}), true, {}},
        {"normal mode", with(std::string(SOLUTION), {{40, '8'}}), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gm.setProMode(c.pro);
        load(c.board);
        EXPECT_EQ(indexesOf(gm.getWrongCells()), c.expected);
    }
}

TEST_F(ProMode, DigitCompletesOnlyOnItsNineRightCells) {
    start(solutionWithout({40, 41}));  // solutions 5 and 3
    enter(41, 5);                      // wrong: nine 5s, one of them wrong
    enter(40, 5);                      // ten 5s; the row is full, right or not
    // Row 4 counts as a completed set although cell 41 is wrong, because sets only need to be
    // full.
    EXPECT_FALSE(recorder.named(EVENT_COMPLETED_SET).back().cells().empty());
    enter(41, 3);
    // The recorder is not cleared between the entries, so this covers all three. Neither 5
    // completed its digit, as a wrong 5 was on the board both times. The last entry leaves nine
    // right 5s as well, but only the digit just entered, 3, is announced.
    const auto completed = recorder.named(EVENT_NUMBER_COMPLETED);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].number(), 3);
    EXPECT_EQ(recorder.named(EVENT_GAME_COMPLETED).size(), 1u);
    EXPECT_EQ(recorder.names().back(), EVENT_COMPLETED_SET);
    EXPECT_EQ(recorder.events().back().cells().size(), 81u);
}

TEST_F(ProMode, DamagedHistoryRecordsAreDroppedAndNeverReplayed) {
    // The index must lie between -81 and 161. Digit and erase records need exactly one digit from
    // 1 to 9, while note records may hold several. So {5, "12"} is dropped but {84, "129"} stays.
    gm.setWrongAttemptCells({{2, "4"},
                             {200, "1"},
                             {-82, "1"},
                             {5, ""},
                             {5, "12"},
                             {90, "1x"},
                             {90, "0"},
                             {3, "a"},
                             {84, "129"}});
    EXPECT_EQ(gm.getWrongAttemptsCells(), (History{{2, "4"}, {84, "129"}}));
    // -81 is an erase in cell 0 and -1 an erase in cell 80, the two ends of the erase range; 162
    // is one past the last note index.
    gm.setRedoAttemptCells({{-81, "7"}, {162, "1"}, {-1, "5"}});
    EXPECT_EQ(gm.getRedoAttemptsCells(), (History{{-81, "7"}, {-1, "5"}}));

    EXPECT_EQ(gm.demo3().getNumber(), Cell::NO_DIGIT_STEP);  // newest is not an erase
    // Both loops end only if every press shortens its history, so a record that could not be
    // replayed would hang the test. The two kept undo steps and the two kept redo steps add up to
    // the final 4.
    while (gm.getSizeofUndoVector() > 0) {
        undo();
    }
    while (gm.getSizeOfRedoVector() > 0) {
        redo();
    }
    EXPECT_EQ(gm.getSizeofUndoVector(), 4);
}

TEST_F(ProMode, WholeGameWithMistakesErasesNotesUndoAndRedo) {
    // These mirror the scoring rules outside gm: a wrong digit lowers the multiplier by 1, never
    // below 1, and the first right digit in a cell earns 5 times the current multiplier. The 51
    // moves hold seven mistakes, so the multiplier ends at 13.
    int multiplier = 20, expectedScore = 0, move = 0;
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (PUZZLE[static_cast<std::size_t>(i)] != '0') {
            continue;
        }
        const int right = solutionDigit(i);
        ++move;
        if (move % 11 == 0) {
            note(i, 1);
            note(i, 2);
        }
        if (move % 7 == 0) {
            // right % 9 + 1 is another valid digit for any right one: 4 gives 5 and 9 wraps to 1.
            enter(i, right % 9 + 1);
            multiplier = std::max(multiplier - 1, 1);
        }
        enter(i, right);
        expectedScore += 5 * multiplier;
        if (move % 13 == 5) {
            enter(i, right);  // erase a right digit: no cost
            ASSERT_EQ(at(i).getNumber(), 0);
            enter(i, right);  // and again: no second reward
        }
        // The steps behind the four undo presses differ by move. At move 20 they go back through
        // the erase and re-entry of move 18, at move 30 through the wrong digit of move 28.
        // Redoing everything must restore both digits and notes.
        if (move % 10 == 0 && move < 50) {
            const std::string board = numbers();
            const auto before = notes();
            for (int k = 0; k < 4; ++k) {
                undo();
            }
            EXPECT_NE(numbers(), board);
            while (gm.getSizeOfRedoVector() > 0) {
                redo();
            }
            EXPECT_EQ(numbers(), board) << "move " << move;
            EXPECT_EQ(notes(), before) << "move " << move;
        }
    }
    EXPECT_EQ(numbers(), SOLUTION);
    EXPECT_EQ(gm.getScore(), expectedScore);
    EXPECT_EQ(gm.getMultiplier(), multiplier);
    EXPECT_EQ(recorder.named(EVENT_GAME_COMPLETED).size(), 1u);
    EXPECT_EQ(recorder.names().back(), EVENT_COMPLETED_SET);
    EXPECT_EQ(recorder.events().back().cells().size(), 81u);
    // Wrong digits were entered along the way, yet in pro mode none of these mistake events may
    // appear.
    EXPECT_TRUE(recorder.named(EVENT_WRONG_ATTEMPT).empty());
    EXPECT_TRUE(recorder.named(EVENT_ALLOWED_MISTAKES).empty());
    EXPECT_TRUE(recorder.named(EVENT_BROKEN_RUN_UPDATED).empty());
    // 81 cells less 30 givens; cells that were erased and filled again still count once.
    EXPECT_EQ(gm.getcorrectAttemptIndexs().size(), 51u);
    EXPECT_TRUE(gm.getWrongCells().empty());

    // Back and forth from the finished board: undo leaves it unfinished, redo finishes it.
    for (int k = 0; k < 6; ++k) {
        undo();
    }
    // The completed state must follow the board in both directions, not stay set after the first
    // finish.
    EXPECT_FALSE(gm.isGameCompleted());
    while (gm.getSizeOfRedoVector() > 0) {
        redo();
    }
    EXPECT_EQ(numbers(), SOLUTION);
    EXPECT_TRUE(gm.isGameCompleted());
    EXPECT_EQ(gm.getScore(), expectedScore);  // undo and redo never score
}

TEST_F(ProMode, GivenAndConfirmedCellsComeFromIndexLists) {
    // Confirming cell 2 in advance is what makes the right 4 below worth nothing.
    gm.setCorrectAttemptIndexs({2, -1, 81, 3});
    EXPECT_EQ(gm.getcorrectAttemptIndexs(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(at(2).getCellCorrectAttempt());
    gm.setPuzzleLevelFilledCells({-5, 500});  // ignored, no crash
    enter(2, 4);
    EXPECT_EQ(gm.getScore(), 0);  // already confirmed: nothing to earn
    // The out-of-range list leaves the marks made by start() in place, and a digit the player
    // enters does not turn its cell into a given one.
    EXPECT_TRUE(at(0).getLevelFilledCell());
    EXPECT_FALSE(at(2).getLevelFilledCell());
}

}  // namespace
}  // namespace core::test
