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
