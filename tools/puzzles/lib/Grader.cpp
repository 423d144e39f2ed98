// The technique ladder. Each technique looks for one deduction on the pencil-marked grid, applies
// it and reports it as a Step; the driver restarts from the bottom of the ladder after every step.
#include "Grader.h"

namespace puzzles {
namespace {

// Bit i stands for the i-th cell of a box counted row by row, so 0x038 is cells 3, 4 and 5.
// claiming() uses the same three masks for the thirds of a whole row or column.
constexpr Mask ROW_IN_BOX[3] = {0x007, 0x038, 0x1C0};  // unit indexes of one box row
constexpr Mask COL_IN_BOX[3] = {0x049, 0x092, 0x124};  // unit indexes of one box column
// Also sizes chain_, so the length loop in xyChain() and the array grow together when this
// changes.
constexpr int MAX_CHAIN = 6;                           // longest XY-chain tried, in cells

// The weight is what one use of the technique adds to Grade::score.
struct TechniqueInfo {
    const char* name;
    int weight;
};
// Indexed by the Technique value, so the entries must keep the enum's order. Weights do not rise
// strictly with that order: x-wing weighs 20 but stands after hidden quad at 24, so the hardest
// technique is not always the heaviest one.
constexpr TechniqueInfo INFO[TECHNIQUE_COUNT] = {
    {"full house", 1},        {"naked single", 2}, {"hidden single", 3}, {"pointing", 8},
    {"claiming", 9},          {"naked pair", 10},  {"hidden pair", 12},  {"naked triple", 16},
    {"hidden triple", 18},    {"naked quad", 22},  {"hidden quad", 24},  {"x-wing", 20},
    {"swordfish", 26},        {"jellyfish", 30},   {"xy-wing", 32},      {"xyz-wing", 34},
    {"simple colouring", 36}, {"xy-chain", 40},
};

// Calls f(mask) for every k-element subset of the set bits of `items` (a 9-bit mask).
template <typename F>
bool forSubsets(Mask items, int k, Mask chosen, F&& f) {
    // The subset is complete. A true result from f ends the whole enumeration, so callers return
    // true once a deduction has been applied and false to see the next subset.
    if (k == 0) {
        return f(chosen);
    }
    while (items) {
        // Too few items are left to fill the subset. With items {1, 2, 4} and k = 2 the calls are
        // {1, 2}, {1, 4}, {2, 4}; then only 4 remains and the search stops here.
        if (popcount(items) < k) {
            return false;
        }
        // Isolates the lowest set bit. It is taken out of items before recursing, so each subset
        // is built once, in ascending order.
        Mask bit = items & static_cast<Mask>(-items);
        items ^= bit;
        if (forSubsets(items, k - 1, static_cast<Mask>(chosen | bit), f)) {
            return true;
        }
    }
    return false;
}

// Holds one puzzle's digits and pencil marks while it is being solved. A technique either places a
// digit through place() or queues removals with remove() and applies them with commit(); it
// returns after its first success, and run() does the counting. The state is consumed by solving,
// so each grading needs a new object.
class Ladder {
  public:
    Ladder(const Digits& puzzle, std::vector<Step>* trace) : value_(puzzle), trace_(trace) {
        for (int c = 0; c < CELLS; ++c) {
            cand_[c] = value_[c] ? 0 : ALL_DIGITS;
            empty_ += value_[c] == 0;
        }
        // This has to be a second pass: the first one assigns cand_ for every cell, and would
        // overwrite marks already struck out by an earlier given.
        for (int c = 0; c < CELLS; ++c) {
            if (value_[c]) {
                for (int p : GEO.peers[c]) {
                    cand_[p] &= static_cast<Mask>(~bitOf(value_[c]));
                }
            }
        }
    }

