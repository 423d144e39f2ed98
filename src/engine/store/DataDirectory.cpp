// Data folder name and the move of an earlier version's folder.
#include "engine/store/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/store/SqliteSettingsStore.h"

#ifndef SUDOKU_GAME_ID
#error "SUDOKU_GAME_ID (the game's reverse-DNS id) comes from CMake"
#endif

namespace engine {

namespace fs = std::filesystem;

std::string_view gameId() {
    return SUDOKU_GAME_ID;
}

std::string_view dataFolderName() {
    return gameId();
}

namespace {

// Renames without ever replacing `to`; false with errno set when it did not happen.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
#endif
    // A file system without the no-replace flag: check, then rename. rename() would replace
    // only an empty folder, which holds nothing to lose.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

DataDirectoryChoice migrateDataDirectory(const fs::path& legacy, const fs::path& current) {
    std::error_code ec;
    const fs::path store = legacy / std::string(SqliteSettingsStore::kFileName);
    if (legacy.empty() || legacy == current || !fs::is_regular_file(store, ec)) {
        return {current, {}};
    }
    const std::string from = legacy.string();
    const std::string to = current.string();
    if (fs::exists(fs::symlink_status(current, ec))) {
        bool empty = fs::is_directory(current, ec) && fs::is_empty(current, ec) && !ec;
        if (!empty || !fs::remove(current, ec)) {
            return {current, "the store of an earlier version in " + from +
                                 " was left untouched: " + to + " already holds the game's data"};
        }
    }
    // The same lock a running store takes: an earlier copy still running keeps its folder.
    const fs::path lockPath = legacy / (std::string(SqliteSettingsStore::kFileName) + ".lock");
    int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return {legacy, "an earlier copy of the game is running on " + from +
                            "; its store stays there until the next start"};
    }
    fs::create_directories(current.parent_path(), ec);
    bool moved = renameNoReplace(legacy, current);
    int err = errno;
    if (lock >= 0) {
        ::close(lock);
    }
    if (!moved) {
        return {legacy, "could not move the game's data from " + from + " to " + to + " (" +
                            std::strerror(err) + "); it stays in use where it is"};
    }
    return {current, "moved the game's data from " + from + " to " + to};
}

}  // namespace engine
