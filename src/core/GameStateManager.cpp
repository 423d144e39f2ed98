// GameStateManager: store access, validated reads, preferences and the first-run defaults.
#include "core/GameStateManager.h"

#include <chrono>
#include <random>

#include "core/Config.h"
#include "core/GameStateManagerInternal.h"

namespace core {

using gsm::clampTo;
using gsm::report;
namespace limits = gsm::limits;
using gsm::slot;

namespace {

// Seeds a fresh generator from the clock on each call and takes one draw from it. The remainder of
// 3 is 0 to 2, so adding 1 gives 1 to 3: a draw of 7 leaves 1 and returns 2.
int clockSeededStarDraw() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(now));
    return static_cast<int>(random() % 3) + 1;
}

// The mode's slot number becomes the tail of the stored key. A different number for a mode would
// make its saved scores, times and runs read as absent.
std::string withMode(std::string_view prefix, GAME_MODE mode) {
    return std::string(prefix) + std::to_string(slot(mode));
}

}  // namespace

// The clock-seeded draw is only the initial starDraw_; drawStars() calls whatever that member
// holds at the time.
GameStateManager::GameStateManager(engine::SettingsStore& store, const engine::FileSource& files)
    : store_(store), files_(files), starDraw_(clockSeededStarDraw) {}

// ---- Store access ----

bool GameStateManager::writeBool(std::string_view key, bool value) {
    // The setters pass this result straight on, so a caller can tell a failed write from a stored
    // one. setDefaultsSettingsCall depends on that to decide whether the first run is finished.
    if (store_.setBoolForKey(key, value)) {
        return true;
    }
    report("could not store " + std::string(key) + "; the previous value is kept");
    return false;
}

bool GameStateManager::writeInt(std::string_view key, int value) {
    if (store_.setIntegerForKey(key, value)) {
        return true;
    }
    report("could not store " + std::string(key) + "; the previous value is kept");
    return false;
}

// Reports failure just as writeInt does, but goes through the store's separate tally call. The
// hint countdown is written this way, while the hint count and the date use writeInt.
bool GameStateManager::tallyInt(std::string_view key, int value) {
    if (store_.tallyIntegerForKey(key, value)) {
        return true;
    }
    report("could not store " + std::string(key) + "; the previous value is kept");
    return false;
}

bool GameStateManager::writeString(std::string_view key, std::string_view value) {
    if (store_.setStringForKey(key, value)) {
        return true;
    }
    report("could not store " + std::string(key) + "; the previous value is kept");
    return false;
}

// The fallback stands in only for an absent flag. A stored false is present and is returned as
// false, even when the fallback is true, so a preference the player switched off stays off.
bool GameStateManager::readBool(std::string_view key, bool fallback) const {
    bool value = false;
    return getValidValue(key, &value) ? value : fallback;
}

// Tests presence before using the value, because getValidValue fills its output with the sentinel
// when the key is absent.
int GameStateManager::readValidInt(std::string_view key, int fallback) const {
    int value = 0;
    return getValidValue(key, &value) ? value : fallback;
}

std::string GameStateManager::readValidString(std::string_view key,
                                              std::string_view fallback) const {
    std::string value;
    return getValidValue(key, &value) ? value : std::string(fallback);
}

bool GameStateManager::getValidValue(std::string_view key, int* out) const {
    // The sentinel doubles as the store's default, which needs only one read but means a key
    // holding that same number is reported as absent.
    const int value = store_.getIntegerForKey(key, Keys::INVALID_VALUE_INT);
    // A null out turns the call into a plain presence test. Otherwise out is written even when the
    // result is false, so callers must check the result before using it.
    if (out != nullptr) {
        *out = value;
    }
    return value != Keys::INVALID_VALUE_INT;
}

