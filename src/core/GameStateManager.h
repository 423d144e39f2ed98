// core::GameStateManager: the one gateway between the game and its persisted state.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Cell.h"
#include "core/GameMode.h"
#include "core/Keys.h"
#include "core/StoreConfig.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"

namespace core {

// One pro-mode history step: (code, digits). Codes 0..80 wrote a digit in that cell,
// -81..-1 erased one (cell = code + 81), 81..161 toggled notes (cell = code - 81).
using HistoryRecord = std::pair<int, std::string>;
using HistoryRecords = std::vector<HistoryRecord>;

// A plain value class over the settings store and the resource files, with no cache:
// every getter reads the store and every setter writes it at once, so any number of
// instances (each screen holds its own) always agree. Both references must outlive it.
//
// Missing values read as their defaults; damaged values (a stored text the game could not
// have written) are reported on stderr and read as missing or are dropped, so the game goes
// on. Every setter returns whether the value reached the store; a failed write is reported
// on stderr and leaves the stored value as it was. An operation that writes several keys
// returns false when any of its writes failed.
class GameStateManager {
  public:
    GameStateManager(engine::SettingsStore& store, const engine::FileSource& files);

    // ---- Validated reads: true when the key holds a value. A stored -1 (integer) or
    // "$$$" (string) counts as missing; that is how values are removed. ----
    bool getValidValue(std::string_view key, int* out) const;
    bool getValidValue(std::string_view key, bool* out) const;
    bool getValidValue(std::string_view key, std::string* out) const;

    // ---- Per-difficulty tables and key names ----
    static std::string_view getLevelFileName(GAME_MODE mode);
    static std::string_view getSolutionFileName(GAME_MODE mode);
    static int getDefaultMultiplier(GAME_MODE mode);
    static std::string notesKey(int cellIndex);
    static std::string bestScoreKey(GAME_MODE mode);
    static std::string bestTimeKey(GAME_MODE mode);
    static std::string bestRunKey(GAME_MODE mode);
    static std::string currentBestRunKey(GAME_MODE mode);
    static std::string totalScoreKey(GAME_MODE mode);

    // ---- Preferences ----
    bool getMelodyVolume() const;
    bool setMelodyVolume(bool on);
    bool getEffectsVolume() const;
    bool setEffectsVolume(bool on);
    bool getAutoRemoveNotes() const;
    bool setAutoRemoveNotes(bool on);
    bool getUseAutoSelect() const;
    bool setUseAutoSelect(bool on);
    bool getUseLevelBestScore() const;
    bool setUseLevelBestScore(bool on);
    bool getHighlightNotes() const;
    bool setHighlightNotes(bool on);
    bool getShowStatusBar() const;
    bool setShowStatusBar(bool on);
    bool getHideTimer() const;
    bool setHideTimer(bool on);
    bool getAutoFillNotesBtn() const;
    bool setAutoFillNotesBtn(bool on);
    bool getProModeAutoFillNotes() const;
    bool setProModeAutoFillNotes(bool on);
    bool getNumberPaintingBtn() const;
    bool setNumberPaintingBtn(bool on);
    bool getFloatingKeysBtn() const;
    bool setFloatingKeysBtn(bool on);
    bool getWrongAttemptHighlight() const;
    bool setWrongAttemptHighlight(bool on);
    bool IsProModeOpened() const;
    bool SetProModeOpned(bool on);
    bool IsTrainingModeOpened() const;
    bool SetTrainingModeOpned(bool on);
    int getLanguage() const;
    bool setLanguage(int language);
    THEME_TYPE getSelectedTheme() const;
    bool setSelectedTheme(THEME_TYPE theme);
    // The board layout file of the stored theme; a missing or unknown value gives the default.
    std::string getSelectedThemeFile() const;
    bool getGoogleSignedIn() const;
    bool setGoogleSignedIn(bool signedIn);
    bool isNewUserExperiencePlayed() const;
    bool setPlayedNewUserExperience();
    bool isInitPoolOfHints() const;
    bool setInitPoolOfHints();
    int getHints() const;
    bool setHints(int hints);
    int getHintElapsedTime() const;
    bool setHintElapsedTime(int seconds);
    int getTodayDate() const;
    bool setTodayDate(int date);
    bool getIsFBPopUpClicked() const;
    bool setIsFBPopUpClicked(bool clicked);
    bool getBrokenRunExplained() const;
    bool setBrokenRunExplained(bool explained);
    bool getIsNewUser() const;
    bool setIsNewUser(bool isNew);
    bool getUpdatedRank() const;
    bool setUpdatedRank(bool updated);
    std::string getLeaderboardRank() const;
    bool setLeaderboardRank(std::string_view rank);
    std::string getUpdatedPlayerData() const;
    bool setUpdatedPlayerData(std::string_view data);
    std::string getPlayerName() const;
    bool setPlayerName(std::string_view name);
    bool getLevelPackModeAll() const;
    bool setLevelPackModeAll(bool all);

