// The saved game: board and notes writes, removal, and every stored text format.
#include "StateFixture.h"
#include "core/Keys.h"

namespace core::test {
namespace {

using SavedGame = StateFixture;

// Rows and columns count from 0. Positions off the board are passed on as they are, which lets
// tests hand them to the manager and expect a refusal.
Cell cellAt(int row, int column, int number, std::vector<int> notes = {}) {
    Cell c(row, column, number);
    c.setNotes(std::move(notes));
    return c;
}

// The board is one text with a character per cell, row by row. Row 2, column 3 is position 2 * 9 +
// 3 = 21, and no other character may change.
TEST_F(SavedGame, ADigitReplacesItsCharacterOfTheSavedBoard) {
    // Called for its effect: it stores the puzzle, and without a stored board there would be
    // nothing to change.
    gsm.getGameLevel(GAME_MODE::FLASH);
    std::string expected = puzzleLine(0);
    ASSERT_TRUE(gsm.setCell(cellAt(2, 3, 6), false));
    expected[21] = '6';
    EXPECT_EQ(store.getStringForKey(Keys::KEY_GAME_LEVEL, ""), expected);

    // An erase (0) and a history step without a digit (-2) leave the board as it is.
    EXPECT_TRUE(gsm.setCell(cellAt(2, 3, 0), false));
    EXPECT_TRUE(gsm.setCell(cellAt(2, 3, Cell::NO_DIGIT_STEP), false));
    EXPECT_EQ(store.getStringForKey(Keys::KEY_GAME_LEVEL, ""), expected);
}

// Each refusal has a different cause, first in the stored board and then in the cell.
TEST_F(SavedGame, ADigitWithNoUsableBoardOrOutsideTheBoardIsRefused) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gsm.saveCellNumberChange(cellAt(0, 0, 5)));  // nothing saved yet
    gsm.saveLevel("$$$");
    EXPECT_FALSE(gsm.saveCellNumberChange(cellAt(0, 0, 5)));
    // A board of two characters has no position 80, which cell (8, 8) needs.
    gsm.saveLevel("12");
    EXPECT_FALSE(gsm.saveCellNumberChange(cellAt(8, 8, 5)));
    // The board is good from here on, so the remaining refusals come from the cell: row 9 would be
    // position 81, one past the end, column -1 lies before the start, and 10 does not fit one
    // character.
    gsm.saveLevel(puzzleLine(0));
    EXPECT_FALSE(gsm.saveCellNumberChange(cellAt(9, 0, 5)));
    EXPECT_FALSE(gsm.saveCellNumberChange(cellAt(0, -1, 5)));
    EXPECT_FALSE(gsm.saveCellNumberChange(cellAt(0, 0, 10)));
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(store.getStringForKey(Keys::KEY_GAME_LEVEL, ""), puzzleLine(0));
}

// Cell (8, 8) has index 80, and its notes 1, 4 and 7 become the text "147". A cell whose notes
// were emptied stores an empty text, which still counts as saved.
TEST_F(SavedGame, NotesAreStoredPerCellAndRemovedWithTheGame) {
    ASSERT_TRUE(gsm.setCell(cellAt(8, 8, 0, {1, 4, 7}), true));
    EXPECT_EQ(store.getStringForKey("KEY_NOTES_80", ""), "147");
    ASSERT_TRUE(gsm.setCell(cellAt(0, 5, 0, {}), true));
    // Starts non-empty to show that the read really replaces it with the stored empty text.
    std::string notes = "x";
    EXPECT_TRUE(gsm.getSavedNotes(5, &notes));
    EXPECT_EQ(notes, "");

    // Removal overwrites existing notes with "$$$" instead of deleting the key, so validated reads
    // then report them as missing.
    gsm.removeSavedGame();
    EXPECT_EQ(store.getStringForKey("KEY_NOTES_80", ""), "$$$");
    EXPECT_FALSE(gsm.getSavedNotes(80, &notes));
    EXPECT_FALSE(gsm.getSavedNotes(5, &notes));
    EXPECT_FALSE(store.hasKey("KEY_NOTES_6")) << "cells without notes are not touched";
}

