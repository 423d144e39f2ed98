// The player's data folder: its name, and moving an earlier version's folder into place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The game's reverse-DNS id (SUDOKU_GAME_ID in the top CMakeLists.txt), also the name of its
// desktop entry, icon and metadata.
std::string_view gameId();
// The data folder's name under the data home: the game's id.
std::string_view dataFolderName();

// The name earlier versions gave their data folder, beside today's.
inline constexpr std::string_view kLegacyDataFolderName = "sudoku";

struct DataDirectoryChoice {
    std::filesystem::path folder;  // where the store is to be opened
    std::string message;           // what was done or left undone, for stderr; empty if nothing
};

// Earlier versions kept the store in `legacy` ("<data home>/sudoku"). When that folder holds
// a settings store and `current` does not exist (or is an empty folder), the whole folder is
// renamed to `current` in one step that never replaces anything, so the store, its journal
// and any damaged copies move together or not at all. The folder is left where it is, and the
// answer says why, when:
// - `current` already holds something: today's store wins and the old one stays untouched;
// - a running copy of an earlier version holds the old store: it is used where it is this
//   time (it then opens read-only, as for any second copy) and moved on a later start;
// - the rename fails: the old folder stays the one in use, so no progress is hidden.
// A `legacy` folder without a settings store is some other program's and is never touched.
DataDirectoryChoice migrateDataDirectory(const std::filesystem::path& legacy,
                                         const std::filesystem::path& current);

}  // namespace engine
