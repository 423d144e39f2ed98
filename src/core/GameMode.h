// Difficulty and board theme: the two small enums every per-difficulty and per-theme table
// is indexed by.
#pragma once

namespace core {

// Difficulty; the value indexes every per-difficulty table (multiplier defaults, level
// files, statistics).
enum class GAME_MODE : int {
    FLASH = 0,
    EASY = 1,
    MEDIUM = 2,
    HARD = 3,
    EXPERT = 4,
};

inline constexpr int GAME_MODE_COUNT = 5;

constexpr bool isGameMode(int value) {
    return value >= 0 && value < GAME_MODE_COUNT;
}
constexpr int toIndex(GAME_MODE mode) {
    return static_cast<int>(mode);
}

// Board theme; selects the board layout file and sprite sheet. GLASS has files but is never
// offered to the player.
enum class THEME_TYPE : int {
    TILES = 0,
    METAL = 1,
    WOOD = 2,
    CHALKBOARD = 3,
    FABRIC = 4,
    GLASS = 5,
    NIGHT_MODE = 6,
    COFFEE = 7,
};

inline constexpr int THEME_TYPE_COUNT = 8;

constexpr bool isThemeType(int value) {
    return value >= 0 && value < THEME_TYPE_COUNT;
}
constexpr int toIndex(THEME_TYPE theme) {
    return static_cast<int>(theme);
}

}  // namespace core