    // First-run preferences (music, effects, auto-remove notes, auto-select, level best
    // score on), applied once per installation. The callbacks let the caller switch the
    // sound on as each volume is stored. Returns true when the values were applied by this
    // call; when a write fails the run is not marked done, so the next call tries again.
    bool setDefaultsSettingsCall(const std::function<void()>& applyMusicVolume = {},
                                 const std::function<void()>& applyEffectsVolume = {});

    // ---- Level files and progression ----
    // Line `index` (wrapping) of a resource file; "" (reported) for a missing or empty file.
    std::string getRawLevel(std::string_view fileName, int index) const;
    // One cell per character; a character that is not a digit gives an empty cell.
    static std::vector<Cell> parseLevel(std::string_view puzzle);
    static Cell makeCell(int index, int digit);
    // The board to play: the saved game when there is a usable one (its board text goes to
    // `resumedBoard` for the resume report), else a new puzzle, stored as the saved board
    // together with its solution.
    std::vector<Cell> getGameLevel(GAME_MODE mode, std::string* resumedBoard = nullptr);
    std::vector<Cell> getNewGameLevel(GAME_MODE mode);
    std::vector<Cell> getSavedGameLevel(std::string_view level) const;
    std::vector<Cell> getGameSolution(GAME_MODE mode);
    std::vector<Cell> getNewGameSolution(GAME_MODE mode);
    std::vector<Cell> getTempGameLevel(GAME_MODE mode, int index);
    std::string getEmptyCellsData(std::string_view fileName) const;

    GAME_MODE getGameMode() const;
    bool setGameMode(GAME_MODE mode);
    int getCurrentLevel(GAME_MODE mode) const;
    // Also awards stars to the level just finished (level - 1).
    bool setCurrentLevel(GAME_MODE mode, int level);
    bool incrementLevelCounter(GAME_MODE mode);
    bool incrementProModeLevelCounter();
    bool isLevelPackOpned() const;
    bool setLevelPackOpened(bool opened);
    int getGameCurrentLevel() const;
    bool setGameCurrentLevel(int level);

    // ---- Saved game ----
    bool setCell(const Cell& cell, bool withNotes);
    // Writes a digit 1-9 into the saved board; an erase (0) leaves the board as it is.
    bool saveCellNumberChange(const Cell& cell);
    bool SaveCellNotesChange(const Cell& cell);
    bool saveLevel(std::string_view level);
    bool saveSolution(std::string_view solution);
    bool getSavedLevel(std::string* level) const;
    bool getSavedNotes(int index, std::string* notes) const;
    bool getSavedNotes(const Cell& cell, std::string* notes) const;
    void addNotesToCell(Cell& cell) const;
    void addNotesToSavedLevel(std::vector<Cell>& cells) const;
    bool getCanResumeGame() const;
    // false also removes the saved game.
    bool setCanResumeGame(bool canResume);
    // The game has ended: nothing is left to resume (board, solution, notes, pro-mode records
    // go), while its score, mistakes and time stay for the result to show until the next
    // game replaces them.
    bool endGameKeepingResult();
    // Board, solution, counters, notes, and the pro-mode records of that game.
    bool removeSavedGame();
    bool removeSavedLevel();
    bool removeSavedSolution();
    bool removeSavedScore();
    bool removeSavedMultiplier();
    bool removeSavedWrongAttempts();
    bool removeSavedElapsedTime();
    bool removeSavedNotes();
    bool removeNote(int index);

    int getScore() const;
    bool setScore(int score);
    int getMultiplier(GAME_MODE mode) const;
    bool setMultiplier(int multiplier);
    int getWrongAttempts() const;
    bool setWrongAttempts(int wrongAttempts);
    int getElapsedTime() const;
    bool setElapsedTime(int seconds);
    std::string getAutoFillNotes() const;
    bool setAutoFillNotes(std::string_view noteLog);

