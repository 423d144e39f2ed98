// Level files, the choice of a new game's puzzle, resuming, and the level counters.
#include "StateFixture.h"
#include "core/Keys.h"

namespace core::test {
namespace {

using Levels = StateFixture;

// With nothing stored, the counter reads as 0 and the board comes from the first line. The board
// and its solution are both written back, which is what lets a later call resume the game.
TEST_F(Levels, FreshStoreTakesLineZeroAndStoresIt) {
    const std::vector<Cell> board = gsm.getGameLevel(GAME_MODE::EASY);
    const std::vector<Cell> solution = gsm.getGameSolution(GAME_MODE::EASY);
    ASSERT_EQ(board.size(), 81u);
    EXPECT_EQ(digitsOf(board), puzzleLine(0));
    EXPECT_EQ(digitsOf(solution), solutionLine(0));
    EXPECT_EQ(store.getStringForKey(Keys::KEY_GAME_LEVEL, ""), puzzleLine(0));
    EXPECT_EQ(store.getStringForKey(Keys::KEY_GAME_SOLUTION, ""), solutionLine(0));
    // Cells are numbered row by row from 0, so index 22 is 2 * 9 + 4: row 2, column 4.
    EXPECT_EQ(board[22].getRowId(), 2);
    EXPECT_EQ(board[22].getColumnId(), 4);
    EXPECT_TRUE(board[22].getNotes().empty());
}

TEST_F(Levels, CountersWrapAroundTheFile) {
    installLevels(GAME_MODE::HARD, 500);
    const std::string file(GameStateManager::getLevelFileName(GAME_MODE::HARD));
    // Pairs of a counter and the line it must give in a file of 500 lines: 499 is still the last
    // line, 500 starts again at 0, and 1003 has gone round twice and gives 3.
    const std::vector<std::pair<int, int>> table = {{0, 0},   {3, 3},   {499, 499},
                                                    {500, 0}, {503, 3}, {1003, 3}};
    for (const auto& [counter, line] : table) {
        SCOPED_TRACE(counter);
        EXPECT_EQ(gsm.getRawLevel(file, counter), puzzleLine(line));
        store.setIntegerForKey(Keys::KEY_LEVEL_INDEX_HARD, counter);
        EXPECT_EQ(digitsOf(gsm.getNewGameLevel(GAME_MODE::HARD)), puzzleLine(line));
        EXPECT_EQ(digitsOf(gsm.getNewGameSolution(GAME_MODE::HARD)), solutionLine(line % 9));
    }
}

TEST_F(Levels, ALastLineWithoutLineFeedCountsAndAFinalLineFeedAddsNoLine) {
    files.add("three", "a\nb\nc");
    files.add("three-lf", "a\nb\nc\n");
    for (const char* name : {"three", "three-lf"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(gsm.getRawLevel(name, 2), "c");
        // Index 3 tells the two readings apart: with three lines it wraps to "a", but if the final
        // line feed opened a fourth line it would give an empty text.
        EXPECT_EQ(gsm.getRawLevel(name, 3), "a");
    }
}

TEST_F(Levels, ACompletedGameAdvancesTheCounterOfItsDifficulty) {
    gsm.setGameMode(GAME_MODE::EASY);
    gsm.getGameLevel(GAME_MODE::EASY);
    gsm.getGameSolution(GAME_MODE::EASY);
    gsm.saveStatsOnGameComplete();
    // getGameLevel prefers a saved board to a new puzzle, so resuming is switched off before the
    // next board is asked for. Only then can the advanced counter show in the result.
    gsm.setCanResumeGame(false);
    EXPECT_EQ(store.getIntegerForKey(Keys::KEY_LEVEL_INDEX_EASY, -1), 1);
    EXPECT_EQ(gsm.getCurrentLevel(GAME_MODE::MEDIUM), 0);
    EXPECT_EQ(digitsOf(gsm.getGameLevel(GAME_MODE::EASY)), puzzleLine(1));
    EXPECT_EQ(digitsOf(gsm.getGameSolution(GAME_MODE::EASY)), solutionLine(1));
}

TEST_F(Levels, ALevelPackGameUsesThePackLevelAndLeavesTheCounterAlone) {
    installLevels(GAME_MODE::MEDIUM, 200);
    gsm.setGameMode(GAME_MODE::MEDIUM);
    gsm.setCurrentLevel(GAME_MODE::MEDIUM, 4);
    gsm.setLevelPackOpened(true);
    gsm.setGameCurrentLevel(17);
    EXPECT_EQ(digitsOf(gsm.getGameLevel(GAME_MODE::MEDIUM)), puzzleLine(17));
    EXPECT_EQ(digitsOf(gsm.getGameSolution(GAME_MODE::MEDIUM)), solutionLine(17 % 9));
    gsm.saveStatsOnGameComplete();
    EXPECT_EQ(gsm.getCurrentLevel(GAME_MODE::MEDIUM), 4);
    // Completing the game advances the pack's own level from 17 to 18, while the counter above
    // stays at 4.
    EXPECT_EQ(gsm.getGameCurrentLevel(), 18);
    EXPECT_EQ(gsm.getGameMode(), GAME_MODE::MEDIUM);
}

TEST_F(Levels, TheLastPackLevelMovesOnToTheNextDifficulty) {
    // Each difficulty with its successor; expert leads back to flash, so the chain has no end.
    const std::vector<std::pair<GAME_MODE, GAME_MODE>> table = {
        {GAME_MODE::FLASH, GAME_MODE::EASY},   {GAME_MODE::EASY, GAME_MODE::MEDIUM},
        {GAME_MODE::MEDIUM, GAME_MODE::HARD},  {GAME_MODE::HARD, GAME_MODE::EXPERT},
        {GAME_MODE::EXPERT, GAME_MODE::FLASH},
    };
    gsm.setLevelPackOpened(true);
    for (const auto& [from, to] : table) {
        SCOPED_TRACE(toIndex(from));
        gsm.setGameMode(from);
        // Levels run from 0 to 199, so one step from here leaves the pack. The pack stays open
        // from one row to the next, and only the difficulty and the level are set again.
        gsm.setGameCurrentLevel(199);
        ASSERT_TRUE(gsm.incrementLevelCounter(from));
        EXPECT_EQ(gsm.getGameMode(), to);
        EXPECT_EQ(gsm.getGameCurrentLevel(), 0);
    }
}

TEST_F(Levels, ResumingGivesTheSavedBoardWithItsNotes) {
    std::string board = puzzleLine(2);
    board[0] = '7';
    gsm.saveLevel(board);
    gsm.saveSolution(solutionLine(2));
    Cell noted = GameStateManager::makeCell(40, 0);
    noted.setNotes({2, 5, 9});
    gsm.SaveCellNotesChange(noted);
    std::string resumed;
    // The second argument receives the saved text when a game is resumed; a new game leaves it
    // alone, as the next test checks.
    const std::vector<Cell> cells = gsm.getGameLevel(GAME_MODE::FLASH, &resumed);
    EXPECT_EQ(resumed, board);
    EXPECT_EQ(digitsOf(cells), board);
    EXPECT_EQ(cells[40].getNotes(), (std::vector<int>{2, 5, 9}));
    EXPECT_TRUE(cells[41].getNotes().empty());
    EXPECT_EQ(digitsOf(gsm.getGameSolution(GAME_MODE::FLASH)), solutionLine(2));
}

TEST_F(Levels, ARemovedOrDamagedSavedBoardStartsANewGameWithAMatchingSolution) {
    // Three ways to be unusable: a short marker without digits, digits that are too few, and the
    // right length with letters in place of digits.
    const std::vector<std::string> savedBoards = {"$$$", "123", std::string(81, 'x')};
    for (const std::string& saved : savedBoards) {
        SCOPED_TRACE(saved);
        store.setIntegerForKey(Keys::KEY_LEVEL_INDEX_FLASH, 3);
        store.setStringForKey(Keys::KEY_GAME_LEVEL, saved);
        store.setStringForKey(Keys::KEY_GAME_SOLUTION, solutionLine(8));
        std::string resumed = "untouched";
        testing::internal::CaptureStderr();
        const std::vector<Cell> board = gsm.getGameLevel(GAME_MODE::FLASH, &resumed);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(resumed, "untouched");
        EXPECT_EQ(digitsOf(board), puzzleLine(3));
        EXPECT_EQ(digitsOf(gsm.getGameSolution(GAME_MODE::FLASH)), solutionLine(3));
    }
}

// One broken pair of files with the counter to start from, the board and solution that must still
// come out, and a piece of the message expected on stderr.
struct BadFiles {
    std::string name;
    std::string levels;     // "-" for a missing file
    std::string solutions;  // "-" for a missing file
    int counter;
    std::string expectLevel;
    std::string expectSolution;
    std::string messageHas;
};

// Broken resources never crash and never hand out a puzzle with a solution that does not
// fit it: the next playable line is taken, or the built-in puzzle when there is none.
TEST_F(Levels, BadLevelFilesAreReportedAndTheGameGoesOn) {
    const std::string p0 = puzzleLine(0), p1 = puzzleLine(1), p2 = puzzleLine(2);
    const std::string s0 = solutionLine(0), s1 = solutionLine(1), s2 = solutionLine(2);
    const std::string fallbackLevel(Config::FALLBACK_LEVEL);
    const std::string fallbackSolution(Config::FALLBACK_SOLUTION);
    std::string unsolved = s1;
    // The swap stays inside the first row, so that row still holds nine different digits and only
    // a check of the columns or boxes can notice it.
    std::swap(unsolved[0], unsolved[1]);  // two equal digits in a column now
    std::string wrongFit = s0;            // a solved grid that contradicts p1's givens
    std::string lettered = p1;
    lettered[0] = 'x';
    const std::vector<BadFiles> table = {
        {"missing level file", "-", joinLines({s0}), 0, fallbackLevel, fallbackSolution,
         "levels-expert is missing"},
        {"missing solution file", joinLines({p0}), "-", 0, fallbackLevel, fallbackSolution,
         "solutions-expert is missing"},
        {"empty file", "", "", 7, fallbackLevel, fallbackSolution, "levels-expert has no line"},
        {"short line", joinLines({p0, p1.substr(0, 80), p2}), joinLines({s0, s1, s2}), 1, p2, s2,
         "levels-expert line 2 is not 81 digits (80 characters)"},
        {"letter in line", joinLines({p0, lettered}), joinLines({s0, s1}), 1, p0, s0,
         "levels-expert line 2 is not 81 digits"},
        {"windows line ends", joinLines({p0 + '\r', p1 + '\r'}), joinLines({s0 + '\r', s1 + '\r'}),
         0, fallbackLevel, fallbackSolution, "line 1 is not 81 digits (82 characters)"},
        {"solution not solved", joinLines({p0, p1}), joinLines({s0, unsolved}), 1, p0, s0,
         "solutions-expert line 2 is not a solved grid"},
        {"solution does not fit", joinLines({p0, p1}), joinLines({s0, wrongFit}), 1, p0, s0,
         "solutions-expert line 2 does not solve levels-expert line 2"},
        {"solution file shorter", joinLines({p0, p1, p2}), joinLines({s0, s1}), 2, p0, s0,
         "solutions-expert has no line 3"},
        {"every line bad", joinLines({"1", "2"}), joinLines({s0, s1}), 0, fallbackLevel,
         fallbackSolution, "built-in puzzle"},
    };
    for (const BadFiles& t : table) {
        SCOPED_TRACE(t.name);
        engine::MemoryFileSource broken;
        // Leaving the file out and adding it with no text are different cases: the first is
        // reported as missing, the second as having no line.
        if (t.levels != "-") {
            broken.add("levels-expert", t.levels);
        }
        if (t.solutions != "-") {
            broken.add("solutions-expert", t.solutions);
        }
        engine::MemorySettingsStore fresh;
        GameStateManager state(fresh, broken);
        fresh.setIntegerForKey(Keys::KEY_LEVEL_INDEX_EXPERT, t.counter);
        testing::internal::CaptureStderr();
        const std::vector<Cell> board = state.getGameLevel(GAME_MODE::EXPERT);
        // Asked for after the board, as the game does. It must follow the line that was really
        // taken and not the counter, which may still point at the bad one.
        const std::vector<Cell> solution = state.getGameSolution(GAME_MODE::EXPERT);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(digitsOf(board), t.expectLevel);
        EXPECT_EQ(digitsOf(solution), t.expectSolution);
        EXPECT_NE(err.find(t.messageHas), std::string::npos) << err;
    }
}

TEST_F(Levels, RawLinesOfMissingOrEmptyFilesAreEmpty) {
    files.add("empty", "");
    testing::internal::CaptureStderr();
    // An empty file has no line count to wrap the index with, so the answer is an empty text and a
    // message for any index.
    EXPECT_EQ(gsm.getRawLevel("empty", 5), "");
    EXPECT_EQ(gsm.getRawLevel("nowhere", 0), "");
    EXPECT_EQ(gsm.getEmptyCellsData("nowhere"), "");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("empty has no line"), std::string::npos);
    EXPECT_NE(err.find("nowhere is missing"), std::string::npos);
    files.add("emptycells-hard", "45\n50\n");
    // Unlike a level line, this text comes back whole, with its line feeds.
    EXPECT_EQ(gsm.getEmptyCellsData("emptycells-hard"), "45\n50\n");
}

TEST_F(Levels, TempLevelIsStoredAsTheSavedBoard) {
    EXPECT_EQ(digitsOf(gsm.getTempGameLevel(GAME_MODE::MEDIUM, 7)), puzzleLine(2));
    EXPECT_EQ(store.getStringForKey(Keys::KEY_GAME_LEVEL, ""), puzzleLine(2));
    EXPECT_EQ(digitsOf(gsm.getGameSolution(GAME_MODE::MEDIUM)), solutionLine(2))
        << "the solution of line 7, not of the counter's line 0";
}

TEST_F(Levels, ADamagedStoredDifficultyReadsAsFlash) {
    // The five difficulties have the indexes 0 to 4, so 9 names none of them. Reading it falls
    // back to flash and reports the stored number.
    store.setIntegerForKey(Keys::KEY_GAME_MODE, 9);
    testing::internal::CaptureStderr();
    EXPECT_EQ(gsm.getGameMode(), GAME_MODE::FLASH);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("difficulty 9"), std::string::npos);
}

}  // namespace
}  // namespace core::test