// The store keeps one type per key and answers a read of another type with the default,
// so a flag is found by reading it as a boolean with both defaults. An integer stored under
// a flag's key (no release writes one, but a hand-edited store might) counts as set when
// it is not -1.
bool GameStateManager::getValidValue(std::string_view key, bool* out) const {
    bool value = Keys::INVALID_VALUE_BOOL;
    bool present = false;
    const bool asTrue = store_.getBoolForKey(key, true);
    // A stored true answers true to both reads and a stored false answers false to both, so
    // agreement proves that a flag exists. A missing key or one of another type echoes each
    // default, giving true and then false.
    if (asTrue == store_.getBoolForKey(key, false)) {
        value = asTrue;
        present = true;
    } else {
        // Reached only when the two reads disagree. An integer 0 gives a present flag that is off,
        // 5 gives one that is on, and the sentinel gives an absent flag with value false.
        const int asInt = store_.getIntegerForKey(key, Keys::INVALID_VALUE_INT);
        present = asInt != Keys::INVALID_VALUE_INT;
        value = present && asInt != 0;
    }
    if (out != nullptr) {
        *out = value;
    }
    return present;
}

bool GameStateManager::getValidValue(std::string_view key, std::string* out) const {
    std::string value = store_.getStringForKey(key, Keys::INVALID_VALUE_STRING);
    // Presence has to be settled before the move below, which leaves the local string with
    // unspecified contents.
    const bool present = value != Keys::INVALID_VALUE_STRING;
    if (out != nullptr) {
        *out = std::move(value);
    }
    return present;
}

// ---- Tables and key names ----

std::string_view GameStateManager::getLevelFileName(GAME_MODE mode) {
    // The level, solution and multiplier tables are all indexed by the same slot number, so their
    // entries must keep the same order of modes. Reordering one alone would pair levels with the
    // wrong solutions.
    return Config::LEVEL_FILES[slot(mode)];
}
std::string_view GameStateManager::getSolutionFileName(GAME_MODE mode) {
    return Config::SOLUTION_FILES[slot(mode)];
}
int GameStateManager::getDefaultMultiplier(GAME_MODE mode) {
    return Config::MULTIPLIER_DEFAULTS[slot(mode)];
}
std::string GameStateManager::notesKey(int cellIndex) {
    // The index is appended in decimal without padding or a range check, so cell 7 ends in 7 and
    // cell 80 in 80. Changing the format would orphan notes already saved.
    return std::string(Keys::PREFIX_KEY_NOTES) + std::to_string(cellIndex);
}
std::string GameStateManager::bestScoreKey(GAME_MODE mode) {
    return withMode(Keys::PREFIX_BEST_SCORE_, mode);
}
std::string GameStateManager::bestTimeKey(GAME_MODE mode) {
    return withMode(Keys::PREFIX_BEST_TIME_, mode);
}
std::string GameStateManager::bestRunKey(GAME_MODE mode) {
    return withMode(Keys::PREFIX_BEST_RUN_, mode);
}
std::string GameStateManager::currentBestRunKey(GAME_MODE mode) {
    return withMode(Keys::PREFIX_CURRENT_BEST_RUN_, mode);
}
std::string GameStateManager::totalScoreKey(GAME_MODE mode) {
    return withMode(Keys::KEY_PREFIX_TOTAL_SCORE, mode);
}

// ---- Preferences ----