    // Pro-mode records. Reading leaves the stored value in place: it stays until the board
    // writes a new one or the saved game is removed, so a crash after a resume loses nothing.
    bool setWrongAttemptCellsData(const HistoryRecords& records);
    HistoryRecords getWrongAttemptCellData() const;
    bool setRedoCellsData(const HistoryRecords& records);
    HistoryRecords getRedoCellsData() const;
    bool setNumberofLevelFilledCells(const std::vector<Cell>& cells);
    std::vector<Cell> getNumberofLevelFilledCells() const;
    bool setCorrectAttemptIndexs(const std::vector<int>& indexes);
    std::vector<int> getcorrectAttemptIndexs() const;

    // ---- Stored text formats (pure; nullopt when the value cannot be written) ----
    // Notes: one character per note, "259".
    static std::optional<std::string> makeString(const std::vector<int>& notes);
    static std::vector<int> makeVector(std::string_view notes);
    // History: "007_5_#089_26_#"; erase codes are "-" and two digits ("-05_5_#").
    static std::optional<std::string> encodeHistory(const HistoryRecords& records);
    // nullopt with `problem` set when the value is damaged.
    static std::optional<HistoryRecords> decodeHistory(std::string_view value,
                                                       std::string* problem = nullptr);
    // Given cells: index (two digits) + digit per cell, "027804".
    static std::optional<std::string> encodeGivenCells(const std::vector<Cell>& cells);
    // Correct-attempt indexes: two digits each, "034080".
    static std::optional<std::string> encodeCellIndexes(const std::vector<int>& indexes);

    // ---- Statistics, records, leaderboards, achievements ----
    // Records a completed game from the saved score, time and mistakes; submits scores and
    // achievements. Call before the saved game is removed.
    bool saveStatsOnGameComplete();
    int getBestScore(GAME_MODE mode) const;
    bool setBestScore(GAME_MODE mode, int score);
    int getBestTime(GAME_MODE mode) const;
    bool setBestTime(GAME_MODE mode, int seconds);
    int getBestRun(GAME_MODE mode) const;
    bool updateBestRun(GAME_MODE mode, int run);
    int getCurrentBestRun(GAME_MODE mode) const;
    bool updateCurrentBestRun(GAME_MODE mode, int run);
    bool setBestRun(GAME_MODE mode, bool broken);
    int getGamesPlayed() const;
    bool setGamesPlayed(int add);
    int getPlayTime() const;
    bool setPlayTime(int addSeconds);
    int getModeTotalScore(GAME_MODE mode) const;
    bool saveTotalScore(int score, GAME_MODE mode);
    int getTotalScore() const;
    int getHighScore() const;
    int getPerfectGames() const;
    void submitModeScore(GAME_MODE mode);
    // Returns false only when a store write failed.
    bool submitTotalHighScore();
    bool updateLeaderboard(GAME_MODE mode);
    void unlock1GameCompleted(GAME_MODE mode);
    void unlock3GameNoBrokenRun(GAME_MODE mode);
    void unlock5GameCompleted(GAME_MODE mode);
    void updateAchievements(GAME_MODE mode);
    int getPlayerLeaderBoardScore() const;
    bool setPlayerLeaderBoadScore(int score);
    bool getLeaderBoardUpdated() const;
    bool setLeaderBoardUpdated(bool updated);

    // ---- Stored-data version ----
    bool saveCurrentVersion(std::string_view version);
    bool getPreviousVersion(std::string* version) const;
    enum class VersionCheck { Unchanged, Updated, SavedGameDropped };
    // Run on each main-menu entry: stores this release's version and drops a saved game
    // whose pro-mode history an older release may have written unusable.
    VersionCheck checkVersionDependencies();
    bool clearProModeSavedState();

