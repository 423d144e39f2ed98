// Speed of the solver (shipped expert set, very hard set), the grader per band and the generator.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "Grader.h"
#include "Solver.h"

namespace puzzles {
namespace {

// Puzzles of a file of "puzzle" or "puzzle:solution" lines.
std::vector<Digits> load(const std::string& path) {
    std::vector<Digits> out;
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
        if (auto d = parseGrid(line.substr(0, 81))) {
            out.push_back(*d);
        }
    }
    return out;
}

const std::vector<Digits>& shipped(int band) {
    static std::vector<std::vector<Digits>> sets(bands().size());
    if (sets[band].empty()) {
        sets[band] = load(std::string(SUDOKU_SOURCE_ROOT) + "/data/levels-" + bands()[band].name);
    }
    return sets[band];
}

// Puzzles the generator made that the technique ladder cannot finish.
const std::vector<Digits>& veryHard() {
    static const std::vector<Digits> set = load(std::string(PUZZLE_BENCH_DIR) + "/very-hard.txt");
    return set;
}

// Minimal puzzles (tools/puzzles/minimal-set) and famous hard ones: the solver's tail.
const std::vector<Digits>& minimal() {
    static const std::vector<Digits> set = load(std::string(PUZZLE_BENCH_DIR) + "/minimal.txt");
    return set;
}
const std::vector<Digits>& famous() {
    static const std::vector<Digits> set = load(std::string(PUZZLE_BENCH_DIR) + "/famous.txt");
    return set;
}

void solveAll(benchmark::State& state, const std::vector<Digits>& set, int limit = 2) {
    if (set.empty()) {
        state.SkipWithError("puzzle set missing");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(countSolutions(set[i], limit).count);
        i = (i + 1) % set.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["us_per_puzzle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SolveShippedExpert(benchmark::State& state) {
    solveAll(state, shipped(4));
}
void BM_SolveVeryHard(benchmark::State& state) {
    solveAll(state, veryHard());
}
// First solution only, as most published solver figures are given.
void BM_SolveFirstShippedExpert(benchmark::State& state) {
    solveAll(state, shipped(4), 1);
}
void BM_SolveFirstVeryHard(benchmark::State& state) {
    solveAll(state, veryHard(), 1);
}
void BM_SolveMinimal(benchmark::State& state) {
    solveAll(state, minimal());
}
void BM_SolveFamous(benchmark::State& state) {
    solveAll(state, famous());
}
BENCHMARK(BM_SolveShippedExpert);
BENCHMARK(BM_SolveMinimal);
BENCHMARK(BM_SolveFamous);
BENCHMARK(BM_SolveVeryHard);
BENCHMARK(BM_SolveFirstShippedExpert);
BENCHMARK(BM_SolveFirstVeryHard);

void BM_Grade(benchmark::State& state) {
    const auto& set = shipped(static_cast<int>(state.range(0)));
    state.SetLabel(bands()[state.range(0)].name);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grade(set[i]).steps);
        i = (i + 1) % set.size();
    }
    state.counters["ms_per_puzzle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Grade)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// One thread: attempts, as the generator makes them (with the derived walk where the band has
// one), until one yields; the rate counts every puzzle yielded.
void BM_Generate(benchmark::State& state) {
    int band = static_cast<int>(state.range(0));
    state.SetLabel(bands()[band].name);
    std::uint64_t index = 0;
    std::size_t puzzles = 0;
    for (auto _ : state) {
        std::size_t got = 0;
        while (got == 0) {
            got = attemptFamily(bands()[band], attemptSeed(12345, band, index++)).size();
        }
        puzzles += got;
    }
    state.counters["puzzles_per_s"] =
        benchmark::Counter(static_cast<double>(puzzles), benchmark::Counter::kIsRate);
    state.counters["attempts_per_puzzle"] =
        static_cast<double>(index) / static_cast<double>(puzzles);
}
BENCHMARK(BM_Generate)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace puzzles
