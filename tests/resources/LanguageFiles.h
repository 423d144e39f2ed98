// Shared by the resource tests: the language files, the source table and UTF-8 decoding.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"

namespace restest {

inline const std::array<const char*, 6> kLanguageFiles = {"english.plist", "french.plist",
                                                          "german.plist",  "spanish.plist",
                                                          "italian.plist", "portuguese.plist"};

inline std::filesystem::path sourceRoot() {
    return SUDOKU_SOURCE_ROOT;
}

// The game's resource files as the game finds them.
engine::FileUtils gameFiles();

struct TableRow {
    std::string key;
    std::string kind;
    std::array<std::string, 6> values;  // in kLanguageFiles order
};
// tools/lang/strings.tsv, the source of the language files.
std::vector<TableRow> readSourceTable();

std::vector<char32_t> decodeUtf8(const std::string& text, bool* valid = nullptr);

}  // namespace restest
