// Difficulty bands and the seeded puzzle generator that fills them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Grader.h"
#include "Grid.h"

namespace puzzles {

// A difficulty band: the hardest technique a puzzle needs and how many cells start empty.
struct Band {
    const char* name;      // file suffix: "levels-<name>", "solutions-<name>"
    Technique minHardest;  // the puzzle needs at least this technique...
    Technique maxHardest;  // ...and nothing harder
    int minEmpty;
    int maxEmpty;
    int packEmpty;        // empty cells of every level-pack puzzle, or -1 when they vary
    bool emptyCellsFile;  // the level pack reads its counts from "emptycells-<name>"
    int minKey;           // least difficultyKey, so the band starts above the last one's middle
    bool derive;          // each puzzle carved into the band also yields puzzles derived from it
};

// Flash, easy, medium, hard, expert: indexed like the game's difficulty number.
const std::vector<Band>& bands();

inline constexpr int PACK_SIZE = 200;

struct Puzzle {
    Digits puzzle{};
    Digits solution{};
    Grade grade{};
    int empty = 0;
};

// True when a graded puzzle belongs to the band.
bool inBand(const Band& band, const Grade& g, int empty);

// Ordering key within a band: larger is harder.
int difficultyKey(const Grade& g);

// What the packs rise by: the difficulty key plus the scarcity of the singles (a Grade from
// gradeSingles), so that puzzles solved by singles alone also differ in how hard they feel.
int effort(const Grade& g);

// A graded puzzle made from `seed` for the band's range of empty cells, whatever its grade; nothing
// when the uniqueness check stopped the removal short of the band's fewest empty cells.
std::optional<Puzzle> candidate(const Band& band, std::uint64_t seed);

// A minimal puzzle made from `seed`: clues leave in a random order until none can go without a
// second solution (every clue left is needed). Graded with the whole ladder.
Puzzle minimalPuzzle(std::uint64_t seed);

// How gently a pack must rise, in effort points (docs/puzzles.md states the same rules).
inline constexpr int MAX_STEP_POINTS = 6;  // a step of up to 6 points is always allowed...
inline constexpr int MAX_STEP_PARTS = 20;  // ...or up to a twentieth of the pack's range
inline constexpr double MAX_LAST_TEN_SHARE = 0.2;
// The first level is no easier than the last of the band below less this, and no harder than that
// plus this, unless no puzzle of the band fit for the pack is nearer (the band's lowest 1%).
inline constexpr int MAX_START_GAP = 12;

// What is wrong with how a pack rises: `effort` of its levels in order, `previousEnd` the effort
// of the last level of the band below (-1 for none), `bandLow` the band's lowest 1% (pack-fit
// puzzles). Empty when the pack rises gently.
std::vector<std::string> riseProblems(const std::vector<int>& effort, int previousEnd, int bandLow);

// One generation attempt, fully determined by `seed`: a candidate as above; when it comes out too
// hard, a few clues are put back one at a time, and when too easy, carving goes on, grading after
// each clue, until the puzzle fits the band or overshoots it. Nothing when it never fits.
std::optional<Puzzle> attempt(const Band& band, std::uint64_t seed);

// All an attempt yields: nothing, or its puzzle and, where the band derives, the puzzles of a
// walk from it: each step moves one clue to an empty cell (same solution grid, same count of
// empty cells, still one solution) and is kept when it stays in the band; each kept step is
// shipped relabelled (digits permuted) and reshaped (rows within bands, bands, columns within
// stacks, stacks, maybe transposed), so its givens and solution read as a new puzzle, and graded
// again. Fully determined by `seed`.
std::vector<Puzzle> attemptFamily(const Band& band, std::uint64_t seed);

// Seed of attempt `index` of band `bandIndex`.
std::uint64_t attemptSeed(std::uint64_t baseSeed, int bandIndex, std::uint64_t index);

// Runs attempts 0, 1, 2... on `threads` threads in rounds of `round` attempts and returns the
// accepted puzzles in attempt order, stopping after the first round where `enough` holds. The
// result never depends on the number of threads or their timing.
std::vector<Puzzle> generateBand(int bandIndex, std::uint64_t baseSeed, int threads,
                                 const std::function<bool(const std::vector<Puzzle>&)>& enough,
                                 std::uint64_t* attemptsMade = nullptr, int round = 1024);

}  // namespace puzzles
