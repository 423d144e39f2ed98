// Puzzle string parsing and whole-grid checks.
#include "Grid.h"

namespace puzzles {

// Converts between 81-character puzzle strings and digit arrays, and checks whole grids against
// the units in GEO. parseGrid judges length and characters alone, so a string with a repeated
// digit still parses; givensConsistent finds the repeat, and isCompleteSolution builds on it after
// ruling out empty cells.
std::optional<Digits> parseGrid(std::string_view text) {
    if (text.size() != CELLS) {
        return std::nullopt;
    }
    Digits d{};
    for (int i = 0; i < CELLS; ++i) {
        char ch = text[i];
        if (ch == '.') {
            ch = '0';
        }
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        d[i] = static_cast<std::uint8_t>(ch - '0');
    }
    return d;
}

std::string formatGrid(const Digits& digits) {
    std::string s(CELLS, '0');
    for (int i = 0; i < CELLS; ++i) {
        s[i] = static_cast<char>('0' + digits[i]);
    }
    return s;
}

bool givensConsistent(const Digits& digits) {
    for (const auto& unit : GEO.unitCells) {
        Mask seen = 0;
        for (int c : unit) {
            if (digits[c] == 0) {
                continue;
            }
            // The range test comes first so that bitOf gets a digit from 1 to 9. A second 5 in a
            // unit finds bit 4 already set in seen.
            if (digits[c] > 9 || (seen & bitOf(digits[c]))) {
                return false;
            }
            seen |= bitOf(digits[c]);
        }
    }
    return true;
}

bool isCompleteSolution(const Digits& digits) {
    for (std::uint8_t v : digits) {
        if (v < 1 || v > 9) {
            return false;
        }
    }
    return givensConsistent(digits);
}

int emptyCount(const Digits& digits) {
    int n = 0;
    for (std::uint8_t v : digits) {
        n += v == 0;
    }
    return n;
}

}  // namespace puzzles
