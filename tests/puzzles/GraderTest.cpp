// Grader: each technique is needed where the fixtures say, every deduction is sound, and the
// subset and fish searches miss nothing an exhaustive search would find.
#include <gtest/gtest.h>

#include <map>

#include "Fixtures.h"
#include "Generator.h"
#include "Grader.h"
#include "Solver.h"

namespace puzzles {
namespace {

Technique byName(const std::string& name) {
    for (int t = 0; t < TECHNIQUE_COUNT; ++t) {
        if (name == techniqueName(static_cast<Technique>(t))) {
            return static_cast<Technique>(t);
        }
    }
    ADD_FAILURE() << "unknown technique " << name;
    return Technique::FullHouse;
}

// Every placement of a trace is the solution's digit and no elimination removes it.
void expectSound(const std::vector<Step>& trace, const Digits& puzzle, const Digits& solution) {
    for (const Step& s : trace) {
        if (s.cell >= 0) {
            EXPECT_EQ(s.digit, solution[s.cell]) << techniqueName(s.technique);
            EXPECT_TRUE(s.eliminations.empty());
        } else {
            EXPECT_FALSE(s.eliminations.empty()) << techniqueName(s.technique);
        }
        EXPECT_FALSE(s.pattern.empty()) << techniqueName(s.technique);
        for (auto [c, m] : s.eliminations) {
            EXPECT_EQ(m & bitOf(solution[c]), 0)
                << techniqueName(s.technique) << " in " << formatGrid(puzzle);
        }
    }
}

// The fixture puzzle needs its technique: the ladder ends on it, and without it (and everything
// harder) the ladder gets stuck.
TEST(Grader, EachTechniqueIsNeededByItsFixtures) {
    auto rows = testing::readFixture("techniques.txt");
    std::map<Technique, int> covered;
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 2u);
        SCOPED_TRACE(r[0] + ": " + r[1]);
        Technique t = byName(r[0]);
        auto p = parseGrid(r[1]);
        ASSERT_TRUE(p);
        ASSERT_EQ(countSolutions(*p).count, 1);
        Grade g = grade(*p);
        EXPECT_TRUE(g.solved);
        EXPECT_EQ(g.hardest, t);
        EXPECT_GE(g.uses[static_cast<int>(t)], 1);
        EXPECT_EQ(g.grid, countSolutions(*p).solution);
        if (t != Technique::FullHouse) {
            Grade without = grade(*p, upTo(t) & ~only(t));
            EXPECT_FALSE(without.solved);
            EXPECT_FALSE(without.contradiction);
        }
        ++covered[t];
    }
    // Every rung but the guess, which is no technique (see GuessesOnlyWhereTheLadderIsStuck).
    EXPECT_EQ(covered.size(), static_cast<std::size_t>(TECHNIQUE_COUNT - 1))
        << "a technique lacks a fixture";
}

