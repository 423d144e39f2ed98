// Solver: golden puzzles, malformed input, and agreement with a plain backtracking count.
#include <gtest/gtest.h>

#include <algorithm>

#include "Fixtures.h"
#include "Generator.h"
#include "Solver.h"

namespace puzzles {
namespace {

TEST(Solver, GoldenPuzzles) {
    auto rows = testing::readFixture("golden.txt");
    ASSERT_GE(rows.size(), 10u);
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 3u);
        SCOPED_TRACE(r[0]);
        SolveResult got = countSolutions(r[0], 2);
        EXPECT_EQ(got.count, std::stoi(r[1]));
        if (got.count == 1) {
            EXPECT_EQ(formatGrid(got.solution), r[2]);
        }
    }
}

TEST(Solver, MalformedStringsCountNothing) {
    const std::string ok(81, '0');
    for (const std::string& bad : {std::string(), std::string(80, '0'), std::string(82, '0'),
                                   ok.substr(0, 80) + "x", ok.substr(0, 80) + "\n"}) {
        EXPECT_EQ(countSolutions(bad, 2).count, 0) << '"' << bad << '"';
    }
    EXPECT_EQ(countSolutions(std::string(81, '.'), 1).count, 1) << "dots are empty cells";
}

TEST(Solver, LimitCapsTheCount) {
    Digits empty{};
    EXPECT_EQ(countSolutions(empty, 1).count, 1);
    EXPECT_EQ(countSolutions(empty, 5).count, 5);
    EXPECT_EQ(countSolutions(empty, 0).count, 0);
}

// Plain backtracking without propagation: slow but obviously right.
int referenceCount(Digits& g, int limit) {
    int cell = -1;
    for (int c = 0; c < CELLS && cell < 0; ++c) {
        if (g[c] == 0) {
            cell = c;
        }
    }
    if (cell < 0) {
        return 1;
    }
    int count = 0;
    for (int d = 1; d <= 9 && count < limit; ++d) {
        bool fits = true;
        for (int p : GEO.peers[cell]) {
            fits &= g[p] != d;
        }
        if (fits) {
            g[cell] = static_cast<std::uint8_t>(d);
            count += referenceCount(g, limit - count);
            g[cell] = 0;
        }
    }
    return count;
}

// Random grids with cells blanked freely (so zero, one or many solutions), and random clues
// changed to make contradictions that only show deep in the search.
TEST(Solver, AgreesWithReferenceBacktracking) {
    Rng rng(42);
    int seen[3] = {0, 0, 0};
    int few = 0;  // grids with three to seven solutions
    for (int i = 0; i < 300; ++i) {
        Digits g = randomSolution(Digits{}, rng.next()).solution;
        ASSERT_TRUE(isCompleteSolution(g));
        int blanks = 40 + rng.below(14);
        for (int k = 0; k < blanks; ++k) {
            g[rng.below(CELLS)] = 0;
        }
        if (i % 3 == 0) {
            int c = rng.below(CELLS);
            if (g[c] != 0) {
                g[c] = static_cast<std::uint8_t>(g[c] % 9 + 1);
            }
        }
        if (!givensConsistent(g)) {
            EXPECT_EQ(countSolutions(g, 2).count, 0);
            continue;
        }
        // Counted past two as well: a branch that does not split the solutions in two (one
        // explored twice, or one lost) shows in the exact count of a grid with a few.
        Digits copy = g;
        int expected = referenceCount(copy, 8);
        ASSERT_EQ(countSolutions(g, 8).count, expected) << formatGrid(g);
        SolveResult got = countSolutions(g, 2);
        ASSERT_EQ(got.count, std::min(expected, 2)) << formatGrid(g);
        ++seen[std::min(expected, 2)];
        few += expected > 2 && expected < 8;
        if (got.count >= 1) {
            ASSERT_TRUE(isCompleteSolution(got.solution));
            for (int c = 0; c < CELLS; ++c) {
                ASSERT_TRUE(g[c] == 0 || g[c] == got.solution[c]);
            }
        }
    }
    // The sample must exercise every outcome, or the comparison proves little.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(few, 0);
}

// Emptying one clue keeps a single solution exactly when no other digit fits that cell. The
// hardest puzzles make the search branch deep, with contradictions found by every propagation.
TEST(Solver, SolutionWithoutAgreesWithCountingOnEveryClue) {
    for (const char* file : {"golden.txt", "hardest.txt"}) {
        SCOPED_TRACE(file);
        int kept = 0;
        int lost = 0;
        for (const auto& r : testing::readFixture(file)) {
            if (r.size() == 3 && r[1] != "1") {
                continue;
            }
            Digits p = *parseGrid(r[0]);
            if (r.size() == 2) {
                ASSERT_EQ(formatGrid(countSolutions(p, 2).solution), r[1]);
            }
            for (int c = 0; c < CELLS; ++c) {
                if (p[c] == 0) {
                    continue;
                }
                Digits emptied = p;
                int digit = emptied[c];
                emptied[c] = 0;
                bool other = hasSolutionWithout(emptied, c, digit);
                ASSERT_EQ(other, countSolutions(emptied, 2).count == 2) << r[0] << " cell " << c;
                (other ? lost : kept) += 1;
            }
        }
        EXPECT_GT(kept, 0);
        EXPECT_GT(lost, 0);
    }
}

TEST(Solver, RandomSolutionFollowsTheSeed) {
    Digits a = randomSolution(Digits{}, 7).solution;
    EXPECT_EQ(formatGrid(a), formatGrid(randomSolution(Digits{}, 7).solution));
    EXPECT_NE(formatGrid(a), formatGrid(randomSolution(Digits{}, 8).solution));
    // The shipped files are carved from these grids: a change of search order would change them.
    EXPECT_EQ(formatGrid(a),
              "571963824482157963963248715146892537827435196359716248798324651614589372235671489");

    // Completing a puzzle keeps its givens; an impossible start has no completion.
    Digits start{};
    start[0] = 5;
    start[40] = 3;
    SolveResult r = randomSolution(start, 3);
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(formatGrid(r.solution),
              "597642183182793645634581279843915762926837514715426938268154397451379826379268451");
    EXPECT_EQ(r.solution[0], 5);
    EXPECT_EQ(r.solution[40], 3);
    start[1] = 5;
    EXPECT_EQ(randomSolution(start, 3).count, 0);
}

}  // namespace
}  // namespace puzzles
