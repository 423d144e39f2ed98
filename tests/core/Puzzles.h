// Test helper: a real puzzle with its solution, and boards built from puzzle strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Cell.h"

namespace core::test {

// A classic puzzle with a unique solution (30 givens).
inline constexpr std::string_view PUZZLE =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
inline constexpr std::string_view SOLUTION =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// 81 cells from an 81-digit string, '0' for an empty cell.
inline std::vector<Cell> cellsFrom(std::string_view digits) {
    std::vector<Cell> cells;
    for (int i = 0; i < static_cast<int>(digits.size()); ++i) {
        cells.push_back(Cell::fromIndex(i, digits[static_cast<std::size_t>(i)] - '0'));
    }
    return cells;
}

// The solution with the listed cells emptied.
inline std::string solutionWithout(const std::vector<int>& empty) {
    std::string s(SOLUTION);
    for (int i : empty) {
        s[static_cast<std::size_t>(i)] = '0';
    }
    return s;
}

inline int solutionDigit(int index) {
    return SOLUTION[static_cast<std::size_t>(index)] - '0';
}

}  // namespace core::test