TEST(Grader, OutcomesOfOddPuzzles) {
    auto solved = parseGrid(testing::readFixture("golden.txt")[0][2]);
    ASSERT_TRUE(solved);
    struct Case {
        const char* what;
        Digits puzzle;
        bool solved;
        bool contradiction;
    };
    Digits twoInARow{};
    twoInARow[0] = twoInARow[1] = 4;
    Digits noPlace = *parseGrid(std::string("123456780000000009") + std::string(63, '0'));
    Digits deadly = *parseGrid(testing::readFixture("golden.txt").back()[0]);
    const Case cases[] = {
        {"already solved", *solved, true, false},
        {"repeated given", twoInARow, false, true},
        {"a cell with no digit left", noPlace, false, true},
        {"two solutions", deadly, false, false},
        {"empty grid", Digits{}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grade g = grade(c.puzzle);
        EXPECT_EQ(g.solved, c.solved);
        EXPECT_EQ(g.contradiction, c.contradiction);
        EXPECT_EQ(g.needsGuessing(), !c.solved);
    }
    EXPECT_EQ(grade(*solved).steps, 0);
}

// Replays the trace of many generated puzzles: every placement is the solution's digit and no
// elimination ever removes it.
TEST(Grader, EveryDeductionAgreesWithTheSolution) {
    std::map<Technique, int> used;
    for (int i = 0; i < 120; ++i) {
        int b = 2 + i % 3;
        auto p = candidate(bands()[b], attemptSeed(99, b, i));
        if (!p) {
            continue;
        }
        std::vector<Step> trace;
        Grade g = grade(p->puzzle, ALL_TECHNIQUES, &trace);
        ASSERT_EQ(static_cast<int>(trace.size()), g.steps);
        EXPECT_TRUE(g.solved) << formatGrid(p->puzzle);
        for (const Step& s : trace) {
            ++used[s.technique];
        }
        expectSound(trace, p->puzzle, p->solution);
    }
    // The sample reaches the upper rungs, or it would not be testing them.
    EXPECT_GT(used[Technique::XWing], 0);
    EXPECT_GT(used[Technique::XYWing], 0);
    EXPECT_GT(used[Technique::SimpleColouring], 0);
    EXPECT_GT(used[Technique::XYChain], 0);
    EXPECT_GT(used[Technique::FinnedXWing], 0);
    EXPECT_GT(used[Technique::AlsXz], 0);
}

// The hardest puzzles at hand (famous ones, minimal ones, generated ones past XY-chains) are all
// rated by technique, never by a guess, and every deduction on the way is sound.
TEST(Grader, RatesTheHardestPuzzlesWithoutGuessing) {
    std::map<Technique, int> hardest;
    for (const auto& r : testing::readFixture("hardest.txt")) {
        ASSERT_EQ(r.size(), 2u);
        auto p = parseGrid(r[0]);
        auto solution = parseGrid(r[1]);
        ASSERT_TRUE(p && solution);
        std::vector<Step> trace;
        Grade g = grade(*p, ALL_TECHNIQUES, &trace);
        EXPECT_TRUE(g.solved) << r[0];
        EXPECT_EQ(g.grid, *solution);
        expectSound(trace, *p, *solution);
        ++hardest[g.hardest];
    }
    EXPECT_GT(hardest[Technique::AlsXz], 0);
    EXPECT_GT(hardest[Technique::Aic], 0);
    EXPECT_GT(hardest[Technique::ForcingChain], 0);
}

// Guessing is a counted fallback: it happens only with the solution at hand, only where the
// allowed techniques are stuck, and puts the solution's digit.
TEST(Grader, GuessesOnlyWhereTheLadderIsStuck) {
    const auto rows = testing::readFixture("hardest.txt");
    auto p = parseGrid(rows.back()[0]);
    auto solution = parseGrid(rows.back()[1]);
    ASSERT_TRUE(p && solution);
    EXPECT_EQ(gradeWithFallback(*p, *solution).guesses(), 0);

    StepSolver blind(*p);
    while (blind.next(upTo(Technique::HiddenSingle))) {
    }
    EXPECT_NE(blind.digits(), *solution);
    EXPECT_FALSE(blind.broken());

    StepSolver guessing(*p, &*solution);
    int guesses = 0;
    while (const Step* s = guessing.next(upTo(Technique::HiddenSingle))) {
        if (s->technique == Technique::Guess) {
            ++guesses;
            EXPECT_EQ(s->digit, (*solution)[s->cell]);
        }
    }
    EXPECT_GT(guesses, 0);
    EXPECT_EQ(guessing.digits(), *solution);
}

// Candidates after replaying a trace from the givens.
std::array<Mask, CELLS> replay(const Digits& puzzle, const std::vector<Step>& trace) {
    std::array<Mask, CELLS> cand{};
    Digits v = puzzle;
    auto fill = [&](int c, int d) {
        v[c] = static_cast<std::uint8_t>(d);
        cand[c] = 0;
        for (int p : GEO.peers[c]) {
            cand[p] &= static_cast<Mask>(~bitOf(d));
        }
    };
    for (int c = 0; c < CELLS; ++c) {
        cand[c] = v[c] ? 0 : ALL_DIGITS;
    }
    for (int c = 0; c < CELLS; ++c) {
        if (v[c]) {
            fill(c, v[c]);
        }
    }
    for (const Step& s : trace) {
        if (s.cell >= 0) {
            fill(s.cell, s.digit);
        }
        for (auto [c, m] : s.eliminations) {
            cand[c] &= static_cast<Mask>(~m);
        }
    }
    return cand;
}

// Exhaustive searches written independently of the grader: any naked or hidden subset of size
// 2-4 or any fish of size 2-4 that would remove a candidate.
bool subsetWouldRemove(const std::array<Mask, CELLS>& cand) {
    for (const auto& cells : GEO.unitCells) {
        for (unsigned pick = 1; pick < 512; ++pick) {
            int k = popcount(pick);
            if (k < 2 || k > 4) {
                continue;
            }
            Mask digits = 0;
            bool allOpen = true;
            for (int i = 0; i < 9; ++i) {
                if (pick & (1u << i)) {
                    digits |= cand[cells[i]];
                    allOpen &= cand[cells[i]] != 0;
                }
            }
            if (allOpen && popcount(digits) == k) {  // naked
                for (int i = 0; i < 9; ++i) {
                    if (!(pick & (1u << i)) && (cand[cells[i]] & digits)) {
                        return true;
                    }
                }
            }
            // Hidden: digits `pick` confined to exactly k cells of the unit.
            Mask where = 0;
            bool allPresent = true;
            for (int d = 0; d < 9; ++d) {
                if (pick & (1u << d)) {
                    Mask at = 0;
                    for (int i = 0; i < 9; ++i) {
                        if (cand[cells[i]] & bitOf(d + 1)) {
                            at |= static_cast<Mask>(1u << i);
                        }
                    }
                    allPresent &= at != 0;
                    where |= at;
                }
            }
            if (allPresent && popcount(where) == k) {
                for (int i = 0; i < 9; ++i) {
                    if ((where & (1u << i)) && (cand[cells[i]] & ~pick & ALL_DIGITS)) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

bool fishWouldRemove(const std::array<Mask, CELLS>& cand) {
    for (int d = 1; d <= 9; ++d) {
        for (int orient = 0; orient < 2; ++orient) {
            auto at = [&](int line, int i) {
                int c = orient == 0 ? line * 9 + i : i * 9 + line;
                return (cand[c] & bitOf(d)) != 0;
            };
            for (unsigned lines = 1; lines < 512; ++lines) {
                int k = popcount(lines);
                if (k < 2 || k > 4) {
                    continue;
                }
                Mask cover = 0;
                bool allPresent = true;
                for (int l = 0; l < 9; ++l) {
                    if (lines & (1u << l)) {
                        Mask m = 0;
                        for (int i = 0; i < 9; ++i) {
                            m |= at(l, i) ? static_cast<Mask>(1u << i) : 0;
                        }
                        allPresent &= m != 0;
                        cover |= m;
                    }
                }
                if (!allPresent || popcount(cover) != k) {
                    continue;
                }
                for (int l = 0; l < 9; ++l) {
                    for (int i = 0; i < 9; ++i) {
                        if (!(lines & (1u << l)) && (cover & (1u << i)) && at(l, i)) {
                            return true;
                        }
                    }
                }
            }
        }
    }
    return false;
}

// Where the ladder up to jellyfish gets stuck, no subset or fish deduction is left untaken.
TEST(Grader, StuckOnlyWhenNoSubsetOrFishRemains) {
    int stuck = 0;
    for (int i = 0; i < 150 && stuck < 25; ++i) {
        auto p = candidate(bands()[4], attemptSeed(5, 4, i));
        if (!p) {
            continue;
        }
        std::vector<Step> trace;
        Grade g = grade(p->puzzle, upTo(Technique::Jellyfish), &trace);
        if (g.solved) {
            continue;
        }
        ++stuck;
        auto cand = replay(p->puzzle, trace);
        EXPECT_FALSE(subsetWouldRemove(cand)) << formatGrid(p->puzzle);
        EXPECT_FALSE(fishWouldRemove(cand)) << formatGrid(p->puzzle);
    }
    EXPECT_GT(stuck, 5);
}

}  // namespace
}  // namespace puzzles