    // ---- Level-pack progress: star blobs and completed-level strings ----
    bool initUserData();
    bool allocateMemforUserData(std::string_view key);
    bool setUserRankData(int level, GAME_MODE mode);
    bool setRankInUserData(int level, int stars, GAME_MODE mode);
    bool assignDataToBuffer(int level, engine::Bytes blob, int value, std::string_view key);
    engine::Bytes getUserFileStarsData(GAME_MODE mode) const;
    // One batch of the star fill-in for progress made before the blobs existed.
    bool setRankInUserData();
    bool loopThroughLevels(int count, GAME_MODE mode);
    bool setCurrentLevelEndIndex();
    // Creates the blobs once (the board calls it on every entry).
    bool createUserDataOnce();
    bool isUserFileDataUpdated() const;
    bool setUserFileDataUpdated(bool updated);
    bool getIsTotalFileUpdated() const;
    bool setTotalFileUpdated(bool updated);
    int getCurrentModeIndex() const;
    bool setCurrentModeIndex(int mode);
    int getCurrentIndex() const;
    bool setCurrentIndex(int index);
    std::string getProModeCompletedLevels(int mode) const;
    bool setProModeCompletedLevels(int mode, std::string_view levels);
    bool saveProModeLevelCompleted(GAME_MODE mode);
    bool updateCompletedProModeLevels(GAME_MODE mode, int count);
    // Seeds the completed-level strings from the level counters, once.
    bool seedCompletedLevelsOnce();
    static bool isCurrentModeLevelsCompleted(int mode, int count);
    static bool isLevelCompleted(std::string_view completedLevels, int level);
    bool isProModeLevelsUpdated() const;
    bool setProModeLevelsUpdated(bool updated);

    // ---- What the menus, result and side screens store: one operation per choice, each
    // one store group (all of it kept or none), so a screen calls these and writes nothing
    // itself. Each returns whether the whole group was kept. ----
    // Level `level` of the pack of the chosen difficulty: a fresh training-mode board with
    // no board aids switched on and no saved history.
    bool startPackLevel(int level);
    // A fresh board of `mode` from the difficulty screen; the play mode stays as chosen.
    bool startFreshGame(GAME_MODE mode);
    // Pro or training mode. Either drops the resumable game. Auto-fill notes is a training
    // aid: pro mode puts the choice away and switches it off, training mode brings it back.
    // Choosing the mode already on keeps the put-away choice.
    bool choosePlayMode(bool pro);
    bool recordChosenLanguage(int language);
    bool recordTutorialPlayed();
    bool recordSignedIn();
    // The like-page reward: once per installation, the flag kept with the hints it gave.
    bool collectLikeReward();
    // The pack list: one difficulty's packs, or all of them.
    bool showPacksOf(GAME_MODE mode);
    bool showAllPacks();
    // A card of the all-packs list names its difficulty: the board opens in it.
    bool choosePackDifficulty(GAME_MODE mode);
    // Leaving a finished pack level for the main menu: the pack game is over.
    bool leaveFinishedPackLevel();
    // The result layer is shown: a pro-mode history cannot be undone any more.
    bool dropFinishedHistory();
    // Leaderboard answers: the player has no rank yet, or a rank is known.
    bool recordNoRankYet();
    bool recordRankFound();
    // The leaderboard rows shown around the player carry over to a rebuilt board.
    bool recordLeaderboardRows(std::string_view rows);
    // The player's rows came: the player is no longer new, and the rows, the name and the
    // rank label carry over to a rebuilt board of the same game.
    bool recordPlayerRank(std::string_view rows, std::string_view playerName,
                          std::string_view rankLabel);
    // First-run preferences and the stored-data version check, each as one group.
    bool applyFirstRunDefaults(const std::function<void()>& applyMusicVolume = {},
                               const std::function<void()>& applyEffectsVolume = {});
    VersionCheck checkVersionOnEntry();

    // The star draw (1, 2 or 3); clock-seeded by default. Tests set a fixed sequence.
    using StarDraw = std::function<int()>;
    void setStarDraw(StarDraw draw) { starDraw_ = std::move(draw); }

  private:
    // Store access that reports failed writes and never throws.
    bool writeBool(std::string_view key, bool value);
    bool writeInt(std::string_view key, int value);
    // The clock's and the hint countdown's seconds, written each second: tallied (see
    // SettingsStore::tallyIntegerForKey).
    bool tallyInt(std::string_view key, int value);
    bool writeString(std::string_view key, std::string_view value);
    bool readBool(std::string_view key, bool fallback) const;
    int readValidInt(std::string_view key, int fallback) const;
    std::string readValidString(std::string_view key, std::string_view fallback) const;

    HistoryRecords readHistory(std::string_view key) const;
    bool writeHistory(std::string_view key, const HistoryRecords& records);

    // The (puzzle, solution) line pair a new game of `mode` gets for counter `index`.
    std::pair<std::string, std::string> chooseLevelPair(GAME_MODE mode, int index) const;
    int newGameIndex(GAME_MODE mode) const;
    std::vector<Cell> startNewGame(GAME_MODE mode, int index);
    int drawStars() const;

    engine::SettingsStore& store_;
    const engine::FileSource& files_;
    StarDraw starDraw_;
};

}  // namespace core
