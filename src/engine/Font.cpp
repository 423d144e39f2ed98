// Font cache: TTF fonts opened from resource bytes, one per name and pixel size.
#include "engine/Font.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/base/FileSource.h"

namespace engine {

FontCache::FontCache(const FileSource* files) : files_(files) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "engine: SDL_ttf init failed: %s\n", TTF_GetError());
    }
}

FontCache::~FontCache() {
    clear();
}

void FontCache::clear() {
    for (auto& [key, open] : fonts_) {
        if (open.font) {
            TTF_CloseFont(open.font);
        }
    }
    fonts_.clear();
    files_bytes_.clear();
}

std::shared_ptr<std::string> FontCache::load(std::string_view name) {
    if (auto it = files_bytes_.find(name); it != files_bytes_.end()) {
        return it->second;
    }
    std::optional<std::string> bytes;
    if (!name.empty() && name.front() == '/') {
        std::ifstream in{std::string(name), std::ios::binary};
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            bytes = ss.str();
        }
    } else if (files_) {
        std::string resolved;
        if (resolver_) {
            resolved = resolver_(name);
        } else {
            std::string inFonts = "fonts/" + std::string(name);
            resolved = files_->isFileExist(inFonts) ? inFonts : std::string(name);
        }
        bytes = files_->getStringFromFile(resolved);
    }
    if (!bytes || bytes->empty()) {
        return nullptr;
    }
    auto shared = std::make_shared<std::string>(std::move(*bytes));
    files_bytes_.emplace(std::string(name), shared);
    return shared;
}

TTF_Font* FontCache::get(std::string_view name, int pixelSize) {
    if (pixelSize < 1) {
        pixelSize = 1;
    }
    auto key = std::make_pair(std::string(name), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        return it->second.font;
    }
    Open open;
    for (std::string_view candidate : {name, std::string_view(fallback_)}) {
        if (candidate.empty()) {
            continue;
        }
        open.bytes = load(candidate);
        if (open.bytes) {
            SDL_RWops* rw =
                SDL_RWFromConstMem(open.bytes->data(), static_cast<int>(open.bytes->size()));
            open.font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        }
        if (open.font) {
            break;
        }
        if (reported_.emplace(std::string(candidate), true).second) {
            std::fprintf(stderr, "engine: font \"%.*s\" cannot be opened%s\n",
                         static_cast<int>(candidate.size()), candidate.data(),
                         candidate == name && !fallback_.empty() ? ", using the fallback" : "");
        }
    }
    fonts_.emplace(key, open);
    return open.font;
}

}  // namespace engine
