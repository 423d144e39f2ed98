// Test support: a fresh temporary folder for one test, removed with its contents afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

namespace testsupport {

class TempDir {
  public:
    // Made under the system's temporary folder as "<prefix>-XXXXXX", so parallel test
    // processes never share one. When it cannot be made the path stays empty and stderr
    // says so.
    explicit TempDir(std::string_view prefix = "sudoku-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (char* made = ::mkdtemp(pattern.data())) {
            path_ = made;
        } else {
            std::cerr << "TempDir: cannot make " << pattern << "\n";
        }
    }
    ~TempDir() {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace testsupport
