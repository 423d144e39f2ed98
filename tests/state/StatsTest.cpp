// Statistics over sequences of completed games, leaderboard and achievement submissions,
// and the stored-data version check.
#include <algorithm>
#include <climits>
#include <tuple>

#include "StateFixture.h"
#include "core/Keys.h"

namespace core::test {
namespace {

// Plays finished games through the fixture's manager and checks the records, totals, runs and host
// calls they leave. Several tests use completeGame, which loads a game, sets its figures, saves
// the statistics and then ends the game; others call single setters. Manager, store and fake host
// last for a whole test, so figures add up from game to game and the recorded host calls pile up
// until clearCalls. The merge and version tables need a clean start per row and build their own
// store and manager.
class Stats : public StateFixture {
  protected:
    // Plays one game of `mode` to its end the way the board screen records it.
    void completeGame(GAME_MODE mode, int score, int seconds, int wrongAttempts) {
        gsm.setGameMode(mode);
        gsm.getGameLevel(mode);
        gsm.getGameSolution(mode);
        gsm.setScore(score);
        gsm.setElapsedTime(seconds);
        gsm.setWrongAttempts(wrongAttempts);
        // The figures must be set before this call, and the resume flag cleared only after it,
        // because clearing the flag also resets the score. A failed assertion here leaves only the
        // helper; the calling test goes on.
        ASSERT_TRUE(gsm.saveStatsOnGameComplete());
        gsm.setCanResumeGame(false);
    }
    int count(const std::vector<std::string>& ids, const char* id) const {
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
};

TEST_F(Stats, TwoMediumGamesOneWithABrokenRun) {
    completeGame(GAME_MODE::MEDIUM, 1200, 300, 1);
    EXPECT_EQ(gsm.getBestScore(GAME_MODE::MEDIUM), 1200);
    EXPECT_EQ(gsm.getBestTime(GAME_MODE::MEDIUM), 300);
    EXPECT_EQ(gsm.getCurrentBestRun(GAME_MODE::MEDIUM), 1);
    EXPECT_EQ(gsm.getBestRun(GAME_MODE::MEDIUM), 1);
    EXPECT_EQ(gsm.getGamesPlayed(), 1);
    EXPECT_EQ(gsm.getPlayTime(), 300);
    EXPECT_EQ(gsm.getModeTotalScore(GAME_MODE::MEDIUM), 1200);
    EXPECT_EQ(achievementsUnlocked(), (std::vector<std::string>{"achievement_first_medium_game"}));
    EXPECT_EQ(scoresSubmittedTo("leaderboard_medium_score"), (std::vector<int>{1200}));
    EXPECT_EQ(scoresSubmittedTo("leaderboard_total_score"), (std::vector<int>{1200}));

    // Four wrong attempts break the run, while the single one in the first game did not: the
    // current run falls to 0 and the best run stays 1. The totals grow to 1200 + 900 = 2100 points
    // and 300 + 420 = 720 seconds.
    completeGame(GAME_MODE::MEDIUM, 900, 420, 4);
    EXPECT_EQ(gsm.getBestScore(GAME_MODE::MEDIUM), 1200);
    EXPECT_EQ(gsm.getBestTime(GAME_MODE::MEDIUM), 300);
    EXPECT_EQ(gsm.getCurrentBestRun(GAME_MODE::MEDIUM), 0);
    EXPECT_EQ(gsm.getBestRun(GAME_MODE::MEDIUM), 1);
    EXPECT_EQ(gsm.getModeTotalScore(GAME_MODE::MEDIUM), 2100);
    EXPECT_EQ(gsm.getGamesPlayed(), 2);
    EXPECT_EQ(gsm.getPlayTime(), 720);
    // The difficulty's board receives its accumulated total, not the score of the latest game.
    EXPECT_EQ(scoresSubmittedTo("leaderboard_medium_score"), (std::vector<int>{1200, 2100}));
    // The keys are written out because existing saves depend on their exact spelling: one has an
    // underscore before the difficulty number and the other does not.
    EXPECT_EQ(store.getIntegerForKey("KEY_CURRENT_BEST_RUN2", -1), 0);
    EXPECT_EQ(store.getIntegerForKey("KEY_BEST_RUN_2", -1), 1);
}

TEST_F(Stats, BestTimeOnlyImprovesAndBestScoreOnlyRises) {
    // 0 is "no record": a game whose clock was never saved does not lock the record at 0.
    const std::vector<std::pair<int, int>> times = {{0, 0},     {300, 300}, {420, 300},
                                                    {250, 250}, {0, 250},   {-1, 250}};
    // The rows build on one another: 420 does not replace 300, 250 does, and the later 0 and -1
    // leave 250 in place.
    for (const auto& [seconds, best] : times) {
        gsm.setBestTime(GAME_MODE::HARD, seconds);
        EXPECT_EQ(gsm.getBestTime(GAME_MODE::HARD), best);
    }
    const std::vector<std::pair<int, int>> scores = {{500, 500}, {200, 500}, {800, 800}};
    for (const auto& [score, best] : scores) {
        gsm.setBestScore(GAME_MODE::HARD, score);
        EXPECT_EQ(gsm.getBestScore(GAME_MODE::HARD), best);
    }
}

TEST_F(Stats, RunsGrowUntilBrokenAndTheBestRunIsKept) {
    // c = current run before, then whether the game broke the run.
    const std::vector<std::tuple<bool, int, int>> steps = {
        {false, 1, 1}, {false, 2, 2}, {false, 3, 3}, {true, 0, 3},
        {false, 1, 3}, {false, 2, 3}, {false, 3, 3}, {false, 4, 4},
    };
    // The break after three games resets only the current run. The best run stays 3 until the
    // fourth unbroken game in a row takes it to 4.
    for (const auto& [broken, current, best] : steps) {
        gsm.setBestRun(GAME_MODE::EASY, broken);
        EXPECT_EQ(gsm.getCurrentBestRun(GAME_MODE::EASY), current);
        EXPECT_EQ(gsm.getBestRun(GAME_MODE::EASY), best);
    }
}

TEST_F(Stats, AchievementsFollowTheirCounts) {
    for (int i = 0; i < 3; ++i) {
        completeGame(GAME_MODE::EASY, 100, 60, 0);
    }
    std::vector<std::string> ids = achievementsUnlocked();
    EXPECT_EQ(count(ids, "achievement_first_easy_game"), 3) << "sent on every completion";
    EXPECT_EQ(count(ids, "achievement_easy_best_run_3"), 1);
    EXPECT_EQ(count(ids, "achievement_5_easy_games"), 0);
    // Two more games bring the count from three to five, the first point at which the five-game
    // achievement is sent.
    completeGame(GAME_MODE::EASY, 100, 60, 0);
    completeGame(GAME_MODE::EASY, 100, 60, 0);
    EXPECT_EQ(count(achievementsUnlocked(), "achievement_5_easy_games"), 1);

    // Five games of any difficulty count: the first expert game gets it at once.
    host.clearCalls();
    // This is the sixth game overall, so the five-game condition also holds above five. The
    // comparison fixes the order of the two calls as well.
    completeGame(GAME_MODE::EXPERT, 100, 60, 0);
    ids = achievementsUnlocked();
    EXPECT_EQ(ids, (std::vector<std::string>{"achievement_first_expert_game",
                                             "achievement_5_expert_games"}));
}

TEST_F(Stats, ProModeSubmitsEveryDifficultyToTheProBoard) {
    gsm.SetProModeOpned(true);
    for (GAME_MODE m : {GAME_MODE::FLASH, GAME_MODE::EASY, GAME_MODE::MEDIUM, GAME_MODE::HARD,
                        GAME_MODE::EXPERT}) {
        completeGame(m, 50, 60, 0);
    }
    // Each difficulty sends its own 50. A sum over the difficulties would show up here as 50, 100,
    // 150 and so on.
    EXPECT_EQ(scoresSubmittedTo("leaderboard_pro_mode_score"),
              (std::vector<int>{50, 50, 50, 50, 50}));
    for (const char* id : {"leaderboard_flash_score", "leaderboard_expert_score"}) {
        EXPECT_TRUE(scoresSubmittedTo(id).empty()) << id;
    }
}

TEST_F(Stats, NothingIsSubmittedForAZeroTotal) {
    // The score of 0 leaves every total at 0, and not even the total board gets a call.
    completeGame(GAME_MODE::FLASH, 0, 10, 0);
    EXPECT_EQ(host.count("updateLeaderboardScore"), 0u);
}

// One row of the merge table: gameScores are saved and submitted one after another, submitted
// lists what the total board receives after each, and storedCarryOver is the service amount still
// kept at the end.
struct Merge {
    const char* name;
    int serviceValue;  // leaderBoardScore as the host answered, -1 for no answer
    std::vector<int> gameScores;
    std::vector<int> submitted;
    int storedCarryOver;
};

TEST_F(Stats, TheServiceTotalIsMergedOnce) {
    // In the first row the service's 1500 exceeds the local 1000, so it is kept and added: 1000 +
    // 1500 = 2500, then 1200 + 1500 = 2700. Merging it a second time would give 4200.
    const std::vector<Merge> table = {
        {"service larger", 1500, {1000, 200}, {2500, 2700}, 1500},
        {"local larger", 1500, {2000, 100}, {2500, 2100}, 0},
        {"equal", 1000, {1000, 50}, {1000, 1050}, 0},
        {"no answer yet", -1, {300, 300}, {300, 600}, 0},
    };
    for (const Merge& t : table) {
        SCOPED_TRACE(t.name);
        engine::MemorySettingsStore fresh;
        GameStateManager state(fresh, files);
        // The fake host is shared by all rows, so calls from the row before would otherwise appear
        // in this row's list.
        host.clearCalls();
        platform::leaderBoardScore.store(t.serviceValue);
        for (int score : t.gameScores) {
            state.saveTotalScore(score, GAME_MODE::EASY);
            state.submitTotalHighScore();
        }
        EXPECT_EQ(scoresSubmittedTo("leaderboard_total_score"), t.submitted);
        EXPECT_EQ(state.getPlayerLeaderBoardScore(), t.storedCarryOver);
        // The flag stays true only while the service has given no answer, which leaves the merge
        // open for later.
        EXPECT_EQ(state.getLeaderBoardUpdated(), t.serviceValue == -1);
    }
}

TEST_F(Stats, DerivedValuesAndTheTotalFallback) {
    gsm.setBestScore(GAME_MODE::FLASH, 400);
    gsm.setBestScore(GAME_MODE::HARD, 900);
    gsm.updateBestRun(GAME_MODE::EASY, 6);
    gsm.updateBestRun(GAME_MODE::EXPERT, 2);
    // Both derived values take the largest figure over the difficulties: 900 out of 400 and 900,
    // and a run of 6 out of 6 and 2 rather than their sum.
    EXPECT_EQ(gsm.getHighScore(), 900);
    EXPECT_EQ(gsm.getPerfectGames(), 6);
    // No accumulated score yet: each difficulty counts its best score.
    EXPECT_EQ(gsm.getTotalScore(), 1300);
    // Adding starts from 0, not from the best score.
    gsm.saveTotalScore(100, GAME_MODE::HARD);
    EXPECT_EQ(gsm.getModeTotalScore(GAME_MODE::HARD), 100);
    // HARD now counts its accumulated 100 in place of its best score 900, while FLASH still falls
    // back to 400, which makes 500.
    EXPECT_EQ(gsm.getTotalScore(), 500);
}

TEST_F(Stats, DamagedHugeCountersSaturateInsteadOfOverflowing) {
    store.setIntegerForKey(Keys::KEY_GAMES_PLAYED, INT_MAX);
    // Sixty more seconds would pass the limit by 55. Signed overflow is undefined in C++, so the
    // sum has to be limited before it can wrap.
    store.setIntegerForKey(Keys::KEY_PLAYTIME, INT_MAX - 5);
    store.setIntegerForKey(GameStateManager::totalScoreKey(GAME_MODE::FLASH), INT_MAX);
    store.setIntegerForKey(GameStateManager::totalScoreKey(GAME_MODE::EASY), INT_MAX);
    platform::leaderBoardScore.store(INT_MAX);
    completeGame(GAME_MODE::FLASH, 10, 60, 0);
    EXPECT_EQ(gsm.getGamesPlayed(), INT_MAX);
    EXPECT_EQ(gsm.getPlayTime(), INT_MAX);
    EXPECT_EQ(gsm.getTotalScore(), INT_MAX);
}

// One row of the version table: the version stored before the check, the expected outcome, and
// whether the saved game is still there afterwards.
struct VersionCase {
    const char* stored;  // nullptr: no version stored
    GameStateManager::VersionCheck result;
    bool savedGameKept;
};

TEST_F(Stats, VersionCheckDropsSavedGamesOfOldReleases) {
    using V = GameStateManager::VersionCheck;
    // The limit lies between v4.7.50 and v4.7.51. The results fit a comparison of the text
    // character by character: "v4.7.9" sorts after "v4.7.81", and "v4.10.0" sorts before
    // "v4.7.51". A numeric comparison would change those two rows.
    const std::vector<VersionCase> table = {
        {nullptr, V::SavedGameDropped, false},   {"v4.7.40", V::SavedGameDropped, false},
        {"v4.7.50", V::SavedGameDropped, false}, {"v4.7.51", V::Updated, true},
        {"v4.7.60", V::Updated, true},           {"v4.7.81", V::Unchanged, true},
        {"v4.7.9", V::Unchanged, true},          {"v4.10.0", V::SavedGameDropped, false},
        {"v4.8.0", V::Unchanged, true},
    };
    for (const VersionCase& t : table) {
        SCOPED_TRACE(t.stored ? t.stored : "none");
        engine::MemorySettingsStore fresh;
        GameStateManager state(fresh, files);
        if (t.stored != nullptr) {
            state.saveCurrentVersion(t.stored);
        }
        // Board, resume flag, history and correct cells are all filled first, so that a drop has
        // something to remove.
        state.getGameLevel(GAME_MODE::FLASH);
        state.setCanResumeGame(true);
        state.setWrongAttemptCellsData({{4, "2"}});
        state.setCorrectAttemptIndexs({4});

        EXPECT_EQ(state.checkVersionDependencies(), t.result);
        std::string version;
        ASSERT_TRUE(state.getPreviousVersion(&version));
        // The row with a null version is not Unchanged, so no string is built from the null
        // pointer.
        EXPECT_EQ(version, t.result == V::Unchanged ? std::string(t.stored) : "v4.7.81");
        EXPECT_EQ(state.getCanResumeGame(), t.savedGameKept);
        EXPECT_EQ(state.getSavedLevel(nullptr), t.savedGameKept);
        EXPECT_EQ(state.getWrongAttemptCellData().empty(), !t.savedGameKept);
        if (!t.savedGameKept) {
            for (std::string_view key :
                 {Keys::KEY_WRONG_ATTEMPT_CELLS_DATA, Keys::KEY_REDO_CELLS_DATA,
                  Keys::KEY_NUMBER_OF_lEVEL_FILLED_CELLS, Keys::KEY_CORRECT_ATTEMPT_CELL_INDEXS}) {
                // The default "missing" shows that a dropped key is stored as an empty string, not
                // removed. The resume flag below uses true as its default for the same reason.
                EXPECT_EQ(fresh.getStringForKey(key, "missing"), "") << key;
            }
            EXPECT_FALSE(fresh.getBoolForKey(Keys::KEY_RESUME_GAME, true));
        }
        // A second check finds this release and changes nothing.
        EXPECT_EQ(state.checkVersionDependencies(), V::Unchanged);
    }
}

}  // namespace
}  // namespace core::test
