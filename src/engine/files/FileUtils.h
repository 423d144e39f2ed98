// Resource files from the game's search paths, read whole as text, bytes or plist
// dictionaries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FileSource.h"
#include "engine/files/Plist.h"

namespace engine {

// Resource names come from data files, so they are checked before touching the disk: a
// name is relative, uses '/' between parts, and never climbs out of its search path ("..",
// absolute paths, backslashes, empty parts and NUL bytes are refused and reported). Search
// paths are tried in order; the first that holds the file wins.
class FileUtils final : public FileSource {
  public:
    FileUtils() = default;
    explicit FileUtils(std::vector<std::filesystem::path> searchPaths)
        : searchPaths_(std::move(searchPaths)) {}

    void addSearchPath(std::filesystem::path path, bool front = false);
    void setSearchPaths(std::vector<std::filesystem::path> paths);
    const std::vector<std::filesystem::path>& getSearchPaths() const { return searchPaths_; }
    // Adds "<root>/res" and "<root>/data", the game's two resource folders.
    void addGameSearchPaths(const std::filesystem::path& root);

    std::optional<std::string> getStringFromFile(std::string_view name) const override;
    bool isFileExist(std::string_view name) const override;
    std::string fullPathForFilename(std::string_view name) const override;
    std::optional<std::vector<std::uint8_t>> getDataFromFile(std::string_view name) const;
    // The file's top-level dictionary; a missing or malformed file gives an empty map and a
    // message on stderr.
    ValueMap getValueMapFromFile(std::string_view name) const;

    static bool isSafeResourceName(std::string_view name);

    // The folder holding "res" and "data": $SUDOKU_SOURCE_ROOT when set; else beside the
    // executable: the installed resource folder (installedDataFromBin(), e.g.
    // "../share/<game id>" from the program's folder), the program's folder or its parent;
    // else `buildTreeRoot` (the source tree the game was built from), but only for a program
    // inside `buildDir` when one is given, so an installed game never reads the build or
    // source tree. nullopt when none has "res".
    static std::optional<std::filesystem::path> findResourceRoot(
        const std::filesystem::path& executablePath, std::string_view buildTreeRoot = {},
        std::string_view buildDir = {});
    // Where the installed resources lie relative to the installed program's folder.
    static std::filesystem::path installedDataFromBin();
    // This process's executable, from /proc/self/exe; empty if unknown.
    static std::filesystem::path currentExecutablePath();

  private:
    std::optional<std::filesystem::path> locate(std::string_view name) const;

    std::vector<std::filesystem::path> searchPaths_;
};

}  // namespace engine
