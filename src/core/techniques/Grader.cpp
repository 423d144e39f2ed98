// The technique ladder. Each technique looks for one deduction on the pencil-marked grid, applies
// it and reports it as a Step; the driver restarts from the bottom of the ladder after every step.
#include "Grader.h"

#include <algorithm>
#include <tuple>

namespace puzzles {
namespace {

constexpr Mask ROW_IN_BOX[3] = {0x007, 0x038, 0x1C0};  // unit indexes of one box row
constexpr Mask COL_IN_BOX[3] = {0x049, 0x092, 0x124};  // unit indexes of one box column
constexpr int MAX_CHAIN = 6;                           // longest XY-chain tried, in cells
constexpr int SCARCITY_POINTS = 12;                    // a single that is the only one open
constexpr int MAX_ALS = 4;                             // cells of the largest almost locked set
constexpr Mask ALL_INDEXES = 0x1FF;                    // the nine cells of a unit, by index

struct TechniqueInfo {
    const char* name;
    int weight;
};
constexpr TechniqueInfo INFO[TECHNIQUE_COUNT] = {
    {"full house", 1},        {"naked single", 2},
    {"hidden single", 3},     {"pointing", 8},
    {"claiming", 9},          {"naked pair", 10},
    {"hidden pair", 12},      {"naked triple", 16},
    {"hidden triple", 18},    {"naked quad", 22},
    {"hidden quad", 24},      {"x-wing", 20},
    {"swordfish", 26},        {"jellyfish", 30},
    {"xy-wing", 32},          {"xyz-wing", 34},
    {"simple colouring", 36}, {"xy-chain", 40},
    {"finned x-wing", 42},    {"w-wing", 44},
    {"unique rectangle", 46}, {"x-chain", 48},
    {"finned swordfish", 50}, {"finned jellyfish", 54},
    {"als-xz", 60},           {"alternating inference chain", 66},
    {"forcing chain", 80},    {"guess", 120},
};

// A set of cells as two words: bit c of the 81.
struct CellSet {
    std::uint64_t lo = 0;
    std::uint64_t hi = 0;
    void add(int c) { (c < 64 ? lo : hi) |= 1ull << (c & 63); }
    bool has(int c) const { return ((c < 64 ? lo : hi) >> (c & 63)) & 1; }
    bool empty() const { return (lo | hi) == 0; }
    int size() const { return __builtin_popcountll(lo) + __builtin_popcountll(hi); }
    CellSet operator&(const CellSet& o) const { return {lo & o.lo, hi & o.hi}; }
    CellSet operator|(const CellSet& o) const { return {lo | o.lo, hi | o.hi}; }
    CellSet minus(const CellSet& o) const { return {lo & ~o.lo, hi & ~o.hi}; }
    bool operator==(const CellSet& o) const = default;
    template <typename F>
    void each(F&& f) const {
        for (std::uint64_t w = lo; w; w &= w - 1) {
            f(__builtin_ctzll(w));
        }
        for (std::uint64_t w = hi; w; w &= w - 1) {
            f(64 + __builtin_ctzll(w));
        }
    }
};

constexpr std::array<CellSet, CELLS> PEER_SETS = [] {
    std::array<CellSet, CELLS> t{};
    for (int c = 0; c < CELLS; ++c) {
        for (int p : GEO.peers[c]) {
            if (p < 64) {
                t[c].lo |= 1ull << p;
            } else {
                t[c].hi |= 1ull << (p - 64);
            }
        }
    }
    return t;
}();
constexpr CellSet ALL_CELLS{~0ull, (1ull << (CELLS - 64)) - 1};

// Calls f(mask) for every k-element subset of the set bits of `items` (a 9-bit mask).
template <typename F>
bool forSubsets(Mask items, int k, Mask chosen, F&& f) {
    if (k == 0) {
        return f(chosen);
    }
    while (items) {
        if (popcount(items) < k) {
            return false;
        }
        Mask bit = items & static_cast<Mask>(-items);
        items ^= bit;
        if (forSubsets(items, k - 1, static_cast<Mask>(chosen | bit), f)) {
            return true;
        }
    }
    return false;
}

// Calls f(i) for every set bit i of `m`, lowest first.
template <typename F>
void forBits(unsigned m, F&& f) {
    for (; m; m &= m - 1) {
        f(__builtin_ctz(m));
    }
}

// The union of spread(i) over the set bits i of `items`.
template <typename F>
Mask unionOver(Mask items, F&& spread) {
    Mask all = 0;
    forBits(items, [&](int i) { all |= spread(i); });
    return all;
}

// The items i of nine whose spread(i) has between `least` and `most` bits.
template <typename F>
Mask itemsWith(int least, int most, F&& spread) {
    Mask out = 0;
    for (int i = 0; i < 9; ++i) {
        const int n = popcount(spread(i));
        if (n >= least && n <= most) {
            out |= static_cast<Mask>(1u << i);
        }
    }
    return out;
}

}  // namespace

namespace detail {

class Ladder {
  public:
    Ladder(const Digits& puzzle, std::vector<Step>* trace, const Digits* solution = nullptr)
        : value_(puzzle), trace_(trace), solution_(solution) {
        for (int c = 0; c < CELLS; ++c) {
            cand_[c] = value_[c] ? 0 : ALL_DIGITS;
            empty_ += value_[c] == 0;
        }
        for (int c = 0; c < CELLS; ++c) {
            if (value_[c]) {
                for (int p : GEO.peers[c]) {
                    cand_[p] &= static_cast<Mask>(~bitOf(value_[c]));
                }
            }
        }
    }

    // One deduction with the easiest technique in `allowed` (plus a guess when the solution is
    // known); false when stuck or broken.
    bool step(TechniqueSet allowed) {
        if (broken_ || empty_ == 0) {
            return false;
        }
        if (solution_ != nullptr) {
            allowed |= only(Technique::Guess);
        }
        for (int t = 0; t < TECHNIQUE_COUNT; ++t) {
            if (!(allowed & (1u << t))) {
                continue;
            }
            step_.eliminations.clear();
            step_.pattern.clear();
            step_.cell = -1;
            step_.technique = static_cast<Technique>(t);
            bool progressed = apply(step_.technique);
            if (broken_) {
                return false;
            }
            if (progressed) {
                return true;
            }
        }
        return false;
    }

