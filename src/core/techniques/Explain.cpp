// The Explain hint: wrong digits first, then the ladder's easiest step on the true candidates.
#include "Explain.h"

namespace puzzles {
namespace {

constexpr const char* KEYS[TECHNIQUE_COUNT] = {
    "FullHouse",       "NakedSingle", "HiddenSingle",    "Pointing",
    "Claiming",        "NakedPair",   "HiddenPair",      "NakedTriple",
    "HiddenTriple",    "NakedQuad",   "HiddenQuad",      "XWing",
    "Swordfish",       "Jellyfish",   "XYWing",          "XYZWing",
    "SimpleColouring", "XYChain",     "FinnedXWing",     "WWing",
    "UniqueRectangle", "XChain",      "FinnedSwordfish", "FinnedJellyfish",
    "AlsXz",           "Aic",         "ForcingChain",    "Guess",
};

bool anyNotes(const Notes& notes) {
    for (Mask m : notes) {
        if (m) {
            return true;
        }
    }
    return false;
}

// The notes already lack everything the step removes, in cells the player has noted.
bool alreadyInNotes(const Step& s, const Notes& notes) {
    for (auto [c, m] : s.eliminations) {
        if (notes[c] == 0 || (notes[c] & m) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

const char* techniqueKey(Technique t) {
    return KEYS[static_cast<int>(t)];
}

Explanation explainNextStep(const Digits& board, const Digits& solution, const Notes* notes) {
    Explanation e;
    if (!isCompleteSolution(solution)) {
        return e;
    }
    for (int c = 0; c < CELLS; ++c) {
        if (board[c] != 0 && board[c] != solution[c]) {
            if (e.wrongDigits++ == 0) {
                e.cell = c;
                e.digit = board[c];
            }
        }
    }
    if (e.wrongDigits > 0) {
        e.kind = ExplainKind::WrongDigit;
        return e;
    }
    if (board == solution) {
        e.kind = ExplainKind::Solved;
        return e;
    }
    const bool useNotes = notes != nullptr && anyNotes(*notes);
    // With the solution at hand the solver never gets stuck: past its last rung it guesses the
    // solution's digit, which still tells the player something true.
    StepSolver solver(board, &solution);
    while (const Step* s = solver.next()) {
        if (s->cell < 0 && useNotes && alreadyInNotes(*s, *notes)) {
            continue;
        }
        e.kind = ExplainKind::Step;
        e.technique = s->technique;
        e.cell = s->cell;
        e.digit = s->digit;
        e.pattern = s->pattern;
        e.eliminations = s->eliminations;
        if (useNotes) {
            for (auto [c, m] : s->pattern) {
                Mask missing = static_cast<Mask>(m & ~(*notes)[c]);
                // A cell without notes is not lacking: the player has not noted it yet.
                if (board[c] == 0 && (*notes)[c] != 0 && missing) {
                    e.missingNotes.emplace_back(c, missing);
                }
            }
        }
        return e;
    }
    return e;  // the digits break a rule the solution cannot fix: not a board of this puzzle
}

}  // namespace puzzles