    // Each step is the lowest allowed technique that finds anything, because the inner loop starts
    // again from 0 after every success. The score is the sum of the weights: 30 full houses, 20
    // hidden singles and 2 pointings give 30 + 60 + 16 = 106.
    Grade run(TechniqueSet allowed) {
        Grade g;
        // Givens that fail this test skip the loop, so no step is applied and the grade comes back
        // unsolved with the contradiction flag.
        g.contradiction = !givensConsistent(value_);
        while (!g.contradiction && empty_ > 0) {
            bool progressed = false;
            for (int t = 0; t < TECHNIQUE_COUNT && !progressed; ++t) {
                // Bit t of the set allows technique t; a technique left out is skipped as if it
                // had found nothing.
                if (!(allowed & (1u << t))) {
                    continue;
                }
                // Techniques write into the shared step_, so it is reset before each try. A cell
                // of -1 marks a step that only removes candidates; digit is not reset, so it has
                // meaning only when cell is set.
                step_.eliminations.clear();
                step_.cell = -1;
                step_.technique = static_cast<Technique>(t);
                if (apply(step_.technique)) {
                    progressed = true;
                }
                // Checked whatever apply() returned: place() reports a contradiction with false,
                // while commit() returns true even when it has emptied a cell.
                if (broken_) {
                    break;
                }
            }
            // Leaves before the bookkeeping below, so the step that exposed the contradiction is
            // neither counted nor traced.
            if (broken_) {
                g.contradiction = true;
                break;
            }
            // No allowed technique applies. The grade is unsolved but not contradictory, and its
            // grid keeps the digits placed so far.
            if (!progressed) {
                break;
            }
            Technique t = step_.technique;
            ++g.steps;
            ++g.uses[static_cast<int>(t)];
            g.score += INFO[static_cast<int>(t)].weight;
            // Compares the position on the ladder, not the weight.
            if (t > g.hardest) {
                g.hardest = t;
            }
            if (trace_ != nullptr) {
                trace_->push_back(step_);
            }
        }
        g.solved = !g.contradiction && empty_ == 0;
        g.grid = value_;
        return g;
    }

  private:
    // True means the grid has changed: a digit was placed or at least one candidate went. The loop
    // in run() ends because of this, so a new technique must not report success without a change.
    bool apply(Technique t) {
        switch (t) {
            case Technique::FullHouse:
                return fullHouse();
            case Technique::NakedSingle:
                return nakedSingle();
            case Technique::HiddenSingle:
                return hiddenSingle();
            case Technique::Pointing:
                return pointing();
            case Technique::Claiming:
                return claiming();
            case Technique::NakedPair:
                return nakedSubset(2);
            case Technique::HiddenPair:
                return hiddenSubset(2);
            case Technique::NakedTriple:
                return nakedSubset(3);
            case Technique::HiddenTriple:
                return hiddenSubset(3);
            case Technique::NakedQuad:
                return nakedSubset(4);
            case Technique::HiddenQuad:
                return hiddenSubset(4);
            case Technique::XWing:
                return fish(2);
            case Technique::Swordfish:
                return fish(3);
            case Technique::Jellyfish:
                return fish(4);
            case Technique::XYWing:
                return xyWing();
            case Technique::XYZWing:
                return xyzWing();
            case Technique::SimpleColouring:
                return simpleColouring();
            case Technique::XYChain:
                return xyChain();
        }
        // A technique without a case counts as finding nothing, and run() moves on to the next.
        return false;
    }

    // --- applying deductions ---

    bool place(int cell, int digit) {
        // Only a digit still pencilled in may be placed. A refused one means the deductions
        // contradict each other, and the grid is left as it was.
        Mask bit = bitOf(digit);
        if (!(cand_[cell] & bit)) {
            broken_ = true;
            return false;
        }
        value_[cell] = static_cast<std::uint8_t>(digit);
        // Filled cells carry an empty mask, which keeps them out of pos_ and of every candidate
        // count in the techniques.
        cand_[cell] = 0;
        --empty_;
        // This may leave an open peer with no candidates. That is not noticed here; the single
        // techniques detect it on a later pass.
        for (int p : GEO.peers[cell]) {
            cand_[p] &= static_cast<Mask>(~bit);
        }
        step_.cell = cell;
        step_.digit = digit;
        return true;
    }

    // Queues the removal of `m` from `cell`; only candidates still present count.
    void remove(int cell, Mask m) {
        // Filled cells and candidates already gone drop out here, so a queued entry always stands
        // for a real change.
        m &= cand_[cell];
        if (m) {
            // Merges with an entry already queued for the cell, so that a step lists each cell
            // once.
            for (auto& e : step_.eliminations) {
                if (e.first == cell) {
                    e.second |= m;
                    return;
                }
            }
            step_.eliminations.emplace_back(static_cast<std::uint8_t>(cell), m);
        }
    }

