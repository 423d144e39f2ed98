// Board geometry shared by the solver, grader and generator: cells, units, peers, puzzle strings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace puzzles {

// A candidate set is a 9-bit mask: bit d-1 set means digit d is still possible.
//   bit:   8 7 6 5 4 3 2 1 0
//   digit: 9 8 7 6 5 4 3 2 1
using Mask = std::uint16_t;
inline constexpr Mask ALL_DIGITS = 0x1FF;
inline constexpr int CELLS = 81;
inline constexpr int UNITS = 27;

inline constexpr Mask bitOf(int digit) {
    return static_cast<Mask>(1u << (digit - 1));
}
// Bit counts of every 9-bit mask: a table, since baseline x86-64 has no population-count
// instruction and the library call it falls back to would dominate the grader.
inline constexpr auto POPCOUNT9 = [] {
    std::array<std::uint8_t, 512> t{};
    for (int m = 1; m < 512; ++m) {
        t[m] = static_cast<std::uint8_t>(t[m >> 1] + (m & 1));
    }
    return t;
}();
// Number of set bits of a 9-bit mask (higher bits are ignored).
inline int popcount(unsigned m) {
    return POPCOUNT9[m & 0x1FF];
}
// Digit (1-9) of the lowest bit of a non-empty mask.
inline int lowDigit(unsigned m) {
    return __builtin_ctz(m) + 1;
}

inline constexpr int rowOf(int cell) {
    return cell / 9;
}
inline constexpr int colOf(int cell) {
    return cell % 9;
}
inline constexpr int boxOf(int cell) {
    return (cell / 27) * 3 + (cell % 9) / 3;
}

// Units 0-8 are rows, 9-17 columns, 18-26 boxes; each lists its nine cells in reading order.
struct Geometry {
    std::array<std::array<std::uint8_t, 9>, UNITS> unitCells{};
    std::array<std::array<std::uint8_t, 20>, CELLS> peers{};
    std::array<std::array<std::uint8_t, 3>, CELLS> unitsOf{};  // row, column, box unit
};

constexpr Geometry makeGeometry() {
    Geometry g{};
    for (int u = 0; u < 9; ++u) {
        for (int i = 0; i < 9; ++i) {
            g.unitCells[u][i] = static_cast<std::uint8_t>(u * 9 + i);
            g.unitCells[9 + u][i] = static_cast<std::uint8_t>(i * 9 + u);
            g.unitCells[18 + u][i] =
                static_cast<std::uint8_t>((u / 3) * 27 + (u % 3) * 3 + (i / 3) * 9 + i % 3);
        }
    }
    for (int c = 0; c < CELLS; ++c) {
        g.unitsOf[c] = {static_cast<std::uint8_t>(rowOf(c)),
                        static_cast<std::uint8_t>(9 + colOf(c)),
                        static_cast<std::uint8_t>(18 + boxOf(c))};
        int n = 0;
        for (int o = 0; o < CELLS; ++o) {
            if (o != c && (rowOf(o) == rowOf(c) || colOf(o) == colOf(c) || boxOf(o) == boxOf(c))) {
                g.peers[c][n++] = static_cast<std::uint8_t>(o);
            }
        }
    }
    return g;
}

inline constexpr Geometry GEO = makeGeometry();

inline constexpr bool sees(int a, int b) {
    return a != b && (rowOf(a) == rowOf(b) || colOf(a) == colOf(b) || boxOf(a) == boxOf(b));
}

// Cell digits 0-9 in cell-index order (row * 9 + column); 0 is an empty cell.
using Digits = std::array<std::uint8_t, CELLS>;

// Reads an 81-character puzzle string ('0' or '.' empty, '1'-'9' given). Nothing on any other
// input.
std::optional<Digits> parseGrid(std::string_view text);
std::string formatGrid(const Digits& digits);

// True when no digit repeats in a row, column or box (empty cells allowed).
bool givensConsistent(const Digits& digits);
// True when every cell holds a digit and no unit repeats one.
bool isCompleteSolution(const Digits& digits);
int emptyCount(const Digits& digits);

}  // namespace puzzles
