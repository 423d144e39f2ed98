// Validates every shipped puzzle file line by line and prints the figures of each band.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>

#include "Generator.h"
#include "Solver.h"

using namespace puzzles;

namespace {

struct Options {
    std::string data = "data";
    int minCount = 5000;
    int threads = 6;
    std::string doc;        // a document whose figures block must match the files
    bool writeDoc = false;  // rewrite that block instead
};

// What the figures block of docs/puzzles.md shows of one band.
struct BandFigures {
    std::string name;
    int count = 0;
    int emptyMin = 0, emptyMedian = 0, emptyMax = 0;
    int stepsMin = 0, stepsMax = 0;
    int keyMin = 0, keyMedian = 0, keyMax = 0;
    int packFirst = 0, packLast = 0, packLargestStep = 0;
    std::array<int, TECHNIQUE_COUNT> hardest{};
};

constexpr const char* DOC_BEGIN =
    "<!-- shipped figures: written by sudoku_puzzle_check --write-doc, do not edit -->\n";
constexpr const char* DOC_END = "<!-- end of shipped figures -->\n";

// Reads a whole file; false when it cannot be opened.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        return false;
    }
    std::ostringstream s;
    s << f.rdbuf();
    text = s.str();
    return true;
}

// Splits newline-terminated lines; a missing final line feed or a carriage return is an error.
bool splitLines(const std::string& path, const std::string& text, std::vector<std::string>& lines,
                int& errors) {
    if (text.empty() || text.back() != '\n') {
        std::cerr << path << ": does not end with a line feed\n";
        ++errors;
        return false;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// Where the empty-cell count varies, the largest share of the file its commonest value may fill.
constexpr double MAX_EMPTY_SHARE = 0.4;

struct LineResult {
    std::string error;  // empty when the line passed
    Grade grade{};
    int empty = 0;
};

LineResult checkLine(const Band& band, const std::string& level, const std::string& solution) {
    LineResult r;
    auto p = parseGrid(level);
    if (!p || level.find('.') != std::string::npos) {
        r.error = "level is not 81 digits";
        return r;
    }
    auto s = parseGrid(solution);
    if (!s || !isCompleteSolution(*s)) {
        r.error = "solution is not a valid full grid";
        return r;
    }
    for (int c = 0; c < CELLS; ++c) {
        if ((*p)[c] != 0 && (*p)[c] != (*s)[c]) {
            r.error = "solution disagrees with a given";
            return r;
        }
    }
    SolveResult count = countSolutions(*p, 2);
    if (count.count != 1) {
        r.error = count.count == 0 ? "no solution" : "more than one solution";
        return r;
    }
    r.empty = emptyCount(*p);
    r.grade = gradeSingles(*p);
    if (!r.grade.solved) {
        r.error = "needs guessing";
    } else if (r.grade.grid != *s) {
        r.error = "grader reached a different grid";
    } else if (!inBand(band, r.grade, r.empty)) {
        r.error = std::string("outside the band: ") + techniqueName(r.grade.hardest) + ", " +
                  std::to_string(r.empty) + " empty, key " + std::to_string(difficultyKey(r.grade));
    }
    return r;
}

int percentile(std::vector<int> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * (v.size() - 1))];
}

void figures(const Band& band, const std::vector<LineResult>& rs, BandFigures& f) {
    std::map<int, int> hardest;
    std::vector<int> keys, steps, empties;
    for (const auto& r : rs) {
        ++hardest[static_cast<int>(r.grade.hardest)];
        ++f.hardest[static_cast<int>(r.grade.hardest)];
        keys.push_back(difficultyKey(r.grade));
        steps.push_back(r.grade.steps);
        empties.push_back(r.empty);
    }
    f.name = band.name;
    f.count = static_cast<int>(rs.size());
    f.emptyMin = percentile(empties, 0);
    f.emptyMedian = percentile(empties, 0.5);
    f.emptyMax = percentile(empties, 1);
    f.stepsMin = percentile(steps, 0);
    f.stepsMax = percentile(steps, 1);
    f.keyMin = percentile(keys, 0);
    f.keyMedian = percentile(keys, 0.5);
    f.keyMax = percentile(keys, 1);
    std::vector<int> packKeys(keys.begin(), keys.begin() + PACK_SIZE);
    std::vector<int> packEmpty(empties.begin(), empties.begin() + PACK_SIZE);
    std::printf(
        "%-6s %5zu puzzles | empty %d-%d median %d | steps %d-%d | key min %d median %d "
        "max %d | pack key %d..%d, empty %d-%d\n",
        band.name, rs.size(), percentile(empties, 0), percentile(empties, 1),
        percentile(empties, 0.5), percentile(steps, 0), percentile(steps, 1), percentile(keys, 0),
        percentile(keys, 0.5), percentile(keys, 1), packKeys.front(), packKeys.back(),
        percentile(packEmpty, 0), percentile(packEmpty, 1));
    for (auto [t, n] : hardest) {
        std::printf("         %-17s %5d  %5.1f%%\n", techniqueName(static_cast<Technique>(t)), n,
                    100.0 * n / static_cast<double>(rs.size()));
    }
}

