// Exact solver over band bitboards: for each digit, the cells where it may stand as three 27-bit
// bands (rows 0-2, 3-5, 6-8). Naked and hidden singles and box-line locks propagate on whole
// bands at once. The search branches on a cell with two digits, the one whose digits stand in most
// of its peers, counting a peer with two digits five times (each branch leaves such peers a
// single); failing that, on a digit with two places in a unit; failing that, on the cell with
// fewest digits.
#include "Solver.h"

#include <algorithm>

namespace puzzles {
namespace {

using Band = std::uint32_t;  // bit r * 9 + c is the cell in row r (0-2) and column c of the band

constexpr int BANDS = 3;
constexpr Band ROW = 0x1FF;       // row 0 of a band; row r is ROW << 9r
constexpr Band BOX = 0x1C0E07;    // box 0 of a band; box k is BOX << 3k
constexpr Band COLUMN = 0x40201;  // column 0 of a band; column j is COLUMN << j
constexpr Band SEGMENT = 7;       // one row of one box; row r of box k is SEGMENT << (9r + 3k)

constexpr bool oneBit(Band m) {
    return (m & (m - 1)) == 0;
}

// Exactly two bits set.
constexpr bool twoBits(Band m) {
    const Band rest = m & (m - 1);
    return rest != 0 && oneBit(rest);
}

// peers[c][b]: the cells of band b that see cell c.
struct BandPeers {
    std::array<std::array<Band, BANDS>, CELLS> peers{};
};

constexpr BandPeers makeBandPeers() {
    BandPeers g{};
    for (int c = 0; c < CELLS; ++c) {
        for (int o = 0; o < CELLS; ++o) {
            if (sees(c, o)) {
                g.peers[c][o / 27] |= Band{1} << (o % 27);
            }
        }
    }
    return g;
}

inline constexpr BandPeers PEERS = makeBandPeers();

// One search node. A placed digit keeps its own cell in its bitboard, so every unit always
// holds each digit at least once unless the node is a contradiction.
struct Board {
    std::array<std::array<Band, BANDS>, 9> cand;  // cand[d][b]: where digit d + 1 may stand
    std::array<Band, BANDS> open;                 // cells not placed yet
    unsigned dirty;      // bit d: digit d + 1 changed since hidden singles last looked at it
    unsigned lockDirty;  // the same for box-line locks

    void reset() {
        for (auto& d : cand) {
            d.fill(BAND_ALL);
        }
        open.fill(BAND_ALL);
        dirty = ALL_DIGITS;
        lockDirty = ALL_DIGITS;
    }

    // Places digit d + 1 in `cell`; false when it may not stand there.
    bool place(int cell, int d) {
        const int band = cell / 27;
        const Band bit = Band{1} << (cell % 27);
        if (!(cand[d][band] & bit)) {
            return false;
        }
        unsigned touched = 0;
        for (int e = 0; e < 9; ++e) {
            touched |= ((cand[e][band] & bit) != 0) << e;
            cand[e][band] &= ~bit;
        }
        dirty |= touched;
        lockDirty |= touched;
        for (int b = 0; b < BANDS; ++b) {
            cand[d][b] &= ~PEERS.peers[cell][b];
        }
        cand[d][band] |= bit;
        open[band] &= ~bit;
        return true;
    }

    // Places digit d + 1 in a cell where it is the only digit left: no other digit has the cell
    // to lose, so only its peers change.
    void placeSingle(int cell, int d) {
        dirty |= 1u << d;
        lockDirty |= 1u << d;
        for (int b = 0; b < BANDS; ++b) {
            cand[d][b] &= ~PEERS.peers[cell][b];
        }
        open[cell / 27] &= ~(Band{1} << (cell % 27));
    }

    bool solved() const { return (open[0] | open[1] | open[2]) == 0; }

