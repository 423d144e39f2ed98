// Textures and sprite frames: the texture cache (loaded images, removal of unused ones) and
// the sprite-frame cache filled from plist atlases.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Types.h"

namespace engine {

class FileSource;

class Texture2D {
  public:
    Texture2D(SDL_Texture* texture, int width, int height);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    SDL_Texture* sdl() const { return texture_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Unique per texture made in this process: a new texture at the address of a freed one
    // still counts as another picture when frames are compared.
    std::uint64_t serial() const { return serial_; }

  private:
    SDL_Texture* texture_;
    std::uint64_t serial_;
    int width_;
    int height_;
};

// A picture inside a texture. Sizes in design units are pixel sizes divided by `scale`.
struct SpriteFrame {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    SDL_Rect rect{0, 0, 0, 0};  // in texture pixels, origin top-left
    float scale = 1;            // texture pixels per design unit
    bool hasInsets = false;     // nine-slice insets in texture pixels
    Margin insets;

    Size getOriginalSize() const {
        return {static_cast<float>(rect.w) / scale, static_cast<float>(rect.h) / scale};
    }
};

// A picture by name: a frame of the running director's sprite-frame cache, or an image file
// wrapped as a whole-texture frame (scale 1, or 0.5 when it comes from the file's half-size
// twin on a 1× output). Null, with a message, when not found.
std::shared_ptr<SpriteFrame> findPicture(std::string_view name, bool spriteFrame);

// Half the width and height (at least one pixel each), each pixel the average of four weighted
// by their opacity, so transparent neighbours do not darken an edge. Answers a new RGBA32
// surface (the caller frees it), or null.
SDL_Surface* halveSurface(SDL_Surface* source);

// Where a sheet's texture or a large loose picture ships at half size, made by halveSurface
// ahead of time (tools/art/build-half-sheets): "dir/Name.png" -> "dir/half/Name.png", and
// "dir/Name.jpg" -> "dir/half/Name.png" (the twins are lossless).
std::string halfSizeFile(std::string_view file);

class TextureCache {
  public:
    TextureCache(SDL_Renderer* renderer, const FileSource* files);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setFileSource(const FileSource* files) { files_ = files; }
    // The texture of an image file (PNG or JPEG) on the search paths, loaded once; null
    // with a message when it is missing or unreadable. `halved`: decoded at half its width
    // and height (each pixel the average of four), kept apart from the full-size one.
    std::shared_ptr<Texture2D> addImage(std::string_view file, bool halved = false);
    // Starts decoding an image file on a worker thread, so that the addImage asking for it
    // later (the next screen's) only makes the texture. Nothing happens when it is loaded
    // or on its way already, or when the file is missing (addImage will say so).
    void prefetchImage(std::string_view file, bool halved = false);
    // Whether an image is being decoded ahead, or waits decoded for its addImage.
    bool isPrefetched(std::string_view file, bool halved = false) const;
    std::shared_ptr<Texture2D> getTextureForKey(std::string_view file) const;
    // A texture made from a surface, cached under `key` (the caller keeps the surface).
    std::shared_ptr<Texture2D> addSurface(SDL_Surface* surface, std::string_view key);
    void removeTextureForKey(std::string_view file);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

    // A texture not kept in the cache (labels own theirs).
    std::shared_ptr<Texture2D> makeTexture(SDL_Surface* surface) const;

  private:
    struct Decoder;

    SDL_Renderer* renderer_;
    const FileSource* files_;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
    std::unique_ptr<Decoder> decoder_;  // made by the first prefetch
};

// Frames by name. Atlas format (XML plist):
//   frames   dict: frame name -> dict {x, y, w, h: integer pixels; insets: "{l,t,r,b}"}
//   metadata dict: texture (file relative to the plist), scale (pixels per design unit)
class SpriteFrameCache {
  public:
    SpriteFrameCache(TextureCache* textures, const FileSource* files);
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // The process's cache (the running director's); null when no director exists.
    static SpriteFrameCache* getInstance();

    // Output pixels per design unit. A sheet drawn at two or more times that (2× art on a
    // 1× output) is decoded at half size once, instead of being shrunk at every frame.
    void setOutputScale(float pixelsPerUnit) { outputScale_ = pixelsPerUnit; }
    float outputScale() const { return outputScale_; }

    void setFileSource(const FileSource* files) { files_ = files; }
    // Loads every frame of the atlas; false (with a message) when the atlas or its texture
    // cannot be read. Frames of the same name are replaced.
    bool addSpriteFramesWithFile(std::string_view plist);
    // Decodes the atlas's texture ahead, on a worker thread (see TextureCache::prefetchImage):
    // for the sheets of the screen the player is likely to open next.
    void prefetchSpriteFrames(std::string_view plist);
    bool isSpriteFramesWithFileLoaded(std::string_view plist) const;
    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, std::string_view name);
    // Null when unknown (no message: callers that need it report it).
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(std::string_view name) const;
    void removeSpriteFrameByName(std::string_view name);
    void removeSpriteFramesFromFile(std::string_view plist);
    // Forgets every frame (screens do this on entry before loading their own sheets).
    void removeSpriteFrames();
    std::size_t size() const { return frames_.size(); }

  private:
    TextureCache* textures_;
    const FileSource* files_;
    float outputScale_ = 0;  // 0: unknown, sheets are kept at their own size
    std::map<std::string, std::shared_ptr<SpriteFrame>, std::less<>> frames_;
    std::map<std::string, std::vector<std::string>, std::less<>> loadedFiles_;
};

}  // namespace engine
