// Helpers shared by the GameStateManager source files (not part of its interface).
#pragma once

#include <climits>
#include <cstddef>
#include <iostream>
#include <string>
#include <string_view>

#include "core/GameMode.h"
#include "core/Saturate.h"

namespace core::gsm {

inline void report(std::string_view what) {
    std::cerr << "GameStateManager: " << what << '\n';
}

// Table slot of a difficulty. A value outside 0-4 can only come from damaged data; it is
// reported and treated as flash rather than read past a table.
inline std::size_t slot(GAME_MODE mode) {
    const int m = toIndex(mode);
    if (!isGameMode(m)) {
        report("difficulty " + std::to_string(m) + " is out of range; using flash");
        return 0;
    }
    return static_cast<std::size_t>(m);
}

using core::saturatingAdd;

// A stored number is whatever the file holds after damage or a hand edit; each getter
// brings it into the range that means something for its key, so no caller can overflow on
// it. The bounds are far beyond real play.
inline int clampTo(int value, int lowest, int highest) {
    return value < lowest ? lowest : (value > highest ? highest : value);
}
namespace limits {
inline constexpr int HINTS = 9999;
inline constexpr int SECONDS = 10 * 366 * 24 * 3600;  // ten years of play
inline constexpr int SCORE = 1'000'000'000;
inline constexpr int MULTIPLIER = 1000;
inline constexpr int COUNT = 100'000'000;  // games, mistakes, runs
inline constexpr int LEVEL = 10'000'000;   // a line of a level file
inline constexpr int DATE = 99'991'231;    // yyyymmdd
}  // namespace limits

inline bool isDigitString(std::string_view s, char lowest) {
    for (char c : s) {
        if (c < lowest || c > '9') {
            return false;
        }
    }
    return true;
}

// 81 digits '0'-'9': a puzzle or a saved board.
inline bool isBoardString(std::string_view s) {
    return s.size() == 81 && isDigitString(s, '0');
}

}  // namespace core::gsm