bool GameStateManager::getMelodyVolume() const {
    // The configured default is returned but not written back. Until a setter stores a value,
    // changing the default in Config also changes what this player gets; the other defaulted
    // preferences below work alike.
    return readBool(Keys::KEY_MELODY_VOLUME, Config::MELODY_VOLUME_DEFAULT);
}
bool GameStateManager::setMelodyVolume(bool on) {
    return writeBool(Keys::KEY_MELODY_VOLUME, on);
}
bool GameStateManager::getEffectsVolume() const {
    return readBool(Keys::KEY_EFFECTS_VOLUME, Config::EFFECTS_VOLUME_DEFAULT);
}
bool GameStateManager::setEffectsVolume(bool on) {
    return writeBool(Keys::KEY_EFFECTS_VOLUME, on);
}
bool GameStateManager::getAutoRemoveNotes() const {
    return readBool(Keys::KEY_AUTO_REMOVE_NOTES, Config::AUTO_REMOVE_NOTES_DEFAULT);
}
bool GameStateManager::setAutoRemoveNotes(bool on) {
    return writeBool(Keys::KEY_AUTO_REMOVE_NOTES, on);
}
bool GameStateManager::getUseAutoSelect() const {
    return readBool(Keys::KEY_USE_AUTO_SELECT, Config::USE_AUTO_SELECT_DEFAULT);
}
bool GameStateManager::setUseAutoSelect(bool on) {
    return writeBool(Keys::KEY_USE_AUTO_SELECT, on);
}
bool GameStateManager::getUseLevelBestScore() const {
    return readBool(Keys::KEY_USE_LEVEL_BEST_SCORE, Config::USE_LEVEL_BEST_SCORE_DEFAULT);
}
bool GameStateManager::setUseLevelBestScore(bool on) {
    return writeBool(Keys::KEY_USE_LEVEL_BEST_SCORE, on);
}
bool GameStateManager::getHighlightNotes() const {
    return readBool(Keys::KEY_HIGHLIGHT_NOTES, Config::HIGHLIGHT_NOTES_DEFAULT);
}
bool GameStateManager::setHighlightNotes(bool on) {
    return writeBool(Keys::KEY_HIGHLIGHT_NOTES, on);
}
bool GameStateManager::getShowStatusBar() const {
    return readBool(Keys::KEY_SHOW_STATUS_BAR, Config::SHOW_STATUS_BAR_DEFAULT);
}
bool GameStateManager::setShowStatusBar(bool on) {
    return writeBool(Keys::KEY_SHOW_STATUS_BAR, on);
}
bool GameStateManager::getHideTimer() const {
    return readBool(Keys::KEY_HIDE_TIMER, Config::HIDE_TIMER_DEFAULT);
}
bool GameStateManager::setHideTimer(bool on) {
    return writeBool(Keys::KEY_HIDE_TIMER, on);
}
bool GameStateManager::getAutoFillNotesBtn() const {
    return readBool(Keys::KEY_AUTOFILL_NOTES_BTN, Config::AUTO_FILL_NOTES_DEFAULT);
}
bool GameStateManager::setAutoFillNotesBtn(bool on) {
    return writeBool(Keys::KEY_AUTOFILL_NOTES_BTN, on);
}
bool GameStateManager::getProModeAutoFillNotes() const {
    return readBool(Keys::KEY_PRO_MODE_AUTO_FILL_NOTES, false);
}
bool GameStateManager::setProModeAutoFillNotes(bool on) {
    return writeBool(Keys::KEY_PRO_MODE_AUTO_FILL_NOTES, on);
}
bool GameStateManager::getNumberPaintingBtn() const {
    return readBool(Keys::KEY_BTN_NUMBER_PAINTING, false);
}
bool GameStateManager::setNumberPaintingBtn(bool on) {
    return writeBool(Keys::KEY_BTN_NUMBER_PAINTING, on);
}
bool GameStateManager::getFloatingKeysBtn() const {
    return readBool(Keys::KEY_BTN_FLOATING_KEYS, false);
}
bool GameStateManager::setFloatingKeysBtn(bool on) {
    return writeBool(Keys::KEY_BTN_FLOATING_KEYS, on);
}
bool GameStateManager::getWrongAttemptHighlight() const {
    // On until the player turns it off, unlike the neighbouring button flags, which read as false
    // when nothing is stored.
    return readBool(Keys::KEY_WRONG_ATTEMPT_HIGHLIGHT_BTN, true);
}
bool GameStateManager::setWrongAttemptHighlight(bool on) {
    return writeBool(Keys::KEY_WRONG_ATTEMPT_HIGHLIGHT_BTN, on);
}
bool GameStateManager::IsProModeOpened() const {
    return readBool(Keys::KEY_PRO_MODE, false);
}
bool GameStateManager::SetProModeOpned(bool on) {
    return writeBool(Keys::KEY_PRO_MODE, on);
}
bool GameStateManager::IsTrainingModeOpened() const {
    // Training mode counts as opened when nothing is stored, the opposite of pro mode above.
    return readBool(Keys::KEY_TRAINING_MODE, true);
}
bool GameStateManager::SetTrainingModeOpned(bool on) {
    return writeBool(Keys::KEY_TRAINING_MODE, on);
}
int GameStateManager::getLanguage() const {
    // Reads the store directly, without the sentinel test or a range check. A missing key gives 0,
    // and any stored integer comes back unchanged, so the caller has to deal with numbers it does
    // not know.
    return store_.getIntegerForKey(Keys::KEY_SELECTED_LANGUAGE, 0);
}
bool GameStateManager::setLanguage(int language) {
    return writeInt(Keys::KEY_SELECTED_LANGUAGE, language);
}

