// Compiled-in configuration of the stored state: defaults, resource file names, per-difficulty
// key tables, game-services identifiers and the stored-data version.
#pragma once

#include <array>
#include <string_view>

#include "core/GameMode.h"
#include "core/Keys.h"

namespace core::Config {

// ---- Preference defaults for a missing key (a fresh installation gets its own first-run
// values on top of these) ----
inline constexpr bool MELODY_VOLUME_DEFAULT = false;
// Equal to INVALID_VALUE_BOOL, like the other preference defaults here, so a missing preference
// and one switched off read alike. Changing one to true would switch that preference on for every
// store lacking its key.
inline constexpr bool EFFECTS_VOLUME_DEFAULT = false;
inline constexpr bool AUTO_REMOVE_NOTES_DEFAULT = false;
inline constexpr bool USE_AUTO_SELECT_DEFAULT = false;
inline constexpr bool HIGHLIGHT_NOTES_DEFAULT = false;
inline constexpr bool USE_LEVEL_BEST_SCORE_DEFAULT = false;
inline constexpr bool SHOW_STATUS_BAR_DEFAULT = false;
inline constexpr bool HIDE_TIMER_DEFAULT = false;
inline constexpr bool AUTO_FILL_NOTES_DEFAULT = false;
inline constexpr bool FB_POPUP_LIKE_DEFAULT = false;
inline constexpr int LEVEL_INDEX_DEFAULT = 0;
// Base for the first score saveTotalScore adds when a difficulty has no stored total: 0 plus a
// game of 420 stores 420.
inline constexpr int TOTAL_SCORE_INITIAL_VAL = 0;

// ---- Puzzle resources (read whole as text; one 81-digit line per level) ----
inline constexpr std::string_view LEVEL_FILE_FLASH = "levels-flash";
inline constexpr std::string_view LEVEL_FILE_EASY = "levels-easy";
inline constexpr std::string_view LEVEL_FILE_MEDIUM = "levels-medium";
inline constexpr std::string_view LEVEL_FILE_HARD = "levels-hard";
inline constexpr std::string_view LEVEL_FILE_EXPERT = "levels-expert";
inline constexpr std::string_view SOLUTION_FILE_FLASH = "solutions-flash";
inline constexpr std::string_view SOLUTION_FILE_EASY = "solutions-easy";
inline constexpr std::string_view SOLUTION_FILE_MEDIUM = "solutions-medium";
inline constexpr std::string_view SOLUTION_FILE_HARD = "solutions-hard";
inline constexpr std::string_view SOLUTION_FILE_EXPERT = "solutions-expert";
// Only hard and expert have such a file, so there is no table indexed by GAME_MODE for them as
// there is for levels and solutions. The name has to be chosen by difficulty.
inline constexpr std::string_view EMPTY_CELLS_FILE_HARD = "emptycells-hard";
inline constexpr std::string_view EMPTY_CELLS_FILE_EXPERT = "emptycells-expert";

// Entries follow the numeric order of GAME_MODE: flash, easy, medium, hard, expert. If
// GAME_MODE_COUNT grows and a table is not extended, it still compiles, and the new entry is an
// empty name.
inline constexpr std::array<std::string_view, GAME_MODE_COUNT> LEVEL_FILES = {
    LEVEL_FILE_FLASH, LEVEL_FILE_EASY, LEVEL_FILE_MEDIUM, LEVEL_FILE_HARD, LEVEL_FILE_EXPERT};
// Must keep the order of LEVEL_FILES, because a puzzle and its solution are found under the same
// difficulty index. Swapping two entries in one table alone would pair puzzles with the wrong
// solutions.
inline constexpr std::array<std::string_view, GAME_MODE_COUNT> SOLUTION_FILES = {
    SOLUTION_FILE_FLASH, SOLUTION_FILE_EASY, SOLUTION_FILE_MEDIUM, SOLUTION_FILE_HARD,
    SOLUTION_FILE_EXPERT};

// Played when a difficulty's files hold no usable puzzle, so a broken resource never stops
// the game. A classic puzzle with one solution.
inline constexpr std::string_view FALLBACK_LEVEL =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
// Has to agree with FALLBACK_LEVEL at every non-zero digit; a 0 there marks an empty cell. Both
// strings run row by row, so index 40 is row 4, column 4, counted from 0: the level has 0 and the
// solution 5. Replace the two strings only as a pair.
inline constexpr std::string_view FALLBACK_SOLUTION =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// ---- Per-difficulty keys, indexed by GAME_MODE ----
inline constexpr std::array<std::string_view, GAME_MODE_COUNT> LEVEL_INDEX_KEYS = {
    Keys::KEY_LEVEL_INDEX_FLASH, Keys::KEY_LEVEL_INDEX_EASY, Keys::KEY_LEVEL_INDEX_MEDIUM,
    Keys::KEY_LEVEL_INDEX_HARD, Keys::KEY_LEVEL_INDEX_EXPERT};
// Same difficulty order as LEVEL_INDEX_KEYS but different stored values; the types are identical,
// so the compiler cannot catch one table used for the other.
inline constexpr std::array<std::string_view, GAME_MODE_COUNT> LEVEL_DATA_INDEX_KEYS = {
    Keys::KEY_LEVEL_DATA_INDEX_FLASH, Keys::KEY_LEVEL_DATA_INDEX_EASY,
    Keys::KEY_LEVEL_DATA_INDEX_MEDIUM, Keys::KEY_LEVEL_DATA_INDEX_HARD,
    Keys::KEY_LEVEL_DATA_INDEX_EXPERT};
inline constexpr std::array<std::string_view, GAME_MODE_COUNT> PRO_MODE_LEVEL_INDEX_KEYS = {
    Keys::KEY_LEVELCOMPLETED_IN_PRO_FLASHMODE, Keys::KEY_LEVELCOMPLETED_IN_PRO_EASYMODE,
    Keys::KEY_LEVELCOMPLETED_IN_PRO_MEDIUMMODE, Keys::KEY_LEVELCOMPLETED_IN_PRO_HARDMODE,
    Keys::KEY_LEVELCOMPLETED_IN_PRO_EXPERTMODE};
// The strings put the difficulty before END_INDEX, for example KEY_HARD_END_INDEX at index 3, so
// the table replaces any building of key names.
inline constexpr std::array<std::string_view, GAME_MODE_COUNT> END_INDEX_KEYS = {
    Keys::KEY_FLASH_END_INDEX, Keys::KEY_EASY_END_INDEX, Keys::KEY_MEDIUM_END_INDEX,
    Keys::KEY_HARD_END_INDEX, Keys::KEY_EXPERT_END_INDEX};

// ---- Board themes, indexed by THEME_TYPE ----
inline constexpr std::string_view DEFAULT_THEME_FILE = "GameplayScene.csb";
inline constexpr std::string_view THEME_FILE_TILES = "GameplayScene.csb";
inline constexpr std::string_view THEME_FILE_METAL = "GameplayThemeMetal.csb";
inline constexpr std::string_view THEME_FILE_WOOD = "GameplayThemeDarkWood.csb";
inline constexpr std::string_view THEME_FILE_CHALKBOARD = "GameplayThemeChalkboard.csb";
inline constexpr std::string_view THEME_FILE_FABRIC = "GameplayThemeCloth.csb";
// Glass uses the same scene file as tiles and the default. A file name therefore does not identify
// a theme; compare theme indexes instead.
inline constexpr std::string_view THEME_FILE_GLASS = "GameplayScene.csb";
inline constexpr std::string_view THEME_FILE_NIGHTMODE = "GameplayThemeNightMode.csb";
inline constexpr std::string_view THEME_FILE_COFFEE = "GameplayThemeCoffee.csb";
// The size is a literal 8, not tied to THEME_TYPE, so a new theme needs both a larger size and an
// entry at its own position. Index 0 and index 5 both give GameplayScene.csb, while index 2 gives
// the dark wood scene.
inline constexpr std::array<std::string_view, 8> THEME_FILES = {
    THEME_FILE_TILES,  THEME_FILE_METAL, THEME_FILE_WOOD,      THEME_FILE_CHALKBOARD,
    THEME_FILE_FABRIC, THEME_FILE_GLASS, THEME_FILE_NIGHTMODE, THEME_FILE_COFFEE};

// ---- Level packs and their stars ----
inline constexpr int LEVELS_PER_PACK = 200;
// Star fill-in of earlier progress: levels per board entry.
inline constexpr int STAR_FILL_BATCH = 10;

// ---- Game-services identifiers ----
inline constexpr const char* LEADERBOARD_FLASH_SCORE = "leaderboard_flash_score";
inline constexpr const char* LEADERBOARD_EASY_SCORE = "leaderboard_easy_score";
inline constexpr const char* LEADERBOARD_MEDIUM_SCORE = "leaderboard_medium_score";
inline constexpr const char* LEADERBOARD_HARD_SCORE = "leaderboard_hard_score";
inline constexpr const char* LEADERBOARD_EXPERT_SCORE = "leaderboard_expert_score";
inline constexpr const char* LEADERBOARD_PRO_MODE_SCORE = "leaderboard_pro_mode_score";
// Kept out of LEADERBOARD_IDS because it belongs to no difficulty: submitTotalHighScore sends the
// sum of all difficulties to it directly, whether or not pro mode is on.
inline constexpr const char* LEADERBOARD_TOTAL_SCORE = "leaderboard_total_score";
// Entry 5 is the pro-mode board, used for every difficulty while pro mode is on.
inline constexpr int LEADERBOARD_PRO_MODE_INDEX = 5;
// The first five entries are indexed by difficulty and the last by LEADERBOARD_PRO_MODE_INDEX.
// Hard is 3, so its total goes to leaderboard_hard_score, or to entry 5 in pro mode. A new
// difficulty would take index 5 itself, so the pro-mode entry and its index constant would have to
// move together.
inline constexpr std::array<const char*, 6> LEADERBOARD_IDS = {
    LEADERBOARD_FLASH_SCORE, LEADERBOARD_EASY_SCORE,   LEADERBOARD_MEDIUM_SCORE,
    LEADERBOARD_HARD_SCORE,  LEADERBOARD_EXPERT_SCORE, LEADERBOARD_PRO_MODE_SCORE};

inline constexpr const char* ACHIEVEMENT_FIRST_FLASH_GAME = "achievement_first_flash_game";
inline constexpr const char* ACHIEVEMENT_FIRST_EASY_GAME = "achievement_first_easy_game";
inline constexpr const char* ACHIEVEMENT_FIRST_MEDIUM_GAME = "achievement_first_medium_game";
inline constexpr const char* ACHIEVEMENT_FIRST_HARD_GAME = "achievement_first_hard_game";
inline constexpr const char* ACHIEVEMENT_FIRST_EXPERT_GAME = "achievement_first_expert_game";
inline constexpr const char* ACHIEVEMENT_5_FLASH_GAMES = "achievement_5_flash_games";
inline constexpr const char* ACHIEVEMENT_5_EASY_GAMES = "achievement_5_easy_games";
inline constexpr const char* ACHIEVEMENT_5_MEDIUM_GAMES = "achievement_5_medium_games";
inline constexpr const char* ACHIEVEMENT_5_HARD_GAMES = "achievement_5_hard_games";
inline constexpr const char* ACHIEVEMENT_5_EXPERT_GAMES = "achievement_5_expert_games";
inline constexpr const char* ACHIEVEMENT_FLASH_BEST_RUN_3 = "achievement_flash_best_run_3";
inline constexpr const char* ACHIEVEMENT_EASY_BEST_RUN_3 = "achievement_easy_best_run_3";
inline constexpr const char* ACHIEVEMENT_MEDIUM_BEST_RUN_3 = "achievement_medium_best_run_3";
inline constexpr const char* ACHIEVEMENT_HARD_BEST_RUN_3 = "achievement_hard_best_run_3";
inline constexpr const char* ACHIEVEMENT_EXPERT_BEST_RUN_3 = "achievement_expert_best_run_3";
// Unlocked for the difficulty just completed once the games counter is above 0. The counter
// already includes that game, so the first completed game is enough. An entry left out of this
// table would be a null pointer, not an empty string.
inline constexpr std::array<const char*, GAME_MODE_COUNT> ACHIEVEMENT_FIRST_GAME_IDS = {
    ACHIEVEMENT_FIRST_FLASH_GAME, ACHIEVEMENT_FIRST_EASY_GAME, ACHIEVEMENT_FIRST_MEDIUM_GAME,
    ACHIEVEMENT_FIRST_HARD_GAME, ACHIEVEMENT_FIRST_EXPERT_GAME};
// The threshold of five lives in unlock5GameCompleted as a test for more than 4; the 5 in these
// names does not set it.
inline constexpr std::array<const char*, GAME_MODE_COUNT> ACHIEVEMENT_5_GAMES_IDS = {
    ACHIEVEMENT_5_FLASH_GAMES, ACHIEVEMENT_5_EASY_GAMES, ACHIEVEMENT_5_MEDIUM_GAMES,
    ACHIEVEMENT_5_HARD_GAMES, ACHIEVEMENT_5_EXPERT_GAMES};
// Needs a best run above 2 in the same difficulty, so runs in other difficulties do not count. The
// best run outlives a broken run, so after the third game in a row the unlock is requested again
// with every later completed game of that difficulty.
inline constexpr std::array<const char*, GAME_MODE_COUNT> ACHIEVEMENT_BEST_RUN_3_IDS = {
    ACHIEVEMENT_FLASH_BEST_RUN_3, ACHIEVEMENT_EASY_BEST_RUN_3, ACHIEVEMENT_MEDIUM_BEST_RUN_3,
    ACHIEVEMENT_HARD_BEST_RUN_3, ACHIEVEMENT_EXPERT_BEST_RUN_3};

// ---- Stored-data version ----
inline constexpr std::string_view CURRENT_VERSION = "v4.7.81";
// Releases before this one wrote pro-mode history that cannot be resumed.
inline constexpr std::string_view RESUME_CORRUPT_FIX_VERSION = "v4.7.51";

}  // namespace core::Config
