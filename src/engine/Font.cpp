// Font cache: TTF fonts opened from resource bytes, one face per file at the size last asked.
#include "engine/Font.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/base/FileSource.h"

namespace engine {

// Turns a font name and pixel size into an open face, starting SDL_ttf if nothing has yet. A
// request goes from the name map to a located path, then to the face map, and only then to reading
// and opening the file, with the fallback font tried last. Faces are shared between names and
// resized on demand, so a returned font keeps its size only until the next request.
FontCache::FontCache(const FileSource* files) : files_(files) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "engine: SDL_ttf init failed: %s\n", TTF_GetError());
    }
}

FontCache::~FontCache() {
    clear();
}

void FontCache::clear() {
    // Fonts are closed while their bytes still exist, since SDL_ttf may read from them until then.
    // Every pointer get() handed out is invalid afterwards.
    for (auto& [where, face] : faces_) {
        TTF_CloseFont(face.font);
    }
    faces_.clear();
    byName_.clear();
}

std::size_t FontCache::fileBytes() const {
    std::size_t n = 0;
    for (const auto& [where, face] : faces_) {
        n += face.bytes->size();
    }
    return n;
}

std::string FontCache::locate(std::string_view name) const {
    // Absolute paths skip the resolver and the file source; without a file source the name is
    // passed through as it is.
    if ((!name.empty() && name.front() == '/') || !files_) {
        return std::string(name);
    }
    if (resolver_) {
        return resolver_(name);
    }
    std::string inFonts = "fonts/" + std::string(name);
    return files_->isFileExist(inFonts) ? inFonts : std::string(name);
}

std::optional<std::string> FontCache::read(const std::string& where) const {
    if (!where.empty() && where.front() == '/') {
        std::ifstream in{where, std::ios::binary};
        if (!in) {
            return std::nullopt;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    return files_ ? files_->getStringFromFile(where) : std::nullopt;
}

FontCache::Face* FontCache::open(std::string_view name, int pixelSize) {
    // A stored null counts as a hit too, so a name that failed is not read from disk again until
    // clear().
    if (auto it = byName_.find(name); it != byName_.end()) {
        return it->second;
    }
    Face* found = nullptr;
    for (std::string_view candidate : {name, std::string_view(fallback_)}) {
        if (candidate.empty()) {
            continue;
        }
        std::string where = locate(candidate);
        if (auto it = faces_.find(where); it != faces_.end()) {
            found = &it->second;
            break;
        }
        std::optional<std::string> bytes = where.empty() ? std::nullopt : read(where);
        if (bytes && !bytes->empty()) {
            // SDL_RWFromConstMem does not copy, so the string lives on the heap and the face keeps
            // it alive. The 1 passed to TTF_OpenFontRW hands the stream over to SDL_ttf, which
            // closes it even when opening fails.
            auto shared = std::make_shared<std::string>(std::move(*bytes));
            SDL_RWops* rw = SDL_RWFromConstMem(shared->data(), static_cast<int>(shared->size()));
            TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
            if (font) {
                found = &faces_.emplace(where, Face{shared, font, pixelSize}).first->second;
                break;
            }
        }
        if (reported_.emplace(std::string(candidate), true).second) {
            std::fprintf(stderr, "engine: font \"%.*s\" cannot be opened%s\n",
                         static_cast<int>(candidate.size()), candidate.data(),
                         candidate == name && !fallback_.empty() ? ", using the fallback" : "");
        }
    }
    // The asked name is bound to whatever opened, possibly the fallback's face. Plain pointers
    // work here because std::map never moves its elements on insertion.
    byName_.emplace(std::string(name), found);
    return found;
}

TTF_Font* FontCache::get(std::string_view name, int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    Face* face = open(name, pixelSize);
    if (!face) {
        return nullptr;
    }
    if (face->pixelSize != pixelSize) {
        if (TTF_SetFontSize(face->font, pixelSize) != 0) {
            std::fprintf(stderr, "engine: font size %d cannot be set: %s\n", pixelSize,
                         TTF_GetError());
            return nullptr;
        }
        // Recorded only after success, so a failed resize is tried again next time.
        face->pixelSize = pixelSize;
    }
    return face->font;
}

}  // namespace engine
