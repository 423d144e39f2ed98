// Puzzle generation: random grids, clue removal under a uniqueness check, grading into bands.
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "Solver.h"

namespace puzzles {

const std::vector<Band>& bands() {
    static const std::vector<Band> table = {
        {"flash", Technique::FullHouse, Technique::HiddenSingle, 31, 35, 33, false, 0, false},
        {"easy", Technique::FullHouse, Technique::HiddenSingle, 41, 45, 43, false, 0, false},
        {"medium", Technique::Pointing, Technique::HiddenPair, 49, 53, 51, false, 0, false},
        {"hard", Technique::NakedTriple, Technique::Jellyfish, 53, 57, -1, true, 150, true},
        {"expert", Technique::XYWing, Technique::Aic, 56, 62, -1, true, 210, false},
    };
    return table;
}

bool inBand(const Band& band, const Grade& g, int empty) {
    return g.solved && g.hardest >= band.minHardest && g.hardest <= band.maxHardest &&
           empty >= band.minEmpty && empty <= band.maxEmpty && difficultyKey(g) >= band.minKey;
}

int difficultyKey(const Grade& g) {
    return g.score + 2 * techniqueWeight(g.hardest);
}

int effort(const Grade& g) {
    return difficultyKey(g) + g.scarcity;
}

std::vector<std::string> riseProblems(const std::vector<int>& e, int previousEnd, int bandLow) {
    std::vector<std::string> out;
    if (e.size() < 11) {
        return {"fewer than eleven levels"};
    }
    const int range = std::max(1, e.back() - e.front());
    for (std::size_t i = 1; i < e.size(); ++i) {
        if (e[i] < e[i - 1]) {
            out.push_back("level " + std::to_string(i + 1) + " is easier than the one before");
        } else if (e[i] - e[i - 1] > std::max(MAX_STEP_POINTS, range / MAX_STEP_PARTS)) {
            out.push_back("levels " + std::to_string(i) + " and " + std::to_string(i + 1) +
                          " differ by " + std::to_string(e[i] - e[i - 1]));
        }
    }
    if (static_cast<double>(e.back() - e[e.size() - 11]) > MAX_LAST_TEN_SHARE * range) {
        out.push_back("the last ten levels hold too much of the range");
    }
    if (previousEnd >= 0 && (e.front() < previousEnd - MAX_START_GAP ||
                             e.front() > std::max(previousEnd + MAX_START_GAP, bandLow))) {
        out.push_back("starts " + std::to_string(e.front() - previousEnd) +
                      " from the end of the band below");
    }
    return out;
}

std::uint64_t attemptSeed(std::uint64_t baseSeed, int bandIndex, std::uint64_t index) {
    Rng r(baseSeed ^ (static_cast<std::uint64_t>(bandIndex + 1) << 56) ^ index);
    r.next();
    return r.next();
}

namespace {

constexpr int REFILL_TRIES =
    8;  // clues put back, one at a time, into a puzzle that came out too hard

// A puzzle being carved out of a random solved grid: clues leave in a random order, and a clue
// stays only when its removal would allow a second solution.
struct Carving {
    Rng rng;
    Puzzle p;
    std::array<std::uint8_t, CELLS> order{};
    int next = 0;  // position in `order` of the next cell to try

    explicit Carving(std::uint64_t seed) : rng(seed) {
        p.solution = randomSolution(Digits{}, rng.next()).solution;
        p.puzzle = p.solution;
        for (int i = 0; i < CELLS; ++i) {
            order[i] = static_cast<std::uint8_t>(i);
        }
    }

    void shuffle() {
        for (int i = CELLS - 1; i > 0; --i) {
            std::swap(order[i], order[rng.below(i + 1)]);
        }
    }

    // The clues that see `cell` hold every other digit, so it can only be what it was and the
    // solution stays the one it was: no need to count solutions.
    bool forcedByPeers(int cell) const {
        Mask seen = 0;
        for (int o : GEO.peers[cell]) {
            if (p.puzzle[o] != 0) {
                seen |= bitOf(p.puzzle[o]);
            }
        }
        return popcount(seen) == 8;
    }

