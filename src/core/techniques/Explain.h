// The "Explain" hint: the next step a teacher would show on the player's board.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "Grader.h"
#include "Grid.h"

namespace puzzles {

// The player's pencil marks, one candidate mask per cell (0: no notes in that cell).
using Notes = std::array<Mask, CELLS>;

enum class ExplainKind : std::uint8_t {
    Step,        // a deduction: `technique`, its pattern and what it places or removes
    WrongDigit,  // a digit on the board is not the solution's: `cell`, `digit` (told first)
    Solved,      // the board is the solution
    Invalid,     // the solution is not a full grid or disagrees with a given
};

struct Explanation {
    ExplainKind kind = ExplainKind::Invalid;
    Technique technique = Technique::FullHouse;
    int cell = -1;  // placement (or the wrong digit's cell); -1 for an elimination step
    int digit = 0;
    std::vector<std::pair<std::uint8_t, Mask>> pattern;       // cells that prove the step
    std::vector<std::pair<std::uint8_t, Mask>> eliminations;  // candidates it removes
    // Candidates of the pattern the player's notes lack, in cells the player has noted: the
    // step reads them from the true candidates, and the player will not see it in notes that
    // miss them.
    std::vector<std::pair<std::uint8_t, Mask>> missingNotes;
    int wrongDigits = 0;  // how many digits on the board are wrong (WrongDigit)
};

// Stem of the language keys of a technique: "lblTech" + stem is its name, "txtTech" + stem its
// one-line explanation.
const char* techniqueKey(Technique t);

// The step to show on `board` (givens and the player's digits) whose only solution is
// `solution`. Wrong digits come first. Otherwise the step is found on the true candidates of the
// board (its digits and the deductions of the ladder), never on the notes, easiest technique
// first; singles are the easiest. With `notes` (the player has noted at least one cell), an
// elimination the notes already show is passed over for the next step, since applying it would
// change nothing, and the pattern's candidates missing from the notes are listed.
Explanation explainNextStep(const Digits& board, const Digits& solution,
                            const Notes* notes = nullptr);

}  // namespace puzzles
