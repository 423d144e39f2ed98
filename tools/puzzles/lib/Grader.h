// Human-style grader: solves with a ladder of techniques, easiest first, and rates the puzzle.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Grid.h"

namespace puzzles {

// The ladder, easiest first. The grader always applies the easiest technique that makes progress,
// so the hardest one it used is the hardest one the puzzle needs along that path.
enum class Technique : std::uint8_t {
    FullHouse,
    NakedSingle,
    HiddenSingle,
    Pointing,
    Claiming,
    NakedPair,
    HiddenPair,
    NakedTriple,
    HiddenTriple,
    NakedQuad,
    HiddenQuad,
    XWing,
    Swordfish,
    Jellyfish,
    XYWing,
    XYZWing,
    SimpleColouring,
    XYChain,
};
inline constexpr int TECHNIQUE_COUNT = static_cast<int>(Technique::XYChain) + 1;

const char* techniqueName(Technique t);
// Effort a person spends on one use of the technique; sums of these order puzzles within a band.
int techniqueWeight(Technique t);

// The set of techniques the grader may use, as a bit per Technique.
using TechniqueSet = std::uint32_t;
inline constexpr TechniqueSet ALL_TECHNIQUES = (1u << TECHNIQUE_COUNT) - 1;
inline constexpr TechniqueSet only(Technique t) {
    return 1u << static_cast<int>(t);
}
// Every technique up to and including `t` on the ladder.
inline constexpr TechniqueSet upTo(Technique t) {
    return (2u << static_cast<int>(t)) - 1;
}

// One deduction: either a digit placed in a cell or candidates removed from cells.
struct Step {
    Technique technique{};
    int cell = -1;                                            // placement: the cell, else -1
    int digit = 0;                                            // placement: the digit
    std::vector<std::pair<std::uint8_t, Mask>> eliminations;  // (cell, candidates removed)
};

struct Grade {
    bool solved = false;         // the ladder reached the full grid
    bool contradiction = false;  // the givens leave a cell or unit with no possibility
    Technique hardest = Technique::FullHouse;
    int steps = 0;                            // deductions made
    std::array<int, TECHNIQUE_COUNT> uses{};  // deductions per technique
    int score = 0;                            // sum of the weights of every deduction
    Digits grid{};                            // the grid where the ladder stopped
    // A puzzle the ladder cannot finish needs guessing (or has no single solution).
    bool needsGuessing() const { return !solved; }
};

// Grades a puzzle with the techniques in `allowed`. When `trace` is given every step is recorded.
Grade grade(const Digits& puzzle, TechniqueSet allowed = ALL_TECHNIQUES,
            std::vector<Step>* trace = nullptr);

}  // namespace puzzles
