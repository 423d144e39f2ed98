// Command-line access to the solver, grader and generator: solve, grade or sample puzzles.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "Generator.h"
#include "Grader.h"
#include "Solver.h"

using namespace puzzles;

namespace {

// Returns 2, so a caller can write `return usage()` and end the process with that status. Besides
// bad arguments, an unknown band name in `sample` or `generate` and an input without a readable
// puzzle in `times` end here.
int usage() {
    std::cerr << "usage: sudoku_puzzle_tool solve|grade   (puzzles on standard input, one a line)\n"
                 "       sudoku_puzzle_tool sample BAND ATTEMPTS [SEED]\n"
                 "       sudoku_puzzle_tool find TECHNIQUE|guess COUNT ATTEMPTS [SEED]\n"
                 "       sudoku_puzzle_tool generate BAND COUNT [THREADS] [SEED]\n"
                 "       sudoku_puzzle_tool verify ATTEMPTS [SEED]\n"
                 "       sudoku_puzzle_tool minimal COUNT MAXGIVENS [SEED]\n"
                 "       sudoku_puzzle_tool rate   (puzzle:solution lines on standard input)\n"
                 "       sudoku_puzzle_tool times  (puzzles on standard input)\n";
    return 2;
}

int solveLines() {
    std::string line;
    while (std::getline(std::cin, line)) {
        // A limit of 2 is enough to tell no solution, one solution and several apart. With a count
        // of 0 the last field stays empty, but its colon is still printed, so the number of fields
        // does not change.
        SolveResult r = countSolutions(line, 2);
        std::cout << line << ':' << r.count << ':' << (r.count ? formatGrid(r.solution) : "")
                  << '\n';
    }
    return 0;
}

int gradeLines() {
    std::string line;
    while (std::getline(std::cin, line)) {
        // A line that does not parse is reported on standard error and skipped, so standard output
        // holds results only and the exit status stays 0.
        auto d = parseGrid(line);
        if (!d) {
            std::cerr << "not a puzzle: " << line << '\n';
            continue;
        }
        Grade g = gradeSingles(*d);
        // The contradiction test comes first and the hardest technique is named only for a solved
        // grid; whatever is neither counts as needing a guess.
        std::cout << line << ' ' << emptyCount(*d) << ' '
                  << (g.contradiction ? "contradiction"
                      : g.solved      ? techniqueName(g.hardest)
                                      : "needs-guessing")
                  << " steps=" << g.steps << " score=" << g.score << " key=" << difficultyKey(g)
                  << " effort=" << effort(g) << '\n';
    }
    return 0;
}

// Grades raw attempts of a band without its technique filter, to see what the removal yields.
int sample(const std::string& name, int attempts, std::uint64_t seed) {
    // The index is kept, not just the band, because `attemptSeed` takes it too: the same seed,
    // band and attempt number give the same seed for the candidate.
    int bandIndex = -1;
    for (std::size_t i = 0; i < bands().size(); ++i) {
        if (name == bands()[i].name) {
            bandIndex = static_cast<int>(i);
        }
    }
    if (bandIndex < 0) {
        return usage();
    }
    auto t0 = std::chrono::steady_clock::now();
    std::map<int, int> byEmpty;
    std::map<std::string, int> byHardest;
    int inBandCount = 0;
    for (int i = 0; i < attempts; ++i) {
        auto p = candidate(bands()[bandIndex], attemptSeed(seed, bandIndex, i));
        if (!p) {
            // Failed attempts get a row of their own here, so the `byHardest` counts add up to
            // `attempts`, while those in `byEmpty` add up only to the candidates that were made.
            ++byHardest["too few empty"];
            continue;
        }
        ++byEmpty[p->empty];
        ++byHardest[p->grade.solved ? techniqueName(p->grade.hardest) : "needs guessing"];
        inBandCount += inBand(bands()[bandIndex], p->grade, p->empty);
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s: %d attempts in %.2f s, %d in band\n", name.c_str(), attempts, s, inBandCount);
    for (auto [e, n] : byEmpty) {
        std::printf("  empty %d: %d\n", e, n);
    }
    for (auto& [h, n] : byHardest) {
        std::printf("  %s: %d\n", h.c_str(), n);
    }
    return 0;
}

// Replays the grader's trace on generated puzzles and checks every deduction against the solution.
int verify(int attempts, std::uint64_t seed) {
    int bad = 0;
    std::vector<int> used(TECHNIQUE_COUNT);
    for (int i = 0; i < attempts; ++i) {
        auto p = candidate(bands()[4], attemptSeed(seed, 4, i));
        if (!p) {
            continue;
        }
        std::vector<Step> trace;
        // Only the trace matters here; the returned grade is dropped.
        grade(p->puzzle, ALL_TECHNIQUES, &trace);
        for (const Step& s : trace) {
            ++used[static_cast<int>(s.technique)];
            // A negative cell marks a step that places no digit. The test must stay on the left of
            // the `&&`, since it keeps the negative index away from `solution`.
            bool wrong = s.cell >= 0 && p->solution[s.cell] != s.digit;
            for (auto [c, m] : s.eliminations) {
                // `m` is a mask of the digits removed from cell `c`. If the solution has 5 there,
                // the step is unsound exactly when `m` contains `bitOf(5)`, whatever else it
                // removes.
                wrong |= (m & bitOf(p->solution[c])) != 0;
            }
            if (wrong) {
                ++bad;
                std::printf("unsound %s in %s\n", techniqueName(s.technique),
                            formatGrid(p->puzzle).c_str());
                // Later steps build on the broken one, so the replay of this puzzle ends here.
                // `bad` therefore counts puzzles, not steps, and the steps after this one are
                // missing from `used`.
                break;
            }
        }
    }
    for (int t = 0; t < TECHNIQUE_COUNT; ++t) {
        std::printf("  %s: %d steps\n", techniqueName(static_cast<Technique>(t)), used[t]);
    }
    return bad == 0 ? 0 : 1;
}

// Prints up to `want` generated puzzles whose hardest technique is `name` ("guess" for puzzles the
// ladder cannot finish), scanning attempts of the hard and expert bands from `seed` on.
int find(const std::string& name, int want, int attempts, std::uint64_t seed) {
    // Whichever limit comes first ends the scan, so fewer than `want` lines may be printed; the
    // status is 1 only when nothing was found.
    int found = 0;
    for (int i = 0; i < attempts && found < want; ++i) {
        // Even attempts use band 3 and odd ones band 4: attempts 0, 1, 2 go to bands 3, 4, 3. As
        // `i` also feeds the seed, each band sees only every other attempt number.
        int b = 3 + (i & 1);
        auto p = candidate(bands()[b], attemptSeed(seed, b, i));
        if (!p) {
            continue;
        }
        // A named technique also requires a solved grade, so a puzzle the ladder gave up on is
        // matched by "guess" alone. A misspelt name matches nothing and uses up all the attempts.
        bool match = name == "guess" ? !p->grade.solved
                                     : p->grade.solved && name == techniqueName(p->grade.hardest);
        if (match) {
            std::cout << formatGrid(p->puzzle) << ':' << formatGrid(p->solution) << '\n';
            ++found;
        }
    }
    return found > 0 ? 0 : 1;
}

// Prints `count` puzzles of a band as the generator makes them, one "puzzle:solution" a line.
int generate(const std::string& name, int count, int threads, std::uint64_t seed) {
    for (std::size_t b = 0; b < bands().size(); ++b) {
        if (name != bands()[b].name) {
            continue;
        }
        auto got = generateBand(
            static_cast<int>(b), seed, threads,
            [&](const std::vector<Puzzle>& acc) {
                // The test asks for at least `count`, so more puzzles than that may come back.
                return acc.size() >= static_cast<std::size_t>(count);
            },
            nullptr, std::max(1, threads) * 8);
        // Cuts off any surplus, keeping the first `count` in the order they were returned.
        got.resize(static_cast<std::size_t>(count));
        for (const auto& p : got) {
            std::cout << formatGrid(p.puzzle) << ':' << formatGrid(p.solution) << '\n';
        }
        return 0;
    }
    return usage();
}

// Prints `count` minimal puzzles with at most `maxGivens` clues, "puzzle:solution" a line.
int minimal(int count, int maxGivens, std::uint64_t seed) {
    std::map<int, int> byGivens;
    int found = 0;
    // Mixed first: attempt seeds xor the index into the base, so nearby plain seeds would
    // share almost all their puzzles.
    const std::uint64_t base = Rng(seed).next();
    for (std::uint64_t i = 0; found < count; ++i) {
        Puzzle p = minimalPuzzle(attemptSeed(base, 9, i));
        // With the 81 cells of a sudoku, 57 empty ones leave 24 givens.
        int givens = CELLS - emptyCount(p.puzzle);
        // Counted before the limit is applied, so the table also covers the puzzles that were not
        // printed.
        ++byGivens[givens];
        if (givens <= maxGivens) {
            std::cout << formatGrid(p.puzzle) << ':' << formatGrid(p.solution) << '\n';
            ++found;
        }
    }
    for (auto [g, n] : byGivens) {
        // The table goes to standard error, which leaves standard output as pure "puzzle:solution"
        // lines that `rate` can read.
        std::fprintf(stderr, "  %d givens: %d\n", g, n);
    }
    return 0;
}

// Rates "puzzle:solution" lines with the whole ladder, guessing only where it is stuck, and prints
// the share rated without a guess and the hardest technique of each.
int rate() {
    std::string line;
    std::map<std::string, int> byHardest;
    int n = 0;
    int guessed = 0;
    int unsound = 0;
    double worst = 0;
    auto t0 = std::chrono::steady_clock::now();
    while (std::getline(std::cin, line)) {
        auto p = parseGrid(line.substr(0, CELLS));
        // For 81 cells the puzzle fills positions 0 to 80, position 81 is the separator, whose
        // character is not checked, and the solution starts at 82. The size test is needed because
        // `substr` throws when its start lies beyond the end of the string.
        auto s = line.size() > CELLS ? parseGrid(line.substr(CELLS + 1, CELLS)) : std::nullopt;
        if (!p || !s) {
            std::cerr << "not puzzle:solution: " << line << '\n';
            continue;
        }
        std::vector<Step> trace;
        // This clock covers the grading alone and feeds `worst`. The mean comes from `t0` and so
        // also includes reading, parsing and checking the trace.
        auto t1 = std::chrono::steady_clock::now();
        Grade g = gradeWithFallback(*p, *s, &trace);
        worst = std::max(
            worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count());
        for (const Step& st : trace) {
            bool wrong = st.cell >= 0 && (*s)[st.cell] != st.digit;
            for (auto [c, m] : st.eliminations) {
                wrong |= (m & bitOf((*s)[c])) != 0;
            }
            // Unlike `verify`, this counts every unsound step and goes on through the rest of the
            // trace.
            unsound += wrong;
        }
        ++n;
        guessed += g.guesses() > 0;
        ++byHardest[g.guesses() > 0 ? "guess" : techniqueName(g.hardest)];
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf(
        "%d puzzles, %d rated without guessing (%.1f%%), %d unsound steps, %.2f ms each, worst "
        "%.1f ms\n",
        n, n - guessed, n ? 100.0 * (n - guessed) / n : 0.0, unsound, n ? secs * 1e3 / n : 0.0,
        worst * 1e3);
    // With no rated puzzle the map is empty, so the division by `n` below needs no guard, unlike
    // the ones above.
    for (auto& [h, k] : byHardest) {
        std::printf("  %-28s %5d  %5.1f%%\n", h.c_str(), k, 100.0 * k / n);
    }
    return unsound == 0 ? 0 : 1;
}

// Solver time per puzzle (count to two), best of five passes each, in process: median, 99th
// percentile and worst, for the solver's tail.
int times() {
    // All puzzles are parsed before any timing starts, which keeps input and parsing out of the
    // measurements.
    std::vector<Digits> all;
    std::string line;
    while (std::getline(std::cin, line)) {
        // Only the first `CELLS` characters are read, so "puzzle:solution" lines work as well;
        // lines that do not parse are dropped silently.
        if (auto d = parseGrid(line.substr(0, std::min<std::size_t>(line.size(), CELLS)))) {
            all.push_back(*d);
        }
    }
    if (all.empty()) {
        return usage();
    }
    std::vector<double> best(all.size(), 1e9);
    // Each pass runs through all puzzles before any is repeated. The five timings of one puzzle
    // thus lie apart, and a brief disturbance is unlikely to spoil them all.
    for (int pass = 0; pass < 5; ++pass) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            auto t0 = std::chrono::steady_clock::now();
            // `volatile` forces the count to be stored, so the optimiser cannot drop the solver
            // call as unused.
            volatile int n = countSolutions(all[i], 2).count;
            (void)n;
            double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count();
            best[i] = std::min(best[i], us);
        }
    }
    std::sort(best.begin(), best.end());
    // The position is rounded down: for 200 puzzles, 0.5 gives 99.5 and so index 99, and 0.99
    // gives 197.01 and so index 197. The early return on empty input keeps `size() - 1` from
    // wrapping round.
    auto at = [&](double q) {
        return best[static_cast<std::size_t>(q * static_cast<double>(best.size() - 1))];
    };
    std::printf("%zu puzzles: median %.1f us, p99 %.1f us (%.1fx the median), worst %.1f us\n",
                best.size(), at(0.5), at(0.99), at(0.99) / at(0.5), best.back());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    std::string cmd = argv[1];
    if (cmd == "solve") {
        return solveLines();
    }
    if (cmd == "grade") {
        return gradeLines();
    }
    // Each command checks its argument count together with its name, so one with too few arguments
    // falls through to the usage text at the end.
    if (cmd == "find" && argc >= 5) {
        return find(argv[2], std::atoi(argv[3]), std::atoi(argv[4]),
                    argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 11);
    }
    // The optional arguments go by position: a seed can be given only after a thread count.
    if (cmd == "generate" && argc >= 4) {
        return generate(argv[2], std::atoi(argv[3]), argc > 4 ? std::atoi(argv[4]) : 1,
                        argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 1);
    }
    if (cmd == "verify" && argc >= 3) {
        return verify(std::atoi(argv[2]), argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 7);
    }
    if (cmd == "minimal" && argc >= 4) {
        return minimal(std::atoi(argv[2]), std::atoi(argv[3]),
                       argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 17);
    }
    if (cmd == "times") {
        return times();
    }
    if (cmd == "rate") {
        return rate();
    }
    if (cmd == "sample" && argc >= 4) {
        return sample(argv[2], std::atoi(argv[3]),
                      argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1);
    }
    return usage();
}