    // Applies the queued removals; true when there was at least one.
    bool commit() {
        // A pattern that removes nothing leaves the queue empty, so a technique can go straight on
        // to its next pattern without clearing anything.
        if (step_.eliminations.empty()) {
            return false;
        }
        for (auto [cell, m] : step_.eliminations) {
            cand_[cell] &= static_cast<Mask>(~m);
            // Only open cells are ever queued, so an empty mask here means that a cell has lost
            // its last candidate.
            if (cand_[cell] == 0) {
                broken_ = true;
            }
        }
        return true;
    }

    // Where each digit can still go in each unit, as a mask of unit indexes (bit i = i-th cell).
    void computePositions() {
        // pos_ is a snapshot that place() and commit() do not update. Each technique that reads it
        // rebuilds it first and returns after its first change, so it never works from stale
        // positions.
        for (int u = 0; u < UNITS; ++u) {
            pos_[u].fill(0);
            for (int i = 0; i < 9; ++i) {
                // Walks the set bits by clearing the lowest each time. Bit d stands for digit d +
                // 1, here as in the digit index of pos_.
                for (Mask m = cand_[GEO.unitCells[u][i]]; m; m &= static_cast<Mask>(m - 1)) {
                    pos_[u][__builtin_ctz(m)] |= static_cast<Mask>(1u << i);
                }
            }
        }
    }

    // Reads the filled cells rather than the pencil marks, so it tells a digit already placed from
    // one that has nowhere left to go.
    Mask placedIn(int u) const {
        Mask m = 0;
        for (int c : GEO.unitCells[u]) {
            if (value_[c]) {
                m |= bitOf(value_[c]);
            }
        }
        return m;
    }

    // --- singles ---

    bool fullHouse() {
        // Works from the filled cells alone. If a unit holds all digits but 5, the missing mask
        // has one bit and 5 goes into the open cell; place() still checks it against the marks
        // left by the other units.
        for (int u = 0; u < UNITS; ++u) {
            int last = -1;
            int count = 0;
            for (int c : GEO.unitCells[u]) {
                if (!value_[c]) {
                    last = c;
                    ++count;
                }
            }
            if (count == 1) {
                Mask missing = static_cast<Mask>(ALL_DIGITS & ~placedIn(u));
                return place(last, lowDigit(missing));
            }
        }
        return false;
    }

    bool nakedSingle() {
        for (int c = 0; c < CELLS; ++c) {
            if (value_[c]) {
                continue;
            }
            // The cell is open but every digit has been struck out, so the puzzle cannot be
            // completed.
            if (cand_[c] == 0) {
                broken_ = true;
                return false;
            }
            // Clearing the lowest bit leaves zero only when there was just one candidate.
            if ((cand_[c] & (cand_[c] - 1)) == 0) {
                return place(c, lowDigit(cand_[c]));
            }
        }
        return false;
    }

    bool hiddenSingle() {
        computePositions();
        // Boxes first: that is where people look for them.
        for (int k = 0; k < UNITS; ++k) {
            // Boxes are units 18 and up, after rows 0 to 8 and columns 9 to 17: k = 0 gives unit
            // 18 and k = 9 wraps round to row 0.
            int u = (k + 18) % UNITS;
            // Digits already placed have no positions left, and without this filter would be taken
            // for the contradiction below.
            Mask open = static_cast<Mask>(ALL_DIGITS & ~placedIn(u));
            for (Mask m = open; m; m &= static_cast<Mask>(m - 1)) {
                int d = __builtin_ctz(m);
                Mask p = pos_[u][d];
                // A digit the unit still needs has no cell that can take it.
                if (p == 0) {
                    broken_ = true;
                    return false;
                }
                if ((p & (p - 1)) == 0) {
                    return place(GEO.unitCells[u][__builtin_ctz(p)], d + 1);
                }
            }
        }
        return false;
    }

    // --- locked candidates ---

