// Compiled-in rules constants: multiplier defaults and decay, mistakes, hint pool.
// (The persisted-state constants live in StoreConfig.h, in the same namespace.)
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/GameMode.h"

namespace core::Config {

// Starting multiplier per difficulty.
inline constexpr int MULTIPLIER_FLASH_DEFAULT = 20;
inline constexpr int MULTIPLIER_EASY_DEFAULT = 28;
inline constexpr int MULTIPLIER_MEDIUM_DEFAULT = 56;
inline constexpr int MULTIPLIER_HARD_DEFAULT = 112;
inline constexpr int MULTIPLIER_EXPERT_DEFAULT = 156;

// The same defaults indexed by GAME_MODE (0 flash ... 4 expert).
inline constexpr std::array<int, GAME_MODE_COUNT> MULTIPLIER_DEFAULTS = {
    MULTIPLIER_FLASH_DEFAULT, MULTIPLIER_EASY_DEFAULT, MULTIPLIER_MEDIUM_DEFAULT,
    MULTIPLIER_HARD_DEFAULT, MULTIPLIER_EXPERT_DEFAULT};

// Default multiplier of a difficulty; a value outside 0-4 (damaged store) gets the flash one.
constexpr int defaultMultiplier(int mode) {
    return isGameMode(mode) ? MULTIPLIER_DEFAULTS[static_cast<std::size_t>(mode)]
                            : MULTIPLIER_FLASH_DEFAULT;
}
constexpr int defaultMultiplier(GAME_MODE mode) {
    return defaultMultiplier(toIndex(mode));
}

// Seconds of play per time-decay step, and multiplier points lost per step.
inline constexpr int MULTIPLIER_TIME_TRIGGER = 30;
inline constexpr int MULTIPLIER_TIME_FACTOR = 1;

// Wrong digits per wrong-move decay step, and multiplier points lost per step. The factor
// is also the number of allowed mistakes: one more breaks the run.
inline constexpr int MULTIPLIER_WRONG_MOVE_TRIGGER = 4;
inline constexpr int MULTIPLIER_WRONG_MOVE_FACTOR = 3;

// Points per cell in pro mode are this many times the multiplier.
inline constexpr int PRO_MODE_SCORE_FACTOR = 5;

// The board opens the pause-info layer on every 2nd refused digit.
inline constexpr int INVALID_ATTEMPT_WARN = 2;

// Hints in a full free hint pool.
inline constexpr int TOTAL_POOL_HINTS = 5;

// Hints given once for the first tap on the quit dialog's like button.
inline constexpr int FB_LIKE_HINTS = 5;

// Result layer: the dimmer's fade-in and the panel's scale-in, in seconds.
inline constexpr float GAME_OVER_BKG_FADE_TIME = 0.5f;
inline constexpr float GAME_OVER_SCALE_TIME = 0.5f;

// The pause-info layer's layout file.
inline constexpr const char* CSB_GAME_INFO = "InfoSliderLayer.csb";

// Screen changes slide over this many seconds.
inline constexpr float TRANSITION_TIME = 0.5f;
// The tutorial's caption panel slides out, and back with the next caption, this fast.
inline constexpr float NOTE_ANIMATE_TIME = 0.3f;
// The rank-info layer's layout file.
inline constexpr const char* CSB_RANK_INFO = "RankInfoLayer.csb";

// Sprite sheets: the main menu's, the sign-in prompt's (also loaded by the menu) and the
// difficulty screen's.
inline constexpr const char* MAIN_MENU_PLIST_FILE = "Sudoku_mainMenu.plist";
inline constexpr const char* SIGIN_DIALOG_PLIST_FILE = "Sudoku_SignInDialog.plist";
inline constexpr const char* CHAPTER_SELECTION_PLIST_FILE = "Sudoku_ChapterSelection.plist";
// The board's sheet per look; glass has none, so it is never offered.
inline constexpr const char* TILE_PLIST_FILE = "Sudoku_Tiles.plist";
inline constexpr const char* METAL_PLIST_FILE = "Sudoku_Metal.plist";
inline constexpr const char* WOOD_PLIST_FILE = "Sudoku_Wood.plist";
inline constexpr const char* CHALKBOARD_PLIST_FILE = "Sudoku_Chalkboard.plist";
inline constexpr const char* FABRIC_PLIST_FILE = "Sudoku_Fabric.plist";
inline constexpr const char* GLASS_PLIST_FILE = "";
inline constexpr const char* NIGHTMODE_PLIST_FILE = "Sudoku_NightMode.plist";
inline constexpr const char* COFFEE_PLIST_FILE = "Sudoku_Coffee.plist";
// The same sheets indexed by THEME_TYPE.
inline constexpr std::array<std::string_view, THEME_TYPE_COUNT> THEME_PLIST_FILES = {
    TILE_PLIST_FILE,   METAL_PLIST_FILE, WOOD_PLIST_FILE,      CHALKBOARD_PLIST_FILE,
    FABRIC_PLIST_FILE, GLASS_PLIST_FILE, NIGHTMODE_PLIST_FILE, COFFEE_PLIST_FILE};
// The sheet a theme's board is drawn from. Glass has no sheet of its own; without pictures
// its board could not be played, so it borrows the tiles pictures its layout was made with.
// An unknown theme draws as tiles too.
constexpr std::string_view boardSheet(THEME_TYPE theme) {
    int i = toIndex(theme);
    if (i < 0 || i >= THEME_TYPE_COUNT || THEME_PLIST_FILES[i].empty()) {
        return THEME_PLIST_FILES[0];
    }
    return THEME_PLIST_FILES[i];
}

// The music loops: the menu screens share one, the board has its own.
inline constexpr const char* BACKGROUND_MUSIC_MAINMENU = "SudokuMainMenu.mp3";
inline constexpr const char* BACKGROUND_MUSIC_GAMEPLAY = "SudokuGameplay.mp3";

// Title font of the difficulty screen and the quit dialog.
inline constexpr const char* CHAPTER_SELECTION_FONT_FILE = "Montserrat-Bold.ttf";
// The game's own font: the widget helpers' default from the start on, and the font of
// layout labels that name none.
inline constexpr const char* FONT_FILE = "Noteworthy-Bold.ttf";

}  // namespace core::Config