// Notes are stored one character each, so 10 would come back as two notes. The whole write is
// refused, including the good 3. A read is more lenient and drops only the characters that are not
// 1 to 9.
TEST_F(SavedGame, NotesThatAreNotDigitsAreRefusedOrDropped) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gsm.SaveCellNotesChange(cellAt(0, 0, 0, {3, 10})));
    EXPECT_FALSE(store.hasKey("KEY_NOTES_0"));
    store.setStringForKey("KEY_NOTES_1", "3x0 9");
    // Index 1 with no digit, so its notes are looked up under the key written above.
    Cell c = GameStateManager::makeCell(1, 0);
    gsm.addNotesToCell(c);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.getNotes(), (std::vector<int>{3, 9}));
}

// The same row is checked in both directions, so text must be the exact stored form.
struct HistoryCase {
    HistoryRecords records;
    std::string text;
};

// A record is a three-character index, an underscore, the digits, an underscore and a #. Index 7
// is padded to "007" and -5 to "-05", and the accepted range runs from -81 to 161. Order and
// repeated indexes are kept, as in the row with two records for 10.
TEST(HistoryFormat, EveryRecordKindRoundTrips) {
    const std::vector<HistoryCase> table = {
        {{}, ""},
        {{{7, "5"}, {89, "26"}}, "007_5_#089_26_#"},
        {{{12, "3"}}, "012_3_#"},
        {{{0, "1"}, {80, "9"}}, "000_1_#080_9_#"},
        {{{150, "4"}, {161, "123456789"}, {100, "7"}}, "150_4_#161_123456789_#100_7_#"},
        {{{-5, "5"}, {-45, "2"}}, "-05_5_#-45_2_#"},
        {{{-81, "8"}, {-1, "1"}, {81, "3"}}, "-81_8_#-01_1_#081_3_#"},
        {{{10, "4"}, {10, "7"}, {-71, "7"}}, "010_4_#010_7_#-71_7_#"},
    };
    for (const HistoryCase& t : table) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(GameStateManager::encodeHistory(t.records), t.text);
        EXPECT_EQ(GameStateManager::decodeHistory(t.text), t.records);
    }
}

// Reading must not use up the history, so it is read twice and the stored text is checked in
// between.
TEST_F(SavedGame, HistoryIsKeptInTheStoreAfterItIsRead) {
    store.setStringForKey(Keys::KEY_WRONG_ATTEMPT_CELLS_DATA, "012_3_#");
    EXPECT_EQ(gsm.getWrongAttemptCellData(), (HistoryRecords{{12, "3"}}));
    EXPECT_EQ(store.getStringForKey(Keys::KEY_WRONG_ATTEMPT_CELLS_DATA, ""), "012_3_#");
    EXPECT_EQ(gsm.getWrongAttemptCellData(), (HistoryRecords{{12, "3"}}));

    ASSERT_TRUE(gsm.setRedoCellsData({{-5, "5"}, {101, "129"}}));
    EXPECT_EQ(store.getStringForKey(Keys::KEY_REDO_CELLS_DATA, ""), "-05_5_#101_129_#");
    EXPECT_EQ(gsm.getRedoCellsData(), (HistoryRecords{{-5, "5"}, {101, "129"}}));
    EXPECT_TRUE(gsm.getWrongAttemptCellData().size() == 1u) << "the two lists are separate";
}

// One bad record empties the whole result. In the last row "007_5_#" is fine by itself, but it is
// dropped along with the damaged record after it.
TEST_F(SavedGame, ADamagedHistoryIsDroppedWholeAndReported) {
    const std::vector<std::string> damaged = {
        "012_3_",          // no terminator
        "012#",            // no fields
        "012_#",           // no text field end
        "0a2_3_#",         // index not digits
        "12_3_#",          // short index
        "0012_3_#",        // long index
        "-5_5_#",          // short negative index
        "00-5_5_#",        // negative index padded to four characters
        "-00_1_#",         // minus zero
        "-82_1_#",         // erase code below the cell range
        "162_1_#",         // notes code above the cell range
        "012_3_4_#",       // three fields
        "012_3_#xyz",      // text after the last record
        "007_5_#08_26_#",  // second record damaged
    };
    for (const std::string& value : damaged) {
        SCOPED_TRACE(value);
        store.setStringForKey(Keys::KEY_WRONG_ATTEMPT_CELLS_DATA, value);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(gsm.getWrongAttemptCellData().empty());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("KEY_WRONG_ATTEMPT_CELLS_DATA"), std::string::npos) << err;
        // The read leaves the damaged text in the store, so reading alone never destroys it.
        EXPECT_EQ(store.getStringForKey(Keys::KEY_WRONG_ATTEMPT_CELLS_DATA, ""), value);
    }
}

