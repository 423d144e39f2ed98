// Reads the puzzle fixture files of these tests.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace puzzles::testing {

// The lines of a fixture file split at ':', skipping blank lines and '#' comments.
inline std::vector<std::vector<std::string>> readFixture(const std::string& name) {
    std::ifstream f(std::string(PUZZLE_FIXTURES) + "/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t at; (at = line.find(':', start)) != std::string::npos; start = at + 1) {
            fields.push_back(line.substr(start, at - start));
        }
        fields.push_back(line.substr(start));
        rows.push_back(fields);
    }
    return rows;
}

}  // namespace puzzles::testing
