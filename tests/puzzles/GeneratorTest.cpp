// Generator: attempts are reproducible, land in their band with one solution, and parallel
// generation gives the same puzzles as a single thread.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace puzzles
