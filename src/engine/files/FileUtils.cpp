// Search-path file lookup with checked resource names.
#include "engine/files/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

// Turns a resource name into file contents through a list of root folders, and works out where
// those folders are. Every read by name goes through locate, which checks the name with
// isSafeResourceName before the disk is touched and returns the first match; readWhole then loads
// that path, and a plist's text goes on to readPlistDictionary. Failed lookups come back as
// nullopt or an empty result, not as exceptions. The static functions at the end share no state
// with the lookups: the caller passes the root they find to addGameSearchPaths.
bool FileUtils::isSafeResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // The <= lets the loop run once more after a trailing slash: "a/" has size 2, so start becomes
    // 2, the last part is empty and the name is refused. "a/b" ends with start at 4, past its size
    // of 3, and passes.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        std::string_view part = name.substr(start, end - start);
        // Only a part that is exactly ".." is refused; a name such as "a..b" stays legal.
        if (part.empty() || part == "..") {
            return false;
        }
        start = end + 1;
    }
    // "C:x" style roots cannot occur on this platform, and a ':' is a legal file character.
    return true;
}

void FileUtils::addSearchPath(fs::path path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), std::move(path));
    } else {
        searchPaths_.push_back(std::move(path));
    }
}

void FileUtils::setSearchPaths(std::vector<fs::path> paths) {
    searchPaths_ = std::move(paths);
}

// "res" is added before "data", so a file present in both is read from "res". Both go behind the
// paths already in the list.
void FileUtils::addGameSearchPaths(const fs::path& root) {
    addSearchPath(root / "res");
    addSearchPath(root / "data");
}

std::optional<fs::path> FileUtils::locate(std::string_view name) const {
    if (!isSafeResourceName(name)) {
        std::cerr << "files: refusing resource name \"" << name
                  << "\" (must be a relative path inside the resource folders)\n";
        return std::nullopt;
    }
    for (const fs::path& root : searchPaths_) {
        fs::path candidate = root / fs::path(std::string(name));
        std::error_code ec;
        // With the error code a path that cannot be examined counts as no match, and the search
        // goes on to the next root. A folder of that name is no match either.
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool FileUtils::isFileExist(std::string_view name) const {
    return locate(name).has_value();
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    auto p = locate(name);
    return p ? p->string() : std::string();
}

namespace {
// The whole of a located file, as bytes or text; nullopt (with a message) when it cannot be read.
template <class Container>
std::optional<Container> readWhole(const std::optional<fs::path>& path) {
    if (!path) {
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        std::cerr << "files: cannot open " << path->string() << '\n';
        return std::nullopt;
    }
    // An empty file gives an empty container, which callers can tell from the nullopt of a failed
    // read.
    Container whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        std::cerr << "files: error while reading " << path->string() << '\n';
        return std::nullopt;
    }
    return whole;
}
}  // namespace

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(std::string_view name) const {
    return readWhole<std::vector<std::uint8_t>>(locate(name));
}

std::optional<std::string> FileUtils::getStringFromFile(std::string_view name) const {
    return readWhole<std::string>(locate(name));
}

ValueMap FileUtils::getValueMapFromFile(std::string_view name) const {
    // The path is looked up here as well as in getStringFromFile because the reader names it in
    // its messages.
    auto path = locate(name);
    if (!path) {
        std::cerr << "files: plist \"" << name << "\" not found in the resource folders\n";
        return {};
    }
    auto text = getStringFromFile(name);
    if (!text) {
        return {};
    }
    return readPlistDictionary(*text, path->string());
}

#ifndef SUDOKU_INSTALLED_DATA
#error "SUDOKU_INSTALLED_DATA (the installed resource folder seen from bin/) comes from CMake"
#endif

fs::path FileUtils::installedDataFromBin() {
    return fs::path(SUDOKU_INSTALLED_DATA);
}

std::optional<fs::path> FileUtils::findResourceRoot(const fs::path& executablePath,
                                                    std::string_view buildTreeRoot,
                                                    std::string_view buildDir) {
    auto hasRes = [](const fs::path& root) {
        std::error_code ec;
        // An empty root is ruled out first, since "" / "res" would look in the current working
        // directory.
        return !root.empty() && fs::is_directory(root / "res", ec);
    };
    if (const char* env = std::getenv("SUDOKU_SOURCE_ROOT"); env && *env) {
        if (hasRes(env)) {
            return fs::path(env);
        }
        std::cerr << "files: SUDOKU_SOURCE_ROOT=" << env << " has no res folder; ignored\n";
    }
    if (!executablePath.empty()) {
        fs::path dir = executablePath.parent_path();
        for (const fs::path& c :
             {(dir / installedDataFromBin()).lexically_normal(), dir, dir.parent_path()}) {
            if (hasRes(c)) {
                return c;
            }
        }
    }
    if (!buildDir.empty()) {
        // Only a program still in its build folder may fall back to its source tree.
        std::error_code ec;
        fs::path build = fs::weakly_canonical(fs::path(std::string(buildDir)), ec);
        fs::path exe = fs::weakly_canonical(executablePath, ec);
        // Paths are compared part by part, so /src/build2/game does not count as inside
        // /src/build. The program is inside when the whole of the build path was matched.
        auto inside = std::mismatch(build.begin(), build.end(), exe.begin(), exe.end()).first;
        if (executablePath.empty() || inside != build.end()) {
            return std::nullopt;
        }
    }
    if (hasRes(fs::path(std::string(buildTreeRoot)))) {
        return fs::path(std::string(buildTreeRoot));
    }
    return std::nullopt;
}

fs::path FileUtils::currentExecutablePath() {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

}  // namespace engine
