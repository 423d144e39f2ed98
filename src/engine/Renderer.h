// Drawing over SDL_Renderer: textured and solid quads in design space, batched per texture
// and sent through SDL_RenderGeometry, so any affine transform, tint and opacity share one path.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Types.h"

namespace engine {

// Where the design area sits in an output of w x h: scaled evenly to the largest size that
// fits, centred, the rest left as bars (letterbox), so a resized window keeps the game's
// proportions. `scale` is output units per design unit.
struct Letterbox {
    float scale = 1;
    float x = 0;  // left edge of the design area in the output
    float y = 0;  // top edge
};
Letterbox fitLetterbox(Size design, float w, float h);

class Renderer {
  public:
    // The design area (480 x 800) is letterboxed in the output.
    Renderer(SDL_Renderer* sdl, Size designSize);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    Size getDesignSize() const { return design_; }
    // Output pixels per design unit on each axis (updated by beginFrame).
    float pixelScaleX() const { return sx_; }
    float pixelScaleY() const { return sy_; }
    void updateOutputSize();

    void beginFrame(Color4B clear);
    void endFrame();  // flushes; presenting is the caller's business

    // Corners in design (world) space in the order bottom-left, bottom-right, top-right,
    // top-left; uv the matching texture coordinates (0..1) for the same corners.
    void drawQuad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color4B color);
    void drawSolidQuad(const Vec2 corners[4], Color4B color);
    // Axis-aligned clip in design space, nested by intersection.
    void pushClip(const Rect& worldRect);
    void popClip();
    void flush();

    // Number of SDL_RenderGeometry calls in the last frame (batching check for benchmarks).
    int batchesLastFrame() const { return batchesLast_; }

  private:
    SDL_FPoint toScreen(Vec2 p) const;
    void applyClip();

    SDL_Renderer* sdl_;
    Size design_;
    float sx_ = 1;
    float sy_ = 1;
    float ox_ = 0;
    float oy_ = 0;
    int outW_ = 0;
    int outH_ = 0;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    int batches_ = 0;
    int batchesLast_ = 0;
};

}  // namespace engine