THEME_TYPE GameStateManager::getSelectedTheme() const {
    // A missing key gives 0, which is TILES, and passes the check without a message.
    const int theme = store_.getIntegerForKey(Keys::KEY_SELECTED_THEME, 0);
    // Known themes are 0 to 7, so a stored 8 is reported and answered with TILES. The store is
    // left as it is, so the message repeats on each read until a valid theme is saved.
    if (!isThemeType(theme)) {
        report("stored theme " + std::to_string(theme) + " is unknown; using tiles");
        return THEME_TYPE::TILES;
    }
    return static_cast<THEME_TYPE>(theme);
}
bool GameStateManager::setSelectedTheme(THEME_TYPE theme) {
    // An enum class variable can hold a number with no named theme after a cast, so the value is
    // checked before it reaches the store.
    if (!isThemeType(toIndex(theme))) {
        report("refused to store unknown theme " + std::to_string(toIndex(theme)));
        return false;
    }
    return writeInt(Keys::KEY_SELECTED_THEME, toIndex(theme));
}
std::string GameStateManager::getSelectedThemeFile() const {
    int theme = 0;
    // Here a missing theme means the default board file, not entry 0 of the table as
    // getSelectedTheme() might suggest. A player who never chose a theme and one who chose TILES
    // therefore take different paths.
    if (!getValidValue(Keys::KEY_SELECTED_THEME, &theme)) {
        return std::string(Config::DEFAULT_THEME_FILE);
    }
    if (!isThemeType(theme)) {
        report("stored theme " + std::to_string(theme) + " is unknown; using the default board");
        return std::string(Config::DEFAULT_THEME_FILE);
    }
    // The check above limits the index to 0 to 7, so THEME_FILES needs an entry for each
    // THEME_TYPE value, in enum order. A stored 3 picks the CHALKBOARD entry.
    return std::string(Config::THEME_FILES[static_cast<std::size_t>(theme)]);
}

bool GameStateManager::getGoogleSignedIn() const {
    return readBool(Keys::KEY_GOOGLE_SIGN_IN, false);
}
bool GameStateManager::setGoogleSignedIn(bool signedIn) {
    return writeBool(Keys::KEY_GOOGLE_SIGN_IN, signedIn);
}
bool GameStateManager::isNewUserExperiencePlayed() const {
    return readBool(Keys::KEY_FIRST_USER_EXPERIENCE, false);
}
bool GameStateManager::setPlayedNewUserExperience() {
    // This setter takes no argument and can only raise the flag; the same holds for
    // setInitPoolOfHints() below.
    return writeBool(Keys::KEY_FIRST_USER_EXPERIENCE, true);
}
bool GameStateManager::isInitPoolOfHints() const {
    return readBool(Keys::KEY_SET_POOL_HINTS, false);
}
bool GameStateManager::setInitPoolOfHints() {
    return writeBool(Keys::KEY_SET_POOL_HINTS, true);
}
int GameStateManager::getHints() const {
    // The bounds are applied on reading, since setHints() stores its argument unchanged. A stored
    // -5 reads as 0, and a count above the limit reads as the limit.
    return clampTo(store_.getIntegerForKey(Keys::KEY_HINTS, 0), 0, limits::HINTS);
}
bool GameStateManager::setHints(int hints) {
    return writeInt(Keys::KEY_HINTS, hints);
}
int GameStateManager::getHintElapsedTime() const {
    // Negative values are the countdown's own markers (waiting for the host).
    return clampTo(readValidInt(Keys::KEY_HINT_ELAPSED_TIME, 0), -limits::SECONDS, limits::SECONDS);
}
bool GameStateManager::setHintElapsedTime(int seconds) {
    return tallyInt(Keys::KEY_HINT_ELAPSED_TIME, seconds);
}
int GameStateManager::getTodayDate() const {
    // A missing date and a negative one both read as 0, so a caller cannot tell them apart.
    return clampTo(store_.getIntegerForKey(Keys::KEY_TODAY_DATE, 0), 0, limits::DATE);
}
bool GameStateManager::setTodayDate(int date) {
    return writeInt(Keys::KEY_TODAY_DATE, date);
}
bool GameStateManager::getIsFBPopUpClicked() const {
    return readBool(Keys::KEY_FB_LIKE_CLICKED, Config::FB_POPUP_LIKE_DEFAULT);
}
bool GameStateManager::setIsFBPopUpClicked(bool clicked) {
    return writeBool(Keys::KEY_FB_LIKE_CLICKED, clicked);
}
bool GameStateManager::getBrokenRunExplained() const {
    return readBool(Keys::KEY_BROKEN_RUN_EXPLAINED, false);
}
bool GameStateManager::setBrokenRunExplained(bool explained) {
    return writeBool(Keys::KEY_BROKEN_RUN_EXPLAINED, explained);
}
bool GameStateManager::getIsNewUser() const {
    // With nothing stored the player counts as new, so a fresh store needs no preparation;
    // setIsNewUser(false) has to be stored to end that state.
    return readBool(Keys::KEY_NEW_USER, true);
}
bool GameStateManager::setIsNewUser(bool isNew) {
    return writeBool(Keys::KEY_NEW_USER, isNew);
}
bool GameStateManager::getUpdatedRank() const {
    return readBool(Keys::KEY_UPDATED_LEADERBOARD_RANK, false);
}
bool GameStateManager::setUpdatedRank(bool updated) {
    return writeBool(Keys::KEY_UPDATED_LEADERBOARD_RANK, updated);
}
std::string GameStateManager::getLeaderboardRank() const {
    // A rank that was never stored reads as an empty string rather than as an error. The player
    // data and player name below behave the same way.
    return readValidString(Keys::KEY_LEADERBOARD_RANK, "");
}
bool GameStateManager::setLeaderboardRank(std::string_view rank) {
    return writeString(Keys::KEY_LEADERBOARD_RANK, rank);
}
std::string GameStateManager::getUpdatedPlayerData() const {
    return readValidString(Keys::KEY_UPDATED_PLAYER_DATA, "");
}
bool GameStateManager::setUpdatedPlayerData(std::string_view data) {
    return writeString(Keys::KEY_UPDATED_PLAYER_DATA, data);
}
std::string GameStateManager::getPlayerName() const {
    return readValidString(Keys::KEY_PLAYER_NAME, "");
}
bool GameStateManager::setPlayerName(std::string_view name) {
    return writeString(Keys::KEY_PLAYER_NAME, name);
}
bool GameStateManager::getLevelPackModeAll() const {
    return readBool(Keys::KEY_LEVELPACK_MODE_ALL, false);
}
bool GameStateManager::setLevelPackModeAll(bool all) {
    return writeBool(Keys::KEY_LEVELPACK_MODE_ALL, all);
}

