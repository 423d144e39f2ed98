// Names of every value the game keeps in the settings store; the strings are the stored keys.
#pragma once

#include <string_view>

namespace core::Keys {

// Read defaults that mark a missing value. A stored -1 or "$$$" reads as missing too, which
// is how the game removes a value without deleting its key.
inline constexpr int INVALID_VALUE_INT = -1;
// Any string equal to this marker counts as absent, so text that may be stored must never be
// exactly these three characters. For the stored version this means the same path as a store that
// never had one: checkVersionDependencies writes the current version and drops the saved game.
inline constexpr std::string_view INVALID_VALUE_STRING = "$$$";
// Unlike the int and string markers, false is also an ordinary value, so a flag cannot show
// whether it was stored or is missing. Where absence must read as true, the caller passes its own
// default, as getLeaderBoardUpdated does.
inline constexpr bool INVALID_VALUE_BOOL = false;

// ---- Game in progress ----
inline constexpr std::string_view KEY_GAME_LEVEL = "KEY_GAME_LEVEL";
inline constexpr std::string_view KEY_GAME_SOLUTION = "KEY_GAME_SOLUTION";
// + cell index (0-80): "KEY_NOTES_40" holds the notes of row 4, column 4.
inline constexpr std::string_view PREFIX_KEY_NOTES = "KEY_NOTES_";
// Written false by endGameKeepingResult before the level, solution and notes are removed. If the
// removal stops halfway, the flag already rules out resuming a game with parts gone.
inline constexpr std::string_view KEY_RESUME_GAME = "KEY_RESUME_GAME";
inline constexpr std::string_view KEY_SCORE = "KEY_SCORE";
inline constexpr std::string_view KEY_MULTIPLIER = "KEY_MULTIPLIER";
inline constexpr std::string_view KEY_WRONG_ATTEMPTS = "KEY_WRONG_ATTEMPTS";
inline constexpr std::string_view KEY_ELAPSED_TIME = "KEY_ELAPSED_TIME";
// First of four history values, with the redo cells, the filled-cell counts and the
// correct-attempt indexes, that clearProModeSavedState empties together. Clearing only some of
// them would leave histories that no longer describe the same game.
inline constexpr std::string_view KEY_WRONG_ATTEMPT_CELLS_DATA = "KEY_WRONG_ATTEMPT_CELLS_DATA";
inline constexpr std::string_view KEY_REDO_CELLS_DATA = "KEY_REDO_CELLS_DATA";
// The lower-case l in lEVEL is part of the stored string too. Correcting it there would make
// values in existing stores unreachable.
inline constexpr std::string_view KEY_NUMBER_OF_lEVEL_FILLED_CELLS =
    "KEY_NUMBER_OF_lEVEL_FILLED_CELLS";
inline constexpr std::string_view KEY_CORRECT_ATTEMPT_CELL_INDEXS =
    "KEY_CORRECT_ATTEMPT_CELL_INDEXS";
inline constexpr std::string_view KEY_AUTO_FILL_NOTES = "KEY_AUTO_FILL_NOTES";

// ---- Level choice ----
inline constexpr std::string_view KEY_GAME_MODE = "KEY_GAME_MODE";
// This family and the KEY_LEVEL_DATA_INDEX_ family differ only by DATA_, yet they are separate
// values with separate tables in Config. Mixing them up compiles without complaint.
inline constexpr std::string_view KEY_LEVEL_INDEX_FLASH = "KEY_LEVEL_INDEX_FLASH";
inline constexpr std::string_view KEY_LEVEL_INDEX_EASY = "KEY_LEVEL_INDEX_EASY";
inline constexpr std::string_view KEY_LEVEL_INDEX_MEDIUM = "KEY_LEVEL_INDEX_MEDIUM";
inline constexpr std::string_view KEY_LEVEL_INDEX_HARD = "KEY_LEVEL_INDEX_HARD";
inline constexpr std::string_view KEY_LEVEL_INDEX_EXPERT = "KEY_LEVEL_INDEX_EXPERT";
inline constexpr std::string_view KEY_LEVELPACK_OPENED = "KEY_LEVELPACK_OPENED";
inline constexpr std::string_view KEY_CURRENT_GAME_LEVEL = "KEY_CURRENT_GAME_LEVEL";

// ---- Statistics; the per-difficulty prefixes take the decimal GAME_MODE ----
inline constexpr std::string_view PREFIX_BEST_SCORE_ = "KEY_BEST_SCORE_";
// The value is in seconds and lower is better. A stored 0 means no record, so with 0 stored a time
// of 250 is written, then 300 is ignored and 240 replaces it.
inline constexpr std::string_view PREFIX_BEST_TIME_ = "KEY_BEST_TIME_";
// Longest run of a difficulty, raised only when the current run was already level with it. With
// both at 4 the next unbroken game writes 5 to both; with current 2 and best 7 only the current
// run moves, to 3.
inline constexpr std::string_view PREFIX_BEST_RUN_ = "KEY_BEST_RUN_";
// No underscore before the digit: hard is "KEY_CURRENT_BEST_RUN3".
inline constexpr std::string_view PREFIX_CURRENT_BEST_RUN_ = "KEY_CURRENT_BEST_RUN";
// While a difficulty has no total yet, getModeTotalScore answers with its best score, so the sum
// over all difficulties still counts earlier play.
inline constexpr std::string_view KEY_PREFIX_TOTAL_SCORE = "KEY_TOTAL_SCORE_";
// One counter for all difficulties, held at INT_MAX. It must be raised before updateAchievements
// runs, since the first-game and five-games checks read it back from the store.
inline constexpr std::string_view KEY_GAMES_PLAYED = "KEY_GAMES_PLAYED";
inline constexpr std::string_view KEY_PLAYTIME = "KEY_PLAYTIME";
// Holds the service's earlier total only if that was larger than the local one. With 300 local and
// 1000 on the service, 1000 is stored and 1300 submitted; once the local total is 350, 1350 is
// submitted.
inline constexpr std::string_view KEY_PLAYER_LEADERBOARD_SCORE = "KEY_PLAYER_LEADERBOARD_SCORE";
// Read the flag the other way round from its name: true, also the default when missing, means the
// service's earlier total still has to be merged. submitTotalHighScore sets it false when it
// merges, so that the same score is not added in twice.
inline constexpr std::string_view KEY_PLAYER_LEADERBOARD_SCORE_UPDATED =
    "KEY_PLAYER_LEADERBOARD_SCORE_UPDATED";

// ---- Stored-data version ----
inline constexpr std::string_view KEY_PREVIOUS_VERSION = "KEY_PREVIOUS_VERSION";

// ---- Level-pack progress ----
inline constexpr std::string_view KEY_LEVEL_DATA_INDEX_FLASH = "KEY_LEVEL_DATA_INDEX_FLASH";
inline constexpr std::string_view KEY_LEVEL_DATA_INDEX_EASY = "KEY_LEVEL_DATA_INDEX_EASY";
inline constexpr std::string_view KEY_LEVEL_DATA_INDEX_MEDIUM = "KEY_LEVEL_DATA_INDEX_MEDIUM";
inline constexpr std::string_view KEY_LEVEL_DATA_INDEX_HARD = "KEY_LEVEL_DATA_INDEX_HARD";
inline constexpr std::string_view KEY_LEVEL_DATA_INDEX_EXPERT = "KEY_LEVEL_DATA_INDEX_EXPERT";
// The difficulty stands inside the word here, not at the end, so these keys cannot be built from a
// prefix and a digit. They are looked up through Config::PRO_MODE_LEVEL_INDEX_KEYS.
inline constexpr std::string_view KEY_LEVELCOMPLETED_IN_PRO_FLASHMODE =
    "KEY_LEVELCOMPLETED_IN_PRO_FLASHMODE";
inline constexpr std::string_view KEY_LEVELCOMPLETED_IN_PRO_EASYMODE =
    "KEY_LEVELCOMPLETED_IN_PRO_EASYMODE";
inline constexpr std::string_view KEY_LEVELCOMPLETED_IN_PRO_MEDIUMMODE =
    "KEY_LEVELCOMPLETED_IN_PRO_MEDIUMMODE";
inline constexpr std::string_view KEY_LEVELCOMPLETED_IN_PRO_HARDMODE =
    "KEY_LEVELCOMPLETED_IN_PRO_HARDMODE";
inline constexpr std::string_view KEY_LEVELCOMPLETED_IN_PRO_EXPERTMODE =
    "KEY_LEVELCOMPLETED_IN_PRO_EXPERTMODE";
inline constexpr std::string_view KEY_USER_FILE_DATA_UPDATED = "KEY_USER_FILE_DATA_UPDATED";
inline constexpr std::string_view KEY_TOTAL_FILE_DATA_UPDATED = "KEY_TOTAL_FILE_DATA_UPDATED";
inline constexpr std::string_view KEY_FLASH_END_INDEX = "KEY_FLASH_END_INDEX";
inline constexpr std::string_view KEY_EASY_END_INDEX = "KEY_EASY_END_INDEX";
inline constexpr std::string_view KEY_MEDIUM_END_INDEX = "KEY_MEDIUM_END_INDEX";
inline constexpr std::string_view KEY_HARD_END_INDEX = "KEY_HARD_END_INDEX";
inline constexpr std::string_view KEY_EXPERT_END_INDEX = "KEY_EXPERT_END_INDEX";
inline constexpr std::string_view KEY_CURRENT_INDEX = "KEY_CURRENT_INDEX";
// The misspelt CURERENT is in the stored string as well and has to stay for existing stores to be
// read.
inline constexpr std::string_view KEY_CURERENT_MODE_INDEX = "KEY_CURERENT_MODE_INDEX";
inline constexpr std::string_view KEY_PROMODE_LEVELS_UPDATED = "KEY_PROMODE_LEVELS_UPDATED";
inline constexpr std::string_view KEY_LEVELPACK_MODE_ALL = "KEY_LEVELPACK_MODE_ALL";

// ---- Preferences ----
inline constexpr std::string_view KEY_MELODY_VOLUME = "KEY_MELODY_VOLUME";
inline constexpr std::string_view KEY_EFFECTS_VOLUME = "KEY_EFFECTS_VOLUME";
inline constexpr std::string_view KEY_AUTO_REMOVE_NOTES = "KEY_AUTO_REMOVE_NOTES";
inline constexpr std::string_view KEY_USE_AUTO_SELECT = "KEY_USE_AUTO_SELECT";
inline constexpr std::string_view KEY_USE_LEVEL_BEST_SCORE = "KEY_USE_LEVEL_BEST_SCORE";
inline constexpr std::string_view KEY_HIGHLIGHT_NOTES = "KEY_HIGHLIGHT_NOTES";
inline constexpr std::string_view KEY_SHOW_STATUS_BAR = "KEY_SHOW_STATUS_BAR";
inline constexpr std::string_view KEY_HIDE_TIMER = "KEY_HIDE_TIMER";
inline constexpr std::string_view KEY_AUTOFILL_NOTES_BTN = "KEY_AUTOFILL_NOTES_BTN";
inline constexpr std::string_view KEY_PRO_MODE_AUTO_FILL_NOTES = "KEY_PRO_MODE_AUTO_FILL_NOTES";
inline constexpr std::string_view KEY_BTN_NUMBER_PAINTING = "KEY_BTN_NUMBER_PAINTING";
inline constexpr std::string_view KEY_BTN_FLOATING_KEYS = "KEY_BTN_FLOATING_KEYS";
inline constexpr std::string_view KEY_PRO_MODE = "KEY_PRO_MODE";
inline constexpr std::string_view KEY_TRAINING_MODE = "KEY_TRAINING_MODE";
inline constexpr std::string_view KEY_WRONG_ATTEMPT_HIGHLIGHT_BTN =
    "KEY_WRONG_ATTEMPT_HIGHLIGHT_BTN";
inline constexpr std::string_view KEY_SELECTED_THEME = "KEY_SELECTED_THEME";
inline constexpr std::string_view KEY_SELECTED_LANGUAGE = "KEY_SELECTED_LANGUAGE";

// ---- Hints, first run, tutorial ----
inline constexpr std::string_view KEY_HINTS = "KEY_HINTS";
inline constexpr std::string_view KEY_HINT_ELAPSED_TIME = "KEY_HINT_ELAPSED_TIME";
inline constexpr std::string_view KEY_SET_POOL_HINTS = "KEY_SET_POOL_HINTS";
inline constexpr std::string_view KEY_TODAY_DATE = "KEY_TODAY_DATE";
inline constexpr std::string_view KEY_FIRST_USER_EXPERIENCE = "KEY_FIRST_USER_EXPERIENCE";
// Set once the first-run preferences are in place. The stored key has no KEY_ prefix.
inline constexpr std::string_view FIRST_SESSION = "FIRST_SESSION";

// ---- Game services and the rank display ----
inline constexpr std::string_view KEY_GOOGLE_SIGN_IN = "KEY_GOOGLE_SIGN_IN";
inline constexpr std::string_view KEY_NEW_USER = "KEY_NEW_USER";
inline constexpr std::string_view KEY_UPDATED_LEADERBOARD_RANK = "KEY_UPDATED_LEADERBOARD_RANK";
inline constexpr std::string_view KEY_LEADERBOARD_RANK = "KEY_LEADERBOARD_RANK";
inline constexpr std::string_view KEY_UPDATED_PLAYER_DATA = "KEY_UPDATED_PLAYER_DATA";
inline constexpr std::string_view KEY_PLAYER_NAME = "KEY_PLAYER_NAME";
inline constexpr std::string_view KEY_FB_LIKE_CLICKED = "KEY_FB_LIKE_CLICKED";
// The broken run has been explained to this player once (a flag; the explanation is not shown
// again in later games).
inline constexpr std::string_view KEY_BROKEN_RUN_EXPLAINED = "KEY_BROKEN_RUN_EXPLAINED";

}  // namespace core::Keys
