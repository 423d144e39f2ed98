// Puzzle generation: random grids, clue removal under a uniqueness check, grading into bands.
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "Solver.h"

namespace puzzles {

const std::vector<Band>& bands() {
    static const std::vector<Band> table = {
        {"flash", Technique::FullHouse, Technique::HiddenSingle, 31, 35, 33, false, 0},
        {"easy", Technique::FullHouse, Technique::HiddenSingle, 41, 45, 43, false, 0},
        {"medium", Technique::Pointing, Technique::HiddenPair, 49, 53, 51, false, 0},
        {"hard", Technique::NakedTriple, Technique::Jellyfish, 53, 57, -1, true, 150},
        {"expert", Technique::XYWing, Technique::XYChain, 56, 62, -1, true, 210},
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

std::uint64_t attemptSeed(std::uint64_t baseSeed, int bandIndex, std::uint64_t index) {
    Rng r(baseSeed ^ (static_cast<std::uint64_t>(bandIndex + 1) << 56) ^ index);
    r.next();
    return r.next();
}

std::optional<Puzzle> candidate(const Band& band, std::uint64_t seed) {
    Rng rng(seed);
    Puzzle p;
    SolveResult full = randomSolution(Digits{}, rng.next());
    p.solution = full.solution;
    p.puzzle = p.solution;
    int target = band.minEmpty + rng.below(band.maxEmpty - band.minEmpty + 1);

    std::array<std::uint8_t, CELLS> order;
    for (int i = 0; i < CELLS; ++i) {
        order[i] = static_cast<std::uint8_t>(i);
    }
    for (int i = CELLS - 1; i > 0; --i) {
        std::swap(order[i], order[rng.below(i + 1)]);
    }
    int empty = 0;
    for (int i = 0; i < CELLS && empty < target; ++i) {
        int c = order[i];
        std::uint8_t keep = p.puzzle[c];
        p.puzzle[c] = 0;
        if (hasUniqueSolution(p.puzzle)) {
            ++empty;
        } else {
            p.puzzle[c] = keep;
        }
    }
    p.empty = empty;
    if (empty < band.minEmpty) {
        return std::nullopt;
    }
    p.grade = grade(p.puzzle);
    return p;
}

std::optional<Puzzle> attempt(const Band& band, std::uint64_t seed) {
    auto p = candidate(band, seed);
    if (p && !inBand(band, p->grade, p->empty)) {
        return std::nullopt;
    }
    return p;
}

std::vector<Puzzle> generateBand(int bandIndex, std::uint64_t baseSeed, int threads,
                                 const std::function<bool(const std::vector<Puzzle>&)>& enough,
                                 std::uint64_t* attemptsMade, int roundSize) {
    const int size = std::max(1, roundSize);
    const Band& band = bands().at(bandIndex);
    std::vector<Puzzle> accepted;
    std::uint64_t first = 0;
    threads = std::max(1, threads);
    do {
        std::vector<std::optional<Puzzle>> round(static_cast<std::size_t>(size));
        std::atomic<int> next{0};
        auto work = [&] {
            for (int i = next++; i < size; i = next++) {
                round[i] = attempt(band, attemptSeed(baseSeed, bandIndex, first + i));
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
            if (r) {
                accepted.push_back(*r);
            }
        }
        first += static_cast<std::uint64_t>(size);
    } while (!enough(accepted));
    if (attemptsMade != nullptr) {
        *attemptsMade = first;
    }
    return accepted;
}

}  // namespace puzzles