// Returns true only on the call that stores all five preferences and the FIRST_SESSION flag. False
// covers two cases: the defaults were applied earlier, or a write failed.
bool GameStateManager::setDefaultsSettingsCall(const std::function<void()>& applyMusicVolume,
                                               const std::function<void()>& applyEffectsVolume) {
    // Once the flag is stored, later calls stop here, so choices the player made since are not
    // overwritten and the callbacks do not run.
    if (readBool(Keys::FIRST_SESSION, false)) {
        return false;
    }
    bool ok = setMelodyVolume(true);
    // The callback runs after the write, so one that reads the preference back finds the new
    // value. It runs even if the write failed. An empty std::function is skipped because calling
    // it would throw.
    if (applyMusicVolume) {
        applyMusicVolume();
    }
    // The setter stands left of && so that it runs even when an earlier write failed. With ok
    // first, one failure would skip all the writes after it.
    ok = setEffectsVolume(true) && ok;
    if (applyEffectsVolume) {
        applyEffectsVolume();
    }
    ok = setAutoRemoveNotes(true) && ok;
    ok = setUseAutoSelect(true) && ok;
    ok = setUseLevelBestScore(true) && ok;
    // The flag is not written after a failure, so the next call goes through the whole sequence
    // again, callbacks included.
    if (!ok) {
        report("first-run preferences incomplete; they are applied again next time");
        return false;
    }
    // Stored last on purpose: the flag vouches for the five writes before it. If this write alone
    // fails, the result is false and the next call repeats them.
    return writeBool(Keys::FIRST_SESSION, true);
}

int GameStateManager::drawStars() const {
    // An empty starDraw_ falls back to the clock-seeded draw instead of being called. A
    // replacement's result is passed on without a check, so it has to keep to the range its
    // callers expect.
    return starDraw_ ? starDraw_() : clockSeededStarDraw();
}

}  // namespace core