    // Removes the next removable clue; false when none is left.
    bool removeOne() {
        while (next < CELLS) {
            int c = order[next++];
            std::uint8_t keep = p.puzzle[c];
            p.puzzle[c] = 0;
            // The puzzle had one solution, with `keep` here; it still has one unless another
            // digit can stand in this cell.
            if (forcedByPeers(c) || !hasSolutionWithout(p.puzzle, c, keep)) {
                ++p.empty;
                return true;
            }
            p.puzzle[c] = keep;
        }
        return false;
    }

    // Empties a random number of cells within the band's range, in a random order; false
    // when fewer than the band's least could go.
    bool carveToRandomTarget(const Band& band) {
        const int target = band.minEmpty + rng.below(band.maxEmpty - band.minEmpty + 1);
        shuffle();
        while (p.empty < target && removeOne()) {
        }
        return p.empty >= band.minEmpty;
    }
};

bool tooHard(const Band& band, const Grade& g) {
    return !g.solved || g.hardest > band.maxHardest;
}

}  // namespace

std::optional<Puzzle> candidate(const Band& band, std::uint64_t seed) {
    Carving k(seed);
    if (!k.carveToRandomTarget(band)) {
        return std::nullopt;
    }
    k.p.grade = grade(k.p.puzzle);
    return k.p;
}

Puzzle minimalPuzzle(std::uint64_t seed) {
    Carving k(seed);
    k.shuffle();
    while (k.removeOne()) {
    }
    k.p.grade = grade(k.p.puzzle);
    return k.p;
}

namespace {

std::optional<Puzzle> attemptWith(const Band& band, Carving& k);

constexpr int DERIVE_TRIES = 64;  // steps of the walk from each carved puzzle

// The puzzle relabelled and reshaped at random (a sudoku symmetry: one solution still).
Puzzle reshaped(const Puzzle& p, Rng& rng) {
    std::array<int, 9> digit{};
    std::array<int, 9> row{};
    std::array<int, 9> col{};
    auto shuffle = [&](std::array<int, 9>& a, int n, int offset) {
        for (int i = n - 1; i > 0; --i) {
            std::swap(a[offset + i], a[offset + rng.below(i + 1)]);
        }
    };
    for (int i = 0; i < 9; ++i) {
        digit[i] = i + 1;
    }
    shuffle(digit, 9, 0);
    for (auto* lines : {&row, &col}) {
        std::array<int, 9> band = {0, 1, 2};
        shuffle(band, 3, 0);
        for (int b = 0; b < 3; ++b) {
            std::array<int, 9> in = {0, 1, 2};
            shuffle(in, 3, 0);
            for (int i = 0; i < 3; ++i) {
                (*lines)[b * 3 + i] = band[b] * 3 + in[i];
            }
        }
    }
    const bool transpose = rng.below(2) == 1;
    Puzzle q = p;
    for (int c = 0; c < CELLS; ++c) {
        int r = row[rowOf(c)];
        int k = col[colOf(c)];
        int to = transpose ? k * 9 + r : r * 9 + k;
        q.puzzle[to] = p.puzzle[c] ? static_cast<std::uint8_t>(digit[p.puzzle[c] - 1]) : 0;
        q.solution[to] = static_cast<std::uint8_t>(digit[p.solution[c] - 1]);
    }
    return q;
}

}  // namespace

std::vector<Puzzle> attemptFamily(const Band& band, std::uint64_t seed) {
    Carving k(seed);
    std::optional<Puzzle> first = attemptWith(band, k);
    if (!first) {
        return {};
    }
    std::vector<Puzzle> out{*first};
    if (!band.derive) {
        return out;
    }
    const TechniqueSet allowed = upTo(band.maxHardest);
    Puzzle cur = *first;
    for (int t = 0; t < DERIVE_TRIES; ++t) {
        std::array<std::uint8_t, CELLS> givens{};
        std::array<std::uint8_t, CELLS> empties{};
        int ng = 0;
        int ne = 0;
        for (int c = 0; c < CELLS; ++c) {
            (cur.puzzle[c] ? givens[ng++] : empties[ne++]) = static_cast<std::uint8_t>(c);
        }
        const int g = givens[k.rng.below(ng)];
        const int e = empties[k.rng.below(ne)];
        Digits next = cur.puzzle;
        next[e] = cur.solution[e];
        next[g] = 0;
        // With the new clue the grid has one solution; without the old one it keeps it unless
        // another digit can stand there.
        if (hasSolutionWithout(next, g, cur.solution[g])) {
            continue;
        }
        Grade gr = grade(next, allowed);
        if (!inBand(band, gr, cur.empty)) {
            continue;
        }
        cur.puzzle = next;
        cur.grade = gr;
        Puzzle shipped = reshaped(cur, k.rng);
        shipped.grade = grade(shipped.puzzle, allowed);
        if (inBand(band, shipped.grade, shipped.empty)) {
            out.push_back(shipped);
        }
    }
    return out;
}

std::optional<Puzzle> attempt(const Band& band, std::uint64_t seed) {
    Carving k(seed);
    return attemptWith(band, k);
}

namespace {

std::optional<Puzzle> attemptWith(const Band& band, Carving& k) {
    if (!k.carveToRandomTarget(band)) {
        return std::nullopt;
    }
    Puzzle& p = k.p;
    // Nothing above the band is tried: a puzzle that needs more just comes out unsolved, sooner.
    // A puzzle the band's techniques finish gets the same grade as with the whole ladder, since
    // the ladder always takes the easiest deduction.
    const TechniqueSet allowed = upTo(band.maxHardest);
    p.grade = grade(p.puzzle, allowed);
    if (inBand(band, p.grade, p.empty)) {
        return p;
    }
    if (tooHard(band, p.grade)) {
        // A clue put back keeps the single solution and may bring the puzzle down into the band.
        std::array<std::uint8_t, CELLS> open{};
        int n = 0;
        for (int c = 0; c < CELLS; ++c) {
            if (p.puzzle[c] == 0) {
                open[n++] = static_cast<std::uint8_t>(c);
            }
        }
        for (int t = 0; t < REFILL_TRIES && n > 0 && p.empty - 1 >= band.minEmpty; ++t) {
            int pick = k.rng.below(n);
            int c = open[pick];
            open[pick] = open[--n];
            p.puzzle[c] = p.solution[c];
            p.grade = grade(p.puzzle, allowed);
            if (inBand(band, p.grade, p.empty - 1)) {
                --p.empty;
                return p;
            }
            p.puzzle[c] = 0;
        }
        return std::nullopt;
    }
    // Too easy: keep carving, grading as the puzzle gets harder, until it fits or overshoots.
    while (p.empty < band.maxEmpty && k.removeOne()) {
        p.grade = grade(p.puzzle, allowed);
        if (inBand(band, p.grade, p.empty)) {
            return p;
        }
        if (tooHard(band, p.grade)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<Puzzle> generateBand(int bandIndex, std::uint64_t baseSeed, int threads,
                                 const std::function<bool(const std::vector<Puzzle>&)>& enough,
                                 std::uint64_t* attemptsMade, int roundSize) {
    const int size = std::max(1, roundSize);
    const Band& band = bands().at(bandIndex);
    std::vector<Puzzle> accepted;
    std::uint64_t first = 0;
    threads = std::max(1, threads);
    do {
        std::vector<std::vector<Puzzle>> round(static_cast<std::size_t>(size));
        std::atomic<int> next{0};
        auto work = [&] {
            for (int i = next++; i < size; i = next++) {
                round[i] = attemptFamily(band, attemptSeed(baseSeed, bandIndex, first + i));
            }
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < threads; ++t) {
            pool.emplace_back(work);
        }
        work();
        for (auto& t : pool) {
            t.join();
        }
        for (auto& r : round) {
            accepted.insert(accepted.end(), r.begin(), r.end());
        }
        first += static_cast<std::uint64_t>(size);
    } while (!enough(accepted));
    if (attemptsMade != nullptr) {
        *attemptsMade = first;
    }
    return accepted;
}

}  // namespace puzzles
