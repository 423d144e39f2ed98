// Helpers for the resource tests.
#include "LanguageFiles.h"

#include <fstream>
#include <sstream>

namespace restest {

// Supplies the resource tests with their input: a file lookup rooted at the source tree, the rows
// of the translation table, and a UTF-8 decoder for checking and measuring texts. readSourceTable
// splits a line at its tabs first and unescapes the cells afterwards, so an escaped tab stays
// inside its cell. Nothing is cached: each call reads the table again.
engine::FileUtils gameFiles() {
    engine::FileUtils files;
    files.addGameSearchPaths(sourceRoot());
    return files;
}

namespace {
std::string unescape(const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        // A backslash that ends the text has no partner and is copied as it is; before a character
        // other than n or t the backslash is dropped.
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char n = v[++i];
            out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else {
            out += v[i];
        }
    }
    return out;
}
}  // namespace

std::vector<TableRow> readSourceTable() {
    std::ifstream in(sourceRoot() / "tools/lang/strings.tsv");
    std::vector<TableRow> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) {
            cells.push_back(unescape(cell));
        }
        // Key, kind and six texts make eight cells. getline yields no cell after a final tab, so a
        // row whose last text is empty counts seven and is dropped.
        if (cells.size() != 8) {
            continue;  // the generator refuses such rows; the comparison test then fails
        }
        TableRow row{cells[0], cells[1], {}};
        for (size_t i = 0; i < 6; ++i) {
            row.values[i] = cells[i + 2];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<char32_t> decodeUtf8(const std::string& text, bool* valid) {
    std::vector<char32_t> out;
    bool ok = true;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A byte that cannot start a sequence, or a sequence cut off by the end of the text, stops
        // the decoding; a bad continuation byte further down only clears ok.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            ok = false;
            break;
        }
        // The mask removes the length bits of the lead byte. For C3 A9, extra is 1, C3 & 1F gives
        // 3, and (3 << 6) | 29 gives E9.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 2) {
                ok = false;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    if (valid != nullptr) {
        *valid = ok;
    }
    return out;
}

}  // namespace restest