// The pack rises gently (see docs/puzzles.md): small steps between neighbours, the last ten levels
// holding a small share of the range, the first level near the last one of the band below; and
// where the empty-cell count varies, no count fills most of the file.
int checkRise(const Band& band, const std::vector<LineResult>& rs, int previousEnd,
              BandFigures& f) {
    std::vector<int> e;
    for (int i = 0; i < PACK_SIZE; ++i) {
        e.push_back(effort(rs[i].grade));
    }
    const int range = std::max(1, e.back() - e.front());
    int maxStep = 0;
    for (int i = 1; i < PACK_SIZE; ++i) {
        maxStep = std::max(maxStep, e[i] - e[i - 1]);
    }
    f.packFirst = e.front();
    f.packLast = e.back();
    f.packLargestStep = maxStep;
    const double lastTen = static_cast<double>(e.back() - e[PACK_SIZE - 11]) / range;
    std::map<int, int> byEmpty;
    for (const auto& r : rs) {
        ++byEmpty[r.empty];
    }
    int commonest = 0;
    for (auto [k, n] : byEmpty) {
        commonest = std::max(commonest, n);
    }
    const double commonShare = static_cast<double>(commonest) / static_cast<double>(rs.size());
    std::printf(
        "%-6s pack effort %d -> %d, largest step %d, last ten %.0f%% of the range, "
        "start %+d from the band below, commonest empty count %.0f%%\n",
        band.name, e.front(), e.back(), maxStep, 100 * lastTen,
        previousEnd < 0 ? 0 : e.front() - previousEnd, 100 * commonShare);
    int errors = 0;
    auto fail = [&](const std::string& what) {
        std::cerr << band.name << " pack: " << what << '\n';
        ++errors;
    };
    std::vector<int> fit;
    for (const auto& r : rs) {
        if (band.packEmpty < 0 || r.empty == band.packEmpty) {
            fit.push_back(effort(r.grade));
        }
    }
    for (const std::string& p : riseProblems(e, previousEnd, percentile(fit, 0.01))) {
        fail(p);
    }
    if (band.packEmpty < 0 && commonShare > MAX_EMPTY_SHARE) {
        fail("one empty-cell count fills too much of the file");
    }
    return errors;
}

std::string share(int n, int of) {
    if (n == 0) {
        return "";
    }
    const double pct = 100.0 * n / of;
    char text[32];
    std::snprintf(text, sizeof text, pct < 0.1 ? "%.2f %%" : "%.1f %%", pct);
    return text;
}

// The two tables of the figures block: each band's ranges, and each technique's share of the
// puzzles that need it as their hardest, by band.
std::string figuresBlock(const std::vector<BandFigures>& figs) {
    std::ostringstream o;
    o << DOC_BEGIN;
    o << "| Difficulty | Puzzles | Empty cells (median) | Steps | Key min / median / max | "
         "Pack effort first → last (largest step) |\n|---|---|---|---|---|---|\n";
    for (const auto& f : figs) {
        o << "| " << f.name << " | " << f.count << " | " << f.emptyMin << "–" << f.emptyMax << " ("
          << f.emptyMedian << ") | " << f.stepsMin << "–" << f.stepsMax << " | " << f.keyMin
          << " / " << f.keyMedian << " / " << f.keyMax << " | " << f.packFirst << " → "
          << f.packLast << " (" << f.packLargestStep << ") |\n";
    }
    o << "\nShare of each band's puzzles whose hardest needed technique is the one named:\n\n";
    o << "| Technique |";
    for (const auto& f : figs) {
        o << ' ' << f.name << " |";
    }
    o << "\n|---|";
    for (std::size_t i = 0; i < figs.size(); ++i) {
        o << "---|";
    }
    o << '\n';
    for (int t = 0; t < TECHNIQUE_COUNT; ++t) {
        bool used = false;
        for (const auto& f : figs) {
            used |= f.hardest[t] > 0;
        }
        if (!used) {
            continue;
        }
        o << "| " << techniqueName(static_cast<Technique>(t)) << " |";
        for (const auto& f : figs) {
            o << ' ' << share(f.hardest[t], f.count) << " |";
        }
        o << '\n';
    }
    o << DOC_END;
    return o.str();
}