// Writing applies the limits of reading. An underscore or # inside the digits would break the
// record apart: {3, "4_5"} would become "003_4_5_#", which has three fields.
TEST_F(SavedGame, AHistoryThatCannotBeReadBackIsNotStored) {
    ASSERT_TRUE(gsm.setWrongAttemptCellsData({{3, "4"}}));
    const std::vector<HistoryRecords> unwritable = {
        {{-82, "1"}}, {{162, "1"}}, {{3, "4_5"}}, {{3, "4#"}}, {{1, "2"}, {500, "3"}}};
    for (const HistoryRecords& records : unwritable) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(gsm.setWrongAttemptCellsData(records));
        testing::internal::GetCapturedStderr();
        // A refused list leaves the previous one in place. In the last case the good record {1,
        // "2"} is not stored either.
        EXPECT_EQ(gsm.getWrongAttemptCellData(), (HistoryRecords{{3, "4"}}));
    }
}

// Each given cell takes three characters without a separator, two for the index and one for the
// digit, so index 2 with digit 7 is "027".
TEST_F(SavedGame, GivenCellsRoundTripAndDamagedRecordsAreDropped) {
    const std::vector<Cell> givens = {GameStateManager::makeCell(2, 7),
                                      GameStateManager::makeCell(80, 4)};
    ASSERT_TRUE(gsm.setNumberofLevelFilledCells(givens));
    EXPECT_EQ(store.getStringForKey(Keys::KEY_NUMBER_OF_lEVEL_FILLED_CELLS, ""), "027804");
    const std::vector<Cell> read = gsm.getNumberofLevelFilledCells();
    ASSERT_EQ(read.size(), 2u);
    // The index is turned back into row and column: 2 is row 0, column 2, and 80 is row 8, column
    // 8.
    EXPECT_EQ(read[0], Cell(0, 2, 7));
    EXPECT_EQ(read[1], Cell(8, 8, 4));

    // Records have a fixed width, so reading can go on after a bad one: "027xx4804" splits into
    // 027, xx4 and 804, and only the middle is lost. A length that is not a multiple of three
    // makes the split itself doubtful.
    const std::vector<std::pair<std::string, std::vector<int>>> table = {
        {"", {}},
        {"0278", {}},            // not whole records: nothing is trusted
        {"027xx4804", {2, 80}},  // a bad record between good ones
        {"027810804", {2, 80}},  // index 81
        {"027050804", {2, 80}},  // digit 0
    };
    for (const auto& [value, indexes] : table) {
        SCOPED_TRACE(value);
        store.setStringForKey(Keys::KEY_NUMBER_OF_lEVEL_FILLED_CELLS, value);
        testing::internal::CaptureStderr();
        std::vector<int> got;
        for (const Cell& c : gsm.getNumberofLevelFilledCells()) {
            got.push_back(c.getIndex());
        }
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(got, indexes);
    }
    testing::internal::CaptureStderr();
    // Digit 0 is refused when writing too, since a read would drop it.
    EXPECT_FALSE(gsm.setNumberofLevelFilledCells({Cell(0, 0, 0)}));
    testing::internal::GetCapturedStderr();
}

// Two characters per index and no separator, so 3, 40 and 80 become "034080". An odd length such
// as "03408" gives an empty list, while a bad pair or an index above 80 loses only itself.
TEST_F(SavedGame, CorrectAttemptIndexesRoundTripAndDamagedRecordsAreDropped) {
    ASSERT_TRUE(gsm.setCorrectAttemptIndexs({3, 40, 80}));
    EXPECT_EQ(store.getStringForKey(Keys::KEY_CORRECT_ATTEMPT_CELL_INDEXS, ""), "034080");
    EXPECT_EQ(gsm.getcorrectAttemptIndexs(), (std::vector<int>{3, 40, 80}));
    const std::vector<std::pair<std::string, std::vector<int>>> table = {
        {"03408", {}}, {"03zz80", {3, 80}}, {"039980", {3, 80}}, {"", {}}};
    for (const auto& [value, indexes] : table) {
        SCOPED_TRACE(value);
        store.setStringForKey(Keys::KEY_CORRECT_ATTEMPT_CELL_INDEXS, value);
        testing::internal::CaptureStderr();
        EXPECT_EQ(gsm.getcorrectAttemptIndexs(), indexes);
        testing::internal::GetCapturedStderr();
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gsm.setCorrectAttemptIndexs({81}));
    testing::internal::GetCapturedStderr();
}