    static constexpr Band BAND_ALL = (Band{1} << 27) - 1;
};

// Cells of a band by how many digits they may still hold: at least one, two, three.
struct Counts {
    Band once = 0;
    Band twice = 0;
    Band thrice = 0;
};

Counts countBand(const Board& b, int band) {
    Counts k;
    for (const auto& d : b.cand) {
        Band m = d[band];
        k.thrice |= k.twice & m;
        k.twice |= k.once & m;
        k.once |= m;
    }
    return k;
}

// Open cells with a single digit get it. False on a contradiction (an open cell with none).
bool nakedSingles(Board& b, bool& progress) {
    for (int band = 0; band < BANDS; ++band) {
        Counts k = countBand(b, band);
        if (b.open[band] & ~k.once) {
            return false;
        }
        const Band singles = b.open[band] & ~k.twice;
        if (!singles) {
            continue;
        }
        progress = true;
        // Digit by digit: a few masks instead of a search for each cell's digit. A single whose
        // digit went to another single of this pass that sees it is a contradiction.
        unsigned digits = 0;
        for (int d = 0; d < 9; ++d) {
            digits |= ((b.cand[d][band] & singles) != 0) << d;
        }
        for (; digits; digits &= digits - 1) {
            const int d = __builtin_ctz(digits);
            for (Band m = b.cand[d][band] & singles; m; m &= m - 1) {
                if (!(b.cand[d][band] & m & (0u - m))) {
                    return false;
                }
                b.placeSingle(band * 27 + __builtin_ctz(m), d);
            }
        }
    }
    return true;
}

// For each 9-bit row pattern of a band (three boxes of three columns): the bits of the boxes that
// hold exactly one of them, and all three bits of every box that holds any.
constexpr std::array<std::uint16_t, 512> boxTable(bool lone) {
    std::array<std::uint16_t, 512> t{};
    for (unsigned m = 0; m < 512; ++m) {
        for (int k = 0; k < 3; ++k) {
            const unsigned seg = (m >> (3 * k)) & 7;
            if (seg != 0 && (lone ? oneBit(seg) : true)) {
                t[m] = static_cast<std::uint16_t>(t[m] | (lone ? seg : 7u) << (3 * k));
            }
        }
    }
    return t;
}
inline constexpr auto BOX_LONE = boxTable(true);
inline constexpr auto BOX_TOUCHED = boxTable(false);

inline Band lone9(Band m) {
    return oneBit(m) ? m : 0;
}

// Bit d set when digit d + 1 may stand at bit i of `band`. No branch: which digits a cell holds
// is not predictable, and mispredicted branches cost more than these few instructions.
inline unsigned digitsAt(const std::array<std::array<Band, BANDS>, 9>& cand, int band, int i) {
    unsigned digits = 0;
    for (int d = 0; d < 9; ++d) {
        digits |= ((cand[d][band] >> i) & 1) << d;
    }
    return digits;
}

// The cells where a digit has its only place in a row, a column or a box, from its bitboard.
// False when a unit has no place for it.
bool loneCells(const std::array<Band, BANDS>& c, std::array<Band, BANDS>& lone) {
    std::array<std::array<Band, 3>, BANDS> r;  // r[b][i]: row i of band b, as nine column bits
    std::array<Band, BANDS> any;               // columns with a place in the band
    std::array<Band, BANDS> many;              // columns with two or three places in the band
    for (int b = 0; b < BANDS; ++b) {
        r[b] = {c[b] & ROW, (c[b] >> 9) & ROW, c[b] >> 18};
        const auto& [r0, r1, r2] = r[b];
        any[b] = r0 | r1 | r2;
        many[b] = (r0 & r1) | (r0 & r2) | (r1 & r2);
        if (r0 == 0 || r1 == 0 || r2 == 0 || BOX_TOUCHED[any[b]] != ROW) {
            return false;
        }
        const Band box = BOX_LONE[any[b]] & ~Band{BOX_TOUCHED[many[b]]};
        lone[b] = (lone9(r0) | (r0 & box)) | (lone9(r1) | (r1 & box)) << 9 |
                  (lone9(r2) | (r2 & box)) << 18;
    }
    if ((any[0] | any[1] | any[2]) != ROW) {
        return false;
    }
    const Band once =
        (any[0] ^ any[1] ^ any[2]) & ~(many[0] | many[1] | many[2]) & ~(any[0] & any[1] & any[2]);
    for (int b = 0; b < BANDS; ++b) {
        const Band col = once & any[b];
        lone[b] |= (r[b][0] & col) | (r[b][1] & col) << 9 | (r[b][2] & col) << 18;
    }
    return true;
}

// A digit with one place left in a unit goes there. False on a contradiction (a unit without
// a place for a digit, or two units forcing it into cells that see each other). Each digit
// that changed is looked at once; digits the placements change again wait for the naked
// singles those placements make (cheaper per cell) and the next round.
bool hiddenSingles(Board& b, bool& progress) {
    for (unsigned todo = b.dirty; todo; todo &= todo - 1) {
        const int d = __builtin_ctz(todo);
        b.dirty &= ~(1u << d);
        std::array<Band, BANDS> lone;
        if (!loneCells(b.cand[d], lone)) {
            return false;
        }
        for (int band = 0; band < BANDS; ++band) {
            lone[band] &= b.open[band];
        }
        if ((lone[0] | lone[1] | lone[2]) == 0) {
            continue;
        }
        progress = true;
        for (int band = 0; band < BANDS; ++band) {
            for (Band m = lone[band]; m; m &= m - 1) {
                if (!b.place(band * 27 + __builtin_ctz(m), d)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Box-line locks as 3 x 3 matrices of segments, bit 3i + j: in a band, row i of box j; in a
// stack, box i (the band) of column j. A row of the matrix with one segment clears the rest of
// that segment's column, and a column with one clears the rest of its row (pointing and claiming
// both ways), repeated while anything changes. The table holds the segments that stay.
constexpr std::array<std::uint16_t, 512> makeLocks() {
    std::array<std::uint16_t, 512> t{};
    for (unsigned m = 0; m < 512; ++m) {
        unsigned keep = m;
        for (unsigned before = 0; before != keep;) {
            before = keep;
            for (unsigned i = 0; i < 3; ++i) {
                const unsigned row = (keep >> (3 * i)) & 7;
                if (row != 0 && oneBit(row)) {
                    const unsigned j = row == 1 ? 0 : row == 2 ? 1 : 2;
                    keep &= ~(0x49u << j) | (1u << (3 * i + j));
                }
                const unsigned col =
                    ((keep >> i) & 1) | ((keep >> (i + 2)) & 2) | ((keep >> (i + 4)) & 4);
                if (col != 0 && oneBit(col)) {
                    const unsigned r = col == 1 ? 0 : col == 2 ? 1 : 2;
                    keep &= ~(7u << (3 * r)) | (1u << (3 * r + i));
                }
            }
        }
        t[m] = static_cast<std::uint16_t>(keep);
    }
    return t;
}
inline constexpr auto LOCKS = makeLocks();

// Bit k set when box k of a 9-bit row pattern holds any.
constexpr std::array<std::uint8_t, 512> makeBoxesHit() {
    std::array<std::uint8_t, 512> t{};
    for (unsigned m = 0; m < 512; ++m) {
        t[m] = static_cast<std::uint8_t>(((m & 7) != 0) | ((m & 070) != 0) << 1 |
                                         ((m & 0700) != 0) << 2);
    }
    return t;
}
inline constexpr auto BOXES_HIT = makeBoxesHit();

// Applies the box-line locks of every digit, in bands and in stacks; true when one removed a
// candidate.
bool lockedCandidates(Board& b) {
    bool changed = false;
    const unsigned todo = b.lockDirty;
    b.lockDirty = 0;
    for (unsigned left = todo; left; left &= left - 1) {
        const int d = __builtin_ctz(left);
        auto& c = b.cand[d];
        const auto before = c;
        std::array<Band, BANDS> any{};
        for (int band = 0; band < BANDS; ++band) {
            const Band x = c[band];
            const Band r0 = x & ROW;
            const Band r1 = (x >> 9) & ROW;
            const Band r2 = x >> 18;
            any[band] = r0 | r1 | r2;
            const unsigned m = BOXES_HIT[r0] | BOXES_HIT[r1] << 3 | BOXES_HIT[r2] << 6;
            if (const unsigned gone = m & ~LOCKS[m]) {
                Band cut = 0;
                for (unsigned g = gone; g; g &= g - 1) {
                    const int s = __builtin_ctz(g);
                    cut |= SEGMENT << (9 * (s / 3) + 3 * (s % 3));
                }
                c[band] &= ~cut;
            }
        }
        for (int stack = 0; stack < 3; ++stack) {
            const unsigned m = ((any[0] >> (3 * stack)) & 7) | ((any[1] >> (3 * stack)) & 7) << 3 |
                               ((any[2] >> (3 * stack)) & 7) << 6;
            for (unsigned g = m & ~LOCKS[m]; g; g &= g - 1) {
                const int s = __builtin_ctz(g);
                c[s / 3] &= ~(COLUMN << (3 * stack + s % 3));
            }
        }
        if (c != before) {
            b.dirty |= 1u << d;
            b.lockDirty |= 1u << d;
            changed = true;
        }
    }
    return changed;
}

// Singles to a fixed point, then box-line locks while they make progress. False on a
// contradiction.
bool propagate(Board& b) {
    for (;;) {
        bool progress = false;
        if (!nakedSingles(b, progress)) {
            return false;
        }
        if (progress) {
            continue;
        }
        if (!hiddenSingles(b, progress)) {
            return false;
        }
        if (progress) {
            continue;
        }
        if (b.solved() || !lockedCandidates(b)) {
            return true;
        }
    }
}

class Search {
  public:
    explicit Search(int limit) : limit_(limit) {}

    bool load(Board& b, const Digits& puzzle) const {
        b.reset();
        for (int c = 0; c < CELLS; ++c) {
            const int d = puzzle[c];
            if (d > 9 || (d != 0 && !b.place(c, d - 1))) {
                return false;
            }
        }
        return true;
    }

    // Per byte, the number of bits set in that byte of x.
    static std::uint64_t byteCounts(std::uint64_t x) {
        x = x - ((x >> 1) & 0x5555555555555555ull);
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        return (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    }

    // Where each digit stands among the open cells and among the open cells with two digits.
    struct Spread {
        std::array<std::array<Band, BANDS>, 9> open;
        std::array<std::array<Band, BANDS>, 9> two;
    };

    // The open cell with two digits whose branches reach furthest, -1 when there is none. Each
    // digit of the cell scores one for every open peer that holds it and five for a peer with
    // two digits, which that branch leaves a single. Among equals the last found goes.
    static int bestBivalue(const Board& b) {
        std::array<Band, BANDS> two;
        for (int band = 0; band < BANDS; ++band) {
            // Propagation left no open cell with one digit.
            two[band] = b.open[band] & ~countBand(b, band).thrice;
        }
        if ((two[0] | two[1] | two[2]) == 0) {
            return -1;
        }
        Spread s;
        for (int d = 0; d < 9; ++d) {
            for (int band = 0; band < BANDS; ++band) {
                s.open[d][band] = b.cand[d][band] & b.open[band];
                s.two[d][band] = b.cand[d][band] & two[band];
            }
        }
        // Score and cell in one key, so the best is a maximum without a branch, and among equal
        // scores the cell found last (the highest) wins.
        std::uint64_t best = 0;
        scoreBand<0>(s, two[0], best);
        scoreBand<1>(s, two[1], best);
        scoreBand<2>(s, two[2], best);
        return static_cast<int>(best & 127);
    }

    // Scores the cells `cells` of band `band` (each with two digits) into `best`.
    template <int band>
    static void scoreBand(const Spread& s, Band cells, std::uint64_t& best) {
        // The other two bands hold only the cell's column, so their peers share one word.
        constexpr int o1 = band == 0 ? 1 : 0;
        constexpr int o2 = band == 2 ? 1 : 2;
        for (; cells; cells &= cells - 1) {
            const int i = __builtin_ctz(cells);
            const int cell = band * 27 + i;
            const auto& p = PEERS.peers[cell];
            auto among = [&](const std::array<Band, BANDS>& m) {
                return (m[band] & p[band]) | std::uint64_t{(m[o1] & p[o1]) | (m[o2] & p[o2]) << 1}
                                                 << 32;
            };
            auto digitScore = [&](int d) {
                return byteCounts(among(s.open[d])) + (byteCounts(among(s.two[d])) << 2);
            };
            const unsigned digits = digitsAt(s.two, band, i);
            // Byte counts of both digits: at most 200 in all (twenty peers, five each for each
            // digit), so the product's top byte sums them.
            const std::uint64_t score = ((digitScore(__builtin_ctz(digits)) +
                                          digitScore(__builtin_ctz(digits & (digits - 1)))) *
                                         0x0101010101010101ull) >>
                                        56;
            best = std::max(best, score << 7 | static_cast<std::uint64_t>(cell));
        }
    }

    // Searches from `b`, which must not have been propagated yet.
    void run(Board& b) {
        if (propagate(b)) {
            dfs(b);
        }
    }

    SolveResult result;

  private:
    void record(const Board& b) {
        if (result.count++ > 0) {
            return;
        }
        for (int d = 0; d < 9; ++d) {
            for (int band = 0; band < BANDS; ++band) {
                for (Band m = b.cand[d][band]; m; m &= m - 1) {
                    result.solution[band * 27 + __builtin_ctz(m)] =
                        static_cast<std::uint8_t>(d + 1);
                }
            }
        }
    }

    // Tries one choice on a copy of `b`; true when the search is over.
    bool branch(const Board& b, int cell, int d) {
        Board next = b;
        if (next.place(cell, d) && propagate(next)) {
            dfs(next);
        }
        return result.count >= limit_;
    }

    // `b` is propagated and consistent.
    void dfs(Board& b) {
        if (b.solved()) {
            record(b);
            return;
        }
        if (const int cell = bestBivalue(b); cell >= 0) {
            branchOnCell(b, cell);
            return;
        }
        if (branchOnPair(b)) {
            return;
        }
        int best = -1;
        int bestCount = 10;
        for (int c = 0; c < CELLS && bestCount > 3; ++c) {
            if (!(b.open[c / 27] & (Band{1} << (c % 27)))) {
                continue;
            }
            int n = 0;
            for (const auto& d : b.cand) {
                n += (d[c / 27] >> (c % 27)) & 1;
            }
            if (n < bestCount) {
                best = c;
                bestCount = n;
            }
        }
        branchOnCell(b, best);
    }

    void branchOnCell(const Board& b, int cell) {
        for (unsigned digits = digitsAt(b.cand, cell / 27, cell % 27); digits;
             digits &= digits - 1) {
            if (branch(b, cell, __builtin_ctz(digits))) {
                return;
            }
        }
    }

    // A digit not yet placed in a unit with exactly two places: one of them holds it. False when
    // there is no such pair.
    bool branchOnPair(const Board& b) {
        for (int d = 0; d < 9; ++d) {
            const auto& c = b.cand[d];
            for (int band = 0; band < BANDS; ++band) {
                for (int u = 0; u < 6; ++u) {
                    const Band unit = u < 3 ? ROW << (9 * u) : BOX << (3 * (u - 3));
                    const Band m = c[band] & unit;
                    if (twoBits(m) && (b.open[band] & m) == m) {
                        const int first = band * 27 + __builtin_ctz(m);
                        const int second = band * 27 + 31 - __builtin_clz(m);
                        if (!branch(b, first, d)) {
                            branch(b, second, d);
                        }
                        return true;
                    }
                }
            }
        }
        return false;
    }

    int limit_;
};

// The generator's random grids come from this search: the shipped files depend on its exact
// order (first cell with fewest candidates, digits in a seeded order), so it stays as it was.
class SeededSearch {
  public:
    explicit SeededSearch(std::uint64_t seed) : rng_(seed) {}

    bool load(const Digits& puzzle) {
        b_.cand.fill(ALL_DIGITS);
        b_.unitDone.fill(0);
        b_.left = CELLS;
        for (int c = 0; c < CELLS; ++c) {
            int d = puzzle[c];
            if (d == 0) {
                continue;
            }
            if (d > 9) {
                return false;
            }
            // A single candidate here was already placed by propagation from earlier givens.
            if (b_.cand[c] != bitOf(d) && !assign(b_, c, bitOf(d))) {
                return false;
            }
        }
        return true;
    }

    void run() { dfs(b_); }

    SolveResult result;

  private:
    struct MaskBoard {
        std::array<Mask, CELLS> cand;
        std::array<Mask, UNITS> unitDone;
        int left;
    };

    static bool assign(MaskBoard& b, int cell, Mask bit) {
        if (!(b.cand[cell] & bit)) {
            return false;
        }
        std::array<std::uint8_t, CELLS> queue;
        int head = 0;
        int tail = 0;
        b.cand[cell] = bit;
        queue[tail++] = static_cast<std::uint8_t>(cell);
        while (head < tail) {
            int c = queue[head++];
            Mask m = b.cand[c];
            if (m == 0) {
                return false;
            }
            --b.left;
            for (int u : GEO.unitsOf[c]) {
                b.unitDone[u] |= m;
            }
            for (int p : GEO.peers[c]) {
                Mask pm = b.cand[p];
                if (pm & m) {
                    pm &= static_cast<Mask>(~m);
                    b.cand[p] = pm;
                    if (pm == 0) {
                        return false;
                    }
                    if ((pm & (pm - 1)) == 0) {
                        queue[tail++] = static_cast<std::uint8_t>(p);
                    }
                }
            }
        }
        return true;
    }

    static bool hiddenSingles(MaskBoard& b) {
        bool changed = true;
        while (changed) {
            changed = false;
            for (int u = 0; u < UNITS; ++u) {
                if (b.unitDone[u] == ALL_DIGITS) {
                    continue;
                }
                const auto& cells = GEO.unitCells[u];
                Mask once = 0;
                Mask twice = 0;
                for (int c : cells) {
                    twice |= once & b.cand[c];
                    once |= b.cand[c];
                }
                if (once != ALL_DIGITS) {
                    return false;
                }
                Mask exactly = once & static_cast<Mask>(~twice) & static_cast<Mask>(~b.unitDone[u]);
                while (exactly) {
                    Mask bit = exactly & static_cast<Mask>(-exactly);
                    exactly ^= bit;
                    if (b.unitDone[u] & bit) {
                        continue;
                    }
                    int at = -1;
                    for (int c : cells) {
                        if (b.cand[c] & bit) {
                            at = c;
                            break;
                        }
                    }
                    if (at < 0 || !assign(b, at, bit)) {
                        return false;
                    }
                    changed = true;
                }
            }
        }
        return true;
    }

    void dfs(MaskBoard& b) {
        if (!hiddenSingles(b)) {
            return;
        }
        if (b.left == 0) {
            for (int c = 0; c < CELLS; ++c) {
                result.solution[c] = static_cast<std::uint8_t>(lowDigit(b.cand[c]));
            }
            result.count = 1;
            return;
        }
        int best = -1;
        int bestCount = 10;
        for (int c = 0; c < CELLS; ++c) {
            int n = popcount(b.cand[c]);
            if (n > 1 && n < bestCount) {
                best = c;
                bestCount = n;
                if (n == 2) {
                    break;
                }
            }
        }
        std::array<Mask, 9> order;
        int n = 0;
        for (Mask m = b.cand[best]; m; m &= static_cast<Mask>(m - 1)) {
            order[n++] = m & static_cast<Mask>(-m);
        }
        for (int i = n - 1; i > 0; --i) {
            std::swap(order[i], order[rng_.below(i + 1)]);
        }
        for (int i = 0; i < n && result.count == 0; ++i) {
            MaskBoard next = b;
            if (assign(next, best, order[i])) {
                dfs(next);
            }
        }
    }

    Rng rng_;
    MaskBoard b_;
};

}  // namespace

SolveResult countSolutions(const Digits& puzzle, int limit) {
    Search s(limit);
    Board b;
    if (limit > 0 && s.load(b, puzzle)) {
        s.run(b);
    }
    return s.result;
}

SolveResult countSolutions(std::string_view puzzle, int limit) {
    auto digits = parseGrid(puzzle);
    if (!digits) {
        return {};
    }
    return countSolutions(*digits, limit);
}

bool hasSolutionWithout(const Digits& puzzle, int cell, int digit) {
    Search s(1);
    Board b;
    if (s.load(b, puzzle)) {
        b.cand[digit - 1][cell / 27] &= ~(Band{1} << (cell % 27));
        b.dirty |= 1u << (digit - 1);
        b.lockDirty |= 1u << (digit - 1);
        s.run(b);
    }
    return s.result.count > 0;
}

SolveResult randomSolution(const Digits& start, std::uint64_t seed) {
    SeededSearch s(seed);
    if (s.load(start)) {
        s.run();
    }
    return s.result;
}

}  // namespace puzzles
