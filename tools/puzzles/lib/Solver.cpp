// Depth-first solver over candidate masks with naked- and hidden-single propagation.
#include "Solver.h"

namespace puzzles {
namespace {

// One search node. cand[c] is the candidate mask of cell c; a single bit means the digit is
// placed once propagation has run. unitDone[u] holds the digits already placed in unit u.
struct Board {
    std::array<Mask, CELLS> cand;
    std::array<Mask, UNITS> unitDone;
    int left;  // cells not yet placed
};

class Search {
  public:
    Search(int limit, Rng* rng) : limit_(limit), rng_(rng) {}

    bool load(Board& b, const Digits& puzzle) {
        b.cand.fill(ALL_DIGITS);
        b.unitDone.fill(0);
        b.left = CELLS;
        for (int c = 0; c < CELLS; ++c) {
            int d = puzzle[c];
            if (d == 0) {
                continue;
            }
            if (d > 9) {
                return false;
            }
            // A single candidate here was already placed by propagation from earlier givens.
            if (b.cand[c] != bitOf(d) && !assign(b, c, bitOf(d))) {
                return false;
            }
        }
        return true;
    }

    void run(Board& b) { dfs(b); }

    // Forbids `bit` in `cell`, then propagates; false on a contradiction.
    static bool exclude(Board& b, int cell, Mask bit) {
        Mask m = static_cast<Mask>(b.cand[cell] & ~bit);
        if (m == 0) {
            return false;
        }
        if (m == b.cand[cell]) {
            return true;
        }
        if ((m & (m - 1)) == 0) {
            return assign(b, cell, m);
        }
        b.cand[cell] = m;
        return true;
    }

    SolveResult result;

  private:
    // Places `bit` in `cell` and every naked single that follows. False on a contradiction.
    static bool assign(Board& b, int cell, Mask bit) {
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

    // Hidden singles until nothing changes. False on a contradiction.
    static bool hiddenSingles(Board& b) {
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

    // Works on `b` in place; each branch gets its own copy.
    void dfs(Board& b) {
        if (!hiddenSingles(b)) {
            return;
        }
        if (b.left == 0) {
            if (result.count == 0) {
                for (int c = 0; c < CELLS; ++c) {
                    result.solution[c] = static_cast<std::uint8_t>(lowDigit(b.cand[c]));
                }
            }
            ++result.count;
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
        if (rng_ != nullptr) {
            for (int i = n - 1; i > 0; --i) {
                std::swap(order[i], order[rng_->below(i + 1)]);
            }
        }
        for (int i = 0; i < n; ++i) {
            Board next = b;
            if (assign(next, best, order[i])) {
                dfs(next);
                if (result.count >= limit_) {
                    return;
                }
            }
        }
    }

    int limit_;
    Rng* rng_;
};

SolveResult runSearch(const Digits& puzzle, int limit, Rng* rng) {
    Search s(limit, rng);
    Board b;
    if (limit > 0 && s.load(b, puzzle)) {
        s.run(b);
    }
    return s.result;
}

}  // namespace

SolveResult countSolutions(const Digits& puzzle, int limit) {
    return runSearch(puzzle, limit, nullptr);
}

SolveResult countSolutions(std::string_view puzzle, int limit) {
    auto digits = parseGrid(puzzle);
    if (!digits) {
        return {};
    }
    return countSolutions(*digits, limit);
}

bool hasSolutionWithout(const Digits& puzzle, int cell, int digit) {
    Search s(1, nullptr);
    Board b;
    if (s.load(b, puzzle) && Search::exclude(b, cell, bitOf(digit))) {
        s.run(b);
    }
    return s.result.count > 0;
}

SolveResult randomSolution(const Digits& start, std::uint64_t seed) {
    Rng rng(seed);
    return runSearch(start, 1, &rng);
}

}  // namespace puzzles
