// The named store operations of the menus, the result layer and the side screens: each
// choice's writes go into one store group, so a process killed inside a choice keeps all
// of it or none of it.
#include <climits>

#include "core/Config.h"
#include "core/GameStateManager.h"

namespace core {

namespace {

// A fresh board starts with no pro-mode history and no auto-fill log of an earlier board.
bool clearBoardHistory(GameStateManager& state) {
    // The mode history and the log are separate entries. Each clearing call stands before its use
    // in the result, so a failure of the first still lets the second run.
    bool ok = state.clearProModeSavedState();
    return state.setAutoFillNotes("") && ok;
}

}  // namespace

// With the pack flag set, newGameIndex takes the level stored here instead of the difficulty's own
// counter, and incrementLevelCounter moves the pack's counter.
bool GameStateManager::startPackLevel(int level) {
    engine::StoreTransaction tx(store_);
    setGameCurrentLevel(level);
    setCanResumeGame(false);
    SetProModeOpned(false);
    SetTrainingModeOpned(true);
    setLevelPackOpened(true);
    setAutoFillNotesBtn(false);
    setNumberPaintingBtn(false);
    setFloatingKeysBtn(false);
    clearBoardHistory(*this);
    return tx.commit();
}

bool GameStateManager::startFreshGame(GAME_MODE mode) {
    engine::StoreTransaction tx(store_);
    clearBoardHistory(*this);
    // Passing false also wipes the saved board, solution, counters and notes through
    // removeSavedGame, so getGameLevel finds no board to resume and picks a puzzle.
    setCanResumeGame(false);
    setGameMode(mode);
    return tx.commit();
}

bool GameStateManager::choosePlayMode(bool pro) {
    // Read before the writes below, which replace the mode that the later comparison needs.
    const bool wasPro = IsProModeOpened();
    engine::StoreTransaction tx(store_);
    SetTrainingModeOpned(!pro);
    SetProModeOpned(pro);
    setCanResumeGame(false);
    // Only a real change of mode moves the auto-fill setting. With the button on, entering pro
    // mode stores true aside and switches the button off; choosing pro again skips this branch,
    // since it would store the switched-off state over the player's own; leaving pro mode puts
    // true back.
    if (pro && !wasPro) {
        setProModeAutoFillNotes(getAutoFillNotesBtn());
        setAutoFillNotesBtn(false);
    } else if (!pro && wasPro) {
        setAutoFillNotesBtn(getProModeAutoFillNotes());
    }
    return tx.commit();
}

bool GameStateManager::recordChosenLanguage(int language) {
    return setLanguage(language);
}

bool GameStateManager::recordTutorialPlayed() {
    return setPlayedNewUserExperience();
}

bool GameStateManager::recordSignedIn() {
    return setGoogleSignedIn(true);
}

bool GameStateManager::collectLikeReward() {
    // A reward already collected returns false before any write.
    if (getIsFBPopUpClicked()) {
        return false;
    }
    engine::StoreTransaction tx(store_);
    // The flag goes first: a store that cannot group writes then never gives the reward
    // twice.
    if (!setIsFBPopUpClicked(true)) {
        return false;
    }
    const int hints = getHints();
    // The comparison subtracts from INT_MAX instead of adding to the hints, because the sum itself
    // could overflow a signed int. A total that would pass the limit stays at INT_MAX.
    setHints(hints > INT_MAX - Config::FB_LIKE_HINTS ? INT_MAX : hints + Config::FB_LIKE_HINTS);
    return tx.commit();
}

bool GameStateManager::showPacksOf(GAME_MODE mode) {
    engine::StoreTransaction tx(store_);
    setLevelPackModeAll(false);
    setGameMode(mode);
    return tx.commit();
}

bool GameStateManager::showAllPacks() {
    return setLevelPackModeAll(true);
}

bool GameStateManager::choosePackDifficulty(GAME_MODE mode) {
    return setGameMode(mode);
}

bool GameStateManager::leaveFinishedPackLevel() {
    // With no pack open there is nothing to leave: this counts as success, and a saved game
    // outside the packs stays as it is.
    if (!isLevelPackOpned()) {
        return true;
    }
    engine::StoreTransaction tx(store_);
    setCanResumeGame(false);
    setLevelPackOpened(false);
    return tx.commit();
}

bool GameStateManager::dropFinishedHistory() {
    engine::StoreTransaction tx(store_);
    // An empty list is encoded as an empty text, which decodes to an empty history and not to a
    // damaged one.
    setWrongAttemptCellsData({});
    setRedoCellsData({});
    return tx.commit();
}

bool GameStateManager::recordNoRankYet() {
    engine::StoreTransaction tx(store_);
    setIsNewUser(false);
    setUpdatedRank(true);
    return tx.commit();
}

bool GameStateManager::recordRankFound() {
    return setUpdatedRank(true);
}

bool GameStateManager::recordLeaderboardRows(std::string_view rows) {
    return setUpdatedPlayerData(rows);
}

bool GameStateManager::recordPlayerRank(std::string_view rows, std::string_view playerName,
                                        std::string_view rankLabel) {
    engine::StoreTransaction tx(store_);
    setIsNewUser(false);
    setUpdatedPlayerData(rows);
    setPlayerName(playerName);
    setLeaderboardRank(rankLabel);
    return tx.commit();
}

bool GameStateManager::applyFirstRunDefaults(const std::function<void()>& applyMusicVolume,
                                             const std::function<void()>& applyEffectsVolume) {
    engine::StoreTransaction tx(store_);
    const bool applied = setDefaultsSettingsCall(applyMusicVolume, applyEffectsVolume);
    // The commit stands first, so the group is closed even when applying the defaults reported
    // failure.
    return tx.commit() && applied;
}

GameStateManager::VersionCheck GameStateManager::checkVersionOnEntry() {
    engine::StoreTransaction tx(store_);
    const VersionCheck result = checkVersionDependencies();
    tx.commit();
    return result;
}

}  // namespace core
