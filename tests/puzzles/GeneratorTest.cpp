// Generator: attempts are reproducible, land in their band with one solution, and parallel
// generation gives the same puzzles as a single thread.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Generator.h"
#include "Solver.h"

namespace puzzles {
namespace {

TEST(Generator, AttemptsLandInTheirBandWithOneSolution) {
    for (int b = 0; b < static_cast<int>(bands().size()); ++b) {
        const Band& band = bands()[b];
        SCOPED_TRACE(band.name);
        int accepted = 0;
        for (int i = 0; i < 200 && accepted < 3; ++i) {
            auto p = attempt(band, attemptSeed(1, b, i));
            if (!p) {
                continue;
            }
            ++accepted;
            EXPECT_TRUE(inBand(band, grade(p->puzzle), emptyCount(p->puzzle)));
            EXPECT_EQ(p->empty, emptyCount(p->puzzle));
            SolveResult r = countSolutions(p->puzzle, 2);
            ASSERT_EQ(r.count, 1);
            EXPECT_EQ(r.solution, p->solution);
        }
        // Hard puzzles are rare among attempts; the easier bands must produce within a few tries.
        if (b != 3) {
            EXPECT_GT(accepted, 0);
        }
    }
}

// A hard attempt that carves into the band also yields derived puzzles: each in the band, with one
// solution (its own, relabelled), none repeating the others, and all alike for the same seed.
TEST(Generator, DerivedPuzzlesStayInTheBandWithOneSolution) {
    const Band& band = bands()[3];
    ASSERT_TRUE(band.derive);
    std::vector<Puzzle> family;
    std::uint64_t seed = 0;
    for (int i = 0; i < 400 && family.size() < 2; ++i) {
        seed = attemptSeed(5, 3, i);
        family = attemptFamily(band, seed);
    }
    ASSERT_GE(family.size(), 2u);
    std::set<std::string> puzzles;
    std::set<std::string> solutions;
    for (const Puzzle& p : family) {
        EXPECT_TRUE(inBand(band, grade(p.puzzle), emptyCount(p.puzzle)));
        EXPECT_EQ(p.empty, emptyCount(p.puzzle));
        SolveResult r = countSolutions(p.puzzle, 2);
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.solution, p.solution);
        puzzles.insert(formatGrid(p.puzzle));
        solutions.insert(formatGrid(p.solution));
    }
    EXPECT_EQ(puzzles.size(), family.size());
    EXPECT_EQ(solutions.size(), family.size());
    auto again = attemptFamily(band, seed);
    ASSERT_EQ(again.size(), family.size());
    EXPECT_EQ(again.back().puzzle, family.back().puzzle);
}

TEST(Generator, SameSeedSamePuzzle) {
    const Band& band = bands()[4];
    for (std::uint64_t i = 0; i < 8; ++i) {
        auto a = candidate(band, attemptSeed(3, 4, i));
        auto b = candidate(band, attemptSeed(3, 4, i));
        ASSERT_EQ(a.has_value(), b.has_value());
        if (a) {
            EXPECT_EQ(a->puzzle, b->puzzle);
        }
    }
    EXPECT_NE(attemptSeed(3, 4, 0), attemptSeed(3, 4, 1));
    EXPECT_NE(attemptSeed(3, 4, 0), attemptSeed(3, 3, 0));
    EXPECT_NE(attemptSeed(3, 4, 0), attemptSeed(4, 4, 0));
}

TEST(Generator, ThreadCountDoesNotChangeTheOutput) {
    auto enough = [](const std::vector<Puzzle>& got) { return got.size() >= 10; };
    auto one = generateBand(2, 77, 1, enough, nullptr, 64);
    auto four = generateBand(2, 77, 4, enough, nullptr, 64);
    ASSERT_EQ(one.size(), four.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].puzzle, four[i].puzzle) << i;
    }
}

// A straight ramp from `from` to `to` over the pack.
std::vector<int> ramp(int from, int to) {
    std::vector<int> e;
    for (int i = 0; i < PACK_SIZE; ++i) {
        e.push_back(from + (to - from) * i / (PACK_SIZE - 1));
    }
    return e;
}

TEST(Generator, PacksMustRiseGently) {
    struct Case {
        const char* what;
        std::vector<int> effort;
        int previousEnd;
        int bandLow;
        const char* problem;  // nullptr: rises gently
    };
    std::vector<int> flat(PACK_SIZE, 80);
    std::vector<int> dip = ramp(100, 300);
    dip[50] = dip[49] - 1;
    std::vector<int> jump = ramp(100, 300);
    for (int i = 120; i < PACK_SIZE; ++i) {
        jump[i] += 30;  // one step of 31 where a twentieth of the range is 11
    }
    std::vector<int> tail = ramp(100, 200);
    for (int i = 190; i < PACK_SIZE; ++i) {
        tail[i] = tail[189] + (i - 189) * 5;  // steps of 5 are allowed, but the last ten hold 35%
    }
    const Case cases[] = {
        {"a straight ramp", ramp(100, 300), 95, 60, nullptr},
        {"a flat pack (steps of 0)", flat, -1, 0, nullptr},
        {"a dip", dip, -1, 0, "easier than the one before"},
        {"a jump", jump, -1, 0, "differ by 31"},
        {"a steep end", tail, -1, 0, "last ten levels"},
        {"starting far below the band below", ramp(100, 300), 130, 60, "starts -30"},
        {"starting far above the band below", ramp(100, 300), 60, 60, "starts 40"},
        {"above, but the band has nothing lower", ramp(100, 300), 60, 100, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto problems = riseProblems(c.effort, c.previousEnd, c.bandLow);
        if (c.problem == nullptr) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
    }
}

}  // namespace
}  // namespace puzzles
