// Open TTF fonts, shared by labels: one face per font file, set to the pixel size asked for
// when it is asked for, read through the file source. (A face per size would keep a FreeType
// face, its HarfBuzz font and its glyph cache for every size: some 0.3 MB each.)
#pragma once

#include <SDL_ttf.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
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

    // The font set to `pixelSize`, valid until the next get (which may set another size);
    // null (after one message per name) when neither the font nor the fallback opens. Names
    // that lead to one file share its face.
    TTF_Font* get(std::string_view name, int pixelSize);
    void clear();
    // What is open: the faces (one per font file) and the bytes of the files they read.
    std::size_t openFaces() const { return faces_.size(); }
    std::size_t fileBytes() const;

  private:
    struct Face {
        std::shared_ptr<std::string> bytes;  // SDL_ttf reads from these while the font is open
        TTF_Font* font = nullptr;
        int pixelSize = 0;  // the size it is set to now
    };
    // Where `name` is read from: a path, or a resource name for the file source.
    std::string locate(std::string_view name) const;
    Face* open(std::string_view name, int pixelSize);
    std::optional<std::string> read(const std::string& where) const;

    const FileSource* files_;
    Resolver resolver_;
    std::string fallback_;
    std::map<std::string, Face, std::less<>> faces_;    // by where the file was read
    std::map<std::string, Face*, std::less<>> byName_;  // null: neither it nor the fallback
    std::map<std::string, bool, std::less<>> reported_;
};

}  // namespace engine
