// The puzzle files the game ships, read from disk through GameStateManager.
#include <filesystem>

#include "StateFixture.h"
#include "engine/files/FileUtils.h"

namespace core::test {
namespace {

// Walks through each difficulty and several level counters on one GameStateManager, comparing the
// cells it hands out with the raw line for the same counter in the shipped level and solution
// files. The resume flag is cleared before each counter so that no earlier board is resumed.
// Afterwards the two empty-cell lists must have content.
TEST(ShippedLevels, EveryDifficultyHandsOutItsOwnLinesWithTheirSolutions) {
    engine::FileUtils files;
    files.addGameSearchPaths(SUDOKU_SOURCE_ROOT);
    engine::MemorySettingsStore store;
    GameStateManager gsm(store, files);
    for (int m = 0; m < GAME_MODE_COUNT; ++m) {
        const GAME_MODE mode = static_cast<GAME_MODE>(m);
        SCOPED_TRACE(m);
        const std::string levelFile(GameStateManager::getLevelFileName(mode));
        const std::string solutionFile(GameStateManager::getSolutionFileName(mode));
        ASSERT_TRUE(files.isFileExist(levelFile));
        for (int counter : {0, 1, 199, 4999, 5000, 12345}) {
            SCOPED_TRACE(counter);
            gsm.setCanResumeGame(false);
            gsm.setCurrentLevel(mode, counter);
            // Capture surrounds only the two reads, so a diagnostic printed while either one loads
            // its line fails this counter.
            testing::internal::CaptureStderr();
            const std::string board = digitsOf(gsm.getGameLevel(mode));
            const std::string solution = digitsOf(gsm.getGameSolution(mode));
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(board, gsm.getRawLevel(levelFile, counter));
            EXPECT_EQ(solution, gsm.getRawLevel(solutionFile, counter));
            EXPECT_EQ(board.size(), 81u);
        }
    }
    EXPECT_FALSE(gsm.getEmptyCellsData("emptycells-hard").empty());
    EXPECT_FALSE(gsm.getEmptyCellsData("emptycells-expert").empty());
}

}  // namespace
}  // namespace core::test
