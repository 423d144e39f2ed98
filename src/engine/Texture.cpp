// Texture cache (images through SDL_image) and the sprite-frame cache (plist atlases).
#include "engine/Texture.h"

#include <SDL_image.h>

#include <cstdio>
#include <sstream>

#include "engine/Director.h"
#include "engine/base/FileSource.h"
#include "engine/files/Plist.h"

namespace engine {

namespace {
std::uint64_t nextTextureSerial = 1;  // main thread only, like every texture
}

Texture2D::Texture2D(SDL_Texture* texture, int width, int height)
    : texture_(texture), serial_(nextTextureSerial++), width_(width), height_(height) {}

Texture2D::~Texture2D() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
}

TextureCache::TextureCache(SDL_Renderer* renderer, const FileSource* files)
    : renderer_(renderer), files_(files) {}

std::shared_ptr<Texture2D> TextureCache::makeTexture(SDL_Surface* surface) const {
    if (!surface || !renderer_) {
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        std::fprintf(stderr, "engine: cannot make a texture: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture2D>(t, surface->w, surface->h);
}

std::shared_ptr<Texture2D> TextureCache::addImage(std::string_view file) {
    if (auto it = textures_.find(file); it != textures_.end()) {
        return it->second;
    }
    if (file.empty()) {
        return nullptr;
    }
    std::optional<std::string> bytes = files_ ? files_->getStringFromFile(file) : std::nullopt;
    if (!bytes) {
        std::fprintf(stderr, "engine: image \"%.*s\" not found\n", static_cast<int>(file.size()),
                     file.data());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "engine: image \"%.*s\" unreadable: %s\n",
                     static_cast<int>(file.size()), file.data(), IMG_GetError());
        return nullptr;
    }
    auto tex = makeTexture(surface);
    SDL_FreeSurface(surface);
    if (tex) {
        textures_.emplace(std::string(file), tex);
    }
    return tex;
}

std::shared_ptr<Texture2D> TextureCache::getTextureForKey(std::string_view file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

std::shared_ptr<Texture2D> TextureCache::addSurface(SDL_Surface* surface, std::string_view key) {
    auto tex = makeTexture(surface);
    if (tex) {
        textures_.insert_or_assign(std::string(key), tex);
    }
    return tex;
}

void TextureCache::removeTextureForKey(std::string_view file) {
    if (auto it = textures_.find(file); it != textures_.end()) {
        textures_.erase(it);
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.use_count() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

std::shared_ptr<SpriteFrame> findPicture(std::string_view name, bool spriteFrame) {
    Director* d = Director::getInstance();
    if (!d || name.empty()) {
        return nullptr;
    }
    if (spriteFrame) {
        auto f = d->getSpriteFrameCache()->getSpriteFrameByName(name);
        if (!f) {
            std::fprintf(stderr, "engine: sprite frame \"%.*s\" not loaded\n",
                         static_cast<int>(name.size()), name.data());
        }
        return f;
    }
    auto tex = d->getTextureCache()->addImage(name);
    if (!tex) {
        return nullptr;
    }
    auto f = std::make_shared<SpriteFrame>();
    f->name = std::string(name);
    f->texture = tex;
    f->rect = {0, 0, tex->getPixelsWide(), tex->getPixelsHigh()};
    return f;
}

// ---- sprite frames

SpriteFrameCache::SpriteFrameCache(TextureCache* textures, const FileSource* files)
    : textures_(textures), files_(files) {}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    Director* d = Director::getInstance();
    return d ? d->getSpriteFrameCache() : nullptr;
}

namespace {
// "{l,t,r,b}" with optional spaces.
bool parseInsets(const std::string& s, Margin& m) {
    std::string t;
    for (char c : s) {
        t += (c == '{' || c == '}' || c == ',') ? ' ' : c;
    }
    std::istringstream in(t);
    float v[4];
    for (float& x : v) {
        if (!(in >> x) || x < 0) {
            return false;
        }
    }
    m = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string dirOf(std::string_view path) {
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}
}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(std::string_view plist) {
    std::optional<std::string> text = files_ ? files_->getStringFromFile(plist) : std::nullopt;
    if (!text) {
        std::fprintf(stderr, "engine: sprite sheet \"%.*s\" not found\n",
                     static_cast<int>(plist.size()), plist.data());
        return false;
    }
    std::string error;
    ValueMap root = readPlistDictionary(*text, plist, &error);
    if (!error.empty()) {
        return false;
    }
    auto framesIt = root.find("frames");
    auto metaIt = root.find("metadata");
    if (framesIt == root.end() || metaIt == root.end()) {
        std::fprintf(stderr, "engine: sprite sheet \"%.*s\" lacks frames or metadata\n",
                     static_cast<int>(plist.size()), plist.data());
        return false;
    }
    const ValueMap& meta = metaIt->second.asValueMap();
    auto texIt = meta.find("texture");
    std::string texName = texIt == meta.end() ? std::string() : texIt->second.asString();
    if (texName.empty()) {
        std::fprintf(stderr, "engine: sprite sheet \"%.*s\" names no texture\n",
                     static_cast<int>(plist.size()), plist.data());
        return false;
    }
    float scale = 1;
    if (auto s = meta.find("scale"); s != meta.end()) {
        scale = static_cast<float>(s->second.asDouble());
        if (!(scale > 0)) {
            std::fprintf(stderr, "engine: sprite sheet \"%.*s\": bad scale, using 1\n",
                         static_cast<int>(plist.size()), plist.data());
            scale = 1;
        }
    }
    auto texture = textures_->addImage(dirOf(plist) + texName);
    if (!texture) {
        return false;
    }
    std::vector<std::string> names;
    for (const auto& [name, value] : framesIt->second.asValueMap()) {
        const ValueMap& f = value.asValueMap();
        auto get = [&f](const char* k, bool& ok) {
            auto it = f.find(k);
            if (it == f.end()) {
                ok = false;
                return 0;
            }
            return it->second.asInt();
        };
        bool ok = true;
        SDL_Rect r{get("x", ok), get("y", ok), get("w", ok), get("h", ok)};
        // Summed wide: a damaged sheet may hold numbers near the ends of the int range.
        if (!ok || r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 ||
            static_cast<long long>(r.x) + r.w > texture->getPixelsWide() ||
            static_cast<long long>(r.y) + r.h > texture->getPixelsHigh()) {
            std::fprintf(stderr,
                         "engine: sprite sheet \"%.*s\": frame \"%s\" skipped (its rectangle is "
                         "missing or lies outside the texture)\n",
                         static_cast<int>(plist.size()), plist.data(), name.c_str());
            continue;
        }
        auto frame = std::make_shared<SpriteFrame>();
        frame->name = name;
        frame->texture = texture;
        frame->rect = r;
        frame->scale = scale;
        if (auto in = f.find("insets"); in != f.end()) {
            frame->hasInsets = parseInsets(in->second.asString(), frame->insets);
            if (!frame->hasInsets) {
                std::fprintf(stderr, "engine: sprite sheet \"%.*s\": frame \"%s\": bad insets\n",
                             static_cast<int>(plist.size()), plist.data(), name.c_str());
            }
        }
        frames_.insert_or_assign(name, frame);
        names.push_back(name);
    }
    loadedFiles_.insert_or_assign(std::string(plist), std::move(names));
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(std::string_view plist) const {
    return loadedFiles_.find(plist) != loadedFiles_.end();
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, std::string_view name) {
    if (frame) {
        frames_.insert_or_assign(std::string(name), std::move(frame));
    }
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    if (auto it = frames_.find(name); it != frames_.end()) {
        frames_.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(std::string_view plist) {
    auto it = loadedFiles_.find(plist);
    if (it == loadedFiles_.end()) {
        return;
    }
    for (const auto& n : it->second) {
        removeSpriteFrameByName(n);
    }
    loadedFiles_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedFiles_.clear();
}

}  // namespace engine
