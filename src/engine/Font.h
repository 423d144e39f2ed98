// Open TTF fonts, shared by labels: one per (file, pixel size), read through the file source.
#pragma once

#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class FileSource;

class FontCache {
  public:
    // Maps the font name a screen asks for to a resource path (default: "fonts/<name>" when
    // that exists, else the name itself).
    using Resolver = std::function<std::string(std::string_view)>;

    explicit FontCache(const FileSource* files);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    void setFileSource(const FileSource* files) { files_ = files; }
    void setResolver(Resolver r) { resolver_ = std::move(r); }
    // A font used when the asked one cannot be opened (an absolute path or a resource name).
    void setFallbackFont(std::string path) { fallback_ = std::move(path); }

    // Null (after one message per name) when neither the font nor the fallback opens.
    TTF_Font* get(std::string_view name, int pixelSize);
    void clear();

  private:
    struct Open {
        std::shared_ptr<std::string> bytes;  // SDL_ttf reads from these while the font is open
        TTF_Font* font = nullptr;
    };
    std::shared_ptr<std::string> load(std::string_view name);

    const FileSource* files_;
    Resolver resolver_;
    std::string fallback_;
    std::map<std::pair<std::string, int>, Open> fonts_;
    std::map<std::string, std::shared_ptr<std::string>, std::less<>> files_bytes_;
    std::map<std::string, bool, std::less<>> reported_;
};

}  // namespace engine