    Grade run(TechniqueSet allowed) {
        Grade g;
        g.contradiction = !givensConsistent(value_);
        while (!g.contradiction && empty_ > 0) {
            const int open = measureSingles_ ? openSingles() : 0;
            if (!step(allowed)) {
                g.contradiction = broken_;
                break;
            }
            Technique t = step_.technique;
            ++g.steps;
            ++g.uses[static_cast<int>(t)];
            g.score += INFO[static_cast<int>(t)].weight;
            if (t > g.hardest) {
                g.hardest = t;
            }
            if (measureSingles_ && t <= Technique::HiddenSingle && open > 0) {
                g.scarcity += SCARCITY_POINTS / open;
            }
            if (trace_ != nullptr) {
                trace_->push_back(step_);
            }
        }
        g.solved = !g.contradiction && empty_ == 0;
        g.grid = value_;
        return g;
    }

    void measureSingles() { measureSingles_ = true; }

    // Cells a single would fill now: a full house, a naked single or a hidden single.
    int openSingles() {
        computePositions();
        CellSet open;
        for (int c = 0; c < CELLS; ++c) {
            if (value_[c] == 0 && popcount(cand_[c]) == 1) {
                open.add(c);
            }
        }
        for (int u = 0; u < UNITS; ++u) {
            for (int d = 0; d < 9; ++d) {
                Mask p = pos_[u][d];
                if (p && (p & (p - 1)) == 0) {
                    open.add(GEO.unitCells[u][__builtin_ctz(p)]);
                }
            }
        }
        return open.size();
    }

    const Step& last() const { return step_; }
    const Digits& digits() const { return value_; }
    Mask candidates(int cell) const { return cand_[cell]; }
    bool broken() const { return broken_; }
    void markBroken() { broken_ = true; }

  private:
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
            case Technique::FinnedXWing:
                return finnedFish(2);
            case Technique::WWing:
                return wWing();
            case Technique::UniqueRectangle:
                return uniqueRectangle();
            case Technique::XChain:
                return chains(true);
            case Technique::FinnedSwordfish:
                return finnedFish(3);
            case Technique::FinnedJellyfish:
                return finnedFish(4);
            case Technique::AlsXz:
                return alsXz();
            case Technique::Aic:
                return chains(false);
            case Technique::ForcingChain:
                return forcingChain();
            case Technique::Guess:
                return guess();
        }
        return false;
    }

    // --- applying deductions ---

    bool place(int cell, int digit) {
        Mask bit = bitOf(digit);
        if (!(cand_[cell] & bit)) {
            broken_ = true;
            return false;
        }
        value_[cell] = static_cast<std::uint8_t>(digit);
        cand_[cell] = 0;
        --empty_;
        for (int p : GEO.peers[cell]) {
            cand_[p] &= static_cast<Mask>(~bit);
        }
        step_.cell = cell;
        step_.digit = digit;
        return true;
    }

    // Queues the removal of `m` from `cell`; only candidates still present count.
    void remove(int cell, Mask m) {
        m &= cand_[cell];
        if (m) {
            for (auto& e : step_.eliminations) {
                if (e.first == cell) {
                    e.second |= m;
                    return;
                }
            }
            step_.eliminations.emplace_back(static_cast<std::uint8_t>(cell), m);
        }
    }

    // Adds a cell of the pattern with the candidates the proof uses there.
    void mark(int cell, Mask m) {
        for (auto& e : step_.pattern) {
            if (e.first == cell) {
                e.second |= m;
                return;
            }
        }
        step_.pattern.emplace_back(static_cast<std::uint8_t>(cell), m);
    }

    // Applies the queued removals; true when there was at least one. Without any, the pattern
    // marked for them is dropped too.
    bool commit() {
        if (step_.eliminations.empty()) {
            step_.pattern.clear();
            return false;
        }
        for (auto [cell, m] : step_.eliminations) {
            cand_[cell] &= static_cast<Mask>(~m);
            if (cand_[cell] == 0) {
                broken_ = true;
            }
        }
        return true;
    }

    // Where each digit can still go in each unit, as a mask of unit indexes (bit i = i-th cell).
    void computePositions() {
        for (int u = 0; u < UNITS; ++u) {
            pos_[u].fill(0);
            for (int i = 0; i < 9; ++i) {
                for (Mask m = cand_[GEO.unitCells[u][i]]; m; m &= static_cast<Mask>(m - 1)) {
                    pos_[u][__builtin_ctz(m)] |= static_cast<Mask>(1u << i);
                }
            }
        }
    }

    Mask placedIn(int u) const {
        Mask m = 0;
        for (int c : GEO.unitCells[u]) {
            if (value_[c]) {
                m |= bitOf(value_[c]);
            }
        }
        return m;
    }

    void markUnitExcept(int u, int cell) {
        for (int c : GEO.unitCells[u]) {
            if (c != cell) {
                mark(c, 0);
            }
        }
    }

    // Marks the cells of unit `u` whose index bit is in `where`, with `m` of their candidates.
    void markIn(int u, Mask where, Mask m) {
        for (; where; where &= static_cast<Mask>(where - 1)) {
            int c = GEO.unitCells[u][__builtin_ctz(where)];
            mark(c, cand_[c] & m);
        }
    }

    // --- singles ---

