// Read-only access to the game's resource files (search paths "res" and "data").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FileSource {
  public:
    virtual ~FileSource() = default;

    // The whole file as text, or nullopt when no search path has it or it cannot be read.
    virtual std::optional<std::string> getStringFromFile(std::string_view name) const = 0;
    virtual bool isFileExist(std::string_view name) const = 0;
    // The path the file was found at, or empty.
    virtual std::string fullPathForFilename(std::string_view name) const = 0;
};

// Files held in memory, for tests.
class MemoryFileSource final : public FileSource {
  public:
    void add(std::string name, std::string contents) {
        files_.insert_or_assign(std::move(name), std::move(contents));
    }
    std::optional<std::string> getStringFromFile(std::string_view name) const override {
        auto it = files_.find(name);
        if (it == files_.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    bool isFileExist(std::string_view name) const override {
        return files_.find(name) != files_.end();
    }
    std::string fullPathForFilename(std::string_view name) const override {
        return isFileExist(name) ? "memory:" + std::string(name) : std::string();
    }

  private:
    std::map<std::string, std::string, std::less<>> files_;
};

}  // namespace engine
