// Exact solver: counts solutions up to a limit and finds random completions; pure and thread-safe.
#pragma once

#include <cstdint>
#include <string_view>

#include "Grid.h"

namespace puzzles {

struct SolveResult {
    int count = 0;      // solutions found, never more than the limit asked for
    Digits solution{};  // the first solution found (valid when count >= 1)
};

// Counts the solutions of a puzzle, stopping at `limit`. Inconsistent givens count 0.
SolveResult countSolutions(const Digits& puzzle, int limit = 2);
// Same for an 81-character string; a malformed string counts 0.
SolveResult countSolutions(std::string_view puzzle, int limit = 2);

inline bool hasUniqueSolution(const Digits& puzzle) {
    return countSolutions(puzzle, 2).count == 1;
}

// True when the puzzle has a solution with a digit other than `digit` in `cell`. Emptying one
// clue of a puzzle with a single solution keeps it single exactly when this is false, and
// finding one such solution is much cheaper than counting to two.
bool hasSolutionWithout(const Digits& puzzle, int cell, int digit);

// A completion of `start` chosen by trying digits in an order drawn from `seed`; from an empty grid
// this yields a random solved grid. count is 0 when `start` has no solution.
SolveResult randomSolution(const Digits& start, std::uint64_t seed);

// Small deterministic generator (splitmix64) so every random choice follows from a seed.
struct Rng {
    std::uint64_t state;
    explicit Rng(std::uint64_t seed) : state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n).
    int below(int n) {
        return static_cast<int>((next() >> 32) * static_cast<std::uint64_t>(n) >> 32);
    }
};

}  // namespace puzzles
