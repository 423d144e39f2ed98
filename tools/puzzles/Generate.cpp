// Writes every shipped puzzle file: levels, solutions and level-pack empty-cell counts per band.
#include <algorithm>
#include <chrono>
#include <cmath>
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

// The largest share of the file one empty-cell count may hold in a band whose pack shows varying
// counts: the carving lands on the band's fewest empty cells most often, so without a cap most
// puzzles would have the same count.
constexpr double MAX_EMPTY_SHARE = 0.35;
// Puzzles fit for the pack to choose the 200 from: enough for a ramp with small steps.
constexpr std::size_t PACK_POOL = 1500;

// Puzzles usable under the cap: each empty-cell count gives at most `cap`.
std::size_t usableUnderCap(const std::vector<Puzzle>& got, int cap) {
    std::map<int, int> byEmpty;
    for (const auto& p : got) {
        ++byEmpty[p.empty];
    }
    std::size_t n = 0;
    for (auto [e, k] : byEmpty) {
        n += static_cast<std::size_t>(std::min(k, cap));
    }
    return n;
}

// The 200 pack levels: a straight ramp of effort from `start` (where the pack below ended,
// within this pool's range) to the pool's 95th percentile; each level takes the unused puzzle
// nearest its point of the ramp, preferring, within two points, the empty-cell count used least
// so far. Returns the indexes into `pool`, easiest first.
std::vector<std::size_t> pickPack(const std::vector<Puzzle>& pool, const std::vector<int>& eff,
                                  int start) {
    std::vector<std::size_t> order(pool.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return eff[a] < eff[b]; });
    auto quantile = [&](double q) {
        return eff[order[static_cast<std::size_t>(q * static_cast<double>(order.size() - 1))]];
    };
    const int low = quantile(0.01);
    const int high = quantile(0.95);
    const double first = start < 0 ? low : std::clamp(start, low, quantile(0.5));
    std::vector<bool> used(pool.size(), false);
    std::map<int, int> byEmpty;
    std::vector<std::size_t> pack;
    for (int i = 0; i < PACK_SIZE; ++i) {
        const double target = first + (high - first) * i / (PACK_SIZE - 1.0);
        std::size_t best = order.size();
        double bestScore = 1e18;
        for (std::size_t k = 0; k < order.size(); ++k) {
            std::size_t j = order[k];
            if (used[j]) {
                continue;
            }
            double dist = std::abs(eff[j] - target);
            if (dist > 2.0 && eff[j] > target && best < order.size()) {
                break;  // sorted: nothing nearer further on
            }
            // Within two points the empty-cell count decides, then the distance.
            double score = (dist <= 2.0 ? 0.0 : 1e6 * dist) + 1e3 * byEmpty[pool[j].empty] + dist;
            if (score < bestScore) {
                bestScore = score;
                best = j;
            }
        }
        used[best] = true;
        ++byEmpty[pool[best].empty];
        pack.push_back(best);
    }
    std::stable_sort(pack.begin(), pack.end(),
                     [&](std::size_t a, std::size_t b) { return eff[a] < eff[b]; });
    return pack;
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
    int previousEnd = -1;  // effort of the last pack level of the band below
    for (int b = 0; b < static_cast<int>(bands().size()); ++b) {
        const Band& band = bands()[b];
        auto t0 = std::chrono::steady_clock::now();
        std::uint64_t attempts = 0;
        // A little over the count, so that dropping repeats still leaves enough.
        std::size_t want = static_cast<std::size_t>(o.count) + o.count / 100 + 8;
        const bool capEmpty = band.packEmpty < 0;
        const int cap = capEmpty ? static_cast<int>(MAX_EMPTY_SHARE * o.count) : o.count;
        auto got = generateBand(
            b, o.seed, o.threads,
            [&](const std::vector<Puzzle>& acc) {
                bool spread = !capEmpty || usableUnderCap(acc, cap) >= want;
                return acc.size() >= want && packMatches(band, acc) >= PACK_POOL && spread;
            },
            &attempts);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        // Repeats of earlier bands go; the rest is the pool for the pack (when it fits the pack's
        // count) and for the lines after it.
        std::vector<Puzzle> fresh;
        for (auto& p : got) {
            std::string ps = formatGrid(p.puzzle);
            std::string ss = formatGrid(p.solution);
            if (seenPuzzles.count(ps) || seenSolutions.count(ss)) {
                continue;
            }
            seenPuzzles.insert(ps);
            seenSolutions.insert(ss);
            fresh.push_back(p);
        }
        std::vector<Puzzle> pool;
        std::vector<int> eff;
        std::vector<std::size_t> poolAt;  // index in `fresh`
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            if (band.packEmpty < 0 || fresh[i].empty == band.packEmpty) {
                pool.push_back(fresh[i]);
                eff.push_back(effort(gradeSingles(fresh[i].puzzle)));
                poolAt.push_back(i);
            }
        }
        if (pool.size() < PACK_SIZE) {
            std::cerr << band.name << ": not enough distinct puzzles for the pack\n";
            return 1;
        }
        std::vector<bool> inPack(fresh.size(), false);
        std::vector<Puzzle> file;
        const std::vector<std::size_t> packIndexes = pickPack(pool, eff, previousEnd);
        for (std::size_t j : packIndexes) {
            inPack[poolAt[j]] = true;
            file.push_back(pool[j]);
        }
        previousEnd = eff[packIndexes.back()];
        // The other lines in generation order, each empty-cell count capped where counts vary.
        std::map<int, int> byEmpty;
        for (const auto& p : file) {
            ++byEmpty[p.empty];
        }
        for (std::size_t i = 0; i < fresh.size() && file.size() < static_cast<std::size_t>(o.count);
             ++i) {
            if (!inPack[i] && byEmpty[fresh[i].empty] < cap) {
                ++byEmpty[fresh[i].empty];
                file.push_back(fresh[i]);
            }
        }
        if (file.size() < static_cast<std::size_t>(o.count)) {
            std::cerr << band.name << ": not enough distinct puzzles\n";
            return 1;
        }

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
