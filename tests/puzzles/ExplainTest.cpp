// The Explain hint: wrong digits first, steps sound and on the true candidates, notes that only
// decide what is shown and what is missing, and applying steps one by one finishes the puzzle.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Explain.h"
#include "Fixtures.h"
#include "Solver.h"

namespace puzzles {
namespace {

struct Game {
    Digits puzzle;
    Digits solution;
};

Game fixture(const std::string& technique) {
    for (const auto& r : testing::readFixture("techniques.txt")) {
        if (r[0] == technique) {
            Digits p = *parseGrid(r[1]);
            return {p, countSolutions(p).solution};
        }
    }
    ADD_FAILURE() << "no fixture for " << technique;
    return {};
}

// The candidates the digits of a board leave, with no deduction: what "fill in notes" gives.
Notes filledNotes(const Digits& board) {
    Notes n{};
    for (int c = 0; c < CELLS; ++c) {
        if (board[c] == 0) {
            n[c] = ALL_DIGITS;
            for (int p : GEO.peers[c]) {
                if (board[p]) {
                    n[c] &= static_cast<Mask>(~bitOf(board[p]));
                }
            }
        }
    }
    return n;
}

TEST(Explain, AWrongDigitIsToldFirst) {
    Game g = fixture("x-wing");
    Digits board = g.puzzle;
    int first = -1;
    int placed = 0;
    for (int c = 0; c < CELLS && placed < 2; ++c) {
        if (board[c] == 0) {
            board[c] = static_cast<std::uint8_t>(g.solution[c] % 9 + 1);  // never the right one
            first = first < 0 ? c : first;
            ++placed;
        }
    }
    Explanation e = explainNextStep(board, g.solution);
    EXPECT_EQ(e.kind, ExplainKind::WrongDigit);
    EXPECT_EQ(e.cell, first);
    EXPECT_EQ(e.digit, board[first]);
    EXPECT_EQ(e.wrongDigits, 2);
}

TEST(Explain, SolvedAndUnusableBoards) {
    Game g = fixture("naked pair");
    EXPECT_EQ(explainNextStep(g.solution, g.solution).kind, ExplainKind::Solved);
    Digits broken = g.solution;
    broken[40] = 0;
    EXPECT_EQ(explainNextStep(g.puzzle, broken).kind, ExplainKind::Invalid);
}

// The player's notes never steer the step: notes missing a candidate the step needs, and a
// cell noted with one wrong digit (which would look like a single), give the same step, and the
// missing candidate is reported.
TEST(Explain, NotesDoNotSteerTheStepButTheirGapsAreTold) {
    Game g = fixture("pointing");
    Explanation plain = explainNextStep(g.puzzle, g.solution);
    ASSERT_EQ(plain.kind, ExplainKind::Step);
    Notes notes = filledNotes(g.puzzle);
    int gapCell = -1;
    Mask gap = 0;
    for (auto [c, m] : plain.pattern) {
        if (m && g.puzzle[c] == 0) {
            gapCell = c;
            gap = static_cast<Mask>(m & -m);
            break;
        }
    }
    ASSERT_GE(gapCell, 0);
    // The cell stays noted (a wrong candidate in place of the right one), so it is lacking.
    notes[gapCell] =
        static_cast<Mask>((notes[gapCell] & ~gap) | bitOf(g.solution[gapCell] % 9 + 1));
    for (int c = 0; c < CELLS; ++c) {
        if (g.puzzle[c] == 0 && c != gapCell && c != plain.cell) {
            notes[c] = bitOf(g.solution[c] % 9 + 1);  // a false single
            break;
        }
    }
    Explanation e = explainNextStep(g.puzzle, g.solution, &notes);
    EXPECT_EQ(e.technique, plain.technique);
    EXPECT_EQ(e.cell, plain.cell);
    EXPECT_EQ(e.digit, plain.digit);
    EXPECT_EQ(e.eliminations, plain.eliminations);
    ASSERT_EQ(e.missingNotes.size(), 1u);
    EXPECT_EQ(e.missingNotes[0].first, gapCell);
    EXPECT_EQ(e.missingNotes[0].second, gap);
    // A cell the player has not noted at all lacks nothing: notes there have not begun.
    notes[gapCell] = 0;
    EXPECT_TRUE(explainNextStep(g.puzzle, g.solution, &notes).missingNotes.empty());
}

// A player who fills in the notes and applies every explained step, one at a time, finishes the
// puzzle: each step is true, each changes the notes or the board, a single is shown whenever one
// is open, and harder steps appear where the puzzle needs them.
TEST(Explain, ApplyingEachStepFinishesThePuzzle) {
    std::set<Technique> seen;
    for (const char* name :
         {"hidden single", "naked triple", "swordfish", "xy-wing", "simple colouring", "xy-chain",
          "finned x-wing", "w-wing", "unique rectangle", "x-chain", "als-xz"}) {
        SCOPED_TRACE(name);
        Game g = fixture(name);
        Digits board = g.puzzle;
        Notes notes = filledNotes(board);
        bool solved = false;
        for (int turn = 0; turn < 400 && !solved; ++turn) {
            Explanation e = explainNextStep(board, g.solution, &notes);
            if (e.kind == ExplainKind::Solved) {
                solved = true;
                break;
            }
            ASSERT_EQ(e.kind, ExplainKind::Step);
            EXPECT_FALSE(e.pattern.empty());
            EXPECT_TRUE(e.missingNotes.empty());
            seen.insert(e.technique);
            bool singleOpen = false;
            Notes open = filledNotes(board);
            for (int c = 0; c < CELLS; ++c) {
                singleOpen |= board[c] == 0 && popcount(open[c]) == 1;
            }
            if (singleOpen) {
                EXPECT_LE(e.technique, Technique::HiddenSingle);
            }
            if (e.cell >= 0) {
                ASSERT_EQ(e.digit, g.solution[e.cell]) << techniqueKey(e.technique);
                ASSERT_EQ(board[e.cell], 0);
                board[e.cell] = static_cast<std::uint8_t>(e.digit);
                notes[e.cell] = 0;
                for (int p : GEO.peers[e.cell]) {
                    notes[p] &= static_cast<Mask>(~bitOf(e.digit));
                }
                continue;
            }
            bool changes = false;
            for (auto [c, m] : e.eliminations) {
                ASSERT_EQ(m & bitOf(g.solution[c]), 0) << techniqueKey(e.technique);
                changes |= (notes[c] & m) != 0;
                notes[c] &= static_cast<Mask>(~m);
            }
            ASSERT_TRUE(changes) << techniqueKey(e.technique) << " repeats what the notes show";
        }
        EXPECT_TRUE(solved);
        EXPECT_EQ(board, g.solution);
    }
    EXPECT_TRUE(seen.count(Technique::NakedSingle) && seen.count(Technique::HiddenSingle));
    EXPECT_TRUE(seen.count(Technique::XYChain) && seen.count(Technique::AlsXz));
}

// Every technique has its language keys in the text table, in all six languages.
TEST(Explain, EveryTechniqueHasANameAndAnExplanation) {
    std::ifstream in(std::string(SUDOKU_SOURCE_ROOT) + "/tools/lang/strings.tsv");
    std::map<std::string, int> columns;
    std::string line;
    while (std::getline(in, line)) {
        int fields = 1;
        for (char ch : line) {
            fields += ch == '\t';
        }
        columns[line.substr(0, line.find('\t'))] = fields;
    }
    for (int t = 0; t < TECHNIQUE_COUNT; ++t) {
        std::string stem = techniqueKey(static_cast<Technique>(t));
        EXPECT_EQ(columns["lblTech" + stem], 8) << stem;
        EXPECT_EQ(columns["txtTech" + stem], 8) << stem;
    }
}

}  // namespace
}  // namespace puzzles