    bool pointing() {
        // When all places for a digit within a box lie on one line, the digit must be on that line
        // inside the box, so the rest of the line loses it.
        computePositions();
        for (int b = 0; b < 9; ++b) {
            int u = 18 + b;
            for (int d = 0; d < 9; ++d) {
                Mask p = pos_[u][d];
                // Zero places must be skipped because an empty mask would match every row and
                // column mask; a single place is a hidden single.
                if (popcount(p) < 2) {
                    continue;
                }
                for (int i = 0; i < 3; ++i) {
                    int line = -1;
                    // Turns the box line into a unit number. In box 4, cells 1 and 2 fit the first
                    // box row and give unit 3; cells 1 and 4 fit the middle box column and give 9
                    // + 3 + 1 = 13, which is column 4.
                    if ((p & ROW_IN_BOX[i]) == p) {
                        line = (b / 3) * 3 + i;
                    } else if ((p & COL_IN_BOX[i]) == p) {
                        line = 9 + (b % 3) * 3 + i;
                    }
                    if (line < 0) {
                        continue;
                    }
                    for (int c : GEO.unitCells[line]) {
                        if (boxOf(c) != b) {
                            remove(c, bitOf(d + 1));
                        }
                    }
                    if (commit()) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    bool claiming() {
        // The reverse of pointing(): a digit confined to one box within a row or column is removed
        // from the other cells of that box.
        computePositions();
        for (int u = 0; u < 18; ++u) {
            for (int d = 0; d < 9; ++d) {
                Mask p = pos_[u][d];
                if (popcount(p) < 2) {
                    continue;
                }
                for (int i = 0; i < 3; ++i) {
                    // Indexes 0-2, 3-5 and 6-8 of a line each lie in a single box, so the box-row
                    // masks serve for columns as well.
                    if ((p & ROW_IN_BOX[i]) != p) {
                        continue;
                    }
                    // The first cell of the third identifies the box that all three share.
                    int box = boxOf(GEO.unitCells[u][i * 3]);
                    for (int c : GEO.unitCells[18 + box]) {
                        bool inLine = u < 9 ? rowOf(c) == u : colOf(c) == u - 9;
                        if (!inLine) {
                            remove(c, bitOf(d + 1));
                        }
                    }
                    if (commit()) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // --- subsets ---

    bool nakedSubset(int k) {
        // k cells of a unit that hold only k digits between them use those digits up, so the other
        // cells lose them. Cells {1, 2}, {2, 3} and {1, 3} form a triple although none has three
        // candidates.
        for (int u = 0; u < UNITS; ++u) {
            const auto& cells = GEO.unitCells[u];
            Mask eligible = 0;
            int openCells = 0;
            for (int i = 0; i < 9; ++i) {
                int n = popcount(cand_[cells[i]]);
                openCells += n > 0;
                if (n >= 2 && n <= k) {
                    eligible |= static_cast<Mask>(1u << i);
                }
            }
            // With k open cells or fewer, no open cell is left outside the subset to remove
            // anything from.
            if (openCells <= k) {
                continue;
            }
            bool found = forSubsets(eligible, k, 0, [&](Mask chosen) {
                Mask digits = 0;
                for (Mask m = chosen; m; m &= static_cast<Mask>(m - 1)) {
                    digits |= cand_[cells[__builtin_ctz(m)]];
                }
                if (popcount(digits) != k) {
                    return false;
                }
                for (int i = 0; i < 9; ++i) {
                    if (!(chosen & (1u << i))) {
                        remove(cells[i], digits);
                    }
                }
                // False when the subset removes nothing, which makes forSubsets() try the next
                // one.
                return commit();
            });
            if (found) {
                return true;
            }
        }
        return false;
    }

    bool hiddenSubset(int k) {
        // The mirror of nakedSubset(), choosing digits instead of cells: k digits that fit in only
        // k cells of a unit fill them, so those cells lose everything else.
        computePositions();
        for (int u = 0; u < UNITS; ++u) {
            const auto& cells = GEO.unitCells[u];
            Mask eligible = 0;  // digits, bit d
            int openDigits = 0;
            for (int d = 0; d < 9; ++d) {
                int n = popcount(pos_[u][d]);
                openDigits += n > 0;
                if (n >= 2 && n <= k) {
                    eligible |= static_cast<Mask>(1u << d);
                }
            }
            // When every digit still to be placed belongs to the subset, its cells have no other
            // candidates to lose.
            if (openDigits <= k) {
                continue;
            }
            bool found = forSubsets(eligible, k, 0, [&](Mask digits) {
                Mask where = 0;
                for (Mask m = digits; m; m &= static_cast<Mask>(m - 1)) {
                    where |= pos_[u][__builtin_ctz(m)];
                }
                // If digits 4 and 7 can only go at indexes 2 and 5, the union has two bits and
                // both cells are cut down to {4, 7}.
                if (popcount(where) != k) {
                    return false;
                }
                for (Mask m = where; m; m &= static_cast<Mask>(m - 1)) {
                    remove(cells[__builtin_ctz(m)], static_cast<Mask>(ALL_DIGITS & ~digits));
                }
                return commit();
            });
            if (found) {
                return true;
            }
        }
        return false;
    }

    // --- fish: k rows (or columns) whose digit positions cover only k columns (or rows) ---

    bool fish(int k) {
        // Example for k = 2: digit 5 fits only columns 2 and 7 in rows 1 and 6. Those rows take
        // one 5 in each of the two columns, so every other row loses 5 there. The second
        // orientation swaps the roles of rows and columns.
        computePositions();
        for (int d = 0; d < 9; ++d) {
            for (int orient = 0; orient < 2; ++orient) {
                int base = orient == 0 ? 0 : 9;   // base units: rows, then columns
                int cover = orient == 0 ? 9 : 0;  // cover units: columns, then rows
                Mask eligible = 0;
                for (int i = 0; i < 9; ++i) {
                    int n = popcount(pos_[base + i][d]);
                    if (n >= 2 && n <= k) {
                        eligible |= static_cast<Mask>(1u << i);
                    }
                }
                bool found = forSubsets(eligible, k, 0, [&](Mask lines) {
                    Mask covered = 0;
                    for (Mask m = lines; m; m &= static_cast<Mask>(m - 1)) {
                        covered |= pos_[base + __builtin_ctz(m)][d];
                    }
                    if (popcount(covered) != k) {
                        return false;
                    }
                    for (Mask m = covered; m; m &= static_cast<Mask>(m - 1)) {
                        const auto& cells = GEO.unitCells[cover + __builtin_ctz(m)];
                        for (int i = 0; i < 9; ++i) {
                            // The index of a cell within a cover unit is the number of the base
                            // line crossing it, so the chosen lines keep their candidates.
                            if (!(lines & (1u << i))) {
                                remove(cells[i], bitOf(d + 1));
                            }
                        }
                    }
                    return commit();
                });
                if (found) {
                    return true;
                }
            }
        }
        return false;
    }

    // --- wings ---

    // Removes `z` from every cell that sees all of `cells`.
    void removeSeenByAll(std::initializer_list<int> cells, Mask z) {
        // Scanning only the peers of the first cell already meets the condition for that cell; the
        // loop tests the others.
        int first = *cells.begin();
        for (int p : GEO.peers[first]) {
            bool all = true;
            for (int c : cells) {
                if (c != first && !sees(p, c)) {
                    all = false;
                    break;
                }
            }
            if (all) {
                remove(p, z);
            }
        }
    }

    // With a pivot of {1, 2} and pincers of {1, 3} and {2, 3}, either value of the pivot forces a
    // 3 into one of the pincers, so cells that see both pincers cannot be 3.
    bool xyWing() {
        for (int p = 0; p < CELLS; ++p) {
            Mask pm = cand_[p];
            if (popcount(pm) != 2) {
                continue;
            }
            for (int i = 0; i < 20; ++i) {
                int q1 = GEO.peers[p][i];
                Mask m1 = cand_[q1];
                // Exactly one digit shared with the pivot; this also rejects a cell with the same
                // pair as the pivot.
                if (popcount(m1) != 2 || popcount(m1 & pm) != 1) {
                    continue;
                }
                for (int j = 0; j < 20; ++j) {
                    int q2 = GEO.peers[p][j];
                    Mask m2 = cand_[q2];
                    if (q2 == q1 || popcount(m2) != 2) {
                        continue;
                    }
                    Mask z = m1 & m2;
                    // Pincers share z, which the pivot lacks, and hold the pivot's two digits.
                    if (popcount(z) != 1 || (z & pm) || ((m1 | m2) & pm) != pm) {
                        continue;
                    }
                    removeSeenByAll({q1, q2}, z);
                    if (commit()) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // Like xyWing(), but the pivot holds the shared digit too: {1, 2, 3} with {1, 3} and {2, 3}.
    // Since the pivot itself may be the 3, a cell must see all three to lose it.
    bool xyzWing() {
        for (int p = 0; p < CELLS; ++p) {
            Mask pm = cand_[p];
            if (popcount(pm) != 3) {
                continue;
            }
            for (int i = 0; i < 20; ++i) {
                int q1 = GEO.peers[p][i];
                Mask m1 = cand_[q1];
                if (popcount(m1) != 2 || (m1 & pm) != m1) {
                    continue;
                }
                // The two pincers play the same part, so each pair needs trying only once.
                for (int j = i + 1; j < 20; ++j) {
                    int q2 = GEO.peers[p][j];
                    Mask m2 = cand_[q2];
                    // Two different pairs drawn from the pivot's three digits share exactly one,
                    // so z below is always a single digit.
                    if (popcount(m2) != 2 || (m2 & pm) != m2 || m1 == m2) {
                        continue;
                    }
                    Mask z = m1 & m2;
                    removeSeenByAll({p, q1, q2}, z);
                    if (commit()) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // --- single-digit colouring over conjugate pairs ---

    bool simpleColouring() {
        // For each digit, links the cells that are the only two places in some unit and colours
        // them alternately. Exactly one cell of each link holds the digit, so within a component
        // one colour is entirely true and the other entirely false.
        computePositions();
        for (int d = 0; d < 9; ++d) {
            Mask bit = bitOf(d + 1);
            // colour_[c]: -1 uncoloured, else component * 2 + colour.
            std::array<int, CELLS> colour;
            colour.fill(-1);
            int components = 0;
            for (int start = 0; start < CELLS; ++start) {
                if (!(cand_[start] & bit) || colour[start] >= 0) {
                    continue;
                }
                std::array<std::uint8_t, CELLS> queue;
                int head = 0;
                int tail = 0;
                // Cells are coloured as they are queued, so each enters the queue at most once and
                // the array cannot overflow.
                colour[start] = components * 2;
                queue[tail++] = static_cast<std::uint8_t>(start);
                while (head < tail) {
                    int c = queue[head++];
                    for (int u : GEO.unitsOf[c]) {
                        Mask p = pos_[u][d];
                        if (popcount(p) != 2) {
                            continue;
                        }
                        for (Mask m = p; m; m &= static_cast<Mask>(m - 1)) {
                            int o = GEO.unitCells[u][__builtin_ctz(m)];
                            if (o != c && colour[o] < 0) {
                                // Flips between the two colours of one component: in component 3
                                // these are 6 and 7.
                                colour[o] = colour[c] ^ 1;
                                queue[tail++] = static_cast<std::uint8_t>(o);
                            }
                        }
                    }
                }
                // Two cells are a single link; a cell that sees both ends shares a box or line
                // with them, and pointing or claiming covers that removal.
                if (tail >= 3 && colourDeductions(queue.data(), tail, colour, bit)) {
                    return true;
                }
                ++components;
            }
        }
        return false;
    }

    // Takes the cells of one component, with the digit still a candidate in each, and turns their
    // colours into removals as a single step. The clash within a colour is tested first because it
    // settles the whole component.
    bool colourDeductions(const std::uint8_t* cells, int n, const std::array<int, CELLS>& colour,
                          Mask bit) {
        // Wrap: two cells of one colour see each other, so that colour is false everywhere.
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                // If this colour were true, the digit would stand twice in a unit.
                if (colour[cells[i]] == colour[cells[j]] && sees(cells[i], cells[j])) {
                    int wrong = colour[cells[i]];
                    for (int k = 0; k < n; ++k) {
                        if (colour[cells[k]] == wrong) {
                            remove(cells[k], bit);
                        }
                    }
                    return commit();
                }
            }
        }
        // Trap: a cell outside the chain that sees both colours cannot hold the digit.
        int on = colour[cells[0]];
        for (int c = 0; c < CELLS; ++c) {
            if (!(cand_[c] & bit) || colour[c] >= 0) {
                continue;
            }
            bool seesOn = false;
            bool seesOff = false;
            for (int i = 0; i < n; ++i) {
                if (sees(c, cells[i])) {
                    (colour[cells[i]] == on ? seesOn : seesOff) = true;
                }
            }
            if (seesOn && seesOff) {
                remove(c, bit);
            }
        }
        return commit();
    }

    // --- XY-chains of bivalue cells, shortest first ---

    bool xyChain() {
        // Starts at 4 because a chain of three cells is an XY-wing. Every start is tried at one
        // length before the next, so the step found uses the shortest chain available.
        for (int length = 4; length <= MAX_CHAIN; ++length) {
            for (int s = 0; s < CELLS; ++s) {
                if (popcount(cand_[s]) != 2) {
                    continue;
                }
                // Either candidate of the start cell may be the digit shared by both ends, so each
                // is tried in turn.
                for (Mask z = cand_[s]; z; z &= static_cast<Mask>(z - 1)) {
                    Mask zb = z & static_cast<Mask>(-z);
                    chain_[0] = s;
                    // If s is not z it is its other digit, which the next cell then cannot be.
                    if (extendChain(1, length, static_cast<Mask>(cand_[s] ^ zb), zb)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // Depth-first search in which carried is the digit the last cell takes if the start is not z.
    // For {1, 2}, {2, 3}, {3, 4}, {4, 1} with z = 1 it runs 2, 3, 4, and the last cell is left
    // with 1: one end or the other is 1.
    bool extendChain(int n, int length, Mask carried, Mask z) {
        int cur = chain_[n - 1];
        for (int next : GEO.peers[cur]) {
            Mask m = cand_[next];
            if (popcount(m) != 2 || !(m & carried)) {
                continue;
            }
            bool used = false;
            for (int i = 0; i < n; ++i) {
                used |= chain_[i] == next;
            }
            if (used) {
                continue;
            }
            // The new cell cannot be the carried digit, so it takes its other one, which is passed
            // on.
            Mask other = static_cast<Mask>(m ^ carried);
            // Only the first n entries count at each depth, so backtracking just overwrites this
            // slot and nothing needs undoing.
            chain_[n] = next;
            if (n + 1 == length) {
                if (other == z) {
                    // Either the first or the last cell holds z: cells seeing both lose it.
                    for (int p : GEO.peers[chain_[0]]) {
                        if (p != next && sees(p, next)) {
                            remove(p, z);
                        }
                    }
                    if (commit()) {
                        return true;
                    }
                }
            } else if (extendChain(n + 1, length, other, z)) {
                return true;
            }
        }
        return false;
    }

    // Givens plus the digits placed so far; copied into the grade at the end.
    Digits value_;
    std::array<Mask, CELLS> cand_{};  // candidates of empty cells; 0 for filled cells
    // Indexed by unit, then by digit minus one; valid only after computePositions().
    std::array<std::array<Mask, 9>, UNITS> pos_{};
    std::array<int, MAX_CHAIN> chain_{};
    int empty_ = 0;
    bool broken_ = false;  // a deduction emptied a cell: the givens have no solution
    // Filled in by the technique being tried and read by run() after it succeeds.
    Step step_;
    // Not owned; null when the caller wants no trace.
    std::vector<Step>* trace_;
};

}  // namespace

const char* techniqueName(Technique t) {
    return INFO[static_cast<int>(t)].name;
}
// difficultyKey() adds this weight twice for the hardest technique: a score of 106 with pointing
// as the hardest gives 106 + 2 * 8 = 122.
int techniqueWeight(Technique t) {
    return INFO[static_cast<int>(t)].weight;
}

// Each call solves its own copy of the puzzle, so calls share no solving state. Steps are appended
// to the trace without clearing it first. With a limited set of techniques, a puzzle that needs
// more comes back unsolved, which the generator treats as too hard.
Grade grade(const Digits& puzzle, TechniqueSet allowed, std::vector<Step>* trace) {
    Ladder ladder(puzzle, trace);
    return ladder.run(allowed);
}

}  // namespace puzzles