    bool fullHouse() {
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
                markUnitExcept(u, last);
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
            if (cand_[c] == 0) {
                broken_ = true;
                return false;
            }
            if ((cand_[c] & (cand_[c] - 1)) == 0) {
                mark(c, cand_[c]);
                return place(c, lowDigit(cand_[c]));
            }
        }
        return false;
    }

    bool hiddenSingle() {
        computePositions();
        // Boxes first: that is where people look for them.
        for (int k = 0; k < UNITS; ++k) {
            int u = (k + 18) % UNITS;
            Mask open = static_cast<Mask>(ALL_DIGITS & ~placedIn(u));
            for (Mask m = open; m; m &= static_cast<Mask>(m - 1)) {
                int d = __builtin_ctz(m);
                Mask p = pos_[u][d];
                if (p == 0) {
                    broken_ = true;
                    return false;
                }
                if ((p & (p - 1)) == 0) {
                    markUnitExcept(u, GEO.unitCells[u][__builtin_ctz(p)]);
                    return place(GEO.unitCells[u][__builtin_ctz(p)], d + 1);
                }
            }
        }
        return false;
    }

    // --- locked candidates ---

    bool pointing() {
        computePositions();
        for (int b = 0; b < 9; ++b) {
            int u = 18 + b;
            for (int d = 0; d < 9; ++d) {
                Mask p = pos_[u][d];
                if (popcount(p) < 2) {
                    continue;
                }
                for (int i = 0; i < 3; ++i) {
                    int line = -1;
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
                    markIn(u, p, bitOf(d + 1));
                    if (commit()) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    bool claiming() {
        computePositions();
        for (int u = 0; u < 18; ++u) {
            for (int d = 0; d < 9; ++d) {
                Mask p = pos_[u][d];
                if (popcount(p) < 2) {
                    continue;
                }
                for (int i = 0; i < 3; ++i) {
                    if ((p & ROW_IN_BOX[i]) != p) {
                        continue;
                    }
                    int box = boxOf(GEO.unitCells[u][i * 3]);
                    for (int c : GEO.unitCells[18 + box]) {
                        bool inLine = u < 9 ? rowOf(c) == u : colOf(c) == u - 9;
                        if (!inLine) {
                            remove(c, bitOf(d + 1));
                        }
                    }
                    markIn(u, p, bitOf(d + 1));
                    if (commit()) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // --- subsets and fish: k items whose masks together span only k bits ---

    // Items are the cells or digits of a unit, or the base lines of a fish; spread(i) is the
    // item's mask (a cell's digits, a digit's places, a line's places of the digit). k items of
    // two to k bits each that span k bits together lock those bits; act(chosen, spanned) queues
    // what that removes and marks the pattern. Nothing to find unless more than k items are open.
    template <typename Spread, typename Act>
    bool lockedSet(int k, Spread&& spread, Act&& act) {
        if (popcount(itemsWith(1, 9, spread)) <= k) {
            return false;
        }
        return forSubsets(itemsWith(2, k, spread), k, 0, [&](Mask chosen) {
            const Mask spanned = unionOver(chosen, spread);
            if (popcount(spanned) != k) {
                return false;
            }
            act(chosen, spanned);
            return commit();
        });
    }

    bool nakedSubset(int k) {
        for (int u = 0; u < UNITS; ++u) {
            const auto& cells = GEO.unitCells[u];
            bool found = lockedSet(
                k, [&](int i) { return cand_[cells[i]]; },
                [&](Mask chosen, Mask digits) {
                    forBits(ALL_INDEXES & ~chosen, [&](int i) { remove(cells[i], digits); });
                    markIn(u, chosen, digits);
                });
            if (found) {
                return true;
            }
        }
        return false;
    }

    bool hiddenSubset(int k) {
        computePositions();
        for (int u = 0; u < UNITS; ++u) {
            const auto& cells = GEO.unitCells[u];
            bool found = lockedSet(
                k, [&](int d) { return pos_[u][d]; },
                [&](Mask digits, Mask where) {
                    forBits(where, [&](int i) {
                        remove(cells[i], static_cast<Mask>(ALL_DIGITS & ~digits));
                    });
                    markIn(u, where, digits);
                });
            if (found) {
                return true;
            }
        }
        return false;
    }

    // Removes the digit from the cells of the `covers` lines outside the base `lines` (only those
    // in box `box` when it is not -1).
    void removeInCovers(int cover, Mask covers, Mask lines, Mask bit, int box = -1) {
        forBits(covers, [&](int j) {
            const auto& cells = GEO.unitCells[cover + j];
            forBits(ALL_INDEXES & ~lines, [&](int i) {
                if (box < 0 || boxOf(cells[i]) == box) {
                    remove(cells[i], bit);
                }
            });
        });
    }

    void markLines(int base, Mask lines, int d) {
        forBits(lines, [&](int i) { markIn(base + i, pos_[base + i][d], bitOf(d + 1)); });
    }

    // k rows (or columns) whose places of a digit lie in only k columns (or rows).
    bool fish(int k) {
        computePositions();
        for (int d = 0; d < 9; ++d) {
            for (int orient = 0; orient < 2; ++orient) {
                int base = orient == 0 ? 0 : 9;   // base units: rows, then columns
                int cover = orient == 0 ? 9 : 0;  // cover units: columns, then rows
                bool found = lockedSet(
                    k, [&](int i) { return pos_[base + i][d]; },
                    [&](Mask lines, Mask covered) {
                        removeInCovers(cover, covered, lines, bitOf(d + 1));
                        markLines(base, lines, d);
                    });
                if (found) {
                    return true;
                }
            }
        }
        return false;
    }

    // --- wings ---

    // Calls f(p) for every cell p that sees all of `cells`, in the order of the first one's peers.
    template <typename F>
    static void eachSeeingAll(std::initializer_list<int> cells, F&& f) {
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
                f(p);
            }
        }
    }

    // Removes `z` from every cell that sees all of `cells`.
    void removeSeenByAll(std::initializer_list<int> cells, Mask z) {
        eachSeeingAll(cells, [&](int p) { remove(p, z); });
    }

    // True when digit d (0-8) has exactly two places in unit u: cells a < b.
    bool linkIn(int u, int d, int& a, int& b) const {
        const Mask p = pos_[u][d];
        if (popcount(p) != 2) {
            return false;
        }
        a = GEO.unitCells[u][__builtin_ctz(p)];
        b = GEO.unitCells[u][31 - __builtin_clz(p)];
        return true;
    }

    // Calls f(o) for the other end o of every strong link of digit d at cell c, which holds d.
    template <typename F>
    void eachConjugate(int c, int d, F&& f) const {
        for (int u : GEO.unitsOf[c]) {
            int a = 0;
            int b = 0;
            if (linkIn(u, d, a, b)) {
                f(a == c ? b : a);
            }
        }
    }

    // A pivot of `pivotDigits` candidates and two bivalue peers of it (pincers) that pincer()
    // accepts: wing() gives the digit the pattern removes (0: none) from the cells that see both
    // pincers, and the pivot too when `pivotSees`. Each pair of pincers is tried once, or in both
    // orders when `bothOrders`.
    template <typename Pincer, typename Wing>
    bool wings(int pivotDigits, bool bothOrders, bool pivotSees, Pincer&& pincer, Wing&& wing) {
        for (int p = 0; p < CELLS; ++p) {
            const Mask pm = cand_[p];
            if (popcount(pm) != pivotDigits) {
                continue;
            }
            for (int i = 0; i < 20; ++i) {
                const int q1 = GEO.peers[p][i];
                const Mask m1 = cand_[q1];
                if (popcount(m1) != 2 || !pincer(pm, m1)) {
                    continue;
                }
                for (int j = bothOrders ? 0 : i + 1; j < 20; ++j) {
                    const int q2 = GEO.peers[p][j];
                    const Mask m2 = cand_[q2];
                    if (q2 == q1 || popcount(m2) != 2 || !pincer(pm, m2)) {
                        continue;
                    }
                    const Mask z = wing(pm, m1, m2);
                    if (z == 0) {
                        continue;
                    }
                    if (pivotSees) {
                        removeSeenByAll({p, q1, q2}, z);
                    } else {
                        removeSeenByAll({q1, q2}, z);
                    }
                    mark(p, pm);
                    mark(q1, m1);
                    mark(q2, m2);
                    if (commit()) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // Pivot {x, y}, pincers {x, z} and {y, z}: whichever digit the pivot holds, a pincer is z.
    bool xyWing() {
        return wings(
            2, true, false, [](Mask pm, Mask m) { return popcount(m & pm) == 1; },
            [](Mask pm, Mask m1, Mask m2) {
                const Mask z = m1 & m2;
                return popcount(z) == 1 && !(z & pm) && ((m1 | m2) & pm) == pm ? z : Mask{0};
            });
    }

    // Pivot {x, y, z}, pincers {x, z} and {y, z}: one of the three is z.
    bool xyzWing() {
        return wings(
            3, false, true, [](Mask pm, Mask m) { return (m & pm) == m; },
            [](Mask, Mask m1, Mask m2) { return m1 == m2 ? Mask{0} : Mask(m1 & m2); });
    }

    // --- single-digit colouring over conjugate pairs ---

    bool simpleColouring() {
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
                colour[start] = components * 2;
                queue[tail++] = static_cast<std::uint8_t>(start);
                while (head < tail) {
                    int c = queue[head++];
                    eachConjugate(c, d, [&](int o) {
                        if (colour[o] < 0) {
                            colour[o] = colour[c] ^ 1;
                            queue[tail++] = static_cast<std::uint8_t>(o);
                        }
                    });
                }
                if (tail >= 3 && colourDeductions(queue.data(), tail, colour, bit)) {
                    return true;
                }
                ++components;
            }
        }
        return false;
    }

    bool colourDeductions(const std::uint8_t* cells, int n, const std::array<int, CELLS>& colour,
                          Mask bit) {
        // Wrap: two cells of one colour see each other, so that colour is false everywhere.
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (colour[cells[i]] == colour[cells[j]] && sees(cells[i], cells[j])) {
                    int wrong = colour[cells[i]];
                    for (int k = 0; k < n; ++k) {
                        if (colour[cells[k]] == wrong) {
                            remove(cells[k], bit);
                        }
                        mark(cells[k], bit);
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
        if (!step_.eliminations.empty()) {
            for (int i = 0; i < n; ++i) {
                mark(cells[i], bit);
            }
        }
        return commit();
    }

    // --- XY-chains of bivalue cells, shortest first ---

    bool xyChain() {
        for (int length = 4; length <= MAX_CHAIN; ++length) {
            for (int s = 0; s < CELLS; ++s) {
                if (popcount(cand_[s]) != 2) {
                    continue;
                }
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
            Mask other = static_cast<Mask>(m ^ carried);
            chain_[n] = next;
            if (n + 1 == length) {
                if (other == z) {
                    // Either the first or the last cell holds z: cells seeing both lose it.
                    removeSeenByAll({chain_[0], next}, z);
                    if (!step_.eliminations.empty()) {
                        for (int i = 0; i < length; ++i) {
                            mark(chain_[i], cand_[chain_[i]]);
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

    // --- finned and sashimi fish ---

    // k base lines hold the digit only in k cover lines, apart from fins that all lie in one
    // box. Either a fin is true, or the fish stands: a cover-line cell outside the base lines
    // that sees every fin is false in both cases.
    bool finnedFish(int k) {
        computePositions();
        for (int d = 0; d < 9; ++d) {
            const Mask bit = bitOf(d + 1);
            for (int orient = 0; orient < 2; ++orient) {
                const int base = orient == 0 ? 0 : 9;
                const int cover = orient == 0 ? 9 : 0;
                auto places = [&](int i) { return pos_[base + i][d]; };
                bool found = forSubsets(itemsWith(1, k + 3, places), k, 0, [&](Mask lines) {
                    const Mask all = unionOver(lines, places);
                    if (popcount(all) <= k) {
                        return false;  // a plain fish, or less
                    }
                    // The fins share one box: a third of the base lines (`band`) crossed with a
                    // third of the cover lines (`stack`). Everything outside it must be covered;
                    // the covers left to choose come from the stack.
                    for (int band = 0; band < 3; ++band) {
                        if (!(lines & (7u << (band * 3)))) {
                            continue;
                        }
                        for (int stack = 0; stack < 3; ++stack) {
                            const Mask stackLines = static_cast<Mask>(7u << (stack * 3));
                            Mask required = 0;
                            for (Mask m = lines; m; m &= static_cast<Mask>(m - 1)) {
                                int i = __builtin_ctz(m);
                                Mask p = pos_[base + i][d];
                                required |= i / 3 == band ? static_cast<Mask>(p & ~stackLines) : p;
                            }
                            const int free = k - popcount(required);
                            if (free < 0) {
                                continue;
                            }
                            Mask extra = static_cast<Mask>(all & stackLines & ~required);
                            if (popcount(extra) <= free) {
                                continue;  // no fin left outside the covers
                            }
                            bool hit = forSubsets(extra, free, required, [&](Mask covers) {
                                return finnedFishWith(d, bit, base, cover, lines, covers);
                            });
                            if (hit) {
                                return true;
                            }
                        }
                    }
                    return false;
                });
                if (found) {
                    return true;
                }
            }
        }
        return false;
    }

    bool finnedFishWith(int d, Mask bit, int base, int cover, Mask lines, Mask covers) {
        int finBox = -1;
        for (Mask m = lines; m; m &= static_cast<Mask>(m - 1)) {
            int line = base + __builtin_ctz(m);
            Mask fins = pos_[line][d] & static_cast<Mask>(~covers);
            for (; fins; fins &= static_cast<Mask>(fins - 1)) {
                int box = boxOf(GEO.unitCells[line][__builtin_ctz(fins)]);
                if (finBox >= 0 && box != finBox) {
                    return false;
                }
                finBox = box;
            }
        }
        if (finBox < 0) {
            return false;
        }
        removeInCovers(cover, covers, lines, bit, finBox);
        if (step_.eliminations.empty()) {
            return false;
        }
        markLines(base, lines, d);
        return commit();
    }

    // --- W-wing: two equal bivalue cells {x, y} joined by a strong link on x ---

    bool wWing() {
        computePositions();
        for (int a = 0; a < CELLS; ++a) {
            const Mask m = cand_[a];
            if (popcount(m) != 2) {
                continue;
            }
            for (int b = a + 1; b < CELLS; ++b) {
                if (cand_[b] != m || sees(a, b)) {
                    continue;
                }
                for (Mask xs = m; xs; xs &= static_cast<Mask>(xs - 1)) {
                    const int x = __builtin_ctz(xs);
                    const Mask y = static_cast<Mask>(m & ~(1u << x));
                    for (int u = 0; u < UNITS; ++u) {
                        int p1 = 0;
                        int p2 = 0;
                        if (!linkIn(u, x, p1, p2)) {
                            continue;
                        }
                        if (p1 == a || p1 == b || p2 == a || p2 == b) {
                            continue;
                        }
                        // One end of the link is x, so a or b is not x: one of them is y.
                        if (!((sees(p1, a) && sees(p2, b)) || (sees(p1, b) && sees(p2, a)))) {
                            continue;
                        }
                        removeSeenByAll({a, b}, y);
                        if (!step_.eliminations.empty()) {
                            mark(a, m);
                            mark(b, m);
                            mark(p1, static_cast<Mask>(1u << x));
                            mark(p2, static_cast<Mask>(1u << x));
                        }
                        if (commit()) {
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    // --- unique rectangles: four open cells in two rows, two columns and two boxes ---

    // The puzzle has one solution, so {a, b} in all four cells of such a rectangle (a deadly
    // pattern: the two digits could swap) cannot be the end: some cell holds something else.
    bool uniqueRectangle() {
        computePositions();
        for (int r1 = 0; r1 < 9; ++r1) {
            for (int r2 = r1 + 1; r2 < 9; ++r2) {
                for (int c1 = 0; c1 < 9; ++c1) {
                    for (int c2 = c1 + 1; c2 < 9; ++c2) {
                        if ((r1 / 3 == r2 / 3) == (c1 / 3 == c2 / 3)) {
                            continue;  // one box or four boxes
                        }
                        const int cells[4] = {r1 * 9 + c1, r1 * 9 + c2, r2 * 9 + c1, r2 * 9 + c2};
                        Mask common = ALL_DIGITS;
                        for (int c : cells) {
                            common &= cand_[c];
                        }
                        if (popcount(common) < 2) {
                            continue;
                        }
                        bool found = forSubsets(common, 2, 0,
                                                [&](Mask ab) { return rectangleWith(cells, ab); });
                        if (found) {
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    bool rectangleWith(const int (&cells)[4], Mask ab) {
        int floor[4];
        int roof[4];
        int nf = 0;
        int nr = 0;
        for (int c : cells) {
            (cand_[c] == ab ? floor[nf++] : roof[nr++]) = c;
        }
        for (int c : cells) {
            mark(c, ab);
        }
        if (nf == 3) {
            // Type 1: the fourth cell is not a or b.
            remove(roof[0], ab);
            return commit();
        }
        if (nf == 2 && (rowOf(roof[0]) == rowOf(roof[1]) || colOf(roof[0]) == colOf(roof[1]))) {
            const Mask e0 = static_cast<Mask>(cand_[roof[0]] & ~ab);
            const Mask e1 = static_cast<Mask>(cand_[roof[1]] & ~ab);
            if (e0 == e1 && popcount(e0) == 1) {
                // Type 2: one of the roof cells holds the extra digit.
                removeSeenByAll({roof[0], roof[1]}, e0);
                if (commit()) {
                    return true;
                }
                for (int c : cells) {
                    mark(c, ab);
                }
            }
            // Type 4: a is confined to the roof in a unit they share, so neither can be b.
            for (int u : GEO.unitsOf[roof[0]]) {
                bool shared = false;
                for (int v : GEO.unitsOf[roof[1]]) {
                    shared |= u == v;
                }
                if (!shared) {
                    continue;
                }
                for (Mask as = ab; as; as &= static_cast<Mask>(as - 1)) {
                    int a = __builtin_ctz(as);
                    if (popcount(pos_[u][a]) == 2) {
                        Mask b = static_cast<Mask>(ab & ~(1u << a));
                        remove(roof[0], b);
                        remove(roof[1], b);
                        if (commit()) {
                            return true;
                        }
                        for (int c : cells) {
                            mark(c, ab);
                        }
                    }
                }
            }
        }
        step_.pattern.clear();
        return false;
    }

    // --- almost locked sets ---

    struct Als {
        CellSet cells;
        Mask digits;
        std::array<CellSet, 9> where;  // cells of the set holding each digit
        std::array<CellSet, 9> seen;   // cells that see every cell of the set holding each digit
        int size;
    };

    // Every set of n open cells in one unit holding n + 1 digits, up to four cells (larger ones are
    // rare in human play and costly to search).
    std::vector<Als> almostLockedSets() const {
        std::vector<Als> out;
        for (int u = 0; u < UNITS; ++u) {
            Mask open = 0;
            for (int i = 0; i < 9; ++i) {
                if (cand_[GEO.unitCells[u][i]]) {
                    open |= static_cast<Mask>(1u << i);
                }
            }
            for (int n = 1; n <= MAX_ALS && n < popcount(open); ++n) {
                forSubsets(open, n, 0, [&](Mask pick) {
                    Mask digits = 0;
                    for (Mask m = pick; m; m &= static_cast<Mask>(m - 1)) {
                        digits |= cand_[GEO.unitCells[u][__builtin_ctz(m)]];
                    }
                    if (popcount(digits) != n + 1) {
                        return false;
                    }
                    Als a{};
                    a.digits = digits;
                    a.size = n;
                    for (Mask m = pick; m; m &= static_cast<Mask>(m - 1)) {
                        int c = GEO.unitCells[u][__builtin_ctz(m)];
                        a.cells.add(c);
                        for (Mask dm = cand_[c]; dm; dm &= static_cast<Mask>(dm - 1)) {
                            a.where[__builtin_ctz(dm)].add(c);
                        }
                    }
                    out.push_back(a);
                    return false;
                });
            }
        }
        // Smallest first; the same cells found through another unit count once.
        auto key = [](const Als& x) { return std::tuple(x.size, x.cells.lo, x.cells.hi); };
        std::sort(out.begin(), out.end(),
                  [&](const Als& x, const Als& y) { return key(x) < key(y); });
        out.erase(std::unique(out.begin(), out.end(),
                              [](const Als& x, const Als& y) { return x.cells == y.cells; }),
                  out.end());
        for (Als& a : out) {
            for (Mask m = a.digits; m; m &= static_cast<Mask>(m - 1)) {
                int d = __builtin_ctz(m);
                a.seen[d] = seenByAll(a.where[d]);
            }
        }
        return out;
    }

    static CellSet seenByAll(const CellSet& s) {
        CellSet r = ALL_CELLS;
        s.each([&](int c) { r = r & PEER_SETS[c]; });
        return r;
    }

    // Two almost locked sets with a restricted common digit x (every x of one sees every x of
    // the other, so at most one holds x): then one of them is locked without x, and a digit z both
    // hold must sit in one of them. Cells seeing every z of both lose z. Smallest sets first.
    bool alsXz() {
        const std::vector<Als> sets = almostLockedSets();
        std::array<CellSet, 9> holding{};
        for (int c = 0; c < CELLS; ++c) {
            for (Mask m = cand_[c]; m; m &= static_cast<Mask>(m - 1)) {
                holding[__builtin_ctz(m)].add(c);
            }
        }
        // sizeStart[s]: the first set of s cells (sets are sorted by size).
        std::array<std::size_t, 7> sizeStart{};
        for (int sz = 1; sz <= 6; ++sz) {
            sizeStart[sz] = static_cast<std::size_t>(
                std::lower_bound(sets.begin(), sets.end(), sz,
                                 [](const Als& a, int v) { return a.size < v; }) -
                sets.begin());
        }
        for (int total = 2; total <= 2 * MAX_ALS; ++total) {
            for (std::size_t i = 0; i < sets.size() && sets[i].size < total; ++i) {
                const Als& a = sets[i];
                const int want = total - a.size;
                if (want < a.size || want > MAX_ALS) {
                    continue;  // each pair once: the smaller set first
                }
                for (std::size_t j = std::max(i + 1, sizeStart[want]); j < sizeStart[want + 1];
                     ++j) {
                    const Als& b = sets[j];
                    if (!(a.cells & b.cells).empty() || popcount(a.digits & b.digits) < 2) {
                        continue;
                    }
                    if (alsPair(a, b, holding) || alsPair(b, a, holding)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    bool alsPair(const Als& a, const Als& b, const std::array<CellSet, 9>& holding) {
        const Mask common = a.digits & b.digits;
        for (Mask xs = common; xs; xs &= static_cast<Mask>(xs - 1)) {
            const int x = __builtin_ctz(xs);
            const CellSet bx = b.where[x];
            if ((a.seen[x] & bx) != bx) {
                continue;
            }
            for (Mask zs = static_cast<Mask>(common & ~(1u << x)); zs; zs &= zs - 1) {
                const int z = __builtin_ctz(zs);
                CellSet targets = a.seen[z] & b.seen[z] & holding[z];
                targets = targets.minus(a.cells | b.cells);
                targets.each([&](int c) { remove(c, bitOf(z + 1)); });
            }
            if (!step_.eliminations.empty()) {
                (a.cells | b.cells).each([&](int c) { mark(c, cand_[c]); });
            }
            if (commit()) {
                return true;
            }
        }
        return false;
    }

    // --- chains over the implication graph of candidates ---
    //
    // Node (cell, digit). A strong link (the only two places of a digit in a unit, or the two
    // digits of a bivalue cell) says: one off, so the other on. A weak link (two digits of one
    // cell, or one digit in two cells that see each other) says: one on, so the other off.
    // Following strong and weak links in turn from "A off" to "B on" proves A or B is true, so
    // whatever is weakly linked to both is false. Reaching "A on" from "A off" proves A.
    // `oneDigit` keeps to links of a single digit (X-chains). Shortest chain first.

    static int node(int cell, int d) { return cell * 9 + d; }

    bool chains(bool oneDigit) {
        computePositions();
        constexpr int STATES = CELLS * 9 * 2;
        std::array<std::int16_t, STATES> parent;
        std::array<std::uint8_t, STATES> depth;
        std::array<std::int16_t, STATES> queue;
        int bestLength = 1 << 30;
        std::vector<int> bestChain;
        std::vector<std::pair<std::uint8_t, Mask>> bestRemovals;
        int bestPlace = -1;
        auto strongFrom = [&](int n, auto&& visit) {
            int c = n / 9;
            int d = n % 9;
            if (!oneDigit && popcount(cand_[c]) == 2) {
                visit(node(c, __builtin_ctz(cand_[c] & ~(1u << d))));
            }
            eachConjugate(c, d, [&](int o) { visit(node(o, d)); });
        };
        auto weakFrom = [&](int n, auto&& visit) {
            int c = n / 9;
            int d = n % 9;
            if (!oneDigit) {
                for (Mask m = static_cast<Mask>(cand_[c] & ~(1u << d)); m; m &= m - 1) {
                    visit(node(c, __builtin_ctz(m)));
                }
            }
            for (int p : GEO.peers[c]) {
                if (cand_[p] & (1u << d)) {
                    visit(node(p, d));
                }
            }
        };
        for (int start = 0; start < CELLS * 9; ++start) {
            if (!(cand_[start / 9] & (1u << (start % 9)))) {
                continue;
            }
            parent.fill(-1);
            int head = 0;
            int tail = 0;
            const int s0 = start * 2;  // state = node * 2 + (1 when on)
            parent[s0] = static_cast<std::int16_t>(s0);
            depth[s0] = 0;
            queue[tail++] = static_cast<std::int16_t>(s0);
            bool done = false;
            while (head < tail && !done) {
                const int s = queue[head++];
                if (depth[s] + 1 >= bestLength || depth[s] >= 40) {
                    break;
                }
                const bool on = s & 1;
                auto push = [&](int m) {
                    const int t = m * 2 + (on ? 0 : 1);
                    if (done || parent[t] >= 0) {
                        return;
                    }
                    parent[t] = static_cast<std::int16_t>(s);
                    depth[t] = static_cast<std::uint8_t>(depth[s] + 1);
                    queue[tail++] = static_cast<std::int16_t>(t);
                    if (on) {
                        return;
                    }
                    // An "on" node ends a chain: A off leads to it, so A or it is true.
                    auto removals =
                        m == start ? decltype(bestRemovals){} : weakToBoth(start, m, oneDigit);
                    if (m != start && removals.empty()) {
                        return;
                    }
                    done = true;
                    bestLength = depth[t];
                    bestRemovals = std::move(removals);
                    bestPlace = m == start ? start : -1;
                    bestChain.clear();
                    for (int x = t;; x = parent[x]) {
                        bestChain.push_back(x / 2);
                        if (parent[x] == x) {
                            break;
                        }
                    }
                };
                if (on) {
                    weakFrom(s / 2, push);
                } else {
                    strongFrom(s / 2, push);
                }
            }
        }
        if (bestChain.empty()) {
            return false;
        }
        for (auto it = bestChain.rbegin(); it != bestChain.rend(); ++it) {
            mark(*it / 9, bitOf(*it % 9 + 1));
        }
        if (bestPlace >= 0) {
            return place(bestPlace / 9, bestPlace % 9 + 1);
        }
        for (auto [c, m] : bestRemovals) {
            remove(c, m);
        }
        return commit();
    }

    // Candidates other than a and b weakly linked to both.
    std::vector<std::pair<std::uint8_t, Mask>> weakToBoth(int a, int b, bool oneDigit) const {
        std::vector<std::pair<std::uint8_t, Mask>> out;
        const int ca = a / 9;
        const int da = a % 9;
        const int cb = b / 9;
        const int db = b % 9;
        auto add = [&](int c, Mask m) {
            m &= cand_[c];
            if (m) {
                out.emplace_back(static_cast<std::uint8_t>(c), m);
            }
        };
        if (da == db) {
            if (ca == cb) {
                return out;
            }
            eachSeeingAll({ca, cb}, [&](int p) { add(p, static_cast<Mask>(1u << da)); });
        } else if (!oneDigit && ca == cb) {
            add(ca, static_cast<Mask>(ALL_DIGITS & ~(1u << da) & ~(1u << db)));
        } else if (!oneDigit && sees(ca, cb)) {
            add(ca, static_cast<Mask>(1u << db));
            add(cb, static_cast<Mask>(1u << da));
        }
        return out;
    }

    // --- forcing chains: each branch followed through singles and locked candidates ---

    struct Branch {
        Digits value;
        std::array<Mask, CELLS> cand;
        bool broken = false;
    };

    // Places `digit` in `cell` on a copy of the grid and draws what follows: every single, or
    // when `deep`, everything the ladder up to fish finds.
    Branch follow(int cell, int digit, int depth) const {
        if (depth > 0) {
            Ladder sub(*this);
            sub.trace_ = nullptr;
            sub.solution_ = nullptr;
            sub.nested_ = true;
            if (!sub.place(cell, digit)) {
                return Branch{sub.value_, sub.cand_, true};
            }
            sub.run(upTo(Technique::Jellyfish) | (depth > 1 ? only(Technique::ForcingChain) : 0));
            return Branch{sub.value_, sub.cand_, sub.broken_};
        }
        Branch b{value_, cand_, false};
        auto set = [&](int c, int d) {
            if (b.value[c] != 0) {
                b.broken |= b.value[c] != d;
                return;
            }
            if (!(b.cand[c] & bitOf(d))) {
                b.broken = true;
                return;
            }
            b.value[c] = static_cast<std::uint8_t>(d);
            b.cand[c] = 0;
            for (int p : GEO.peers[c]) {
                b.cand[p] &= static_cast<Mask>(~bitOf(d));
            }
        };
        set(cell, digit);
        bool changed = true;
        while (changed && !b.broken) {
            changed = false;
            for (int c = 0; c < CELLS && !b.broken; ++c) {
                if (b.value[c] == 0) {
                    if (b.cand[c] == 0) {
                        b.broken = true;
                    } else if ((b.cand[c] & (b.cand[c] - 1)) == 0) {
                        set(c, lowDigit(b.cand[c]));
                        changed = true;
                    }
                }
            }
            for (int u = 0; u < UNITS && !b.broken; ++u) {
                Mask placed = 0;
                std::array<Mask, 9> where{};
                for (int i = 0; i < 9; ++i) {
                    int c = GEO.unitCells[u][i];
                    if (b.value[c]) {
                        placed |= bitOf(b.value[c]);
                    }
                    for (Mask m = b.cand[c]; m; m &= static_cast<Mask>(m - 1)) {
                        where[__builtin_ctz(m)] |= static_cast<Mask>(1u << i);
                    }
                }
                for (int d = 0; d < 9 && !b.broken; ++d) {
                    if (placed & (1u << d)) {
                        continue;
                    }
                    if (where[d] == 0) {
                        b.broken = true;
                    } else if ((where[d] & (where[d] - 1)) == 0) {
                        set(GEO.unitCells[u][__builtin_ctz(where[d])], d + 1);
                        changed = true;
                    }
                }
            }
        }
        return b;
    }

    // All branches of the pattern end in the same conclusions; a branch that breaks proves its
    // start false.
    bool forcing(const std::vector<std::pair<int, int>>& starts, int deep) {
        std::vector<Branch> branches;
        for (auto [c, d] : starts) {
            branches.push_back(follow(c, d, deep));
            if (branches.back().broken) {
                remove(c, bitOf(d));
                return commit();
            }
        }
        for (int c = 0; c < CELLS; ++c) {
            if (value_[c] != 0) {
                continue;
            }
            const int d = branches[0].value[c];
            bool same = d != 0;
            Mask gone = cand_[c];
            for (const Branch& b : branches) {
                same &= b.value[c] == d;
                gone &= static_cast<Mask>(~(b.cand[c] | (b.value[c] ? bitOf(b.value[c]) : 0)));
            }
            if (same) {
                step_.eliminations.clear();
                return place(c, d);
            }
            remove(c, gone);
        }
        return commit();
    }

    // Branches followed through singles first; only when those prove nothing, through the
    // ladder up to fish (forcing nets), and last through that ladder with forcing chains of
    // singles inside each branch (nested), which finishes even the hardest known puzzles.
    bool forcingChain() {
        if (empty_ > CELLS - 17) {
            return false;  // fewer than 17 givens never have one solution: nothing to force
        }
        for (int depth = 0; depth <= (nested_ ? 0 : 2); ++depth) {
            if (forcingPass(depth)) {
                return true;
            }
        }
        return false;
    }

    // The starts are the pattern: every candidate of a cell, or every place of a digit in a unit.
    bool forcingFrom(const std::vector<std::pair<int, int>>& starts, int deep) {
        for (auto [c, d] : starts) {
            mark(c, bitOf(d));
        }
        if (forcing(starts, deep)) {
            return true;
        }
        step_.pattern.clear();
        return false;
    }

    bool forcingPass(int deep) {
        computePositions();
        // Cells with two, then three candidates.
        for (int n = 2; n <= 3; ++n) {
            for (int c = 0; c < CELLS; ++c) {
                if (popcount(cand_[c]) != n) {
                    continue;
                }
                std::vector<std::pair<int, int>> starts;
                forBits(cand_[c], [&](int d) { starts.emplace_back(c, d + 1); });
                if (forcingFrom(starts, deep)) {
                    return true;
                }
            }
            // Digits with two, then three places in a unit.
            for (int u = 0; u < UNITS; ++u) {
                for (int d = 0; d < 9; ++d) {
                    Mask p = pos_[u][d];
                    if (popcount(p) != n) {
                        continue;
                    }
                    std::vector<std::pair<int, int>> starts;
                    forBits(p, [&](int i) { starts.emplace_back(GEO.unitCells[u][i], d + 1); });
                    if (forcingFrom(starts, deep)) {
                        return true;
                    }
                }
            }
        }
        // Any candidate whose branch breaks.
        for (int c = 0; c < CELLS; ++c) {
            for (Mask m = cand_[c]; m; m &= static_cast<Mask>(m - 1)) {
                if (follow(c, lowDigit(m), deep).broken) {
                    mark(c, static_cast<Mask>(m & -m));
                    remove(c, static_cast<Mask>(m & -m));
                    return commit();
                }
            }
        }
        return false;
    }

    // --- the counted fallback: the solution's digit where the candidates are fewest ---

    bool guess() {
        if (solution_ == nullptr) {
            return false;
        }
        int best = -1;
        for (int c = 0; c < CELLS; ++c) {
            if (value_[c] == 0 && (best < 0 || popcount(cand_[c]) < popcount(cand_[best]))) {
                best = c;
            }
        }
        if (best < 0) {
            return false;
        }
        mark(best, cand_[best]);
        return place(best, (*solution_)[best]);
    }

    Digits value_;
    std::array<Mask, CELLS> cand_{};  // candidates of empty cells; 0 for filled cells
    std::array<std::array<Mask, 9>, UNITS> pos_{};
    std::array<int, MAX_CHAIN> chain_{};
    int empty_ = 0;
    bool broken_ = false;  // a deduction emptied a cell: the givens have no solution
    Step step_;
    std::vector<Step>* trace_;
    const Digits* solution_;
    bool nested_ = false;
    bool measureSingles_ =
        false;  // a branch of a forcing chain: its own forcing chains stay shallow
};

}  // namespace detail

const char* techniqueName(Technique t) {
    return INFO[static_cast<int>(t)].name;
}
int techniqueWeight(Technique t) {
    return INFO[static_cast<int>(t)].weight;
}

Grade grade(const Digits& puzzle, TechniqueSet allowed, std::vector<Step>* trace) {
    detail::Ladder ladder(puzzle, trace);
    return ladder.run(allowed & ALL_TECHNIQUES);
}

Grade gradeSingles(const Digits& puzzle, TechniqueSet allowed) {
    detail::Ladder ladder(puzzle, nullptr);
    ladder.measureSingles();
    return ladder.run(allowed & ALL_TECHNIQUES);
}

Grade gradeWithFallback(const Digits& puzzle, const Digits& solution, std::vector<Step>* trace) {
    detail::Ladder ladder(puzzle, trace, &solution);
    return ladder.run(ALL_TECHNIQUES);
}

StepSolver::StepSolver(const Digits& board, const Digits* solution)
    : ladder_(std::make_unique<detail::Ladder>(board, nullptr, solution)) {
    if (!givensConsistent(board)) {
        ladder_->markBroken();
    }
}
StepSolver::~StepSolver() = default;

const Step* StepSolver::next(TechniqueSet allowed) {
    return ladder_->step(allowed & ALL_TECHNIQUES) ? &ladder_->last() : nullptr;
}
const Digits& StepSolver::digits() const {
    return ladder_->digits();
}
Mask StepSolver::candidates(int cell) const {
    return ladder_->candidates(cell);
}
bool StepSolver::broken() const {
    return ladder_->broken();
}

}  // namespace puzzles
