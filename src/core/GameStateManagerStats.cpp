// GameStateManager: statistics and records of completed games, their leaderboard and
// achievement submissions, and the stored-data version check.
#include <algorithm>

#include "core/Config.h"
#include "core/GameServices.h"
#include "core/GameStateManager.h"
#include "core/GameStateManagerInternal.h"

namespace core {

using gsm::clampTo;
using gsm::report;
namespace limits = gsm::limits;
using gsm::saturatingAdd;
using gsm::slot;

namespace {

constexpr std::array<GAME_MODE, GAME_MODE_COUNT> ALL_MODES = {
    GAME_MODE::FLASH, GAME_MODE::EASY, GAME_MODE::MEDIUM, GAME_MODE::HARD, GAME_MODE::EXPERT};

}  // namespace

bool GameStateManager::saveStatsOnGameComplete() {
    const GAME_MODE mode = getGameMode();
    const int score = getScore();
    bool ok = saveProModeLevelCompleted(mode);
    ok = incrementLevelCounter(mode) && ok;
    const int wrongAttempts = getWrongAttempts();
    ok = setBestScore(mode, score) && ok;
    ok = setBestTime(mode, getElapsedTime()) && ok;
    ok = setBestRun(mode, wrongAttempts > Config::MULTIPLIER_WRONG_MOVE_FACTOR) && ok;
    ok = setGamesPlayed(1) && ok;
    ok = setPlayTime(getElapsedTime()) && ok;
    ok = saveTotalScore(score, mode) && ok;
    submitModeScore(mode);
    ok = submitTotalHighScore() && ok;
    updateAchievements(mode);
    return ok;
}

int GameStateManager::getBestScore(GAME_MODE mode) const {
    return clampTo(readValidInt(bestScoreKey(mode), 0), 0, limits::SCORE);
}
bool GameStateManager::setBestScore(GAME_MODE mode, int score) {
    int stored = 0;
    if (getValidValue(bestScoreKey(mode), &stored) && stored >= score) {
        return true;
    }
    return writeInt(bestScoreKey(mode), score);
}
int GameStateManager::getBestTime(GAME_MODE mode) const {
    return clampTo(readValidInt(bestTimeKey(mode), 0), 0, limits::SECONDS);
}
// 0 means no record, so a stored 0 never blocks a real time and a time of 0 (a game whose
// clock was never saved) is not recorded.
bool GameStateManager::setBestTime(GAME_MODE mode, int seconds) {
    int stored = 0;
    if (seconds <= 0 ||
        (getValidValue(bestTimeKey(mode), &stored) && stored > 0 && seconds >= stored)) {
        return true;
    }
    return writeInt(bestTimeKey(mode), seconds);
}
int GameStateManager::getBestRun(GAME_MODE mode) const {
    return clampTo(readValidInt(bestRunKey(mode), 0), 0, limits::COUNT);
}
bool GameStateManager::updateBestRun(GAME_MODE mode, int run) {
    return writeInt(bestRunKey(mode), run);
}
int GameStateManager::getCurrentBestRun(GAME_MODE mode) const {
    return clampTo(readValidInt(currentBestRunKey(mode), 0), 0, limits::COUNT);
}
bool GameStateManager::updateCurrentBestRun(GAME_MODE mode, int run) {
    return writeInt(currentBestRunKey(mode), run);
}

bool GameStateManager::setBestRun(GAME_MODE mode, bool broken) {
    if (broken) {
        return updateCurrentBestRun(mode, 0);
    }
    const int current = getCurrentBestRun(mode);
    const int next = saturatingAdd(current, 1);
    bool ok = updateCurrentBestRun(mode, next);
    if (current >= getBestRun(mode)) {
        ok = updateBestRun(mode, next) && ok;
    }
    return ok;
}

int GameStateManager::getGamesPlayed() const {
    return clampTo(readValidInt(Keys::KEY_GAMES_PLAYED, 0), 0, INT_MAX);
}
bool GameStateManager::setGamesPlayed(int add) {
    return writeInt(Keys::KEY_GAMES_PLAYED, saturatingAdd(getGamesPlayed(), add));
}
int GameStateManager::getPlayTime() const {
    return clampTo(readValidInt(Keys::KEY_PLAYTIME, 0), 0, INT_MAX);
}
bool GameStateManager::setPlayTime(int addSeconds) {
    return writeInt(Keys::KEY_PLAYTIME, saturatingAdd(getPlayTime(), addSeconds));
}

int GameStateManager::getModeTotalScore(GAME_MODE mode) const {
    return clampTo(readValidInt(totalScoreKey(mode), getBestScore(mode)), 0, INT_MAX);
}
bool GameStateManager::saveTotalScore(int score, GAME_MODE mode) {
    const int stored = readValidInt(totalScoreKey(mode), Config::TOTAL_SCORE_INITIAL_VAL);
    return writeInt(totalScoreKey(mode), saturatingAdd(stored, score));
}

int GameStateManager::getTotalScore() const {
    int total = 0;
    for (GAME_MODE mode : ALL_MODES) {
        total = saturatingAdd(total, getModeTotalScore(mode));
    }
    return total;
}
int GameStateManager::getHighScore() const {
    int best = getBestScore(ALL_MODES[0]);
    for (GAME_MODE mode : ALL_MODES) {
        best = std::max(best, getBestScore(mode));
    }
    return best;
}
int GameStateManager::getPerfectGames() const {
    int best = getBestRun(ALL_MODES[0]);
    for (GAME_MODE mode : ALL_MODES) {
        best = std::max(best, getBestRun(mode));
    }
    return best;
}

// The accumulated score of the difficulty is submitted, not the game's score. While pro
// mode is on every difficulty goes to the one pro-mode board.
void GameStateManager::submitModeScore(GAME_MODE mode) {
    const int total = getModeTotalScore(mode);
    if (total <= 0) {
        return;
    }
    const std::size_t board = IsProModeOpened()
                                  ? static_cast<std::size_t>(Config::LEADERBOARD_PRO_MODE_INDEX)
                                  : slot(mode);
    gameServices().submitScore(Config::LEADERBOARD_IDS[board], total);
}

// The value the service held before this installation (nullopt until the host answers)
// is merged into the submitted total once; when it was larger than the local total it is
// kept and added to every later submission.
bool GameStateManager::submitTotalHighScore() {
    const int total = getTotalScore();
    if (total <= 0) {
        return true;
    }
    GameServices& services = gameServices();
    const std::optional<int> answered = services.serviceTotalScore();
    if (!answered || !getLeaderBoardUpdated()) {
        services.submitScore(Config::LEADERBOARD_TOTAL_SCORE,
                             saturatingAdd(total, getPlayerLeaderBoardScore()));
        return true;
    }
    const int service = *answered;
    bool ok = setLeaderBoardUpdated(false);
    if (total < service) {
        ok = setPlayerLeaderBoadScore(service) && ok;
        services.forgetServiceTotalScore();
        services.submitScore(Config::LEADERBOARD_TOTAL_SCORE, saturatingAdd(total, service));
    } else if (total > service) {
        services.submitScore(Config::LEADERBOARD_TOTAL_SCORE,
                             saturatingAdd(saturatingAdd(total, total), -service));
    } else {
        services.submitScore(Config::LEADERBOARD_TOTAL_SCORE, total);
    }
    return ok;
}

bool GameStateManager::updateLeaderboard(GAME_MODE mode) {
    submitModeScore(mode);
    return submitTotalHighScore();
}

void GameStateManager::unlock1GameCompleted(GAME_MODE mode) {
    if (getGamesPlayed() > 0) {
        gameServices().unlockAchievement(Config::ACHIEVEMENT_FIRST_GAME_IDS[slot(mode)]);
    }
}
void GameStateManager::unlock3GameNoBrokenRun(GAME_MODE mode) {
    if (getBestRun(mode) > 2) {
        gameServices().unlockAchievement(Config::ACHIEVEMENT_BEST_RUN_3_IDS[slot(mode)]);
    }
}
// Counts the games of every difficulty, so a player with five easy games earns the
// five-games achievement of expert with the first expert game.
void GameStateManager::unlock5GameCompleted(GAME_MODE mode) {
    if (getGamesPlayed() > 4) {
        gameServices().unlockAchievement(Config::ACHIEVEMENT_5_GAMES_IDS[slot(mode)]);
    }
}
void GameStateManager::updateAchievements(GAME_MODE mode) {
    unlock1GameCompleted(mode);
    unlock3GameNoBrokenRun(mode);
    unlock5GameCompleted(mode);
}

int GameStateManager::getPlayerLeaderBoardScore() const {
    return clampTo(readValidInt(Keys::KEY_PLAYER_LEADERBOARD_SCORE, 0), 0, INT_MAX);
}
bool GameStateManager::setPlayerLeaderBoadScore(int score) {
    return writeInt(Keys::KEY_PLAYER_LEADERBOARD_SCORE, score);
}
bool GameStateManager::getLeaderBoardUpdated() const {
    return readBool(Keys::KEY_PLAYER_LEADERBOARD_SCORE_UPDATED, true);
}
bool GameStateManager::setLeaderBoardUpdated(bool updated) {
    return writeBool(Keys::KEY_PLAYER_LEADERBOARD_SCORE_UPDATED, updated);
}

// ---- Stored-data version ----

bool GameStateManager::saveCurrentVersion(std::string_view version) {
    return writeString(Keys::KEY_PREVIOUS_VERSION, version);
}
bool GameStateManager::getPreviousVersion(std::string* version) const {
    return getValidValue(Keys::KEY_PREVIOUS_VERSION, version);
}

// Versions compare as byte strings, as every release has compared them: "v4.7.9" sorts
// after "v4.7.81" and "v4.10.0" before it. A store with no version predates the key and
// may hold unusable pro-mode history.
GameStateManager::VersionCheck GameStateManager::checkVersionDependencies() {
    std::string previous;
    if (getPreviousVersion(&previous)) {
        if (!(previous < Config::CURRENT_VERSION)) {
            return VersionCheck::Unchanged;
        }
        saveCurrentVersion(Config::CURRENT_VERSION);
        if (!(previous < Config::RESUME_CORRUPT_FIX_VERSION)) {
            return VersionCheck::Updated;
        }
    } else {
        saveCurrentVersion(Config::CURRENT_VERSION);
    }
    clearProModeSavedState();
    setCanResumeGame(false);
    return VersionCheck::SavedGameDropped;
}

bool GameStateManager::clearProModeSavedState() {
    bool ok = setWrongAttemptCellsData({});
    ok = setRedoCellsData({}) && ok;
    ok = setNumberofLevelFilledCells({}) && ok;
    return setCorrectAttemptIndexs({}) && ok;
}

}  // namespace core
