// Human-style grader: solves with a ladder of techniques, easiest first, and rates the puzzle.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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
    // Rungs past XY-chains: a puzzle the rungs above finish grades the same with or without them.
    FinnedXWing,  // finned and sashimi
    WWing,
    UniqueRectangle,  // types 1, 2 and 4; sound only where the solution is unique
    XChain,
    FinnedSwordfish,
    FinnedJellyfish,
    AlsXz,
    Aic,           // alternating inference chain over strong and weak links of any digits
    ForcingChain,  // the last resort: every branch of a cell or unit, followed through singles
    // Not a technique: the solution's digit placed where the ladder is stuck. Only taken when the
    // solution is known (gradeWithFallback, the Explain hint), and counted apart.
    Guess,
};
inline constexpr int TECHNIQUE_COUNT = static_cast<int>(Technique::Guess) + 1;

const char* techniqueName(Technique t);
// Effort a person spends on one use of the technique; sums of these order puzzles within a band.
int techniqueWeight(Technique t);

// The set of techniques the grader may use, as a bit per Technique. Guess is never in it: only
// gradeWithFallback guesses.
using TechniqueSet = std::uint32_t;
inline constexpr TechniqueSet ALL_TECHNIQUES = (1u << static_cast<int>(Technique::Guess)) - 1;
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
    // The cells of the pattern that proves the step, each with the candidates the proof uses
    // (for a single, the unit or cell that forces it; for a chain, its links in order).
    std::vector<std::pair<std::uint8_t, Mask>> pattern;
};

struct Grade {
    bool solved = false;         // the ladder reached the full grid
    bool contradiction = false;  // the givens leave a cell or unit with no possibility
    Technique hardest = Technique::FullHouse;
    int steps = 0;                            // deductions made
    std::array<int, TECHNIQUE_COUNT> uses{};  // deductions per technique
    int score = 0;                            // sum of the weights of every deduction
    // How hard the singles were to spot (gradeSingles only): for each single placed, 12 divided by
    // the number of singles open at that moment (rounded down), summed. A puzzle that always
    // offers many singles scores near 0; one with a single open at a time, 12 a step.
    int scarcity = 0;
    Digits grid{};  // the grid where the ladder stopped
    // A puzzle the ladder cannot finish needs guessing (or has no single solution).
    bool needsGuessing() const { return !solved; }
    int guesses() const { return uses[static_cast<int>(Technique::Guess)]; }
};

// Grades a puzzle with the techniques in `allowed`. When `trace` is given every step is recorded.
Grade grade(const Digits& puzzle, TechniqueSet allowed = ALL_TECHNIQUES,
            std::vector<Step>* trace = nullptr);

// grade() that also measures how scarce the open singles were at each single it placed.
Grade gradeSingles(const Digits& puzzle, TechniqueSet allowed = ALL_TECHNIQUES);

// Grades with the whole ladder and, where it is stuck, places the solution's digit in an open cell
// with the fewest candidates (a counted guess) and goes on, so every puzzle with that solution is
// finished. The Grade's guesses() tells how many were needed.
Grade gradeWithFallback(const Digits& puzzle, const Digits& solution,
                        std::vector<Step>* trace = nullptr);

namespace detail {
class Ladder;
}

// The ladder one deduction at a time, for hints: starts from the digits of a board and keeps the
// candidates its deductions leave.
class StepSolver {
  public:
    // `solution`, when given, lets the solver guess where the ladder is stuck.
    StepSolver(const Digits& board, const Digits* solution = nullptr);
    ~StepSolver();
    StepSolver(const StepSolver&) = delete;
    StepSolver& operator=(const StepSolver&) = delete;

    // Finds the easiest deduction among `allowed` (plus guessing when a solution was given),
    // applies it and returns it; nothing when stuck, solved or broken.
    const Step* next(TechniqueSet allowed = ALL_TECHNIQUES);
    const Digits& digits() const;
    Mask candidates(int cell) const;
    bool broken() const;  // a deduction or the digits left a cell or unit without a possibility

  private:
    std::unique_ptr<detail::Ladder> ladder_;
};

}  // namespace puzzles
