// Random stored texts through every reader of the saved game: nothing crashes, and what a
// reader accepts is written back exactly as it was stored.
#include <random>

#include "StateFixture.h"
#include "core/Keys.h"

namespace core::test {
namespace {

// Feeds random strings to the readers of saved game data. randomText draws single characters from
// an alphabet, while randomHistory joins record-like pieces; both take the caller's generator. The
// first test decodes such text and encodes the result again, the second puts damaged values into a
// memory store and reads them back through GameStateManager, checking sizes and number ranges. The
// seeds are fixed and mt19937 is exactly specified, so a failing round comes back on the next run.
std::string randomText(std::mt19937& rng, std::string_view alphabet, std::size_t maxLength) {
    // The length runs from 0 to maxLength inclusive, so empty texts occur too.
    std::string s(rng() % (maxLength + 1), ' ');
    for (char& c : s) {
        c = alphabet[rng() % alphabet.size()];
    }
    return s;
}

// Random concatenations of plausible records, so that whole valid values occur often.
std::string randomHistory(std::mt19937& rng) {
    // Whole records stand beside fragments that spoil or complete a neighbour: "162", "_", "12_"
    // and "#" join to "162_12_#", whose code is one above the 161 that the second test allows.
    static const std::vector<std::string> pieces = {"007_5_#", "-05_5_#", "161_123_#", "081_3_#",
                                                    "-81_8_#", "_",       "#",         "-",
                                                    "0",       "162",     "12_",       "00-5_"};
    std::string s;
    const std::size_t n = rng() % 6;
    for (std::size_t i = 0; i < n; ++i) {
        s += pieces[rng() % pieces.size()];
    }
    return s;
}

TEST(StoredTextFuzz, HistoryReadersAcceptOnlyWhatTheyWouldWrite) {
    std::mt19937 rng(7);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string value =
            i % 2 == 0 ? randomHistory(rng) : randomText(rng, "0123456789_#-", 24);
        const std::optional<HistoryRecords> records = GameStateManager::decodeHistory(value);
        if (records) {
            ++accepted;
            ASSERT_EQ(GameStateManager::encodeHistory(*records), value) << value;
        }
    }
    // Without a minimum the test would also pass with a decoder that refuses everything, since the
    // round trip is compared only for accepted texts.
    EXPECT_GT(accepted, 1000);
}

TEST(StoredTextFuzz, DamagedSavedGameValuesNeverStopTheGame) {
    std::mt19937 rng(11);
    engine::MemorySettingsStore store;
    engine::MemoryFileSource files;
    files.add("levels-flash", puzzleLine(0) + "\n");
    files.add("solutions-flash", solutionLine(0) + "\n");
    GameStateManager gsm(store, files);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3000; ++i) {
        const std::string_view digits = "0123456789x$";
        std::string board = randomText(rng, digits, 90);
        // A random text of 0 to 90 characters has exactly 81 only once in 91 rounds on average, so
        // every third board is a real puzzle with one character redrawn, possibly as the same one.
        if (i % 3 == 0) {
            board = puzzleLine(0);
            board[rng() % 81] = digits[rng() % digits.size()];
        }
        store.setStringForKey(Keys::KEY_GAME_LEVEL, board);
        store.setStringForKey(Keys::KEY_GAME_SOLUTION, randomText(rng, "123456789", 82));
        // One cell's notes are rewritten per round and the others stay from earlier rounds, so
        // damaged notes build up over the board.
        store.setStringForKey(GameStateManager::notesKey(static_cast<int>(rng() % 81)),
                              randomText(rng, "0123456789$-", 12));
        store.setStringForKey(Keys::KEY_NUMBER_OF_lEVEL_FILLED_CELLS,
                              randomText(rng, "0123456789x", 12));
        store.setStringForKey(Keys::KEY_CORRECT_ATTEMPT_CELL_INDEXS,
                              randomText(rng, "0123456789x", 9));
        store.setStringForKey(Keys::KEY_WRONG_ATTEMPT_CELLS_DATA, randomHistory(rng));

        const std::vector<Cell> level = gsm.getGameLevel(GAME_MODE::FLASH);
        const std::vector<Cell> solution = gsm.getGameSolution(GAME_MODE::FLASH);
        ASSERT_EQ(level.size(), 81u);
        ASSERT_EQ(solution.size(), 81u);
        for (std::size_t k = 0; k < 81; ++k) {
            const int n = level[k].getNumber();
            ASSERT_TRUE(n >= 0 && n <= 9);
            for (int note : level[k].getNotes()) {
                ASSERT_TRUE(note >= 1 && note <= 9);
            }
            // A level cell may hold 0, a solution cell may not.
            ASSERT_TRUE(solution[k].getNumber() >= 1 && solution[k].getNumber() <= 9);
        }
        for (const Cell& c : gsm.getNumberofLevelFilledCells()) {
            ASSERT_TRUE(c.isValidPosition() && c.getNumber() >= 1 && c.getNumber() <= 9);
        }
        for (int index : gsm.getcorrectAttemptIndexs()) {
            ASSERT_TRUE(isCellIndex(index));
        }
        for (const auto& [code, text] : gsm.getWrongAttemptCellData()) {
            ASSERT_TRUE(code >= -81 && code <= 161);
        }
    }
    testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace core::test