// Fills both the records of the game and values outside it, so the checks show where removal
// stops.
TEST_F(SavedGame, EndingTheGameRemovesItButKeepsEverythingElse) {
    gsm.setGameMode(GAME_MODE::HARD);
    gsm.getGameLevel(GAME_MODE::HARD);
    gsm.getGameSolution(GAME_MODE::HARD);
    gsm.setCanResumeGame(true);
    gsm.setScore(340);
    gsm.setMultiplier(90);
    gsm.setWrongAttempts(2);
    gsm.setElapsedTime(77);
    // Cell (4, 4) has index 4 * 9 + 4 = 40, the one whose notes are looked up after the removal.
    gsm.setCell(cellAt(4, 4, 0, {2, 3}), true);
    gsm.setWrongAttemptCellsData({{3, "4"}});
    gsm.setRedoCellsData({{5, "6"}});
    gsm.setNumberofLevelFilledCells({GameStateManager::makeCell(1, 2)});
    gsm.setCorrectAttemptIndexs({3});
    gsm.setAutoFillNotes("4140");
    gsm.setHints(2);
    gsm.setCurrentLevel(GAME_MODE::HARD, 6);
    EXPECT_TRUE(gsm.getCanResumeGame());

    // Switching the resume flag off is what removes the game; no separate removal call is made.
    ASSERT_TRUE(gsm.setCanResumeGame(false));
    EXPECT_FALSE(gsm.getCanResumeGame());
    std::string text;
    EXPECT_FALSE(gsm.getSavedLevel(&text));
    EXPECT_FALSE(gsm.getValidValue(Keys::KEY_GAME_SOLUTION, &text));
    EXPECT_FALSE(gsm.getSavedNotes(40, &text));
    EXPECT_EQ(gsm.getScore(), 0);
    // The stored 90 is gone, so the HARD default of 112 shows again.
    EXPECT_EQ(gsm.getMultiplier(GAME_MODE::HARD), 112);
    EXPECT_EQ(gsm.getWrongAttempts(), 0);
    EXPECT_EQ(gsm.getElapsedTime(), 0);
    // The pro-mode records belong to the removed game.
    EXPECT_TRUE(gsm.getWrongAttemptCellData().empty());
    EXPECT_TRUE(gsm.getRedoCellsData().empty());
    EXPECT_TRUE(gsm.getNumberofLevelFilledCells().empty());
    EXPECT_TRUE(gsm.getcorrectAttemptIndexs().empty());
    // Not part of the saved game.
    EXPECT_EQ(gsm.getAutoFillNotes(), "4140");
    EXPECT_EQ(gsm.getHints(), 2);
    EXPECT_EQ(gsm.getGameMode(), GAME_MODE::HARD);
    EXPECT_EQ(gsm.getCurrentLevel(GAME_MODE::HARD), 6);
}

// The first move and score are the last good state. The second move fails at the board, and then
// its notes must not be stored, or the cell would have notes that do not match the board.
TEST_F(SavedGame, AFailedWriteDuringAMoveKeepsTheLastSavedState) {
    gsm.getGameLevel(GAME_MODE::FLASH);
    ASSERT_TRUE(gsm.setCell(cellAt(0, 0, 5, {1, 2}), true));
    ASSERT_TRUE(gsm.setScore(10));
    const std::string board = store.getStringForKey(Keys::KEY_GAME_LEVEL, "");
    // Three failures cover the board, the notes and the score, so none of the writes below can get
    // through.
    store.failNextWrites(3);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(gsm.setCell(cellAt(0, 1, 6, {3}), true));
    EXPECT_FALSE(gsm.setScore(20));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("KEY_GAME_LEVEL"), std::string::npos);
    EXPECT_EQ(store.getStringForKey(Keys::KEY_GAME_LEVEL, ""), board);
    // The fallback "none" comes back only if the key was never written, so the failed move left no
    // notes for cell 1.
    EXPECT_EQ(store.getStringForKey("KEY_NOTES_1", "none"), "none");
    EXPECT_EQ(gsm.getScore(), 10);
    EXPECT_EQ(store.getStringForKey("KEY_NOTES_0", ""), "12");
}

}  // namespace
}  // namespace core::test
