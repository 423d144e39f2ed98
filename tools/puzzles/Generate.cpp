// Writes every shipped puzzle file: levels, solutions and level-pack empty-cell counts per band.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "Generator.h"

using namespace puzzles;

namespace {

struct Options {
    std::string out = "data";
    int count = 5000;
    int threads = 6;
    std::uint64_t seed = 20261223;
};

bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    for (const auto& l : lines) {
        f << l << '\n';
    }
    f.close();
    if (!f) {
        std::cerr << "cannot write " << path << '\n';
        return false;
    }
    return true;
}

std::size_t packMatches(const Band& band, const std::vector<Puzzle>& got) {
    if (band.packEmpty < 0) {
        return got.size();
    }
    return static_cast<std::size_t>(std::count_if(
        got.begin(), got.end(), [&](const Puzzle& p) { return p.empty == band.packEmpty; }));
}

void summary(const Band& band, const std::vector<Puzzle>& file, std::uint64_t attempts,
             double seconds) {
    std::map<std::string, int> hardest;
    int minE = 99, maxE = 0;
    long sumE = 0, sumSteps = 0, sumScore = 0;
    for (const auto& p : file) {
        ++hardest[techniqueName(p.grade.hardest)];
        minE = std::min(minE, p.empty);
        maxE = std::max(maxE, p.empty);
        sumE += p.empty;
        sumSteps += p.grade.steps;
        sumScore += p.grade.score;
    }
    double n = static_cast<double>(file.size());
    std::printf(
        "%s: %zu puzzles from %llu attempts in %.1f s; empty %d-%d (mean %.1f); "
        "steps mean %.1f; score mean %.1f\n",
        band.name, file.size(), static_cast<unsigned long long>(attempts), seconds, minE, maxE,
        sumE / n, sumSteps / n, sumScore / n);
    for (auto& [name, k] : hardest) {
        std::printf("    hardest %-16s %5d (%.1f%%)\n", name.c_str(), k, 100.0 * k / n);
    }
    int packFirst = difficultyKey(file.front().grade);
    int packLast = difficultyKey(file[PACK_SIZE - 1].grade);
    std::printf("    pack: difficulty key %d -> %d, empty %d -> %d\n", packFirst, packLast,
                file.front().empty, file[PACK_SIZE - 1].empty);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--out") {
            o.out = argv[i + 1];
        } else if (k == "--count") {
            o.count = std::atoi(argv[i + 1]);
        } else if (k == "--threads") {
            o.threads = std::atoi(argv[i + 1]);
        } else if (k == "--seed") {
            o.seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            std::cerr
                << "usage: sudoku_puzzle_gen [--out DIR] [--count N] [--threads N] [--seed S]\n";
            return 2;
        }
    }
    if (o.count < PACK_SIZE) {
        std::cerr << "--count must be at least " << PACK_SIZE << '\n';
        return 2;
    }

    // Puzzles and solution grids already used by an earlier band: none may appear twice.
    std::set<std::string> seenPuzzles;
    std::set<std::string> seenSolutions;
    for (int b = 0; b < static_cast<int>(bands().size()); ++b) {
        const Band& band = bands()[b];
        auto t0 = std::chrono::steady_clock::now();
        std::uint64_t attempts = 0;
        // A little over the count, so that dropping repeats still leaves enough.
        std::size_t want = static_cast<std::size_t>(o.count) + o.count / 100 + 8;
        auto got = generateBand(
            b, o.seed, o.threads,
            [&](const std::vector<Puzzle>& acc) {
                return acc.size() >= want && packMatches(band, acc) >= PACK_SIZE + 8;
            },
            &attempts);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        std::vector<Puzzle> pack;
        std::vector<Puzzle> rest;
        for (auto& p : got) {
            std::string ps = formatGrid(p.puzzle);
            std::string ss = formatGrid(p.solution);
            if (seenPuzzles.count(ps) || seenSolutions.count(ss)) {
                continue;
            }
            bool forPack =
                pack.size() < PACK_SIZE && (band.packEmpty < 0 || p.empty == band.packEmpty);
            if (!forPack && rest.size() + PACK_SIZE >= static_cast<std::size_t>(o.count)) {
                continue;
            }
            seenPuzzles.insert(ps);
            seenSolutions.insert(ss);
            (forPack ? pack : rest).push_back(p);
        }
        if (pack.size() < PACK_SIZE ||
            pack.size() + rest.size() < static_cast<std::size_t>(o.count)) {
            std::cerr << band.name << ": not enough distinct puzzles\n";
            return 1;
        }
        // The pack rises gently: easiest first, ties kept in generation order.
        std::stable_sort(pack.begin(), pack.end(), [](const Puzzle& a, const Puzzle& c) {
            return difficultyKey(a.grade) < difficultyKey(c.grade);
        });
        std::vector<Puzzle> file = pack;
        file.insert(file.end(), rest.begin(), rest.end());

        std::vector<std::string> levels;
        std::vector<std::string> solutions;
        for (const auto& p : file) {
            levels.push_back(formatGrid(p.puzzle));
            solutions.push_back(formatGrid(p.solution));
        }
        bool ok = writeLines(o.out + "/levels-" + band.name, levels) &&
                  writeLines(o.out + "/solutions-" + band.name, solutions);
        if (band.emptyCellsFile) {
            // One record per pack level: two digits and a line feed, so level i starts at 3 * i.
            std::vector<std::string> counts;
            for (int i = 0; i < PACK_SIZE; ++i) {
                char rec[8];
                std::snprintf(rec, sizeof rec, "%02d", file[i].empty);
                counts.emplace_back(rec);
            }
            ok = ok && writeLines(o.out + "/emptycells-" + band.name, counts);
        }
        if (!ok) {
            return 1;
        }
        summary(band, file, attempts, seconds);
    }
    return 0;
}