// Compares the figures block of `path` with `block`, or rewrites it; false (with a message) when it
// is missing or out of date.
bool syncDoc(const std::string& path, const std::string& block, bool write) {
    std::string text;
    if (!readFile(path, text)) {
        std::cerr << path << ": cannot read\n";
        return false;
    }
    const std::size_t begin = text.find(DOC_BEGIN);
    const std::size_t end = begin == std::string::npos ? begin : text.find(DOC_END, begin);
    if (end == std::string::npos) {
        std::cerr << path << ": no figures block (the lines " << DOC_BEGIN << "and " << DOC_END
                  << ")\n";
        return false;
    }
    const std::size_t stop = end + std::string(DOC_END).size();
    if (text.compare(begin, stop - begin, block) == 0) {
        return true;
    }
    if (!write) {
        std::cerr << path
                  << ": the figures block is out of date; tools/puzzles/generate-all "
                     "rewrites it\n";
        return false;
    }
    text.replace(begin, stop - begin, block);
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        std::cerr << path << ": cannot write\n";
        return false;
    }
    std::printf("figures block of %s rewritten\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i];
        if (k == "--data") {
            o.data = argv[i + 1];
        } else if (k == "--min-count") {
            o.minCount = std::atoi(argv[i + 1]);
        } else if (k == "--threads") {
            o.threads = std::max(1, std::atoi(argv[i + 1]));
        } else if (k == "--doc" || k == "--write-doc") {
            o.doc = argv[i + 1];
            o.writeDoc = k == "--write-doc";
        } else {
            std::cerr << "usage: sudoku_puzzle_check [--data DIR] [--min-count N] [--threads N] "
                         "[--doc|--write-doc FILE]\n";
            return 2;
        }
    }
    int errors = 0;
    // Every puzzle and solution string with the file and line where it was first seen.
    std::unordered_map<std::string, std::string> firstSeen;
    int previousEnd = -1;  // effort of the last pack level of the band below
    std::vector<BandFigures> figs;
    for (const Band& band : bands()) {
        std::string levelPath = o.data + "/levels-" + band.name;
        std::string solutionPath = o.data + "/solutions-" + band.name;
        std::string levelText, solutionText;
        if (!readFile(levelPath, levelText) || !readFile(solutionPath, solutionText)) {
            std::cerr << band.name << ": level or solution file missing\n";
            ++errors;
            continue;
        }
        std::vector<std::string> levels, solutions;
        if (!splitLines(levelPath, levelText, levels, errors) ||
            !splitLines(solutionPath, solutionText, solutions, errors)) {
            continue;
        }
        if (levels.size() != solutions.size()) {
            std::cerr << band.name << ": " << levels.size() << " levels but " << solutions.size()
                      << " solutions\n";
            ++errors;
            continue;
        }
        if (levels.size() < static_cast<std::size_t>(std::max(o.minCount, PACK_SIZE))) {
            std::cerr << band.name << ": only " << levels.size() << " levels\n";
            ++errors;
            continue;
        }

        std::vector<LineResult> results(levels.size());
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i = next++; i < levels.size(); i = next++) {
                results[i] = checkLine(band, levels[i], solutions[i]);
            }
        };
        std::vector<std::thread> pool;
        for (int t = 1; t < o.threads; ++t) {
            pool.emplace_back(work);
        }
        work();
        for (auto& t : pool) {
            t.join();
        }

        int bandErrors = 0;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            std::string where = band.name + std::string(" line ") + std::to_string(i + 1);
            if (!results[i].error.empty()) {
                std::cerr << where << ": " << results[i].error << '\n';
                ++bandErrors;
                continue;
            }
            for (const std::string* s : {&levels[i], &solutions[i]}) {
                auto [it, fresh] = firstSeen.emplace(*s, where);
                if (!fresh) {
                    std::cerr << where << ": repeats " << it->second << '\n';
                    ++bandErrors;
                }
            }
            if (i < PACK_SIZE && band.packEmpty >= 0 && results[i].empty != band.packEmpty) {
                std::cerr << where << ": pack level has " << results[i].empty
                          << " empty cells, the pack shows " << band.packEmpty << '\n';
                ++bandErrors;
            }
        }

        BandFigures f;
        if (bandErrors == 0) {  // the rise is measured on lines that are all sound
            bandErrors += checkRise(band, results, previousEnd, f);
        }
        previousEnd = effort(results[PACK_SIZE - 1].grade);

        if (band.emptyCellsFile) {
            std::string path = o.data + "/emptycells-" + band.name;
            std::string text;
            if (!readFile(path, text)) {
                std::cerr << path << ": missing\n";
                ++bandErrors;
            } else if (text.size() != 3 * PACK_SIZE) {
                std::cerr << path << ": " << text.size() << " bytes, expected " << 3 * PACK_SIZE
                          << '\n';
                ++bandErrors;
            } else {
                for (int i = 0; i < PACK_SIZE; ++i) {
                    char expect[4];
                    std::snprintf(expect, sizeof expect, "%02d\n", results[i].empty);
                    if (text.compare(3 * i, 3, expect) != 0) {
                        std::cerr << path << " record " << i << ": does not match level " << i + 1
                                  << " (" << results[i].empty << " empty)\n";
                        ++bandErrors;
                    }
                }
            }
        }
        errors += bandErrors;
        if (bandErrors == 0) {
            figures(band, results, f);
            figs.push_back(f);
        }
    }
    if (errors > 0) {
        std::cerr << errors << " problem(s) in the puzzle files\n";
        return 1;
    }
    if (!o.doc.empty() && !syncDoc(o.doc, figuresBlock(figs), o.writeDoc)) {
        return 1;
    }
    std::printf("all puzzle files valid\n");
    return 0;
}
